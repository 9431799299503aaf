// The line template editor's curve of 20,000 points: opening it and drawing
// it on the chart, beside a bare read of the file and a bare Cairo picture
// of the chart (the plot's border, the axes' labels and the polyline of its
// points); and the hit test of one drag step, beside a bare loop that
// converts and compares the same points.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "SideBySide.h"
#include "charts/ChartWindow.h"
#include "datafiles/ProgramTexts.h"
#include "designer/TemplateDrawing.h"
#include "gdi/Gdi.h"
#include "win32/Path.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPoints = 20000;
constexpr int kWidth = 800;
constexpr int kHeight = 400;

// A data root with the curve "Bench.tlt" in its templates folder.
class BenchTemplate {
 public:
  BenchTemplate() : root_(fs::temp_directory_path() / ("bench_template_" + std::to_string(::getpid()))) {
    fs::create_directories(root_ / "Templates");
    g_strDataRoot = win32::WindowsPath(root_.string()).c_str();
    std::vector<TemplatePoint> points(kPoints);
    for (int i = 0; i < kPoints; ++i) points[size_t(i)] = {i * 0.01, 50 + 40 * std::sin(i * 0.003)};
    WriteTemplateCurve(u"Bench.tlt", points);
  }
  ~BenchTemplate() { fs::remove_all(root_); }
  fs::path File() const { return root_ / "Templates" / "Bench.tlt"; }

 private:
  fs::path root_;
};

// The editor's chart: a window of its class, series 1 the curve.
class TemplateChart {
 public:
  TemplateChart() {
    charts::RegisterChartClasses();
    hwnd_ = CreateWindowEx(0, charts::kChart2DClass, u"", WS_POPUP, 0, 0, kWidth, kHeight, nullptr, nullptr, nullptr,
                           nullptr);
    chart_ = charts::Chart2DOf(hwnd_);
  }
  ~TemplateChart() { DestroyWindow(hwnd_); }
  charts::Chart2D& chart() { return *chart_; }

  void Draw(const TemplateDrawing& drawing) {
    const TemplateAxes& axes = drawing.Axes();
    chart_->SetAxisRange(charts::AxisId::X, axes.xMinimum, axes.xMaximum);
    chart_->SetAxisRange(charts::AxisId::Y, axes.yMinimum, axes.yMaximum);
    charts::ChartData& data = chart_->Data(1);
    const std::vector<TemplatePoint>& points = drawing.Points();
    data.SetBatched(true);
    data.SetPoints(1, static_cast<int>(points.size()) + 1);
    for (size_t k = 0; k < points.size(); ++k) {
      data.SetX(1, static_cast<int>(k) + 1, points[k].time);
      data.SetY(1, static_cast<int>(k) + 1, points[k].value);
    }
    data.SetBatched(false);
    DeleteObject(chart_->Render(SIZE{kWidth, kHeight}));
  }

 private:
  HWND hwnd_ = nullptr;
  charts::Chart2D* chart_ = nullptr;
};

struct StoredPoint {
  double time, value;
};

std::vector<StoredPoint> BareRead(const fs::path& file) {
  std::vector<StoredPoint> points;
  FILE* in = std::fopen(file.c_str(), "rb");
  int32_t count = 0;
  if (std::fread(&count, sizeof count, 1, in) == 1) {
    points.resize(size_t(count));
    if (std::fread(points.data(), sizeof(StoredPoint), points.size(), in) != points.size()) points.clear();
  }
  std::fclose(in);
  return points;
}

void BarePolyline(const std::vector<StoredPoint>& points, double xMaximum, double yMinimum, double yMaximum) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  // The chart strokes its lines without anti-aliasing.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  // The frame the chart draws round its plot: the border and each axis's
  // labels.
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_rectangle(cr, 40.5, 10.5, kWidth - 60, kHeight - 40);
  cairo_stroke(cr);
  cairo_set_font_size(cr, 11);
  char label[32];
  for (int tick = 0; tick <= 5; ++tick) {
    std::snprintf(label, sizeof label, "%g", xMaximum * tick / 5);
    cairo_move_to(cr, 40 + (kWidth - 60) * tick / 5.0 - 10, kHeight - 16);
    cairo_show_text(cr, label);
    std::snprintf(label, sizeof label, "%g", yMinimum + (yMaximum - yMinimum) * tick / 5);
    cairo_move_to(cr, 4, kHeight - 30 - (kHeight - 40) * tick / 5.0 + 4);
    cairo_show_text(cr, label);
  }
  cairo_set_source_rgb(cr, 0.5, 0, 1);
  for (size_t k = 0; k < points.size(); ++k) {
    const double x = points[k].time / xMaximum * kWidth;
    const double y = (yMaximum - points[k].value) / (yMaximum - yMinimum) * kHeight;
    if (k == 0) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
  }
  cairo_stroke(cr);
  cairo_surface_flush(surface);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

void BM_OpenAndDrawTemplate(benchmark::State& state) {
  BenchTemplate file;
  TemplateChart chart;
  side_by_side::Compare(
      state, [] {},
      [&] {
        TemplateDrawing drawing;
        drawing.Open(u"Bench.tlt");
        chart.Draw(drawing);
      },
      [&] {
        const std::vector<StoredPoint> points = BareRead(file.File());
        BarePolyline(points, kPoints * 0.01 + 0.5, 9.5, 90.5);
      });
}
BENCHMARK(BM_OpenAndDrawTemplate)->Unit(benchmark::kMillisecond);

// One drag step over the curve: the pointer near its last point, so that
// every point is converted and compared.
void BM_DragStepHitTest(benchmark::State& state) {
  BenchTemplate file;
  TemplateChart chart;
  TemplateDrawing drawing;
  drawing.Open(u"Bench.tlt");
  chart.Draw(drawing);
  const charts::Chart2D& c = chart.chart();
  int lastX = 0, lastY = 0;
  c.DataToPixel(1, drawing.Points().back().time, drawing.Points().back().value, lastX, lastY);
  const TemplatePixel pointer{lastX, lastY};
  const RECT plot = c.PlotRect();
  const TemplateAxes axes = drawing.Axes();
  size_t hits = 0;
  side_by_side::Compare(
      state, [] {},
      [&] {
        const auto hit = drawing.HitAt(pointer, [&c](const TemplatePoint& p) -> std::optional<TemplatePixel> {
          TemplatePixel pixel;
          if (!c.DataToPixel(1, p.time, p.value, pixel.x, pixel.y)) return std::nullopt;
          return pixel;
        });
        hits += hit ? 1 : 0;
      },
      [&] {
        const double sx = (plot.right - plot.left) / (axes.xMaximum - axes.xMinimum);
        const double sy = (plot.bottom - plot.top) / (axes.yMaximum - axes.yMinimum);
        for (const TemplatePoint& p : drawing.Points()) {
          const int x = plot.left + static_cast<int>(std::lround((p.time - axes.xMinimum) * sx));
          const int y = plot.bottom - static_cast<int>(std::lround((p.value - axes.yMinimum) * sy));
          if (x >= pointer.x - 3 && x < pointer.x + 4 && y >= pointer.y - 3 && y < pointer.y + 4) {
            ++hits;
            break;
          }
        }
      });
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_DragStepHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
