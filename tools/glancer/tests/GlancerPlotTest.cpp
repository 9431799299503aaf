// The channel plot window: the band filter's validity and designs, the
// notch against golden coefficients, the spectrum's peak, Stop Data and the
// error texts with their markers.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "CPlotChanDlg.h"
#include "ChannelFilters.h"
#include "ScopedEnvironment.h"

namespace {

using glancer::BandModel;
using glancer::BandSettings;

// The rate is 256 Hz throughout, so an edge may reach 128 Hz and no further: a high pass at
// exactly 128 is accepted, a low pass at 129 is not. A lower edge of 0 is refused as well. The
// high pass from 500 to 100 fails although its higher edge is in range, so the lower edge counts
// for that type too.
TEST(GlancerFilters, ValidityOfTheWindowsSettings) {
  const struct {
    int type;
    double lower, higher;
    bool valid;
  } cases[] = {
      {LOWPASS, 1.0, 512.0, true},   // the defaults: only the lower edge is checked
      {HIGHPASS, 1.0, 200.0, false},  // 200 > 128
      {HIGHPASS, 500.0, 100.0, false}, {BANDPASS, 10.0, 120.0, true}, {BANDPASS, 10.0, 130.0, false},
      {BANDSTOP, 0.0, 50.0, false},   {LOWPASS, 129.0, 512.0, false}, {HIGHPASS, 1.0, 128.0, true},
  };
  for (const auto& c : cases) {
    BandSettings s;
    s.type = c.type;
    s.lower = c.lower;
    s.higher = c.higher;
    EXPECT_EQ(glancer::BandSettingsValid(s, 256.0), c.valid) << c.type << " " << c.lower << "-" << c.higher;
  }
}

// The steady-state gain of a filter for a sine at f: the RMS of the second
// half of 8 s of output over the input's.
double GainAt(const BandSettings& settings, double f) {
  // A fresh filter for each call, so no samples from an earlier case ring on in its state.
  glancer::BandFilter filter;
  // No measured gain can be negative, so a refused design fails the caller's comparison instead of
  // passing as a weak signal.
  if (!filter.Design(settings, 256.0)) return -1.0;
  std::vector<double> x(2048);
  for (size_t i = 0; i < x.size(); ++i) x[i] = std::sin(2.0 * std::numbers::pi * f * static_cast<double>(i) / 256.0);
  filter.Apply(x.data(), static_cast<int>(x.size()));
  double sum = 0.0;
  // The first 4 s are left out because they hold the filter's settling. The 1024 samples that
  // count span whole periods of a sine at a whole frequency, 120 of them at 30 Hz, so its mean
  // square is not skewed by a partial one.
  for (size_t i = 1024; i < x.size(); ++i) sum += x[i] * x[i];
  // A sine of amplitude 1 has an RMS of 1/sqrt(2); multiplying by sqrt(2) therefore divides by the
  // input's RMS.
  return std::sqrt(sum / 1024.0) * std::numbers::sqrt2;
}

// References from the offline SciPy designs of the same specifications.
TEST(GlancerFilters, EachModelsMagnitudeAtItsCutOffs) {
  // At its cut-off a Butterworth filter has fallen by 3 dB, to 0.7071, and the Bessel designs are
  // scaled to do the same. A Chebyshev filter is down only by its ripple there: 0.5 dB gives
  // 10^(-0.5/20) = 0.9441. The band pass is measured inside its band, at 10 Hz, where the gain
  // stays just under 1.
  const struct {
    BandModel model;
    int type;
    double lower, higher, ripple, at, gain;
  } cases[] = {
      {BandModel::Butterworth, LOWPASS, 30, 512, 0.1, 30, 0.7071067811865476},
      {BandModel::Chebyshev, LOWPASS, 30, 512, 0.5, 30, 0.9440608762859224},
      {BandModel::Bessel, LOWPASS, 30, 512, 0.1, 30, 0.7071067811865474},
      {BandModel::Butterworth, HIGHPASS, 1, 10, 0.1, 10, 0.7071067811865459},
      {BandModel::Bessel, HIGHPASS, 1, 10, 0.1, 10, 0.7071067811865454},
      {BandModel::Bessel, BANDPASS, 8, 12, 0.1, 10, 0.9970276697492312},
  };
  for (const auto& c : cases) {
    BandSettings s;
    s.model = c.model;
    s.type = c.type;
    // The references hold for these orders only: 2 for the band pass, 3 for the high passes, 4 for
    // the low passes.
    s.order = c.type == BANDPASS ? 2 : c.type == HIGHPASS ? 3 : 4;
    s.lower = c.lower;
    s.higher = c.higher;
    s.ripple = c.ripple;
    EXPECT_NEAR(GainAt(s, c.at), c.gain, 2e-3) << static_cast<int>(c.model) << " type " << c.type;
  }
}

TEST(GlancerFilters, DesignsTheWindowRefusesOrTheLibraryRefuses) {
  glancer::BandFilter filter;
  BandSettings noRipple;
  noRipple.model = BandModel::Chebyshev;
  noRipple.ripple = 0.0;
  EXPECT_FALSE(filter.Design(noRipple, 256.0));
  BandSettings noOrder;
  noOrder.order = 0;
  EXPECT_FALSE(filter.Design(noOrder, 256.0));
  // Neither refused design may leave the filter marked as usable.
  EXPECT_FALSE(filter.Valid());
}

TEST(GlancerFilters, NotchCoefficientsAndState) {
  glancer::NotchFilter notch;
  // The frequency is given as a fraction of the sample rate, here 60 / 256 = 0.234375, and the
  // second argument is Q.
  ASSERT_TRUE(notch.DesignNotch(60.0 / 256.0, 10.0));
  // Computed offline from the design's formulas.
  const double golden[5] = {0.9313029661283699, -0.18256730704068122, 0.9313029661283699, 0.18256730704068122,
                            -0.8626059322567399};
  // Three feed-forward coefficients come first, then two feedback ones with the sign that lets
  // them be added. A constant thus passes unchanged: 1.68004 / (1 - 0.18257 + 0.86261) = 1.
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(notch.Coefficients()[static_cast<size_t>(i)], golden[i], 1e-15) << i;
  EXPECT_FALSE(notch.DesignNotch(0.1, 0.0)) << "Q 0 keeps the old design";
  // This coefficient follows the notch frequency, so it would have moved far from its value if the
  // refused 0.1 had been taken over.
  EXPECT_NEAR(notch.Coefficients()[1], golden[1], 1e-15);

  // One call with 20 samples must equal 20 calls with one sample each. That holds only if the
  // filter carries its past inputs and outputs from call to call, as a signal arriving in blocks
  // needs.
  std::vector<double> whole(20), single(20);
  for (size_t i = 0; i < whole.size(); ++i) whole[i] = single[i] = std::sin(0.7 * static_cast<double>(i)) + 0.3;
  glancer::NotchFilter a, b;
  a.DesignNotch(60.0 / 256.0, 10.0);
  b.DesignNotch(60.0 / 256.0, 10.0);
  a.ApplyNotch(whole.data(), 20);
  for (size_t i = 0; i < single.size(); ++i) b.ApplyNotch(&single[i], 1);
  for (size_t i = 0; i < whole.size(); ++i) EXPECT_DOUBLE_EQ(single[i], whole[i]) << i;
}

// Each test gets its own window with a buffer of 512 samples, which is 2 s at the 256 Hz that Feed
// uses, and so a spectrum with bins 0.5 Hz apart.
class GlancerPlotWindow : public ::testing::Test {
 protected:
  GlancerPlotWindow() {
    // Set before the window is created, so that SDL finds the dummy driver whenever it opens its
    // audio and no sound device is needed.
    environment_.Set("SDL_AUDIODRIVER", "dummy");
    EXPECT_TRUE(plot.Create(nullptr));
    plot.SetBufferSize(512);
  }
  ~GlancerPlotWindow() override { plot.DestroyWindow(); }

