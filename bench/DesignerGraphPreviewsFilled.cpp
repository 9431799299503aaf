// The designer's previews drawn again after a settings change, set beside
// the chart layer's own paint of the same chart: a filled graph with a line
// template (its curve read from its file, its scale, colours, threshold and
// 11-point preview applied, then painted) and an 8-channel trend (its bars,
// scales and one preview series per channel, then painted). The bare side
// reads the same curve file for the filled graph, puts the same points into
// the same chart's data, already worked out, and paints it: it leaves out
// the few sums that work the points out from the settings.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "DesignerPreviewBench.h"
#include "SideBySide.h"
#include "designer/design_time/CFilledGraphInstrument.h"
#include "designer/design_time/CHistogramInstrument.h"
#include "designer/settings/FilledGraphValues.h"
#include "instruments/TemplateCurve.h"

namespace {

using preview_bench::GroupPoints;
using preview_bench::PreviewScreen;
using preview_bench::SetAndPaint;
using preview_bench::Snapshot;

constexpr int kWidth = 480;
constexpr int kHeight = 280;
constexpr int kTemplatePoints = 200;

// A stored curve read bare, as the graph reads its template: the count, then
// that many (time, value) pairs.
std::vector<std::pair<double, double>> BareCurve(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  int32_t count = 0;
  file.read(reinterpret_cast<char*>(&count), sizeof count);
  std::vector<std::pair<double, double>> points(size_t(std::max(count, 0)));
  file.read(reinterpret_cast<char*>(points.data()), std::streamsize(points.size() * sizeof(points[0])));
  return points;
}

void BM_FilledGraphPreview(benchmark::State& state) {
  PreviewScreen host;
  std::vector<TemplatePoint> curve;
  for (int i = 0; i < kTemplatePoints; ++i) curve.push_back({i * 0.05, 20.0 + (i % 40)});
  WriteTemplateCurve(u"Wave.tlt", curve);
  auto* graph = new design::CFilledGraphInstrument(host.screen());
  graph->Create(::CFilledGraphInstrument::kTemplateId, host.screen()->ClientWindow());
  graph->MoveWindow(0, 0, kWidth, kHeight);
  graph->ShowWindow(SW_SHOW);
  FilledGraphValues values;
  graph->TakeValues(values);
  values.templateOn = true;
  values.templateName = u"Wave.tlt";
  values.thresholdOn = true;
  values.gridOn = true;
  const HWND chart = ::GetDlgItem(graph->m_hWnd, ::CFilledGraphInstrument::kChartId);
  values.thresholdValue = 50.0;
  graph->ApplyValues(values);
  graph->RedrawFromSettings();
  const std::vector<GroupPoints> drawn{Snapshot(*graph->Chart(), 1), Snapshot(*graph->Chart(), 2)};
  int step = 0;
  side_by_side::Compare(
      state, [] {},
      [&] {
        // Each turn a new threshold, as the settings dialog gives it.
        values.thresholdValue = 30.0 + (step++ % 40);
        graph->ApplyValues(values);
        graph->RedrawFromSettings();
        UpdateWindow(chart);
      },
      [&] {
        benchmark::DoNotOptimize(BareCurve(host.folder() / "Templates" / "Wave.tlt").size());
        SetAndPaint(*graph->Chart(), chart, drawn);
      });
  graph->DestroyWindow();
}

void BM_TrendPreview(benchmark::State& state) {
  PreviewScreen host;
  auto* trend = new design::CHistogramInstrument(host.screen());
  trend->Create(::CHistogramInstrument::kTemplateId, host.screen()->ClientWindow());
  trend->MoveWindow(0, 0, kWidth, kHeight);
  trend->ShowWindow(SW_SHOW);
  for (int slot = 0; slot < ::CHistogramInstrument::kSlots; ++slot) {
    trend->m_channel[size_t(slot)] = slot + 1;
    trend->m_color[size_t(slot)] = RGB(30 * slot, 0, 255 - 30 * slot);
  }
  trend->CountGroups();
  trend->m_xMax = 20;
  trend->m_yMax = trend->m_yMax2 = 20;
  const HWND chart = ::GetDlgItem(trend->m_hWnd, ::CHistogramInstrument::kChartId);
  trend->RedrawFromSettings();
  const std::vector<GroupPoints> drawn{Snapshot(*trend->Chart(), 1), Snapshot(*trend->Chart(), 2)};
  int step = 0;
  side_by_side::Compare(
      state, [] {},
      [&] {
        // Each turn a new Y1 top, as the scale dialog gives it.
        trend->m_yMax = 20.0 + (step++ % 10);
        trend->RedrawFromSettings();
        UpdateWindow(chart);
      },
      [&] { SetAndPaint(*trend->Chart(), chart, drawn); });
  trend->DestroyWindow();
}

}  // namespace

BENCHMARK(BM_FilledGraphPreview)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrendPreview)->Iterations(200)->Unit(benchmark::kMillisecond);
