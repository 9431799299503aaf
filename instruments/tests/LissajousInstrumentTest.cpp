// The Lissajous instrument: the trail of two channels restarting after its
// period or turning into shadows, pairing at the newest ends, the cloud of
// one paired channel, automatic scaling and the virtual-channel menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "RenderProbe.h"
#include "ScreenFiles.h"
#include "acquisition/AcquisitionConstants.h"
#include "instruments/CLissajousInstrument.h"
#include "instruments/InstrumentRows.h"
#include "instruments/CTemplateTestOptions.h"

namespace {

constexpr COLORREF kFore = RGB(0, 0, 255);
constexpr COLORREF kCloudShadow = RGB(160, 160, 160);
constexpr int kRate = 16;

struct LissajousRow {
  int connection = CLissajousInstrument::kTwoChannels;
  double period = 2;
  int shadows = 0;
  bool autoScaling = false;
  // The two channels: physical up to 100, virtual above.
  int x = 1, y = 2;
  COLORREF background = RGB(255, 255, 255);
  bool grid = false;
  COLORREF gridColor = 0;
};

class LissajousInstrumentTest : public ScreenFileTest {
 protected:
  CLissajousInstrument* Load(const LissajousRow& r = LissajousRow{}) {
    const bool one = r.connection == CLissajousInstrument::kOneChannel;
    if (one) {
      AddVirtual(101, 37, 0, 1, 0, u"Interval");
    } else {
      for (const auto& [number, name] : {std::pair{r.x, u"X"}, std::pair{r.y, u"Y"}}) {
        if (number > 100)
          AddVirtual(number, 37, 0, 1, 0, name);
        else
          AddPhysical(number, name);
      }
    }
    AddControl(1, CLissajousInstrument::kType, 0, 0, 200, 200);
    AddRow<CRecLissajous>(screenPath, [&](CRecLissajous& row) {
      row.ControlID = 1;
      row.BackgroundColor = r.background;
      row.Grid = r.grid;
      row.GridColor = r.gridColor;
      row.ForeColor = kFore;
      row.ShadowColor = kCloudShadow;
      row.Channel1Number = short(one ? 101 : r.x);
      row.Channel2Number = short(one ? 101 : r.y);
      row.ScaleMax = 10;
      row.LineWidth = 2;
      row.Period = r.period;
      row.ShadowMode = short(r.shadows);
      row.AutoScaling = r.autoScaling;
      row.ConnectionType = short(r.connection);
    });
    CTestHost& screen = OpenScreen();
    screen.LoadScreenInstruments(false, true);
    if (screen.Instruments().size() != 1) return nullptr;
    auto* lissajous = static_cast<CLissajousInstrument*>(screen.Instruments()[0]);
    lissajous->m_running = true;
    return lissajous;
  }
  // A block of a channel whose data are valid from its start, unless the
  // valid-from mark given lies later.
  static void Send(CLissajousInstrument& l, int index, std::vector<float> samples, double time = 0.0,
                   float validFrom = 0.0f) {
    InputDescriptor input;
    ASSERT_TRUE(l.GetDataInput(index, input));
    ConsumerBlockInfo info;
    info.effectiveRate = kRate;
    info.period = 1.0 / kRate;
    info.time = time;
    info.startSpan = validFrom;
    input.callback(samples.data(), &info, static_cast<int>(samples.size()), input.context);
  }
  // n blocks of 8 pairs each.
  static void Blocks(CLissajousInstrument& l, int n, float value = 1.0f) {
    for (int i = 0; i < n; ++i) {
      Send(l, 0, std::vector<float>(8, value));
      Send(l, 1, std::vector<float>(8, -value));
    }
  }
  static charts::Chart2D& Chart(CLissajousInstrument& l) { return *l.m_chart.GetChart(); }
};

// The grid shows in the colour the screen gives it; back from a report's
// look it takes the background's contrast instead.
TEST_F(LissajousInstrumentTest, TheGridShowsInItsOwnColourUntilAReportIsTaken) {
  constexpr COLORREF kGrid = RGB(0, 200, 0);
  CLissajousInstrument* l = Load(LissajousRow{.background = RGB(0, 0, 0), .grid = true, .gridColor = kGrid});
  ASSERT_NE(l, nullptr);
  auto pixels = [&](const char* name, COLORREF color) {
    RenderProbe probe(l->m_hWnd, name);
    RECT client{};
    ::GetClientRect(l->m_hWnd, &client);
    int found = 0;
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x) found += probe.At(x, y) == color;
    return found;
  };
  const int loaded = pixels("lissajous_grid", kGrid);
  EXPECT_GT(loaded, 20) << "the loaded grid";
  l->SetReportLook(false);
  l->SetReportLook(true);
  // Only the time axis's grid lines change; the value axis's keep theirs.
  const int after = pixels("lissajous_grid_after_report", kGrid);
  EXPECT_GT(after, 0);
  EXPECT_LT(after, loaded);
  EXPECT_EQ(l->m_chart.GetChart()->Axis(charts::AxisId::X).grid.color, RGB(255, 255, 255));
}

