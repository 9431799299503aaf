// The designer's spectral previews redrawn after a settings change: the
// spectrum with 12 bands on two inputs and the multi-band instrument with
// 32 subsets laid out again, given a new random preview and painted, set
// beside the chart layer's own paint of the same series (the values set
// into a bare chart window and painted).
// The floor paints fixed values: it leaves out the few random draws of each
// new preview.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "BenchScreenHost.h"
#include "SideBySide.h"
#include "charts/ChartWindow.h"
#include "designer/design_time/CFFTInstrument.h"
#include "designer/design_time/CMultiBandInstrument.h"
#include "designer/design_time/PreviewRandom.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// What a chart holds of its spectrum group: each series's points and
// colour.
struct Series {
  std::vector<double> x, y;
  COLORREF color = 0;
};

std::vector<Series> SeriesOf(charts::Chart2D& chart) {
  std::vector<Series> all;
  charts::ChartData& data = chart.Data(1);
  for (int s = 1; s <= data.SeriesCount(); ++s) {
    Series series;
    for (int p = 1; p <= data.Points(s); ++p) {
      series.x.push_back(data.X(s, p));
      series.y.push_back(data.Y(s, p));
    }
    series.color = chart.EditStyle(1, s).color;
    all.push_back(std::move(series));
  }
  return all;
}

// A bare chart window of the instrument's chart type and axes.
class BareChart {
 public:
  explicit BareChart(charts::Chart2D& model) {
    charts::RegisterChartClasses();
    hwnd_ = CreateWindowEx(0, charts::kChart2DClass, u"", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                           nullptr, nullptr, nullptr);
    chart_ = charts::Chart2DOf(hwnd_);
    chart_->EditGroup(1).type = model.EditGroup(1).type;
    chart_->EditArea().clusterWidth = model.EditArea().clusterWidth;
    chart_->Data(1).SetLayout(charts::DataLayout::SharedX);
    for (charts::AxisId id : {charts::AxisId::X, charts::AxisId::Y}) {
      chart_->EditAxis(id).minimum = model.EditAxis(id).minimum;
      chart_->EditAxis(id).maximum = model.EditAxis(id).maximum;
    }
  }
  ~BareChart() { DestroyWindow(hwnd_); }
  // The series set as the chart layer takes them, then one paint.
  void Paint(const std::vector<Series>& all) {
    chart_->SetBatched(true);
    charts::ChartData& data = chart_->Data(1);
    data.SetSeriesCount(static_cast<int>(all.size()));
    for (int s = 1; s <= static_cast<int>(all.size()); ++s) {
      const Series& series = all[size_t(s - 1)];
      data.SetPoints(s, static_cast<int>(series.y.size()));
      for (int p = 1; p <= static_cast<int>(series.y.size()); ++p) {
        if (s == 1) data.SetX(s, p, series.x[size_t(p - 1)]);
        data.SetY(s, p, series.y[size_t(p - 1)]);
      }
      chart_->EditStyle(1, s).color = series.color;
    }
    chart_->SetBatched(false);
    InvalidateRect(hwnd_, nullptr, FALSE);
    UpdateWindow(hwnd_);
  }

 private:
  HWND hwnd_ = nullptr;
  charts::Chart2D* chart_ = nullptr;
};

// A screen window holding one instrument at the benchmark's size.
class Host {
 public:
  Host() : screen_(std::make_unique<BenchScreenHost>(u"Home.chs", 1.0 / 256)) {
    screen_->Create(nullptr, u"Screen");
    screen_->m_designMode = true;
    // Only a shown window paints.
    screen_->MoveWindow(0, 0, kWidth + 40, kHeight + 80, TRUE);
    screen_->ShowWindow(SW_SHOW);
  }
  ~Host() {
    screen_->DeleteAllInstruments();
    screen_.release()->DestroyWindow();  // deletes itself
  }
  CScreen& screen() { return *screen_; }

 private:
  std::unique_ptr<BenchScreenHost> screen_;
};

template <class Instrument>
void Place(Instrument& instrument, CScreen& screen) {
  instrument.Create(Instrument::kTemplateId, screen.ClientWindow());
  instrument.MoveWindow(0, 0, kWidth, kHeight, TRUE);
  instrument.ShowWindow(SW_SHOW);
}

template <class Instrument>
void CompareRedraw(benchmark::State& state, Instrument& instrument) {
  design::PreviewRandom::Seed(1);
  instrument.Relayout();
  charts::Chart2D& chart = *instrument.m_chart.GetChart();
  const std::vector<Series> series = SeriesOf(chart);
  BareChart bare(chart);
  const HWND shown = instrument.m_chart.m_hWnd;
  side_by_side::Compare(
      state, [] {},
      [&] {
        instrument.Relayout();
        InvalidateRect(shown, nullptr, FALSE);
        UpdateWindow(shown);
      },
      [&] { bare.Paint(series); });
  state.counters["series"] = static_cast<double>(series.size());
}

void BM_SpectrumTwelveBandsTwoInputs(benchmark::State& state) {
  Host host;
  // The screen's list owns its instruments.
  design::CFFTInstrument& spectrum = *new design::CFFTInstrument(&host.screen());
  Place(spectrum, host.screen());
  spectrum.m_twoChannels = true;
  spectrum.m_channel[0] = spectrum.m_channel[1] = 121;
  spectrum.m_inputRate = 256;
  spectrum.TakeGridFromInput();
  spectrum.m_xMin = spectrum.m_xMinVisible = 1;
  spectrum.m_xMax = spectrum.m_xMaxVisible = 64;
  spectrum.m_bands = 12;
  for (int band = 0; band < 12; ++band) {
    spectrum.m_bandTop[size_t(band)] = band == 11 ? 64 : 5.0 * (band + 1);
    spectrum.m_bandColor[size_t(band)] = RGB(20 * band, 255 - 20 * band, 128);
  }
  CompareRedraw(state, spectrum);
}

void BM_MultiBandThirtyTwoSubsets(benchmark::State& state) {
  Host host;
  design::CMultiBandInstrument& bands = *new design::CMultiBandInstrument(&host.screen());
  Place(bands, host.screen());
  bands.m_channel[0] = 131;
  bands.m_bands = bands.m_subsets = 32;
  bands.m_xMinVisible = 1;
  bands.m_xMaxVisible = 32;
  for (int subset = 0; subset < 32; ++subset) {
    bands.m_subsetTop[size_t(subset)] = subset + 1;
    bands.m_subsetColor[size_t(subset)] = RGB(8 * subset, 255 - 8 * subset, 64);
  }
  CompareRedraw(state, bands);
}

}  // namespace

BENCHMARK(BM_SpectrumTwelveBandsTwoInputs)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultiBandThirtyTwoSubsets)->Iterations(200)->Unit(benchmark::kMillisecond);
