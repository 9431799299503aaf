// The time-frequency instrument: the block geometry from the library's
// dimension query and the frequency ranges snapped to its bins, blocks of
// the right and the wrong length, automatic scaling near zero and past
// missing values, the legend's decimals, the review text and a rendering.
#include <gtest/gtest.h>

#include <algorithm>

#include <set>
#include <vector>

#include "KeyHost.h"
#include "RenderProbe.h"
#include "ScreenFiles.h"
#include "acquisition/AcquisitionConstants.h"
#include "acquisition/tests/FakeComputation.h"
#include "instruments/CSTFTInstrument.h"
#include "win32/DisplayHooks.h"
#include "win32/Input.h"

namespace {

// The computation test double answering a spectrogram's block sizes.
class SpectrogramSizes : public acqtest::FakeComputation {
 public:
  int GetSpectrogramBlockSizes(uint32_t, TVirtChannelSettings*, uint32_t, int32_t* out, int32_t) override {
    if (refuse) return -1;
    std::copy(sizes, sizes + 4, out);
    return 0;
  }
  int32_t sizes[4] = {8, 16, 4, 16};  // spectrum, signal, frames, transform
  bool refuse = false;
};

class SpectrogramHost : public KeyHost {
 public:
  bool GetVirtChannelSettings(int, void* block, int& algorithm, bool, float&) override {
    static_cast<TVirtChannelSettings*>(block)->TimePeriod = 1.0f;
    algorithm = 67;
    return true;
  }
  void FinishReviewRefresh() override { calls.push_back("finish"); }
  // What the session window's scale controls are given.
  void ShowScaleInfo(const ScaleInfo& info) override { shownScales.push_back(info); }
  std::vector<ScaleInfo> shownScales;
};

TEST(STFTLegend, LabelsTakeTheDecimalsThatKeepThemApart) {
  struct Case {
    double minimum, maximum;
    std::vector<CString> labels;
  } cases[] = {
      {0, 100, {u"100", u"75", u"50", u"25", u"0"}},
      {0, 0.004, {u"0.004", u"0.003", u"0.002", u"0.001", u"0.000"}},
      {0, 1, {u"1.00", u"0.75", u"0.50", u"0.25", u"0.00"}},
  };
  for (const Case& c : cases) EXPECT_EQ(CSTFTInstrument::LegendLabels(c.minimum, c.maximum), c.labels) << c.maximum;
}

struct STFTRow {
  double frequencyMin = 0, frequencyMax = 64, visibleMin = 0, visibleMax = 64;
  bool autoScaling = false;
  int rate = 256;
  COLORREF background = RGB(255, 255, 255);
  bool grid = false;
  COLORREF gridColor = 0;
};

class STFTInstrumentTest : public ScreenFileTest {
 protected:
  void SetUp() override {
    ScreenFileTest::SetUp();
    acq::SetComputationLibrary(&computation);
  }
  void TearDown() override {
    ScreenFileTest::TearDown();
    acq::SetComputationLibrary(nullptr);
  }
  CSTFTInstrument* Load(const STFTRow& r = STFTRow{}) {
    AddRow<CRecVirtChan>(setPath, [&](CRecVirtChan& row) {
      row.VChannelNumber = 101;
      row.AlgorithmID = 67;
      row.OutputType = 6;
      row.Input1 = 1;
      row.InputSamplingRate = short(r.rate);
      row.Description = u"Spectrogram";
    });
    AddControl(1, CSTFTInstrument::kType, 0, 0, 400, 260);
    AddRow<CRecSTFT>(screenPath, [&](CRecSTFT& row) {
      row.ControlID = 1;
      row.ChannelNumber = 101;
      row.ChannelDescription = u"Spectrogram";
      row.BackgroundColor = static_cast<int>(r.background);
      row.AmplitudeMax = 10;
      row.FrequencyMin = r.frequencyMin;
      row.FrequencyMax = r.frequencyMax;
      row.VisibleFrequencyMin = r.visibleMin;
      row.VisibleFrequencyMax = r.visibleMax;
      row.SignalMin = -10;
      row.SignalMax = 10;
      row.AutoScaling = r.autoScaling;
      row.Grid = r.grid;
      row.GridColor = static_cast<int>(r.gridColor);
    });
    SpectrogramHost& screen = OpenScreen<SpectrogramHost>();
    screen.LoadScreenInstruments(false, true);
    if (screen.Instruments().size() != 1) return nullptr;
    auto* stft = static_cast<CSTFTInstrument*>(screen.Instruments()[0]);
    stft->m_running = true;
    return stft;
  }
  void Reset() {
    TearDown();
    host = nullptr;
    SetUp();
  }
  // A block of the geometry 16 + 8 + 4 x 8 + 1 with every cell `cell`.
  static std::vector<float> Block(float cell, float time = 2.0f) {
    std::vector<float> block(16, 1.0f);
    block.insert(block.end(), 8, 3.0f);
    block.insert(block.end(), 32, cell);
    block.push_back(time);
    return block;
  }
  static void Deliver(CSTFTInstrument& stft, std::vector<float> values) {
    InputDescriptor input;
    ASSERT_TRUE(stft.GetDataInput(0, input));
    ConsumerBlockInfo info;
    info.effectiveRate = 4;
    input.callback(values.data(), &info, static_cast<int>(values.size()), input.context);
  }
  static size_t Points(CTChart& chart) { return chart.GetChart()->Series(0).points.size(); }
  SpectrogramSizes computation;
};

// Live, a key pressed on any of the charts reaches the screen's key
// handling (the screen's shortcuts work over the instrument); in review
// the charts keep their keys.
TEST_F(STFTInstrumentTest, LiveAKeyOnAChartReachesTheScreen) {
  for (const bool review : {false, true}) {
    if (review) {
      Reset();
      TheReviewState().sessionMode = kSessionReview;
    }
    CSTFTInstrument* stft = Load();
    ASSERT_NE(stft, nullptr);
    auto& screen = static_cast<SpectrogramHost&>(*host);
    for (CTChart* chart : {&stft->m_spectrogram, &stft->m_spectrum, &stft->m_signal, &stft->m_legend}) {
      EXPECT_EQ(chart->SendMessage(WM_GETDLGCODE) == DLGC_WANTALLKEYS, !review);
      chart->SendMessage(WM_KEYDOWN, VK_F5, 1);
    }
    EXPECT_EQ(screen.keys, review ? std::vector<UINT>{} : std::vector<UINT>(4, VK_F5)) << review;
  }
}

// Asked for from the keyboard, the menu opens at the corner of the window
// that asked: the chart that had the focus, or the instrument itself.
TEST_F(STFTInstrumentTest, AMenuAskedForFromTheKeyboardOpensAtTheWindowThatAsked) {
  CSTFTInstrument* stft = Load();
  ASSERT_NE(stft, nullptr);
  for (CWnd* asking : std::initializer_list<CWnd*>{&stft->m_signal, &stft->m_spectrum, &stft->m_legend, stft}) {
    responder.OnPopupMenu(0, 1);
    stft->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(asking->m_hWnd), MAKELPARAM(-1, -1));
    const auto requests = responder.Requests();
    ASSERT_FALSE(requests.empty());
    ASSERT_EQ(requests.back().kind, win32::ModalKind::PopupMenu);
    CPoint corner(0, 0);
    asking->ClientToScreen(&corner);
    EXPECT_EQ(requests.back().point.x, corner.x) << asking->GetDlgCtrlID();
    EXPECT_EQ(requests.back().point.y, corner.y) << asking->GetDlgCtrlID();
  }
}

