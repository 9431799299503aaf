// The spectrum instrument: the frequency columns bounded at load, bands laid
// out from their tops, the newest spectrum of a block, the peak and median
// markers, automatic scaling, difference mode, its menu and a rendering.
#include <gtest/gtest.h>

#include <algorithm>

#include <numeric>
#include <vector>

#include "RenderProbe.h"
#include "ScreenFiles.h"
#include "instruments/CFFTInstrument.h"
#include "vcl/TPrivateData4.h"

namespace {

// Each test writes two virtual channels, a control and a spectrum row through Load, which opens
// the screen and returns the instrument built from them. Deliver then plays the part of
// acquisition by calling the instrument's own data callback, and the results are read from its
// chart, its scale, its menu or its pixels. The fixture's `state` travels with every block and
// says how many bins make one spectrum, so it has to agree with the samples delivered. A test that
// needs another screen calls Reset before the next Load, which ends the use of the earlier
// instrument pointer.
constexpr COLORREF kBand1 = RGB(255, 0, 0);
constexpr COLORREF kBand2 = RGB(0, 0, 255);
constexpr COLORREF kPeak = RGB(0, 160, 0);
constexpr COLORREF kMedian = RGB(255, 0, 255);

// The margin is the larger of a fifth of the peak and 0.1. For 0.3 a fifth is only 0.06, so 0.1 is
// added and gives 0.4; 1.234 plus 0.2468 is 1.4808, cut to 1.48.
TEST(SpectrumScaling, ThePeakPlusAFifthAtLeastATenthTruncatedToHundredths) {
  struct Case {
    double peak, scale;
  } cases[] = {{10.0, 12.0}, {0.3, 0.4}, {0.0, 0.1}, {1.234, 1.48}, {100.0, 120.0}};
  for (const Case& c : cases) EXPECT_NEAR(CFFTInstrument::ScaleForPeak(c.peak), c.scale, 1e-9) << c.peak;
  // The band reaches a fifth to either side of the second argument: with 10, the values 8.0 and
  // 11.9 stay inside while 7.9 and 12.1 leave. The lower edge itself belongs to the band.
  EXPECT_FALSE(CFFTInstrument::PeakLeavesScale(11.9, 10.0));
  EXPECT_FALSE(CFFTInstrument::PeakLeavesScale(8.0, 10.0));
  EXPECT_TRUE(CFFTInstrument::PeakLeavesScale(12.1, 10.0));
  EXPECT_TRUE(CFFTInstrument::PeakLeavesScale(7.9, 10.0));
}

class SpectrumInstrumentTest : public ScreenFileTest {
 protected:
  void SetUp() override {
    ScreenFileTest::SetUp();
    // With sixteen bins of width 1 a bin's number is also its frequency, so the expected values
    // can be read straight from the band tops.
    state.binCount = 16;
    state.binWidth = 1.0f;
  }

