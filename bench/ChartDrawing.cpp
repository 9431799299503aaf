// Drawing the line graph's chart: a full repaint of 8 series of 1280 points
// and the completion that shows one 16-point block of each, set against the
// 62.5 ms a block lasts ("of_block") and against bare Cairo stroking the same
// polylines without anti-aliasing ("vs_cairo"); and a block of the live
// graph on moving paper, its data moved and the window shown, against the
// same block in bare Cairo (the data moved, the picture moved with the
// paper or drawn whole as the chart does, then painted into a window's
// surface).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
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

// The paper block in bare Cairo on surfaces of the chart's size, with the
// chart's plot rectangle: each series' points moved on by a block and the
// block's new points added; then, moving, the plot moved with the paper by
// whole pixels and only the strip it uncovered drawn (background, grids,
// the new points) with the axes' labels drawn again, or, drawing whole,
// the frame (background, axes, their labels), the plot's background and
// dotted grids and every series drawn; the picture then painted into the
// window's surface, as the chart shows it.
class BarePaperChart {
 public:
  BarePaperChart(const RECT& plot, bool moving)
      : plot_(plot),
        moving_(moving),
        kept_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight)),
        window_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight)),
        cr_(cairo_create(kept_)),
        windowCr_(cairo_create(window_)),
        xs_(kSeries, std::vector<double>(kPoints)),
        ys_(kSeries, std::vector<double>(kPoints)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr_, 1);
    for (int s = 0; s < kSeries; ++s)
      for (int i = 0; i < kPoints; ++i) {
        xs_[s][i] = i + 1;
        ys_[s][i] = SampleAt(s + 1, i + 1);
      }
    DrawWhole();
  }
  ~BarePaperChart() {
    cairo_destroy(windowCr_);
    cairo_destroy(cr_);
    cairo_surface_destroy(window_);
    cairo_surface_destroy(kept_);
  }
  BarePaperChart(const BarePaperChart&) = delete;
  BarePaperChart& operator=(const BarePaperChart&) = delete;

  void Block() {
    start_ += kBlock;
    for (int s = 0; s < kSeries; ++s) {
      std::copy(xs_[s].begin() + kBlock, xs_[s].end(), xs_[s].begin());
      std::copy(ys_[s].begin() + kBlock, ys_[s].end(), ys_[s].begin());
      for (int i = kPoints - kBlock; i < kPoints; ++i) {
        xs_[s][i] = start_ + i + 1;
        ys_[s][i] = SampleAt(s + 1, start_ + i + 1);
      }
    }
    if (moving_)
      DrawMoved();
    else
      DrawWhole();
    cairo_surface_flush(kept_);
    cairo_set_source_surface(windowCr_, kept_, 0, 0);
    cairo_paint(windowCr_);
    cairo_surface_flush(window_);
  }

 private:
  double PixelX(double x) const {
    return plot_.left + (x - start_) * double(plot_.right - plot_.left) / kPoints;
  }
  double PixelY(double y) const { return plot_.bottom - y * double(plot_.bottom - plot_.top) / 100.0; }

  void Fill(double left, double top, double right, double bottom, double grey) {
    cairo_set_source_rgb(cr_, grey, grey, grey);
    cairo_rectangle(cr_, left, top, right - left, bottom - top);
    cairo_fill(cr_);
  }

  // The plot's background and dotted grids between two columns.
  void Backdrop(double left, double right) {
    Fill(left, plot_.top, right, plot_.bottom, 1);
    cairo_save(cr_);
    cairo_rectangle(cr_, left, plot_.top, right - left, plot_.bottom - plot_.top);
    cairo_clip(cr_);
    const double dots[] = {1, 2};
    cairo_set_dash(cr_, dots, 2, 0);
    cairo_set_source_rgb(cr_, 0.5, 0.5, 0.5);
    for (double y = 0; y <= 100; y += 20) {
      cairo_move_to(cr_, left, PixelY(y) + 0.5);
      cairo_line_to(cr_, right, PixelY(y) + 0.5);
    }
    for (int x = (start_ / kTick + 1) * kTick; x < start_ + kPoints; x += kTick) {
      cairo_move_to(cr_, std::floor(PixelX(x)) + 0.5, plot_.top);
      cairo_line_to(cr_, std::floor(PixelX(x)) + 0.5, plot_.bottom);
    }
    cairo_stroke(cr_);
    cairo_restore(cr_);
  }

  // Every series from point `first` on, clipped to the columns from `left`.
  void Lines(int first, double left) {
    cairo_save(cr_);
    cairo_rectangle(cr_, left, plot_.top, plot_.right - left, plot_.bottom - plot_.top);
    cairo_clip(cr_);
    cairo_set_source_rgb(cr_, 0, 0, 0.6);
    for (int s = 0; s < kSeries; ++s) {
      cairo_move_to(cr_, std::floor(PixelX(xs_[s][first])) + 0.5, std::floor(PixelY(ys_[s][first])) + 0.5);
      for (int i = first + 1; i < kPoints; ++i)
        cairo_line_to(cr_, std::floor(PixelX(xs_[s][i])) + 0.5, std::floor(PixelY(ys_[s][i])) + 0.5);
      cairo_stroke(cr_);
    }
    cairo_restore(cr_);
  }

  // The axes' labels below and left of the plot.
  void Labels() {
    Fill(0, plot_.bottom + 1, kWidth, kHeight, 0.94);
    Fill(0, 0, plot_.left - 1, plot_.bottom + 1, 0.94);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_set_font_size(cr_, 11);
    char label[16];
    for (int x = (start_ / kTick + 1) * kTick; x < start_ + kPoints; x += kTick) {
      std::snprintf(label, sizeof label, "%d", x);
      cairo_move_to(cr_, PixelX(x) - 10, plot_.bottom + 14);
      cairo_show_text(cr_, label);
    }
    for (int y = 0; y <= 100; y += 20) {
      std::snprintf(label, sizeof label, "%d", y);
      cairo_move_to(cr_, plot_.left - 24, PixelY(y) + 4);
      cairo_show_text(cr_, label);
    }
  }

  void DrawWhole() {
    Fill(0, 0, kWidth, kHeight, 0.94);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_rectangle(cr_, plot_.left - 0.5, plot_.top - 0.5, plot_.right - plot_.left + 1, plot_.bottom - plot_.top + 1);
    cairo_stroke(cr_);
    Labels();
    Backdrop(plot_.left, plot_.right);
    Lines(0, plot_.left);
    drawnStart_ = start_;
  }

  // The plot's pixels moved left by the whole pixels the paper moved; the
  // strip they uncovered, from the last kept column, drawn anew.
  void DrawMoved() {
    const double perPoint = double(plot_.right - plot_.left) / kPoints;
    const int shift = int(std::floor((start_ - drawnStart_) * perPoint));
    drawnStart_ += int(std::lround(shift / perPoint));
    unsigned char* pixels = cairo_image_surface_get_data(kept_);
    const int stride = cairo_image_surface_get_stride(kept_);
    cairo_surface_flush(kept_);
    for (LONG y = plot_.top; y < plot_.bottom; ++y) {
      unsigned char* row = pixels + y * stride + plot_.left * 4;
      std::memmove(row, row + shift * 4, size_t(plot_.right - plot_.left - shift) * 4);
    }
    cairo_surface_mark_dirty(kept_);
    const double strip = plot_.right - shift - 1;
    Backdrop(strip, plot_.right);
    Lines(kPoints - kBlock - 1, strip);
    Labels();
  }

  static constexpr int kTick = 200;
  RECT plot_;
  bool moving_;
  cairo_surface_t* kept_;
  cairo_surface_t* window_;
  cairo_t* cr_;
  cairo_t* windowCr_;
  std::vector<std::vector<double>> xs_, ys_;
  int start_ = 0;
  int drawnStart_ = 0;
};

// A block of the live line graph on moving paper: the time axis moves on by
// a block (9.3 pixels), each series drops its oldest 16 points and gains 16
// new ones, and the window shows it; argument 1 keeps the picture and moves
// it with the paper, 0 draws every block whole as a chart without paper
// does. Timed in turns with the same block in bare Cairo (BarePaperChart),
// moving or drawing whole alike.
void BM_Chart2DPaperBlockSideBySide(benchmark::State& state) {
  LineGraph graph;
  charts::Chart2D& chart = graph.chart();
  charts::ChartData& data = chart.Data(1);
  const bool moving = state.range(0) != 0;
  chart.EditAxis(charts::AxisId::X).paper = moving;
  chart.EditAxis(charts::AxisId::X).grid.pattern = charts::LinePattern::Dotted;
  UpdateWindow(graph.hwnd());
  int start = 0;
  BarePaperChart bare(chart.PlotRect(), moving);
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
      [&] { bare.Block(); });
  state.counters["moved_share"] = double(chart.PaperMoveCount() - movesBefore) / double(state.iterations());
}
BENCHMARK(BM_Chart2DPaperBlockSideBySide)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(500);

}  // namespace