TEST_F(LissajousInstrumentTest, ATrailFillsItsPeriodThenStartsAfresh) {
  struct Case {
    double period;
    int blocks, trail;
  } cases[] = {{2, 4, 32}, {2, 5, 8}, {0.9, 3, 8}};
  for (const Case& c : cases) {
    TearDown();
    host = nullptr;
    SetUp();
    CLissajousInstrument* l = Load(LissajousRow{.period = c.period});
    ASSERT_NE(l, nullptr);
    Blocks(*l, c.blocks);
    EXPECT_EQ(l->m_trailLength, c.trail) << c.period << " " << c.blocks;
    EXPECT_EQ(Chart(*l).Data(1).LastPoint(1), c.trail);
  }
}

TEST_F(LissajousInstrumentTest, FullTrailsTurnIntoShadowsThatRefillAfterTheirCount) {
  CLissajousInstrument* l = Load(LissajousRow{.shadows = 3});
  ASSERT_NE(l, nullptr);
  Blocks(*l, 5);  // one full trail of 32, then the switch
  charts::ChartData& data = Chart(*l).Data(1);
  ASSERT_EQ(data.SeriesCount(), 2);
  EXPECT_EQ(Chart(*l).Style(1, 1).color, kCloudShadow);
  EXPECT_EQ(Chart(*l).Style(1, 1).lineWidth, 1);
  EXPECT_EQ(Chart(*l).Style(1, 2).color, kFore);
  EXPECT_EQ(l->m_shadowIndex, 1);
  EXPECT_EQ(l->m_trailLength, 8);
  Blocks(*l, 8);  // two more shadows
  EXPECT_EQ(l->m_shadowIndex, 3);
  EXPECT_EQ(data.LastPoint(1), 96);
  Blocks(*l, 4);  // the shadows start again from the first slot
  EXPECT_EQ(l->m_shadowIndex, 1);
  EXPECT_EQ(data.LastPoint(1), 32);
}

TEST_F(LissajousInstrumentTest, BlocksPairAtTheirNewestEndsAndAYWithoutXIsDropped) {
  CLissajousInstrument* l = Load();
  ASSERT_NE(l, nullptr);
  Send(*l, 1, std::vector<float>(8, 1.0f));
  EXPECT_EQ(l->m_trailLength, 0);
  std::vector<float> x(20);
  for (int i = 0; i < 20; ++i) x[i] = float(i);
  Send(*l, 0, std::vector<float>(20, 99.0f));
  Send(*l, 0, x);  // only the newer X block is kept
  std::vector<float> y(16, 2.0f);
  y[0] = acq::kNoData;  // takes the value the dropped block left
  Send(*l, 1, y);
  EXPECT_EQ(l->m_trailLength, 16);
  EXPECT_DOUBLE_EQ(Chart(*l).Data(1).X(1, 1), 4.0);
  EXPECT_DOUBLE_EQ(Chart(*l).Data(1).Y(1, 1), 1.0);
  EXPECT_DOUBLE_EQ(Chart(*l).Data(1).X(1, 16), 19.0);
}

TEST_F(LissajousInstrumentTest, AfterADataRestartTheOldRunsValueNoLongerFillsTheTrailsGaps) {
  CLissajousInstrument* l = Load();
  ASSERT_NE(l, nullptr);
  Send(*l, 0, {4.0f, 4.0f}, 1.0);
  Send(*l, 1, {3.0f, 3.0f}, 1.0);
  ASSERT_EQ(Chart(*l).Data(1).LastPoint(1), 2);
  // The buffers restarted: their mark is the no-data value until the new
  // run delivers, and Y's first sample is not filled yet.
  Send(*l, 0, {5.0f, 5.0f}, 2.0, acq::kNoData);
  Send(*l, 1, {acq::kNoData, 6.0f}, 2.0, acq::kNoData);
  const charts::ChartData& data = Chart(*l).Data(1);
  ASSERT_EQ(data.LastPoint(1), 3) << "the unfilled pair is left out";
  EXPECT_DOUBLE_EQ(data.X(1, 3), 5.0);
  EXPECT_DOUBLE_EQ(data.Y(1, 3), 6.0);
}

TEST_F(LissajousInstrumentTest, AutomaticScalingFollowsTheLargestAbsoluteValue) {
  CLissajousInstrument* l = Load(LissajousRow{.autoScaling = true});
  ASSERT_NE(l, nullptr);
  Blocks(*l, 1, 4.5f);
  const charts::ChartAxis& x = Chart(*l).Axis(charts::AxisId::X);
  EXPECT_DOUBLE_EQ(x.minimum, -4.5);
  EXPECT_DOUBLE_EQ(x.maximum, 4.5);
  l->ToggleDisplayOption();
  Blocks(*l, 1, 7.0f);
  EXPECT_DOUBLE_EQ(x.maximum, 4.5);
}

