// The spectral and statistical instruments on their own, without a screen
// file, each with its charts drawn whole after the block and set against
// the 62.5 ms of a block ("budget_share"): "SpectrumBlock" draws one 512-bin
// spectrum into 12 bands with both markers and automatic scaling,
// "HistogramStep" takes one step of eight channels on a full live chart,
// "LissajousTrail" pairs a block of two channels at 256 samples/s into a
// trail with three shadows of 2 s, "STFTBlock/17x64" and
// "STFTBlock/128x256" draw one time-frequency block of that many frames and
// bins with its signal, spectrum and legend, and "SurfaceRow" adds one 3-D
// row of 256 bins to a full 40-row surface. "LissajousCloudHour" plots one
// paired value per delivery for an hour (16 a second) and reports the
// cloud's bytes.
// No bare side: the figures are shares of a block.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchScreenHost.h"
#include "instruments/C3DInstrument.h"
#include "instruments/CFFTInstrument.h"
#include "instruments/CHistogramInstrument.h"
#include "instruments/CLissajousInstrument.h"
#include "instruments/CSTFTInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/ReviewState.h"
#include "gdi/Gdi.h"
#include "vcl/TPrivateData4.h"

namespace {

constexpr double kBlockBudget = 1.0 / 16;

class BenchHost : public BenchScreenHost {
 public:
  BenchHost() : BenchScreenHost(u"Bench", 1.0 / 256) { Create(nullptr, u"Screen"); }
};

// An instrument's window on the host, sized as a screen shows it.
template <class Instrument>
Instrument* Place(BenchHost& host) {
  auto* instrument = new Instrument(&host);
  instrument->Create(Instrument::kTemplateId, &host);
  instrument->MoveWindow(0, 0, 320, 240);
  instrument->m_running = true;
  return instrument;
}

// The chart drawn whole, as a repaint after the block draws it.
void Draw(CChart2D& chart) { DeleteObject(chart.GetChart()->Render(SIZE{320, 240})); }

void Share(benchmark::State& state) {
  state.counters["budget_share"] = benchmark::Counter(double(state.iterations()) * kBlockBudget,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void SpectrumBlock(benchmark::State& state) {
  BenchHost host;
  auto* fft = Place<CFFTInstrument>(host);
  fft->m_bands = 12;
  for (int b = 0; b < 12; ++b) fft->m_bandTop[b] = 10.0 * (b + 1);
  fft->m_xMin = 1;
  fft->m_xMax = 511;
  fft->m_peakMarker = fft->m_medianMarker = fft->m_autoScaling = true;
  fft->m_chart.GetChart()->Data(1).SetSeriesCount(14);
  TPrivateData4 spectrum;
  spectrum.binCount = 512;
  spectrum.binWidth = 1.0f;
  ConsumerBlockInfo info;
  info.privateData = &spectrum;
  std::vector<float> bins(512);
  for (int i = 0; i < 512; ++i) bins[i] = float(i % 37);
  for (auto _ : state) {
    fft->ProcessSpectrumBlock(0, bins.data(), 512, info);
    Draw(fft->m_chart);
  }
  Share(state);
  fft->DestroyWindow();
}
BENCHMARK(SpectrumBlock)->Unit(benchmark::kMicrosecond);

void HistogramStep(benchmark::State& state) {
  BenchHost host;
  auto* histogram = Place<CHistogramInstrument>(host);
  histogram->m_groupChannels[0] = histogram->m_groupChannels[1] = 4;
  for (int slot = 0; slot < 8; ++slot) histogram->m_channel[slot] = slot + 1;
  histogram->m_autoScaling = true;
  histogram->ClearSteps();
  std::vector<float> signal(16, 5.0f), control(16, 0.0f);
  control[15] = 60.0f;
  ConsumerBlockInfo info;
  info.effectiveRate = 256;
  for (auto _ : state) {
    for (int slot = 0; slot < 8; ++slot) histogram->OnSignalBlock(slot, signal.data(), info, 16);
    histogram->OnControlBlock(control.data(), 16);
    histogram->OnBlockEnd();
    histogram->m_previousLevel = 0;
    Draw(histogram->m_chart);
  }
  Share(state);
  histogram->DestroyWindow();
}
BENCHMARK(HistogramStep)->Unit(benchmark::kMicrosecond);

void LissajousTrail(benchmark::State& state) {
  BenchHost host;
  auto* lissajous = Place<CLissajousInstrument>(host);
  lissajous->m_connection = CLissajousInstrument::kTwoChannels;
  lissajous->m_shadowMode = 3;
  lissajous->m_period = 2;
  lissajous->m_hadValid[0] = lissajous->m_hadValid[1] = true;
  std::vector<float> x(16), y(16);
  for (int i = 0; i < 16; ++i) {
    x[i] = float(i % 50);
    y[i] = float(i % 70);
  }
  ConsumerBlockInfo info;
  info.effectiveRate = 256;
  for (auto _ : state) {
    lissajous->OnInputBlock(1, x.data(), 16, info);
    lissajous->OnInputBlock(2, y.data(), 16, info);
    Draw(lissajous->m_chart);
  }
  Share(state);
  lissajous->DestroyWindow();
}
BENCHMARK(LissajousTrail)->Unit(benchmark::kMicrosecond);

void STFTBlock(benchmark::State& state) {
  BenchHost host;
  auto* stft = Place<CSTFTInstrument>(host);
  stft->FrameCount = static_cast<unsigned>(state.range(0));
  stft->BinCount = static_cast<unsigned>(state.range(1));
  stft->SignalCount = 256;
  stft->SpectrumCount = 128;
  stft->VisibleFrequencyMin = 0;
  stft->VisibleFrequencyMax = 64;
  stft->BinsPerHz = stft->BinCount / 128.0;
  stft->ComputeVisibleRanges();
  stft->CreateGridArrays();
  stft->BuildColorPalette(true);
  const size_t length = 256 + 128 + stft->FrameCount * stft->BinCount + 1;
  std::vector<float> block(length);
  for (size_t i = 0; i < length; ++i) block[i] = float(i % 61);
  ConsumerBlockInfo info;
  info.effectiveRate = 16;
  for (auto _ : state) {
    stft->OnDataBlock(block.data(), info, static_cast<int>(length));
    for (CTChart* chart : {&stft->m_spectrogram, &stft->m_spectrum, &stft->m_signal})
      chart->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  }
  Share(state);
  stft->DestroyWindow();
}
BENCHMARK(STFTBlock)->Args({17, 64})->Args({128, 256})->Unit(benchmark::kMillisecond);

void SurfaceRow(benchmark::State& state) {
  BenchHost host;
  TheReviewState().displayMode = 0;
  auto* surface = Place<C3DInstrument>(host);
  surface->m_channel = 101;
  surface->m_binWidth = 0.5;
  surface->m_maximumFrequency = 128;
  surface->m_yMinVisible = 0;
  surface->m_yMaxVisible = 127.5;
  surface->ComputeVisibleBins();
  surface->m_layout = C3DInstrument::RowsForWindow(5, 8);
  surface->m_layoutPending = false;
  TPrivateData4 spectrum;
  spectrum.binCount = 256;
  spectrum.binWidth = 0.5f;
  ConsumerBlockInfo info;
  info.privateData = &spectrum;
  std::vector<float> bins(256);
  for (int i = 0; i < 256; ++i) bins[i] = float(i % 50);
  for (int row = 0; row < 40; ++row) surface->ProcessBlock(bins.data(), 256, info);
  for (auto _ : state) {
    surface->ProcessBlock(bins.data(), 256, info);
    surface->m_chart.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  }
  Share(state);
  surface->DestroyWindow();
}
BENCHMARK(SurfaceRow)->Unit(benchmark::kMillisecond);

void LissajousCloudHour(benchmark::State& state) {
  constexpr int kPoints = 3600 * 16;
  for (auto _ : state) {
    BenchHost host;
    auto* lissajous = Place<CLissajousInstrument>(host);
    lissajous->m_connection = CLissajousInstrument::kOneChannel;
    lissajous->ResetTrail();
    ConsumerBlockInfo info;
    for (int i = 0; i <= kPoints; ++i) {
      float value = float(i % 97);
      lissajous->OnInputBlock(2, &value, 1, info);
    }
    const charts::ChartData& cloud = lissajous->m_chart.GetChart()->Data(1);
    state.counters["points"] = cloud.Points(1);
    state.counters["cloud_bytes"] =
        double((cloud.Xs(1).capacity() + cloud.Ys(1).capacity()) * sizeof(double));
    lissajous->DestroyWindow();
  }
}
BENCHMARK(LissajousCloudHour)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