// Shift+F10 on the chart that has the keys opens the menu at its corner.
TEST_F(STFTInstrumentTest, ShiftF10OnAChartOpensTheMenuAtThatChart) {
  CSTFTInstrument* stft = Load();
  ASSERT_NE(stft, nullptr);
  stft->m_spectrum.SetFocus();
  ASSERT_EQ(::GetFocus(), stft->m_spectrum.m_hWnd);
  const auto key = [&](win32::DeviceEvent event, WORD virtualKey) {
    win32::DeviceInput input;
    input.event = event;
    input.top = ::GetAncestor(stft->m_hWnd, GA_ROOT);
    input.virtualKey = virtualKey;
    ASSERT_TRUE(win32::PostDeviceInput(std::move(input)));
    win32::test::PumpMessages();
  };
  responder.OnPopupMenu(0, 1);
  key(win32::DeviceEvent::KeyDown, VK_SHIFT);
  key(win32::DeviceEvent::KeyDown, VK_F10);
  key(win32::DeviceEvent::KeyUp, VK_F10);
  key(win32::DeviceEvent::KeyUp, VK_SHIFT);
  const auto requests = responder.Requests();
  ASSERT_FALSE(requests.empty());
  ASSERT_EQ(requests.back().kind, win32::ModalKind::PopupMenu);
  CPoint corner(0, 0);
  stft->m_spectrum.ClientToScreen(&corner);
  EXPECT_EQ(requests.back().point.x, corner.x);
  EXPECT_EQ(requests.back().point.y, corner.y);
}

