// Presenting a changed 1024 x 768 window on a private Xvfb: from
// InvalidateRect to the pixels on the X server (WM_PAINT, composing the
// window tree into the back buffer, the damaged area sent by the host's
// GTK thread, a round trip to the server), against the 62.5 ms a block of
// the acquisition lasts, and against a bare Cairo paint of the same area
// into the same X window, one after the other and in turns.
//
// The layer paints the window's own picture (every window keeps its
// pixels), composes it into the host's shared image and has the host's
// thread send the damaged area; the bare side paints straight into the X
// window on a connection of its own.
//
// The figure of record is "RealPixels": a picture of every pixel its own
// (as a screen of graphs and scales is), blitted in WM_PAINT, against bare
// Cairo uploading the same picture's damaged area into the window. A
// picture of one colour goes to the server as a single fill on both sides,
// so the rows of one colour show the host's overhead and not the upload.
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <cairo-xlib.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

#include "DibSection32.h"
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

// With pictures, WM_PAINT blits the frame's picture instead of the fill:
// a few pictures of noise over a gradient, taken in turn, so that no two
// frames one after the other send the same pixels.
constexpr int kPictures = 4;

struct Pictures {
  std::vector<std::vector<uint32_t>> pixels;
  Pictures() {
    uint32_t state = 12345;
    for (int p = 0; p < kPictures; ++p) {
      std::vector<uint32_t>& picture = pixels.emplace_back(size_t(kWidth) * kHeight);
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          state = state * 1664525u + 1013904223u;
          const uint32_t noise = state >> 24;
          picture[size_t(y) * kWidth + x] =
              (uint32_t((x + p * 40) & 0xFF) << 16) | (uint32_t((y + noise) & 0xFF) << 8) | ((noise + p) & 0xFF);
        }
    }
  }
  const uint32_t* Of(int n) const { return pixels[size_t(n % kPictures)].data(); }
};

const Pictures& ThePictures() {
  static const Pictures pictures;
  return pictures;
}

// The pictures as the window's own bitmaps, selected into memory DCs.
struct PictureBitmaps {
  HDC dcs[kPictures] = {};
  HBITMAP bitmaps[kPictures] = {};
  PictureBitmaps() {
    for (int p = 0; p < kPictures; ++p) {
      void* bits = nullptr;
      bitmaps[p] = testdib::MakeDibSection32(kWidth, kHeight, &bits);
      std::copy_n(ThePictures().Of(p), size_t(kWidth) * kHeight, static_cast<uint32_t*>(bits));
      dcs[p] = CreateCompatibleDC(nullptr);
      SelectObject(dcs[p], bitmaps[p]);
    }
  }
};

bool pictured = false;

const PictureBitmaps& TheBitmaps() {
  static const PictureBitmaps bitmaps;
  return bitmaps;
}

// The damaged area of a frame: the whole window, or the part of it a
// group of graphs takes.
RECT damaged{0, 0, kWidth, kHeight};

LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
  PAINTSTRUCT paint;
  HDC hdc = BeginPaint(hwnd, &paint);
  if (pictured) {
    const RECT& r = paint.rcPaint;
    BitBlt(hdc, r.left, r.top, r.right - r.left, r.bottom - r.top, TheBitmaps().dcs[frame % kPictures], r.left, r.top,
           SRCCOPY);
    EndPaint(hwnd, &paint);
    return 0;
  }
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
  InvalidateRect(screen.hwnd, &damaged, FALSE);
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
    for (int p = 0; p < kPictures; ++p)
      pictures_[p] = cairo_image_surface_create_for_data(
          reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(ThePictures().Of(p))), CAIRO_FORMAT_RGB24, kWidth,
          kHeight, kWidth * 4);
  }
  ~BareCairo() {
    for (cairo_surface_t* picture : pictures_) cairo_surface_destroy(picture);
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
    XCloseDisplay(x_);
  }
  BareCairo(const BareCairo&) = delete;
  BareCairo& operator=(const BareCairo&) = delete;

  void Paint() {
    ++frame;
    if (pictured) return Upload();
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
  // The frame's picture, the damaged area of it, into the window.
  void Upload() {
    cairo_save(cr_);
    cairo_rectangle(cr_, damaged.left, damaged.top, damaged.right - damaged.left, damaged.bottom - damaged.top);
    cairo_clip(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr_, pictures_[frame % kPictures], 0, 0);
    cairo_paint(cr_);
    cairo_restore(cr_);
    cairo_surface_flush(surface_);
    XSync(x_, False);
  }

  Display* x_;
  cairo_surface_t* pictures_[kPictures] = {};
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
// What a row's frames show, and where they change.
struct FrameKind {
  bool mark;
  bool picture;
  RECT area;
};
constexpr RECT kWhole{0, 0, kWidth, kHeight};
constexpr RECT kGraphs{100, 200, 100 + 600, 200 + 400};

void BM_PresentSideBySide(benchmark::State& state, FrameKind kind) {
  marked = kind.mark;
  pictured = kind.picture;
  damaged = kind.area;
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
  marked = pictured = false;
  damaged = kWhole;
}
BENCHMARK_CAPTURE(BM_PresentSideBySide, OneColour, FrameKind{false, false, kWhole})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_PresentSideBySide, WithAMark, FrameKind{true, false, kWhole})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_PresentSideBySide, RealPixels, FrameKind{false, true, kWhole})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_PresentSideBySide, RealPixelsInPart, FrameKind{false, true, kGraphs})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
