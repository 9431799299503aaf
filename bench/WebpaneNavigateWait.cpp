// The processor time a Webpane wait takes: a navigation whose page never
// reports itself loaded waits its full 5 s while running the thread's
// messages; its CPU time is set against its wall time.
// No bare side: the figure is the wait's processor time against its wall time.
#include <benchmark/benchmark.h>

#include "SideBySide.h"
#include "media/WebpaneApi.h"
#include "plugins/Webpane/tests/FakeWebView.h"
#include "win32/User.h"

namespace {

void BM_NavigateWaitCpuAgainstWall(benchmark::State& state) {
  webpanetest::FakeWebViews views;
  HWND host = CreateWindowEx(0, u"STATIC", u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  QZR_WEBVIEW view = nullptr;
  QZR_WEBPANE_CreateView(host, &view, nullptr, nullptr, 0, 0, nullptr, 1);
  QZR_WEBPANE_InitView(view, 0, 0, 100, 100);
  std::vector<double> cpu, wall;
  for (auto _ : state) {
    const side_by_side::Times times = side_by_side::Measure([&] {
      benchmark::DoNotOptimize(QZR_WEBPANE_Navigate(view, u"file:///silent.html"));
    });
    cpu.push_back(times.cpu);
    wall.push_back(times.wall);
  }
  state.counters["cpu_ms"] = side_by_side::Median(cpu);
  state.counters["wall_ms"] = side_by_side::Median(wall);
  state.counters["cpu_over_wall"] = side_by_side::Median(cpu) / side_by_side::Median(wall);
  QZR_WEBPANE_DeleteView(view);
  DestroyWindow(host);
}
BENCHMARK(BM_NavigateWaitCpuAgainstWall)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