TEST_F(STFTInstrumentTest, TheGeometryComesFromTheQueryAndRangesSnapToItsBins) {
  computation.sizes[3] = 64;  // 2 Hz bins
  struct Case {
    const char* what;
    STFTRow row;
    double frequencyMin, frequencyMax, visibleMin, visibleMax;
  } cases[] = {
      {"off the step", {.frequencyMin = 3, .frequencyMax = 40, .visibleMin = 5, .visibleMax = 31}, 2, 40, 4, 30},
      {"narrower than two bins", {.frequencyMin = 10, .frequencyMax = 11, .visibleMin = 10, .visibleMax = 11}, 10,
       14, 10, 14},
      {"beyond a quarter of the rate", {.frequencyMax = 100, .visibleMax = 100}, 0, 64, 0, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    CSTFTInstrument* stft = Load(c.row);
    ASSERT_NE(stft, nullptr);
    EXPECT_EQ(stft->BinCount, 32u);
    EXPECT_DOUBLE_EQ(stft->FrequencyMin, c.frequencyMin);
    EXPECT_DOUBLE_EQ(stft->FrequencyMax, c.frequencyMax);
    EXPECT_DOUBLE_EQ(stft->VisibleFrequencyMin, c.visibleMin);
    EXPECT_DOUBLE_EQ(stft->VisibleFrequencyMax, c.visibleMax);
    EXPECT_LE(stft->BinHigh, 32);
  }
  CRecSTFT row(&host->ScreenDatabase());
  row.OpenTable(CADORecordset::openTable, true);
  EXPECT_DOUBLE_EQ(row.FrequencyMax, 100.0);  // the row keeps the snapped, unlimited value
}

TEST_F(STFTInstrumentTest, NoInputRateOrARefusedQueryDoesNotLoad) {
  responder.OnMessageBox(u"", IDOK);
  EXPECT_EQ(Load(STFTRow{.rate = 0}), nullptr);
  Reset();
  computation.refuse = true;
  EXPECT_EQ(Load(), nullptr);
}

TEST_F(STFTInstrumentTest, OnlyWholeBlocksAreDrawnTheNewestLive) {
  CSTFTInstrument* stft = Load();
  ASSERT_NE(stft, nullptr);
  Deliver(*stft, Block(5.0f));
  EXPECT_EQ(Points(stft->m_signal), 16u);
  EXPECT_EQ(Points(stft->m_spectrum), 4u);
  EXPECT_EQ(Points(stft->m_spectrogram), 32u);
  std::vector<float> uneven = Block(5.0f);
  uneven.push_back(0.0f);
  Deliver(*stft, uneven);
  EXPECT_EQ(Points(stft->m_signal), 0u);
  std::vector<float> two = Block(1.0f);
  const std::vector<float> newest = Block(7.0f, 3.0f);
  two.insert(two.end(), newest.begin(), newest.end());
  Deliver(*stft, two);
  EXPECT_DOUBLE_EQ(stft->BlockTime, 3.0);
  EXPECT_DOUBLE_EQ(stft->GridValueAt(0, 0), 7.0);
}

TEST_F(STFTInstrumentTest, AutomaticScalingKeepsATenthNearZeroAndLeavesMissingCellsOut) {
  CSTFTInstrument* stft = Load(STFTRow{.autoScaling = true});
  ASSERT_NE(stft, nullptr);
  Deliver(*stft, Block(0.05f));
  EXPECT_DOUBLE_EQ(stft->AmplitudeMin, 0.0);
  EXPECT_DOUBLE_EQ(stft->AmplitudeMax, 0.1);
  Deliver(*stft, Block(-0.05f));
  EXPECT_DOUBLE_EQ(stft->AmplitudeMin, -0.1);
  EXPECT_DOUBLE_EQ(stft->AmplitudeMax, 0.0);
  std::vector<float> gap = Block(2.0f);
  gap[16 + 8 + 3] = acq::kNoData;
  Deliver(*stft, gap);
  EXPECT_DOUBLE_EQ(stft->AmplitudeMax, 2.1);  // one value: a tenth above it
  EXPECT_EQ(Points(stft->m_spectrogram), 31u);  // the missing cell stays empty
}

// With automatic scaling the scale controls of the selected instrument
// follow a block that moves only the signal's range, not the colours'.
TEST_F(STFTInstrumentTest, TheScaleControlsFollowASignalRangeThatMovesAlone) {
  CSTFTInstrument* stft = Load({.autoScaling = true});
  ASSERT_NE(stft, nullptr);
  TheReviewState().currentInstrument = stft;
  const std::vector<ScaleInfo>& shown = static_cast<SpectrogramHost*>(host)->shownScales;
  // Cells of 1.5 and 2.5: a colour range that the scale controls' floats
  // carry back unchanged.
  std::vector<float> quiet = Block(1.5f);
  for (int cell = 0; cell < 32; cell += 2) quiet[24 + cell] = 2.5f;
  Deliver(*stft, quiet);
  ASSERT_FALSE(shown.empty());
  const double amplitudeMax = stft->AmplitudeMax;
  const float signalMax = shown.back().maximum[1];
  std::vector<float> louder = quiet;
  std::fill_n(louder.begin(), 16, 40.0f);  // the signal part only
  Deliver(*stft, louder);
  ASSERT_EQ(stft->AmplitudeMax, amplitudeMax);
  const double shownMaximum = stft->m_signal.GetChart()->CurrentMaximum(charts::TAxisId::Left);
  ASSERT_NE(shownMaximum, signalMax);
  EXPECT_FLOAT_EQ(shown.back().maximum[1], static_cast<float>(shownMaximum));
  EXPECT_FLOAT_EQ(shown.back().minimum[1],
                  static_cast<float>(stft->m_signal.GetChart()->CurrentMinimum(charts::TAxisId::Left)));
  TheReviewState().currentInstrument = nullptr;
}

// Even cells of 1.5 make the colour range 1.5 .. 1.6, which the scale
// controls carry back in single precision: the same block again leaves
// the controls as they are.
TEST_F(STFTInstrumentTest, TheSameBlockAgainLeavesTheScaleControlsAlone) {
  CSTFTInstrument* stft = Load({.autoScaling = true});
  ASSERT_NE(stft, nullptr);
  TheReviewState().currentInstrument = stft;
  const std::vector<ScaleInfo>& shown = static_cast<SpectrogramHost*>(host)->shownScales;
  Deliver(*stft, Block(1.5f));
  ASSERT_FALSE(shown.empty());
  EXPECT_FLOAT_EQ(shown.back().maximum[0], 1.6f);
  const size_t afterFirst = shown.size();
  Deliver(*stft, Block(1.5f));
  Deliver(*stft, Block(1.5f));
  EXPECT_EQ(shown.size(), afterFirst);
  TheReviewState().currentInstrument = nullptr;
}

TEST_F(STFTInstrumentTest, TheReviewTextReadsTheCursors) {
  CSTFTInstrument* stft = Load();
  ASSERT_NE(stft, nullptr);
  std::vector<float> block = Block(1.5f);
  Deliver(*stft, block);
  stft->ShowCursors(true);
  stft->UpdateCursorText();
  EXPECT_NE(stft->CursorText.Find(u"X 00:00:01.500"), -1) << stft->CursorText;
  EXPECT_NE(stft->CursorText.Find(u"Hz"), -1);
  EXPECT_NE(stft->CursorText.Find(u"Z 1.500 uV2"), -1) << stft->CursorText;
}

// In review a cursor dragged on a chart that shows nothing yet leads the
// other charts' cursors nowhere; once the chart shows a block it does.
TEST_F(STFTInstrumentTest, ACursorOnAnEmptyChartLeavesTheOthersWhereTheyAre) {
  TheReviewState().sessionMode = kSessionReview;
  CSTFTInstrument* stft = Load();
  ASSERT_NE(stft, nullptr);
  stft->ShowCursors(true);
  charts::TChart& signal = *stft->m_signal.GetChart();
  const double frame = stft->m_spectrogram.GetChart()->Tool(0).x;
  const RECT plot = signal.PlotRect();
  const POINT nearStart{plot.left + 1, (plot.top + plot.bottom) / 2};
  auto drag = [&] {
    signal.MouseDown(1, 0, nearStart);
    signal.MouseUp(1, 0, nearStart);
  };
  drag();
  EXPECT_DOUBLE_EQ(stft->m_spectrogram.GetChart()->Tool(0).x, frame);
  Deliver(*stft, Block(1.5f, 3.0f));
  drag();
  EXPECT_LT(stft->m_spectrogram.GetChart()->Tool(0).x, frame);
  TheReviewState().sessionMode = kSessionLive;
}

// In review a new visible frequency range that leaves the frequency cursor
// outside brings it, and the map's cursor, to the middle of the range; a
// cursor inside the range stays.
TEST_F(STFTInstrumentTest, InReviewANewVisibleRangeKeepsTheFrequencyCursorInside) {
  const struct {
    double visibleMin, visibleMax;
    const char16_t* text;
    double bin;
  } cases[] = {{48, 64, u"Y 56.00 Hz", 7}, {16, 64, u"Y 32.00 Hz", 4}};  // 8 Hz bins
  for (const auto& c : cases) {
    SCOPED_TRACE(c.visibleMin);
    Reset();
    TheReviewState().sessionMode = kSessionReview;
    CSTFTInstrument* stft = Load();
    ASSERT_NE(stft, nullptr);
    Deliver(*stft, Block(1.5f));
    stft->ShowCursors(true);  // at 32 Hz, the middle of 0 .. 64
    stft->VisibleFrequencyMin = c.visibleMin;
    stft->VisibleFrequencyMax = c.visibleMax;
    stft->ComputeVisibleRanges();
    stft->ApplyVisibleFrequencyRange();
    stft->UpdateCursorText();
    EXPECT_NE(stft->CursorText.Find(c.text), -1) << stft->CursorText;
    EXPECT_DOUBLE_EQ(stft->m_spectrogram.GetChart()->Tool(0).y, c.bin);
  }
  TheReviewState().sessionMode = kSessionLive;
}

TEST_F(STFTInstrumentTest, TheMapShowsThePaletteColours) {
  CSTFTInstrument* stft = Load();
  ASSERT_NE(stft, nullptr);
  std::vector<float> block = Block(0.0f);
  for (int cell = 0; cell < 32; ++cell) block[24 + cell] = float(cell % 8) * 1.25f;
  Deliver(*stft, block);
  RenderProbe probe(stft->m_hWnd, "stft");
  CRect map;
  stft->m_spectrogram.GetWindowRect(&map);
  stft->ScreenToClient(&map);
  std::set<COLORREF> colours;
  for (int y = map.top; y < map.bottom; y += 2)
    for (int x = map.left; x < map.right; x += 2) colours.insert(probe.At(x, y));
  EXPECT_GE(colours.size(), 8u);
}

// Between and beside the charts the instrument shows its own background
// colour.
TEST_F(STFTInstrumentTest, TheGapsBetweenTheChartsShowTheBackgroundColour) {
  for (const COLORREF colour : {RGB(255, 255, 255), RGB(0, 0, 128)}) {
    Reset();
    STFTRow row;
    row.background = colour;
    CSTFTInstrument* stft = Load(row);
    ASSERT_NE(stft, nullptr);
    CRect client;
    stft->GetClientRect(&client);
    const int a = client.Width() / 4, b = client.Height() / 4;
    const POINT gaps[] = {{10, client.Height() / 3},                           // left of the map
                          {client.Width() / 3, client.Height() - b - 10},      // under the map
                          {client.Width() - a / 4, client.Height() - b / 2}};  // beside the legend
    RenderProbe probe(stft->m_hWnd, "stft_gaps");
    for (const POINT& at : gaps) EXPECT_EQ(probe.At(at.x, at.y), colour) << at.x << ", " << at.y;
  }
}

// The legend beside the signal shows the colour scale as a bar of the
// palette's colours, at the size an instrument is placed with; grid lines
// are the charts', never drawn over the bar.
TEST_F(STFTInstrumentTest, TheLegendShowsTheColourScale) {
  STFTRow row;
  row.grid = true;
  row.gridColor = RGB(90, 60, 30);
  CSTFTInstrument* stft = Load(row);
  ASSERT_NE(stft, nullptr);
  // The labels are drawn in grey shades on white; the bar's colours are
  // strong ones.
  auto strong = [](COLORREF c) {
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    return std::max({r, g, b}) - std::min({r, g, b}) > 128;
  };
  auto colours = [&](CTChart& chart, const char* name) {
    RenderProbe probe(chart.m_hWnd, name);
    CRect client;
    chart.GetClientRect(&client);
    std::multiset<COLORREF> shown;
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x) shown.insert(probe.At(x, y));
    return shown;
  };
  const std::multiset<COLORREF> legend = colours(stft->m_legend, "stft_legend");
  const std::set<COLORREF> bar(legend.begin(), legend.end());
  EXPECT_GE(std::count_if(bar.begin(), bar.end(), strong), 20);
  EXPECT_EQ(legend.count(row.gridColor), 0u);
  EXPECT_GT(colours(stft->m_spectrum, "stft_spectrum").count(row.gridColor), 0u);
  // The bar has no axis line along its side: its colours reach its edge.
  RenderProbe probe(stft->m_legend.m_hWnd, "stft_legend");
  const RECT plot = stft->m_legend.GetChart()->PlotRect();
  for (const int y : {(plot.top * 2 + plot.bottom) / 3, (plot.top + plot.bottom) / 2})
    EXPECT_TRUE(strong(probe.At(plot.left, y))) << y << ": " << std::hex << probe.At(plot.left, y);
}