TEST_F(LissajousInstrumentTest, OnePairedChannelPlotsEachValueAgainstTheOneBefore) {
  CLissajousInstrument* l = Load(LissajousRow{.connection = CLissajousInstrument::kOneChannel, .period = -1});
  ASSERT_NE(l, nullptr);
  l->ResetTrail();
  Send(*l, 0, {5.0f});  // the first input's blocks have no effect
  Send(*l, 1, {1.0f});
  EXPECT_EQ(l->m_trailLength, 0);
  Send(*l, 1, {acq::kNoData, 2.0f, 3.0f});
  const charts::ChartData& data = Chart(*l).Data(1);
  ASSERT_EQ(l->m_trailLength, 2);
  EXPECT_DOUBLE_EQ(data.X(1, 1), 1.0);
  EXPECT_DOUBLE_EQ(data.Y(1, 1), 2.0);
  EXPECT_DOUBLE_EQ(data.X(2, 1), 2.0);  // the newest point
  EXPECT_DOUBLE_EQ(data.Y(2, 1), 3.0);
  l->StopDisplay();
  l->m_running = true;
  Send(*l, 1, {4.0f});
  EXPECT_DOUBLE_EQ(data.X(1, 3), 0.0);  // paired with 0 after a stop
}

TEST_F(LissajousInstrumentTest, ACloudsPointSizesAreEditedAndWrittenAtOnce) {
  CLissajousInstrument* l = Load(LissajousRow{.connection = CLissajousInstrument::kOneChannel, .period = -1});
  ASSERT_NE(l, nullptr);
  std::u16string line;
  bool secondShown = false;
  responder.OnDialog(CTemplateTestOptions::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    char16_t text[64] = {};
    GetDlgItemText(hwnd, CTemplateTestOptions::kInstrumentLabelId, text, 64);
    line = text;
    secondShown = IsWindowVisible(GetDlgItem(hwnd, CTemplateTestOptions::kSecondSpinId)) != FALSE;
    SendDlgItemMessage(hwnd, CTemplateTestOptions::kWidthSpinId, UDM_SETPOS32, 0, 5);
    SendDlgItemMessage(hwnd, CTemplateTestOptions::kSecondSpinId, UDM_SETPOS32, 0, 300);  // held at 200
    SendMessage(hwnd, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  EXPECT_TRUE(l->OnCommand(CLissajousInstrument::kSettings));
  EXPECT_EQ(line, std::u16string(LoadLangString(1447).GetString()) + u": 1");
  EXPECT_TRUE(secondShown);
  EXPECT_EQ(Chart(*l).Style(1, 1).symbolSize, 5);
  EXPECT_EQ(Chart(*l).Style(1, 2).symbolSize, 200);
  CRecLissajous row(&host->ScreenDatabase());
  ASSERT_EQ(OpenInstrumentRow(row, 1), CInstrument::kLoaded);
  EXPECT_EQ(row.LineWidth, 5);
  EXPECT_EQ(row.ShadowMode, 200);
}

// The menu's virtual-channel item follows the session's channel set: one
// channel offers 8056, two a submenu of an X and a Y entry, each greyed
// when its channel is physical, unknown to the set or not editable; with
// nothing editable 8056 stands greyed.
TEST_F(LissajousInstrumentTest, TheVirtualChannelItemFollowsTheChannelSet) {
  using L = CLissajousInstrument;
  constexpr UINT kAbsent = UINT(-1);
  struct Case {
    const char* name;
    LissajousRow row;
    std::vector<int> known;  // the channel set's virtual channels
    UINT single, x, y;       // the items' greyed flags, or absent
  };
  const Case cases[] = {
      {"both editable", {.x = 101, .y = 102}, {101, 102}, kAbsent, 0, 0},
      {"X unknown to the set", {.x = 101, .y = 102}, {102}, kAbsent, MF_GRAYED, 0},
      {"X physical", {.x = 1, .y = 102}, {102}, kAbsent, MF_GRAYED, 0},
      {"nothing editable", {.x = 1, .y = 2}, {}, MF_GRAYED, kAbsent, kAbsent},
      {"one channel", {.connection = L::kOneChannel}, {101}, 0, kAbsent, kAbsent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    host = nullptr;
    SetUp();
    L* l = Load(c.row);
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->TakeVirtualChannels([&](int channel) -> std::optional<VirtualChannelRecord> {
      if (std::find(c.known.begin(), c.known.end(), channel) == c.known.end()) return std::nullopt;
      return VirtualChannelRecord{0, 37};
    }));
    CMenu loaded;
    const HMENU menu = l->BuildContextMenu(loaded);
    ASSERT_NE(menu, nullptr);
    auto state = [&](UINT command) {
      const UINT flags = ::GetMenuState(menu, command, MF_BYCOMMAND);
      return flags == kAbsent ? kAbsent : flags & MF_GRAYED;
    };
    EXPECT_EQ(state(L::kEditVirtualSettings), c.single);
    EXPECT_EQ(state(L::kEditX), c.x);
    EXPECT_EQ(state(L::kEditY), c.y);
  }
}

}  // namespace
