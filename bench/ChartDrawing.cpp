// Drawing the line graph's chart: a full repaint of 8 series of 1280 points
// and the completion that shows one 16-point block of each, set against the
// 62.5 ms a block lasts ("of_block") and against bare Cairo stroking the same
// polylines without anti-aliasing ("vs_cairo").
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "SideBySide.h"
#include "charts/ChartWindow.h"
#include "gdi/Gdi.h"

namespace {

constexpr double kBlockSeconds = 0.0625;
constexpr int kSeries = 8;
constexpr int kPoints = 1280;
constexpr int kBlock = 16;
constexpr int kWidth = 800;
constexpr int kHeight = 400;

double SampleAt(int series, int point) { return 50 + 40 * std::sin(point * 0.05 + series) + series; }

// A chart window holding the line graph's series, all drawn.
class LineGraph {
 public:
  LineGraph() {
    charts::RegisterChartClasses();
    hwnd_ = CreateWindowEx(0, charts::kChart2DClass, u"", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                           nullptr, nullptr, nullptr);
    chart_ = charts::Chart2DOf(hwnd_);
    chart_->SetBatched(true);
    chart_->EditAxis(charts::AxisId::X).maximum = kPoints;
    chart_->EditAxis(charts::AxisId::Y).grid.pattern = charts::LinePattern::Dotted;
    charts::ChartData& data = chart_->Data(1);
    data.SetSeriesCount(kSeries);
    for (int s = 1; s <= kSeries; ++s) {
      data.SetPoints(s, kPoints);
      for (int i = 1; i <= kPoints; ++i) {
        data.SetX(s, i, i);
        data.SetY(s, i, SampleAt(s, i));
      }
    }
    chart_->SetBatched(false);
    UpdateWindow(hwnd_);
  }
  ~LineGraph() { DestroyWindow(hwnd_); }

  HWND hwnd() const { return hwnd_; }
  charts::Chart2D& chart() { return *chart_; }

  // The pixels of every series, as the chart draws them.
  std::vector<std::vector<POINT>> Polylines(int first, int last) const {
    std::vector<std::vector<POINT>> lines(kSeries);
    for (int s = 1; s <= kSeries; ++s)
      for (int i = first; i <= last; ++i) {
        int x = 0, y = 0;
        chart_->DataToPixel(1, i, SampleAt(s, i), x, y);
        lines[s - 1].push_back(POINT{x, y});
      }
    return lines;
  }

 private:
  HWND hwnd_ = nullptr;
  charts::Chart2D* chart_ = nullptr;
};

// A surface of the chart's size that bare Cairo strokes on.
class BareCanvas {
 public:
  BareCanvas()
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight)), cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr_, 1);
  }
  ~BareCanvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  BareCanvas(const BareCanvas&) = delete;
  BareCanvas& operator=(const BareCanvas&) = delete;

  void Stroke(const std::vector<std::vector<POINT>>& lines) {
    for (const std::vector<POINT>& line : lines) {
      cairo_move_to(cr_, line[0].x + 0.5, line[0].y + 0.5);
      for (size_t i = 1; i < line.size(); ++i) cairo_line_to(cr_, line[i].x + 0.5, line[i].y + 0.5);
      cairo_stroke(cr_);
    }
    cairo_surface_flush(surface_);
  }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Seconds bare Cairo takes to stroke the polylines on a surface of the
// chart's size, averaged over some rounds.
double CairoSeconds(const std::vector<std::vector<POINT>>& lines) {
  BareCanvas canvas;
  constexpr int kRounds = 50;
  const auto start = std::chrono::steady_clock::now();
  for (int round = 0; round < kRounds; ++round) canvas.Stroke(lines);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRounds;
}

void Report(benchmark::State& state, double seconds, double cairoSeconds) {
  state.counters["of_block"] = seconds / kBlockSeconds;
  state.counters["vs_cairo"] = seconds / cairoSeconds;
}

void BM_Chart2DRepaint(benchmark::State& state) {
  LineGraph graph;
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    graph.chart().Refresh();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  Report(state, total / state.iterations(), CairoSeconds(graph.Polylines(1, kPoints)));
}
BENCHMARK(BM_Chart2DRepaint)->Unit(benchmark::kMillisecond);

