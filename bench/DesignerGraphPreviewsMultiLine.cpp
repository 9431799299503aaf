// The designer's preview of an 8-trace multi-line graph drawn again after a
// settings change, set beside the chart layer's own paint of the same
// chart: the design-time half takes the settings (scales, axis colours,
// grid, guide lines), applies them to its chart and paints it; the bare
// side puts the same guide points, already worked out, into the same
// chart's data and paints it.
#include <benchmark/benchmark.h>

#include <vector>

#include "DesignerPreviewBench.h"
#include "SideBySide.h"
#include "designer/design_time/CLinegraphInstrument.h"
#include "designer/settings/LinegraphValues.h"

namespace {

using namespace preview_bench;

constexpr int kMultiWidth = 480;
constexpr int kMultiHeight = 280;

void BM_MultiLinePreview(benchmark::State& state) {
  PreviewScreen host;
  auto* graph = new design::CLinegraphInstrument(host.screen(), ::CLinegraphInstrument::kMultiLine);
  graph->Create(::CLinegraphInstrument::kTemplateId, host.screen()->ClientWindow());
  graph->MoveWindow(0, 0, kMultiWidth, kMultiHeight);
  graph->ShowWindow(SW_SHOW);
  for (int k = 0; k < ::CLinegraphInstrument::kInputs; ++k) {
    graph->m_inputs[k].channel = k + 1;
    graph->m_inputs[k].color = RGB(30 * k, 255 - 30 * k, 128);
  }
  graph->m_y1Count = graph->m_y2Count = 4;
  LinegraphValues values;
  graph->TakeValues(values);
  values.grid = true;
  values.gridColor = RGB(128, 128, 128);
  values.customAxisColor[LinegraphValues::kY2] = true;
  values.axisColor[LinegraphValues::kY2] = RGB(255, 255, 0);
  for (GuideLineValues& guide : values.guides) guide.on = true;
  graph->ApplySettings(values);
  const HWND chart = graph->m_chart.m_hWnd;
  const std::vector<GroupPoints> drawn{Snapshot(*graph->Chart(), 1), Snapshot(*graph->Chart(), 2)};
  int step = 0;
  side_by_side::Compare(
      state, [] {},
      [&] {
        // Each turn new guide values and a new Y1 top, as the settings
        // dialog gives them.
        const double shift = step++ % 40;
        for (int g = 0; g < LinegraphValues::kGuides; ++g) values.guides[g].value = 20.0 + 10.0 * g + shift;
        values.yMax[0] = 100.0 + shift;
        graph->ApplySettings(values);
        UpdateWindow(chart);
      },
      [&] { SetAndPaint(*graph->Chart(), chart, drawn); });
  graph->DestroyWindow();
}

}  // namespace

BENCHMARK(BM_MultiLinePreview)->Iterations(200)->Unit(benchmark::kMillisecond);