  // Blocks of 32 samples at 256 per second of f(i).
  template <class F>
  void Feed(int samples, F f) {
    std::vector<float> block(32);
    // The count is rounded up to whole blocks of 32, and f starts again at 0 with each Feed.
    for (int start = 0; start < samples; start += 32) {
      for (int i = 0; i < 32; ++i) block[static_cast<size_t>(i)] = static_cast<float>(f(start + i));
      plot.AddData(block.data(), 256.0f, 32);
    }
  }
  std::u16string Text(int id) {
    CString text;
    plot.GetDlgItemText(id, text);
    return std::u16string(text.GetString());
  }

  // Declared before the window, so it is constructed first and outlives it.
  ScopedEnvironment environment_;
  CPlotChanDlg plot;
};

TEST_F(GlancerPlotWindow, TheMainsPeakIsAMultipleOfDfAndAConstantNeverBinZero) {
  // 60 Hz falls exactly on bin 120, and its 120 whole periods in the buffer average to zero, which
  // leaves the offset of 3 as the mean.
  Feed(512, [](int i) { return 100.0 * std::sin(2.0 * std::numbers::pi * 60.0 * i / 256.0) + 3.0; });
  EXPECT_DOUBLE_EQ(plot.PeakFrequency(), 60.0);  // df = 0.5 Hz
  EXPECT_EQ(Text(CPlotChanDlg::kFreqPeak), u"60.0000");
  EXPECT_EQ(Text(CPlotChanDlg::kBeforeMean), u"3.0000");
  // 61.3 / 0.5 = 122.6 lies between two bins; the nearer one, 123, stands for 61.5 Hz.
  Feed(512, [](int i) { return 50.0 * std::sin(2.0 * std::numbers::pi * 61.3 * i / 256.0); });
  EXPECT_DOUBLE_EQ(plot.PeakFrequency(), 61.5) << "the nearest bin";
  // A constant has its energy in bin 0, which the peak search must pass over.
  Feed(512, [](int) { return 5.0; });
  EXPECT_GT(plot.PeakFrequency(), 0.0);
}

TEST_F(GlancerPlotWindow, StopDataKeepsStatisticsButNotCharts) {
  Feed(512, [](int i) { return i % 2 ? 2.0 : -2.0; });
  const int points = plot.TimeGraph().Chart().Data(1).Points(1);
  ASSERT_GT(points, 0);
  const std::u16string peak = Text(CPlotChanDlg::kFreqPeak);
  plot.CheckDlgButton(CPlotChanDlg::kStopData, BST_CHECKED);
  // CheckDlgButton only changes the mark and notifies nobody, so the click is sent by hand.
  plot.SendMessage(WM_COMMAND, MAKEWPARAM(CPlotChanDlg::kStopData, BN_CLICKED));
  // Samples of this sine just miss its crests, so the peak-to-peak value stays a little under 20.
  // The earlier signal would have shown 4.
  Feed(512, [](int i) { return 10.0 * std::sin(0.3 * i) + 7.0; });
  EXPECT_EQ(plot.TimeGraph().Chart().Data(1).Points(1), points) << "nothing charted";
  EXPECT_EQ(Text(CPlotChanDlg::kFreqPeak), peak);
  EXPECT_EQ(Text(CPlotChanDlg::kBeforeP2P).substr(0, 3), u"19.") << "statistics still update";
}

TEST_F(GlancerPlotWindow, ErrorTextsAndMarkersAtTheReceivedTime) {
  // 256 samples at 256 Hz put the received time at 1.00 s for the messages and the markers alike.
  Feed(256, [](int) { return 1.0; });
  const struct {
    UINT code;
    const char16_t* text;
  } cases[] = {{32873, u"Last Error: Data overflow (time: 1.00 s)"},
               {32874, u"Last Error: Data Error (time: 1.00s)"},
               {32875, u"Last Error: Data Timeout (time: 1.00 s)"},
               {0, u"Last Error: internal error, missing/excess bytes (time: 1.00 s)"}};
  for (const auto& c : cases) {
    plot.ShowLastError(c.code);
    EXPECT_EQ(Text(CPlotChanDlg::kLastError), c.text);
  }
  // Four errors at the same moment keep four markers; equal times are not merged.
  ASSERT_EQ(plot.TimeGraph().ValueMarkers().size(), 4u);
  EXPECT_DOUBLE_EQ(plot.TimeGraph().ValueMarkers().back(), 1.0);
  EXPECT_TRUE(plot.TimeGraph().ValueMarkersShown());
  plot.SendMessage(WM_COMMAND, MAKEWPARAM(CPlotChanDlg::kResetStatistics, BN_CLICKED));
  EXPECT_TRUE(plot.TimeGraph().ValueMarkers().empty());
  EXPECT_EQ(Text(CPlotChanDlg::kLastError), u"");
}

TEST_F(GlancerPlotWindow, ABlockBeyondTheBufferIsCutAndReported) {
  // The first block of 32 fits into 40, the second would reach 64. The received count and the
  // time, 64 / 256 = 0.25 s, still include the samples that were cut.
  plot.SetBufferSize(40);
  Feed(64, [](int) { return 1.0; });
  EXPECT_EQ(Text(CPlotChanDlg::kLastError), u"Last Error: internal error, missing/excess bytes (time: 0.25 s)");
  EXPECT_EQ(plot.Received(), 64);
}

TEST_F(GlancerPlotWindow, InvalidBandSettingsPassTheBlockUnfiltered) {
  plot.CheckDlgButton(CPlotChanDlg::kFilter, BST_CHECKED);
  plot.SendMessage(WM_COMMAND, MAKEWPARAM(CPlotChanDlg::kFilter, BN_CLICKED));
  // The constant serves as the list index, so the box must list its types in the order of their
  // values. CB_SETCURSEL sends no CBN_SELCHANGE, hence the message after it.
  plot.SendDlgItemMessage(CPlotChanDlg::kFilterType, CB_SETCURSEL, HIGHPASS, 0);
  plot.SendMessage(WM_COMMAND, MAKEWPARAM(CPlotChanDlg::kFilterType, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(plot.GetDlgItem(CPlotChanDlg::kFilterType)->m_hWnd));
  EXPECT_FALSE(plot.GetDlgItem(CPlotChanDlg::kFilterLower)->IsWindowEnabled()) << "High Pass uses the higher edge";
  plot.SetDlgItemText(CPlotChanDlg::kFilterHigher, u"200");
  Feed(512, [](int) { return 4.0; });
  EXPECT_EQ(Text(CPlotChanDlg::kFilter), u"Filter - Invalid settings");
  EXPECT_EQ(Text(CPlotChanDlg::kAfterMean), u"4.0000") << "a high pass would have removed the offset";
  plot.SetDlgItemText(CPlotChanDlg::kFilterHigher, u"5");
  // 8 s of the constant let the high pass settle before the mean is read.
  Feed(2048, [](int) { return 4.0; });
  EXPECT_EQ(Text(CPlotChanDlg::kFilter), u"Filter");
  const std::u16string mean = Text(CPlotChanDlg::kAfterMean);
  EXPECT_LT(std::abs(std::stod(std::string(mean.begin(), mean.end()))), 0.05);
}

}  // namespace
// A large signal's spectrum reaches eight digits: the plot leaves its
// value labels room enough to show whole.
TEST_F(GlancerPlotWindow, TheSpectrumsValueLabelsShowWhole) {
  Feed(512, [](int i) { return 5000.0 * std::sin(2.0 * std::numbers::pi * 60.0 * i / 256.0); });
  const charts::Chart2D& chart = plot.SpectrumGraph().Chart();
  // With a smaller maximum the labels would be shorter and the width check below would prove
  // nothing.
  ASSERT_GE(chart.AxisInUse(charts::AxisId::Y).maximum, 1.0e7);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, charts::MakeLabelFont(chart.Axis(charts::AxisId::Y).fontSize));
  SIZE label{};
  GetTextExtentPoint32(dc, u"10000000", 8, &label);
  // Selecting the old font back returns the label font, which may be deleted only once it is out
  // of the device context.
  DeleteObject(SelectObject(dc, old));
  DeleteDC(dc);
  // A tick of 4 pixels and a gap of 2 stand between the label and the plot.
  EXPECT_GE(chart.PlotRect().left, label.cx + 6);
}
