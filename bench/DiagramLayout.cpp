// The screen diagram's left-to-right layered layout (Graphviz dot) of 100
// and 500 boxes, against the 2,000 ms the layout is given: share_of_limit
// is the layout's time over that limit.
// No bare side: the figure is the layout's share of its time limit.
#include <benchmark/benchmark.h>

#include <chrono>

#include "charts/FlowChart.h"
#include "charts/LayeredLayout.h"

namespace {

constexpr double kLimitMs = 2000;

// A screen-like diagram: every box after the first few fed by one or two
// earlier boxes, as instruments feed instruments, and a few apart.
void FillDiagram(charts::FlowChart& chart, int boxes) {
  std::vector<charts::DiagramBox*> made;
  for (int i = 0; i < boxes; ++i) {
    made.push_back(chart.CreateBox(176.0 * (i % 7), 64.0 * (i / 7), 144, 48));
    made.back()->tag = i;
  }
  for (int i = 4; i < boxes; ++i) {
    chart.CreateArrow(made[(i * 7919) % i], made[i]);
    if (i % 3 == 0) chart.CreateArrow(made[(i * 104729) % i], made[i]);
  }
}

void LeftToRightLayout(benchmark::State& state) {
  charts::FlowChart chart;
  FillDiagram(chart, static_cast<int>(state.range(0)));
  charts::LayeredLayout layout;
  layout.orientation = charts::LayoutOrientation::Horizontal;
  layout.nodeDistance = 80;
  layout.layerDistance = 96;
  layout.timeLimit = static_cast<int>(kLimitMs);
  layout.xGap = layout.yGap = 8;
  double totalMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(chart.ArrangeDiagram(layout));
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["limit_ms"] = kLimitMs;
  state.counters["share_of_limit"] = totalMs / static_cast<double>(state.iterations()) / kLimitMs;
}
BENCHMARK(LeftToRightLayout)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
