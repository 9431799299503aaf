// The stimulus control's timing, each set against its budget and against a
// bare system call doing the same work:
// - the protocol's wait to an absolute deadline of 10 to 1000 ms (the
//   injectable clock on the system clock), its mean and worst lateness
//   against 1 ms ("of_1ms"), beside clock_nanosleep to the same kind of
//   deadline;
// - one 1920 x 1080 stimulus frame (back buffer cleared, picture blitted,
//   marker filled) presented into its window, against a 60 Hz frame
//   ("of_frame", 16.7 ms) and against the same frame in bare Cairo: the
//   back buffer filled white, the picture painted, the marker filled and
//   the back buffer painted into a window's surface (side_by_side:
//   "cpu_ratio", "wall_ratio").
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "BmpFile.h"
#include "SideBySide.h"
#include "controls/Stimulux/media/CStimDisplay.h"
#include "controls/Stimulux/media/StimWait.h"
#include "win32/Path.h"
#include "win32/User.h"
#include "win32/Window.h"

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

struct Lateness {
  double sum = 0;
  double worst = 0;
  int count = 0;
  void Add(std::chrono::nanoseconds late) {
    const double ms = std::chrono::duration<double, std::milli>(late).count();
    sum += ms;
    worst = std::max(worst, ms);
    ++count;
  }
};

void Report(benchmark::State& state, const Lateness& wait, const Lateness& bare) {
  state.counters["mean_late_ms"] = wait.sum / std::max(wait.count, 1);
  state.counters["worst_late_ms"] = wait.worst;
  state.counters["of_1ms"] = wait.worst / 1.0;
  state.counters["bare_mean_late_ms"] = bare.sum / std::max(bare.count, 1);
  state.counters["bare_worst_late_ms"] = bare.worst;
}

std::chrono::nanoseconds Monotonic() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Each iteration waits once with the protocol's wait and once with
// clock_nanosleep, each to a deadline `ms` ahead.
void BM_StimWait(benchmark::State& state) {
  const auto span = std::chrono::milliseconds(state.range(0));
  std::mutex lock;
  std::condition_variable changed;
  Lateness wait, bare;
  for (auto _ : state) {
    {
      std::unique_lock held(lock);
      const std::chrono::nanoseconds deadline = stim::ClockNow() + span;
      stim::WaitToDeadline(held, changed, deadline, [] { return false; });
      wait.Add(stim::ClockNow() - deadline);
    }
    const std::chrono::nanoseconds deadline = Monotonic() + span;
    const timespec at{static_cast<time_t>(deadline.count() / 1000000000), static_cast<long>(deadline.count() % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
    }
    bare.Add(Monotonic() - deadline);
  }
  Report(state, wait, bare);
}
BENCHMARK(BM_StimWait)->Arg(10)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StimWait)->Arg(50)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StimWait)->Arg(100)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StimWait)->Arg(500)->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StimWait)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond);

// A stimulus frame in bare Cairo: the back buffer cleared, the picture
// painted over it, the marker filled, and the back buffer painted into the
// window's surface.
class BareFrame {
 public:
  BareFrame(int width, int height)
      : picture_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)),
        back_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)),
        window_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)),
        backCr_(cairo_create(back_)),
        windowCr_(cairo_create(window_)) {
    cairo_set_operator(backCr_, CAIRO_OPERATOR_SOURCE);
    cairo_set_operator(windowCr_, CAIRO_OPERATOR_SOURCE);
  }
  ~BareFrame() {
    cairo_destroy(windowCr_);
    cairo_destroy(backCr_);
    for (cairo_surface_t* surface : {window_, back_, picture_}) cairo_surface_destroy(surface);
  }
  BareFrame(const BareFrame&) = delete;
  BareFrame& operator=(const BareFrame&) = delete;

  void Draw(int markerTop) {
    cairo_set_source_rgb(backCr_, 1, 1, 1);
    cairo_paint(backCr_);
    cairo_set_source_surface(backCr_, picture_, 0, 0);
    cairo_paint(backCr_);
    cairo_set_source_rgb(backCr_, 1, 1, 1);
    cairo_rectangle(backCr_, 0, markerTop, 100, 100);
    cairo_fill(backCr_);
    cairo_surface_flush(back_);
    cairo_set_source_surface(windowCr_, back_, 0, 0);
    cairo_paint(windowCr_);
    cairo_surface_flush(window_);
  }

 private:
  cairo_surface_t* picture_;
  cairo_surface_t* back_;
  cairo_surface_t* window_;
  cairo_t* backCr_;
  cairo_t* windowCr_;
};

void BM_StimFrame(benchmark::State& state) {
  constexpr int kWidth = 1920, kHeight = 1080;
  const std::string file = (std::filesystem::temp_directory_path() /
                            ("aurelon-bench-stimulus-" + std::to_string(getpid()) + ".bmp")).string();
  testbmp::WriteBmp(file, 640, 360, {}, [](int x, int y) { return static_cast<uint32_t>((x * 7) << 8 | (y * 3)); });
  HWND window = CreateWindowEx(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr,
                               nullptr, nullptr);
  CStimDisplay display;
  std::unique_ptr<CStimPicture> picture;
  if (display.CreateWindowed(window, kWidth, kHeight) != S_OK ||
      display.CreatePicture(&picture, win32::WindowsPath(file), kWidth, kHeight) != S_OK)
    return state.SkipWithError("no display or picture");

  // Bare: the same frame on surfaces of the frame's size, the picture's, the
  // back buffer's and the window's.
  BareFrame bare(kWidth, kHeight);
  side_by_side::Compare(
      state, [] {},
      [&] {
        display.Clear(RGB(255, 255, 255));
        display.BltPicture(*picture, {0, 0, kWidth, kHeight});
        display.ColorFill({0, kHeight / 2 - 50, 100, kHeight / 2 + 50}, 0xFFFFFF);
        display.Present();
      },
      [&] { bare.Draw(kHeight / 2 - 50); });
  state.counters["of_frame"] = state.counters["layer_wall_ms"] / kFrameMs;
  picture.reset();
  display.DestroyObjects();
  DestroyWindow(window);
  std::filesystem::remove(file);
}
BENCHMARK(BM_StimFrame)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
