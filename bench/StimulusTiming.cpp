// The stimulus control's timing, each set against its budget and against a
// bare system call doing the same work:
// - the protocol's wait to an absolute deadline of 10 to 1000 ms (the
//   injectable clock on the system clock), its mean and worst lateness
//   against 1 ms ("of_1ms"), beside clock_nanosleep to the same kind of
//   deadline;
// - one 1920 x 1080 stimulus frame (back buffer cleared, picture blitted,
//   marker filled) presented into its window, against a 60 Hz frame
//   ("of_frame", 16.7 ms) and against a bare Cairo paint of the same
//   picture (side_by_side: "cpu_ratio", "wall_ratio").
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

  // Bare: the same picture painted into a surface of the frame's size.
  cairo_surface_t* source = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(target);
  side_by_side::Compare(
      state, [] {},
      [&] {
        display.Clear(RGB(255, 255, 255));
        display.BltPicture(*picture, {0, 0, kWidth, kHeight});
        display.ColorFill({0, kHeight / 2 - 50, 100, kHeight / 2 + 50}, 0xFFFFFF);
        display.Present();
      },
      [&] {
        cairo_set_source_surface(cr, source, 0, 0);
        cairo_paint(cr);
        cairo_surface_flush(target);
      });
  state.counters["of_frame"] = state.counters["layer_wall_ms"] / kFrameMs;
  cairo_destroy(cr);
  cairo_surface_destroy(target);
  cairo_surface_destroy(source);
  picture.reset();
  display.DestroyObjects();
  DestroyWindow(window);
  std::filesystem::remove(file);
}
BENCHMARK(BM_StimFrame)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
