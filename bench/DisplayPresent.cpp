// Presenting a changed 1024 x 768 window on a private Xvfb: from
// InvalidateRect to the pixels on the X server (WM_PAINT, composing the
// window tree into the back buffer, the damaged area sent by the host's
// GTK thread, a round trip to the server), against the 62.5 ms a block of
// the acquisition lasts, and against a bare Cairo paint of the same area
// into the same X window, one after the other and in turns.
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <cairo-xlib.h>

#include <ctime>
#include <memory>
#include <vector>

#include "SideBySide.h"
#include "XvfbServer.h"
#include "display/DisplayHost.h"
#include "gdi/Gdi.h"
#include "win32/User.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr double kBlockSeconds = 0.0625;

int frame = 0;
// With a mark, each frame shows a small square of a second colour too, so
// that its pixels go to the server instead of a fill of one colour.
bool marked = false;
constexpr int kMark = 16;

int MarkLeft() { return (frame * 7) % (kWidth - kMark); }

LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
  PAINTSTRUCT paint;
  HDC hdc = BeginPaint(hwnd, &paint);
  HBRUSH brush = CreateSolidBrush(RGB(frame % 256, 80, 160));
  FillRect(hdc, &paint.rcPaint, brush);
  DeleteObject(brush);
  if (marked) {
    const RECT mark{MarkLeft(), 100, MarkLeft() + kMark, 100 + kMark};
    FillRect(hdc, &mark, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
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

void PresentChangedWindow(Screen& screen) {
  ++frame;
  InvalidateRect(screen.hwnd, nullptr, FALSE);
  UpdateWindow(screen.hwnd);
  display::FlushDisplay();
}

// Cairo painting the window's area on a connection of its own, as a
// program drawing straight into the X window would.
class BareCairo {
 public:
  explicit BareCairo(Screen& screen) : x_(XOpenDisplay(nullptr)) {
    const Window window = display::XWindowOf(screen.hwnd);
    XWindowAttributes attributes{};
    XGetWindowAttributes(x_, window, &attributes);
    surface_ = cairo_xlib_surface_create(x_, window, attributes.visual, kWidth, kHeight);
    cr_ = cairo_create(surface_);
  }
  ~BareCairo() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
    XCloseDisplay(x_);
  }
  BareCairo(const BareCairo&) = delete;
  BareCairo& operator=(const BareCairo&) = delete;

  void Paint() {
    ++frame;
    cairo_set_source_rgb(cr_, (frame % 256) / 255.0, 80 / 255.0, 160 / 255.0);
    cairo_paint(cr_);
    if (marked) {
      cairo_set_source_rgb(cr_, 1, 1, 1);
      cairo_rectangle(cr_, MarkLeft(), 100, kMark, kMark);
      cairo_fill(cr_);
    }
    cairo_surface_flush(surface_);
    XSync(x_, False);
  }

 private:
  Display* x_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

void BM_PresentChangedWindow(benchmark::State& state) {
  Screen& screen = TheScreen();
  for (auto _ : state) PresentChangedWindow(screen);
  ReportAgainstBlock(state);
}
BENCHMARK(BM_PresentChangedWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareCairoPaintIntoTheSameWindow(benchmark::State& state) {
  BareCairo bare(TheScreen());
  for (auto _ : state) bare.Paint();
  ReportAgainstBlock(state);
}
BENCHMARK(BM_BareCairoPaintIntoTheSameWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two in turns, so that the load of a shared machine falls on both
// alike. The server's work is in another process: the wall ratio is the
// one that counts, and the CPU of both processes together (`all_cpu`)
// the one a loaded machine disturbs least.
void BM_PresentSideBySide(benchmark::State& state, bool withMark) {
  marked = withMark;
  Screen& screen = TheScreen();
  BareCairo bare(screen);
  clockid_t serverClock{};
  const bool serverTimed = clock_getcpuclockid(screen.server.Pid(), &serverClock) == 0;
  auto cpuMs = [](clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
  };
  auto allCpu = [&] { return cpuMs(CLOCK_PROCESS_CPUTIME_ID) + (serverTimed ? cpuMs(serverClock) : 0); };
  std::vector<double> layerAll, bareAll;
  auto timed = [&](auto&& run, std::vector<double>& into) {
    const double before = allCpu();
    run();
    into.push_back(allCpu() - before);
  };
  side_by_side::Compare(
      state, [] {}, [&] { timed([&] { PresentChangedWindow(screen); }, layerAll); },
      [&] { timed([&] { bare.Paint(); }, bareAll); });
  state.counters["layer_all_cpu_ms"] = side_by_side::Median(layerAll);
  state.counters["bare_all_cpu_ms"] = side_by_side::Median(bareAll);
  state.counters["all_cpu_ratio"] = side_by_side::Median(layerAll) / side_by_side::Median(bareAll);
  marked = false;
}
BENCHMARK_CAPTURE(BM_PresentSideBySide, OneColour, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PresentSideBySide, WithAMark, true)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