TEST_F(STFTInstrumentTest, InReviewTheTextTheTimeLabelsAndAReleasedCursorFollowTheSession) {
  TheReviewState().sessionMode = kSessionReview;
  CSTFTInstrument* stft = Load();
  ASSERT_NE(stft, nullptr);
  EXPECT_TRUE(stft->m_cursorStatic.GetStyle() & WS_VISIBLE);
  charts::TChart& signal = *stft->m_signal.GetChart();
  auto labels = [&] {
    std::vector<std::u16string> texts;
    for (const charts::TCustomLabel& label : signal.Axis(charts::TAxisId::Bottom).customLabels) texts.push_back(label.text);
    return texts;
  };
  stft->RefreshValue();  // before one span of the session: the span's own times
  EXPECT_EQ(labels(), (std::vector<std::u16string>{u"00:00:00.000", u"00:00:01.000"})) << stft->SpanSeconds;
  Deliver(*stft, Block(1.5f, 3.25f));
  EXPECT_EQ(labels(), (std::vector<std::u16string>{u"00:00:02.250", u"00:00:03.250"}));

  // A cursor dragged and let go brings the session window's review along.
  stft->ShowCursors(true);
  charts::TChart& map = *stft->m_spectrogram.GetChart();
  const RECT plot = map.PlotRect();
  const POINT inside{(plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2};
  map.MouseDown(2, 0, inside);
  map.MouseUp(2, 0, inside);
  const std::vector<std::string>& calls = static_cast<CTestHost*>(host)->calls;
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "finish"), 0);  // the right button moves nothing
  map.MouseDown(1, 0, inside);
  map.MouseUp(1, 0, inside);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "finish"), 1);
  TheReviewState().sessionMode = kSessionLive;
}

}  // namespace