  // The defaults describe a valid two-band screen, so a test names only the columns it changes.
  // For `markers`, 1 turns on the peak and 3 the peak and the median.
  struct Row {
    int bands = 2;
    double tops[2] = {4, 9};
    double xMin = 1, xMax = 40, xMinVisible = 0, xMaxVisible = 40;
    bool two = false;
    int mode = 0;
    int markers = 0;
    bool autoScaling = false;
    int option = 0;
  };
  // Returns null unless the screen ends up with exactly one instrument, so callers assert on the
  // result first. Both channels are written even for a one-channel row, with the same rate, from
  // which the upper frequency limit is worked out.
  CFFTInstrument* Load(const Row& r, int rate = 256) {
    AddVirtualAt(101, rate, u"Alpha spectrum");
    AddVirtualAt(102, rate, u"Beta spectrum");
    AddControl(1, CFFTInstrument::kType, 0, 0, 220, 160);
    AddRow<CRecSpectrum>(screenPath, [&](CRecSpectrum& row) {
      row.ControlID = 1;
      row.BackgroundColor = RGB(255, 255, 255);
      row.TwoChannels = r.two;
      row.Orientation = TRUE;
      row.Channel1Number = 101;
      row.Channel2Number = 102;
      row.Channel1Description = u"Alpha spectrum";
      row.Channel2Description = u"Beta spectrum";
      row.NumberOfBands = BYTE(r.bands);
      row.BandColor1 = kBand1;
      row.BandColor2 = kBand2;
      row.BandTop1 = r.tops[0];
      row.BandTop2 = r.tops[1];
      row.YMax = 10;
      row.YMin = 0;
      row.XMax = r.xMax;
      row.XMin = r.xMin;
      row.XMaxVisible = r.xMaxVisible;
      row.XMinVisible = r.xMinVisible;
      row.PeakFrequencyColor = kPeak;
      row.MedianFrequencyColor = kMedian;
      row.Mode = BYTE(r.mode);
      row.ColorChange = BYTE(r.markers);
      row.Option = BYTE(r.option);
      row.AutoScaling = r.autoScaling;
    });
    CTestHost& screen = OpenScreen();
    screen.LoadScreenInstruments(false, true);
    if (screen.Instruments().size() != 1) return nullptr;
    auto* fft = static_cast<CFFTInstrument*>(screen.Instruments()[0]);
    // No session is started in these tests, so the running flag is set by hand before blocks are
    // delivered.
    fft->m_running = true;
    return fft;
  }
  void AddVirtualAt(int number, int rate, const char16_t* description) {
    AddRow<CRecVirtChan>(setPath, [&](CRecVirtChan& r) {
      r.VChannelNumber = short(number);
      r.AlgorithmID = 28;
      r.OutputType = 2;
      r.Input1 = 1;
      r.InputSamplingRate = short(rate);
      r.Description = description;
    });
  }
  // The samples are taken by value, which gives the callback a writable buffer that lasts for the
  // call. The block may hold several spectra; their size comes from `state`, so a test that
  // changes the size sets binCount before calling this.
  void Deliver(CFFTInstrument& fft, int index, std::vector<float> samples) {
    InputDescriptor input;
    ASSERT_TRUE(fft.GetDataInput(index, input));
    ConsumerBlockInfo info;
    info.privateData = &state;
    info.time = 1.0;
    input.callback(samples.data(), &info, static_cast<int>(samples.size()), input.context);
  }
  // Each value equals its bin number times the scale, so a value found in the chart tells which
  // bin it came from.
  static std::vector<float> Ramp(int count, float scale = 1.0f) {
    std::vector<float> values(count);
    for (int i = 0; i < count; ++i) values[i] = scale * static_cast<float>(i);
    return values;
  }
  // Starts over with fresh files, for a table of screens.
  void Reset() {
    // The old host is dropped between TearDown and SetUp, so the new files start without the
    // earlier control and row. SetUp also puts binCount back to 16.
    TearDown();
    host = nullptr;
    SetUp();
  }
  // Series and points both count from 1, so with the default XMin of 1 point n shows bin n.
  static double Y(CFFTInstrument& fft, int series, int point) { return fft.m_chart.GetChart()->Data(1).Y(series, point); }

