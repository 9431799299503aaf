// Presenting a changed 1024 x 768 window on a private Xvfb: from
// InvalidateRect to the pixels on the X server (WM_PAINT, composing the
// window tree into the back buffer, the damaged area sent by the host's
// GTK thread, a round trip to the server), against the 62.5 ms a block of
// the acquisition lasts, and against a bare Cairo paint of the same area
// into the same X window.
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <cairo-xlib.h>

#include <memory>

#include "XvfbServer.h"
#include "display/DisplayHost.h"
#include "gdi/Gdi.h"
#include "win32/User.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr double kBlockSeconds = 0.0625;

int frame = 0;

LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
  PAINTSTRUCT paint;
  HDC hdc = BeginPaint(hwnd, &paint);
  HBRUSH brush = CreateSolidBrush(RGB(frame % 256, 80, 160));
  FillRect(hdc, &paint.rcPaint, brush);
  DeleteObject(brush);
  EndPaint(hwnd, &paint);
  return 0;
}

// Xvfb, the host and one window of the size, for the whole program.
struct Screen {
  testx::XvfbServer server{{"1280x1024x24"}};
  HWND hwnd = nullptr;

  Screen() {
    display::StartDisplayHost();
    WNDCLASSEX windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = FrameProc;
    windowClass.lpszClassName = u"BenchFrame";
    RegisterClassEx(&windowClass);
    hwnd = CreateWindowEx(0, u"BenchFrame", u"Bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr,
                          nullptr, nullptr);
    UpdateWindow(hwnd);
    display::FlushDisplay();
  }
  ~Screen() {
    DestroyWindow(hwnd);
    display::StopDisplayHost();
  }
};

Screen& TheScreen() {
  static Screen screen;
  return screen;
}

void ReportAgainstBlock(benchmark::State& state) {
  state.counters["frames_per_block"] =
      benchmark::Counter(kBlockSeconds * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

void BM_PresentChangedWindow(benchmark::State& state) {
  Screen& screen = TheScreen();
  for (auto _ : state) {
    ++frame;
    InvalidateRect(screen.hwnd, nullptr, FALSE);
    UpdateWindow(screen.hwnd);
    display::FlushDisplay();
  }
  ReportAgainstBlock(state);
}
BENCHMARK(BM_PresentChangedWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareCairoPaintIntoTheSameWindow(benchmark::State& state) {
  Screen& screen = TheScreen();
  Display* x = XOpenDisplay(nullptr);
  const Window window = display::XWindowOf(screen.hwnd);
  XWindowAttributes attributes{};
  XGetWindowAttributes(x, window, &attributes);
  cairo_surface_t* surface = cairo_xlib_surface_create(x, window, attributes.visual, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  for (auto _ : state) {
    ++frame;
    cairo_set_source_rgb(cr, (frame % 256) / 255.0, 80 / 255.0, 160 / 255.0);
    cairo_paint(cr);
    cairo_surface_flush(surface);
    XSync(x, False);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  XCloseDisplay(x);
  ReportAgainstBlock(state);
}
BENCHMARK(BM_BareCairoPaintIntoTheSameWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