// Each round shows the last block of every series again: the run is cut
// back 16 points (repainting nothing) and the completion shows them.
void BM_Chart2DCompletion(benchmark::State& state) {
  LineGraph graph;
  charts::ChartData& data = graph.chart().Data(1);
  double total = 0;
  for (auto _ : state) {
    graph.chart().SetView(nullptr);
    for (int s = 1; s <= kSeries; ++s) data.SetLastPoint(s, kPoints - kBlock);
    graph.chart().SetView(charts::ControlOf(graph.hwnd()));
    const auto start = std::chrono::steady_clock::now();
    for (int s = 1; s <= kSeries; ++s) data.ShowAppended(s, kBlock);
    UpdateWindow(graph.hwnd());
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  Report(state, total / state.iterations(), CairoSeconds(graph.Polylines(kPoints - kBlock, kPoints)));
}
BENCHMARK(BM_Chart2DCompletion)->Unit(benchmark::kMicrosecond);

// The completion and bare Cairo stroking the same points in turns, so that
// the load of a shared machine falls on both alike; the CPU ratio is the
// figure to hold within 3.
void BM_Chart2DCompletionSideBySide(benchmark::State& state) {
  LineGraph graph;
  charts::ChartData& data = graph.chart().Data(1);
  const std::vector<std::vector<POINT>> lines = graph.Polylines(kPoints - kBlock, kPoints);
  BareCanvas canvas;
  side_by_side::Compare(
      state,
      [&] {
        graph.chart().SetView(nullptr);
        for (int s = 1; s <= kSeries; ++s) data.SetLastPoint(s, kPoints - kBlock);
        graph.chart().SetView(charts::ControlOf(graph.hwnd()));
      },
      [&] {
        for (int s = 1; s <= kSeries; ++s) data.ShowAppended(s, kBlock);
        UpdateWindow(graph.hwnd());
      },
      [&] { canvas.Stroke(lines); }, 3.0);
}
BENCHMARK(BM_Chart2DCompletionSideBySide)->Unit(benchmark::kMicrosecond)->Iterations(1000);

// A block of the live line graph on moving paper: the time axis moves on by
// a block (9.3 pixels), each series drops its oldest 16 points and gains 16
// new ones, and the window shows it; argument 1 keeps the picture and moves
// it with the paper, 0 draws every block whole as a chart without paper
// does. Timed in turns with bare Cairo stroking the block's new points.
void BM_Chart2DPaperBlockSideBySide(benchmark::State& state) {
  LineGraph graph;
  charts::Chart2D& chart = graph.chart();
  charts::ChartData& data = chart.Data(1);
  chart.EditAxis(charts::AxisId::X).paper = state.range(0) != 0;
  chart.EditAxis(charts::AxisId::X).grid.pattern = charts::LinePattern::Dotted;
  UpdateWindow(graph.hwnd());
  int start = 0;
  const std::vector<std::vector<POINT>> lines = graph.Polylines(kPoints - kBlock, kPoints);
  BareCanvas canvas;
  const int movesBefore = chart.PaperMoveCount();
  side_by_side::Compare(
      state, [] {},
      [&] {
        start += kBlock;
        chart.SetBatched(true);
        charts::ChartAxis& x = chart.EditAxis(charts::AxisId::X);
        x.minimum = start;
        x.maximum = start + kPoints;
        for (int s = 1; s <= kSeries; ++s) {
          data.MoveToFront(s, kBlock + 1, kPoints - kBlock);
          data.SetLastPoint(s, kPoints - kBlock);
          for (int i = kPoints - kBlock + 1; i <= kPoints; ++i) {
            data.SetX(s, i, start + i);
            data.SetY(s, i, SampleAt(s, start + i));
          }
          data.SetLastPoint(s, kPoints);
        }
        chart.SetBatched(false);
        UpdateWindow(graph.hwnd());
      },
      [&] { canvas.Stroke(lines); });
  state.counters["moved_share"] = double(chart.PaperMoveCount() - movesBefore) / double(state.iterations());
}
BENCHMARK(BM_Chart2DPaperBlockSideBySide)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(500);

}  // namespace