  TPrivateData4 state;
};

TEST_F(SpectrumInstrumentTest, TheFrequencyColumnsAndBandCountAreBoundedAtLoad) {
  // At a rate of 256 the limit is 256 / 4 = 64. A minimum that is not below its maximum falls back
  // to the lowest value: 1 for XMin, and XMin itself for the visible minimum, which is why 30
  // becomes 2. The default visible minimum of 0 is raised to XMin in the same way. The band count
  // is held between 1 and 12.
  struct Case {
    const char* what;
    Row row;
    int rate;
    double xMax, xMin, xMinVisible, xMaxVisible;
    int bands;
  } cases[] = {
      {"XMax above a quarter of the rate", {.xMax = 100, .xMaxVisible = 100}, 256, 64, 1, 1, 64, 2},
      {"XMin not below XMax", {.xMin = 50, .xMax = 40}, 256, 40, 1, 1, 40, 2},
      {"XMinVisible not below XMaxVisible", {.xMin = 2, .xMinVisible = 30, .xMaxVisible = 20}, 256, 40, 2, 2, 20, 2},
      {"no bands", {.bands = 0}, 256, 40, 1, 1, 40, 1},
      {"too many bands", {.bands = 40}, 256, 40, 1, 1, 40, 12},
      {"long window", {.xMax = 2, .option = 2}, 256, 0.5, 1.0 / 64, 1.0 / 64, 0.5, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Needed before every Load: a second control in the same file would make Load return null.
    Reset();
    CFFTInstrument* fft = Load(c.row, c.rate);
    ASSERT_NE(fft, nullptr);
    EXPECT_DOUBLE_EQ(fft->m_xMax, c.xMax);
    EXPECT_DOUBLE_EQ(fft->m_xMaxVisible, c.xMaxVisible);
    EXPECT_DOUBLE_EQ(fft->m_xMin, c.xMin);
    EXPECT_DOUBLE_EQ(fft->m_xMinVisible, c.xMinVisible);
    EXPECT_EQ(fft->m_bands, c.bands);
  }
}

// The limit becomes 512 itself, not a quarter of it: 600 comes down to 512. The box is answered in
// advance because the report is made while Load runs.
TEST_F(SpectrumInstrumentTest, AChannelSetWithoutRatesIsReportedAndFallsBackTo512Hz) {
  responder.OnMessageBox(u"", IDOK);
  CFFTInstrument* fft = Load(Row{.xMax = 600, .xMaxVisible = 600}, 0);
  ASSERT_NE(fft, nullptr);
  EXPECT_DOUBLE_EQ(fft->m_xMax, 512);
  EXPECT_FALSE(responder.Requests().empty());
}

TEST_F(SpectrumInstrumentTest, BandsTakeTheirBinsFromTheNewestSpectrumUpToTheLastBin) {
  CFFTInstrument* fft = Load(Row{});
  ASSERT_NE(fft, nullptr);
  // The block holds 32 samples, two spectra of sixteen. If the older one were used, the chart
  // would show values of 100.
  std::vector<float> block(16, 100.0f);  // an older spectrum first
  const std::vector<float> newest = Ramp(16);
  block.insert(block.end(), newest.begin(), newest.end());
  Deliver(*fft, 0, block);
  // Bins 1 to 4 belong to the first band and 5 to 9 to the second. A band's top bin is its own,
  // and bin 0 is left out because XMin is 1.
  EXPECT_EQ(fft->m_bandBins[0], 4);
  EXPECT_EQ(fft->m_bandBins[1], 5);
  charts::ChartData& data = fft->m_chart.GetChart()->Data(1);
  // XMax is 40, but the spectrum ends at bin 15, so the points stop there.
  EXPECT_EQ(data.Points(1), 15);  // bins 1 .. 15 of 16
  EXPECT_DOUBLE_EQ(data.X(1, 1), 1.0);
  EXPECT_DOUBLE_EQ(data.X(2, 15), 15.0);
  // Each band's series has a value at all fifteen points, with zero outside its own bins. Bins 10
  // to 15 lie above both bands and are zero in both.
  for (int point = 1; point <= 15; ++point) {
    const double expected1 = point <= 4 ? point : 0.0;
    const double expected2 = point >= 5 && point <= 9 ? point : 0.0;
    EXPECT_DOUBLE_EQ(Y(*fft, 1, point), expected1) << point;
    EXPECT_DOUBLE_EQ(Y(*fft, 2, point), expected2) << point;
  }
}

TEST_F(SpectrumInstrumentTest, PeakAndMedianMarkersTakeTheLowerBinOfATieAndThePeakWinsASharedBin) {
  struct Case {
    const char* what;
    // In the first case the bins add up to 15, and the running sum 2, 7, 12 passes half of that,
    // 7.5, at bin 3: the median. The peak value 5 stands in bins 2 and 3, and the lower one gets
    // the marker. In the second case bin 1 holds 10 of 11, so both markers fall on it and the
    // median shows nothing.
    std::vector<float> spectrum;
    int peakPoint, medianPoint;
    double peakValue, medianValue;
  } cases[] = {
      {"tied peaks", {0, 2, 5, 5, 1, 1, 1, 0}, 2, 3, 5, 5},
      {"one bin holds both", {0, 10, 1, 0, 0, 0, 0, 0}, 1, 1, 10, 0},
  };
  // Loaded once for both cases, so the second block also has to clear the markers left by the
  // first.
  CFFTInstrument* fft = Load(Row{.markers = 3});
  ASSERT_NE(fft, nullptr);
  // The marker series follow the band series: 1 and 2 are the bands, 3 the peak, 4 the median.
  const int peakSeries = 3, medianSeries = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<float> spectrum = c.spectrum;
    spectrum.resize(16, 0.0f);
    Deliver(*fft, 0, spectrum);
    for (int point = 1; point <= 15; ++point) {
      EXPECT_DOUBLE_EQ(Y(*fft, peakSeries, point), point == c.peakPoint ? c.peakValue : 0.0) << point;
      EXPECT_DOUBLE_EQ(Y(*fft, medianSeries, point), point == c.medianPoint ? c.medianValue : 0.0) << point;
    }
    // A marked bin is drawn by its marker alone, so the band it lies in is zero there.
    EXPECT_DOUBLE_EQ(Y(*fft, 1, c.peakPoint), 0.0);
    EXPECT_DOUBLE_EQ(Y(*fft, 1, c.medianPoint), 0.0);
  }
}

TEST_F(SpectrumInstrumentTest, AutomaticScalingMovesOnlyWhenThePeakLeavesTheBand) {
  CFFTInstrument* fft = Load(Row{.two = true, .autoScaling = true});
  ASSERT_NE(fft, nullptr);
  const std::vector<float> quiet(16, 1.0f);
  std::vector<float> loud = quiet;
  loud[3] = 20.0f;
  Deliver(*fft, 0, loud);
  EXPECT_DOUBLE_EQ(fft->m_yMax, 10.0);  // two channels: the second's block reviews the scale
  Deliver(*fft, 1, quiet);
  // The peak of 20 plus a fifth gives 24. With two channels the axis is symmetric, so the minimum
  // follows to -24.
  EXPECT_DOUBLE_EQ(fft->m_yMax, 24.0);
  EXPECT_DOUBLE_EQ(fft->m_yMin, -24.0);
  // Scaling afresh for 22 would give 26.4. The maximum staying at 24 shows that a small move of
  // the peak leaves the axis alone.
  loud[3] = 22.0f;
  Deliver(*fft, 0, loud);
  Deliver(*fft, 1, quiet);
  EXPECT_DOUBLE_EQ(fft->m_yMax, 24.0);
  EXPECT_DOUBLE_EQ(fft->m_chart.GetChart()->Axis(charts::AxisId::Y).minimum, -24.0);
}

TEST_F(SpectrumInstrumentTest, ASelectedInstrumentKeepsTheScaleItWorkedOutToTheHundredth) {
  CFFTInstrument* fft = Load(Row{.autoScaling = true});
  ASSERT_NE(fft, nullptr);
  // The session window shows the selected instrument's scale and hands it
  // back; a value it can only hold approximately must not replace the one
  // worked out.
  TheReviewState().currentInstrument = fft;
  // The peak of 0.3 gets the minimum margin of 0.1, which makes 0.4. A trip through a float would
  // return about 0.400000006, which the double comparisons on the axis and in the saved row would
  // reject.
  Deliver(*fft, 0, std::vector<float>(16, 0.3f));
  // The review state is global and must not go on pointing at this instrument.
  TheReviewState().currentInstrument = nullptr;
  EXPECT_DOUBLE_EQ(fft->m_chart.GetChart()->Axis(charts::AxisId::Y).maximum, 0.4);
  EXPECT_TRUE(fft->SaveToDatabase());
  CRecSpectrum row(&host->ScreenDatabase());
  row.OpenTable(CADORecordset::openTable, true);
  EXPECT_DOUBLE_EQ(row.YMax, 0.4);
}

TEST_F(SpectrumInstrumentTest, TheSecondChannelIsMirroredOrSubtracted) {
  const std::vector<float> first(16, 3.0f), second(16, 1.0f);
  {
    CFFTInstrument* fft = Load(Row{.two = true});
    ASSERT_NE(fft, nullptr);
    Deliver(*fft, 0, first);
    Deliver(*fft, 1, second);
    EXPECT_DOUBLE_EQ(Y(*fft, 1, 2), 3.0);
    // Channel 2's series come after the two bands of channel 1, so its first band is series 3. Its
    // values are negated to hang below the axis.
    EXPECT_DOUBLE_EQ(Y(*fft, 3, 2), -1.0);  // channel 2's first band
  }
  Reset();
  CFFTInstrument* fft = Load(Row{.two = true, .mode = 1});
  ASSERT_NE(fft, nullptr);
  Deliver(*fft, 0, first);
  // The difference needs both spectra, so the chart waits for the second channel; then it shows 3
  // - 1 = 2.
  EXPECT_LE(fft->m_chart.GetChart()->Data(1).Points(1), 1);  // the first channel alone draws nothing
  Deliver(*fft, 1, second);
  EXPECT_DOUBLE_EQ(Y(*fft, 1, 2), 2.0);
  // A second spectrum of another size has nothing to be subtracted from.
  state.binCount = 8;
  // Eight bins cannot be matched with the sixteen kept from the first channel, so the chart keeps
  // the earlier 2. Subtracting anyway would have given 3 - 5 = -2.
  Deliver(*fft, 1, std::vector<float>(8, 5.0f));
  EXPECT_DOUBLE_EQ(Y(*fft, 1, 2), 2.0);
}

TEST_F(SpectrumInstrumentTest, TheBandsAndMarkersShowInTheirColours) {
  CFFTInstrument* fft = Load(Row{.markers = 1});
  ASSERT_NE(fft, nullptr);
  std::vector<float> spectrum(16, 0.0f);
  // Bins 1 to 9 fill both bands at one height, and bin 7, inside the second band, stands out as
  // the only peak.
  for (int bin = 1; bin <= 9; ++bin) spectrum[bin] = 6.0f;
  spectrum[7] = 9.0f;
  Deliver(*fft, 0, spectrum);
  RenderProbe probe(fft->m_hWnd, "spectrum");
  CRect client;
  fft->GetClientRect(&client);
  int band1 = 0, band2 = 0, peak = 0;
  for (int y = 0; y < client.Height(); ++y)
    for (int x = 0; x < client.Width(); ++x) {
      // Only exact matches of the colour are counted, and the limits below are set low so that the
      // test does not depend on the precise layout of the chart.
      const COLORREF c = probe.At(x, y);
      band1 += c == kBand1;
      band2 += c == kBand2;
      peak += c == kPeak;
    }
  EXPECT_GT(band1, 50);
  EXPECT_GT(band2, 50);
  EXPECT_GT(peak, 20);
}

TEST_F(SpectrumInstrumentTest, TheMenuGreysEditingWhileASessionRunsAndListsBothChannels) {
  CFFTInstrument* fft = Load(Row{.two = true});
  ASSERT_NE(fft, nullptr);
  fft->m_editableVirtualChannel = true;
  ReviewState& review = TheReviewState();
  review.running = true;
  CMenu loaded;
  // The CMenu passed in goes with the handle returned, so it has to stay in scope while the menu
  // is looked at. The second build gets a CMenu of its own.
  HMENU menu = fft->BuildContextMenu(loaded);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(::GetMenuState(menu, CFFTInstrument::kVisibleRange, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED));
  EXPECT_EQ(::GetMenuState(menu, CFFTInstrument::kEditFirst, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED));
  // GetMenuState answers -1 for a command that is not in the menu. With two channels each has its
  // own entry, and the single settings entry is absent.
  EXPECT_EQ(::GetMenuState(menu, CFFTInstrument::kEditVirtualSettings, MF_BYCOMMAND), UINT(-1));
  EXPECT_EQ(::GetMenuItemCount(menu), 6);
  // `running` stays true, so it is the review mode alone that makes the visible range available
  // again.
  review.sessionMode = kSessionReview;
  CMenu again;
  menu = fft->BuildContextMenu(again);
  EXPECT_EQ(::GetMenuState(menu, CFFTInstrument::kVisibleRange, MF_BYCOMMAND) & MF_GRAYED, 0u);
  CString caption;
  CMenu::FromHandle(menu)->GetMenuString(CFFTInstrument::kEditSecond, caption, MF_BYCOMMAND);
  EXPECT_EQ(caption, CString(u"Beta spectrum"));
  // Virtual channels 101 and 102 appear to the user as V1 and V2.
  const CString text = fft->ConnectionText();
  EXPECT_NE(text.Find(u": \tV1 Alpha spectrum\n"), -1) << text;
  EXPECT_NE(text.Find(u":\tV2 Beta spectrum\n"), -1) << text;
}

// In a session the channel set's records decide which of two channels
// open their settings; one channel is left to the screen.
TEST_F(SpectrumInstrumentTest, TheSessionsChannelSetDecidesWhichChannelOffersItsSettings) {
  CFFTInstrument* fft = Load(Row{.two = true});
  ASSERT_NE(fft, nullptr);
  // With only channel 102 held, both entries remain and the first is greyed. With none held, both
  // give way to the single settings entry, which is greyed.
  const struct {
    const char* what;
    std::vector<int> held;
    UINT first, second, whole;
  } cases[] = {
      {"the second held", {102}, MF_GRAYED, 0, UINT(-1)},
      {"none held", {}, UINT(-1), UINT(-1), MF_GRAYED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The callback is asked by channel number and returns nullopt for a channel that the set does
    // not hold. The call is expected to return true even when it holds neither.
    EXPECT_TRUE(fft->TakeVirtualChannels([&](int channel) -> std::optional<VirtualChannelRecord> {
      if (std::find(c.held.begin(), c.held.end(), channel) == c.held.end()) return std::nullopt;
      return VirtualChannelRecord{};
    }));
    CMenu loaded;
    const HMENU menu = fft->BuildContextMenu(loaded);
    ASSERT_NE(menu, nullptr);
    // The -1 of an absent entry has all bits set, so masking it with MF_GRAYED would make it look
    // greyed. It is passed through unchanged to keep the two apart. Inside this loop the name
    // hides the fixture's `state`.
    auto state = [&](UINT id) {
      const UINT found = ::GetMenuState(menu, id, MF_BYCOMMAND);
      return found == UINT(-1) ? found : found & MF_GRAYED;
    };
    EXPECT_EQ(state(CFFTInstrument::kEditFirst), c.first);
    EXPECT_EQ(state(CFFTInstrument::kEditSecond), c.second);
    EXPECT_EQ(state(CFFTInstrument::kEditVirtualSettings), c.whole);
  }
}

TEST_F(SpectrumInstrumentTest, SavingWritesOnlyTheScale) {
  CFFTInstrument* fft = Load(Row{.autoScaling = true});
  ASSERT_NE(fft, nullptr);
  ScaleInfo info;
  fft->GetScaleInfo(info);
  // Handing back the scale just read counts as no change and returns false; the new maximum of 30
  // returns true.
  EXPECT_FALSE(fft->SetScaleInfo(info));
  info.maximum[0] = 30.0f;
  EXPECT_TRUE(fft->SetScaleInfo(info));
  // Changed in memory only. The row must still hold 40 after saving, while YMax takes the new 30.
  fft->m_xMaxVisible = 7;
  EXPECT_TRUE(fft->SaveToDatabase());
  CRecSpectrum row(&host->ScreenDatabase());
  row.OpenTable(CADORecordset::openTable, true);
  EXPECT_DOUBLE_EQ(row.YMax, 30.0);
  EXPECT_TRUE(row.AutoScaling);
  EXPECT_DOUBLE_EQ(row.XMaxVisible, 40.0);
}

}  // namespace
