// The multi-band instrument: the newest valid value of each band across a
// block's frames, subsets laid out from their top bands, the mirrored second
// channel, automatic scaling and the bounds of its stored counts.
#include <gtest/gtest.h>

#include <vector>

#include "ScreenFiles.h"
#include "acquisition/AcquisitionConstants.h"
#include "instruments/CMultiBandInstrument.h"
#include "instruments/ReviewState.h"
#include "vcl/TPrivateData.h"

namespace {

constexpr COLORREF kSubset1 = RGB(255, 0, 0);
constexpr COLORREF kSubset2 = RGB(0, 0, 255);

struct MultiBandRow {
  int bands = 6;
  int subsets = 2;
  bool two = false;
  bool autoScaling = false;
  int xMin = 0, xMax = 40;
};

class MultiBandInstrumentTest : public ScreenFileTest {
 protected:
  CMultiBandInstrument* Load(const MultiBandRow& r = MultiBandRow{}) {
    AddVirtual(101, 82, 4, 1, 0, u"Bands A");
    AddVirtual(102, 82, 4, 1, 0, u"Bands B");
    AddControl(1, CMultiBandInstrument::kType, 0, 0, 240, 160);
    AddRow<CRecMultiBand>(screenPath, [&](CRecMultiBand& row) {
      row.ControlID = 1;
      row.BackgroundColor = RGB(255, 255, 255);
      row.TwoChannels = r.two;
      row.Orientation = TRUE;
      row.AutoScaling = r.autoScaling;
      row.Channel1Number = 101;
      row.Channel2Number = 102;
      row.NumberOfBands = short(r.bands);
      row.NumberOfSubsets = short(r.subsets);
      row.YMax = 5;
      row.XMinVisible = short(r.xMin);
      row.XMaxVisible = short(r.xMax);
    });
    for (int subset = 1; subset <= 2; ++subset)
      AddRow<CRecMultiBandSubsets>(screenPath, [&](CRecMultiBandSubsets& row) {
        row.ControlID = 1;
        row.SubsetNumber = short(subset);
        row.SubsetTopBand = short(subset == 1 ? 2 : 6);
        row.SubsetColor = subset == 1 ? kSubset1 : kSubset2;
      });
    CTestHost& screen = OpenScreen();
    screen.LoadScreenInstruments(false, true);
    if (screen.Instruments().size() != 1) return nullptr;
    auto* bands = static_cast<CMultiBandInstrument*>(screen.Instruments()[0]);
    bands->m_running = true;
    return bands;
  }
  void Deliver(CMultiBandInstrument& m, int index, std::vector<float> samples) {
    InputDescriptor input;
    ASSERT_TRUE(m.GetDataInput(index, input));
    ConsumerBlockInfo info;
    info.privateData = &state;
    input.callback(samples.data(), &info, static_cast<int>(samples.size()), input.context);
  }
  static std::vector<float> Frames(std::initializer_list<std::vector<float>> frames) {
    std::vector<float> block;
    for (std::vector<float> frame : frames) {
      frame.resize(32, acq::kNoData);
      block.insert(block.end(), frame.begin(), frame.end());
    }
    return block;
  }
  static double Y(CMultiBandInstrument& m, int series, int point) { return m.m_chart.GetChart()->Data(1).Y(series, point); }
  TPrivateData state;
};

// A screen without the subsets' table fails the load as a missing table,
// also when the screen only checks its instruments, and no window is made.
TEST_F(MultiBandInstrumentTest, AScreenWithoutItsSubsetsTableFailsBeforeAWindowIsMade) {
  ASSERT_NE(Load(), nullptr);
  ASSERT_TRUE(host->ScreenDatabase().Execute(u"DROP TABLE [MultiBandSubsets]"));
  for (bool check : {false, true}) {
    SCOPED_TRACE(check ? "checking" : "loading");
    host->m_checkMode = check;
    auto* bands = AddTestInstrument<CMultiBandInstrument>();
    EXPECT_EQ(bands->LoadFromDatabase(1), CInstrument::kLoadNoTable);
    EXPECT_EQ(bands->m_hWnd, nullptr);
  }
}

TEST_F(MultiBandInstrumentTest, EachBandTakesItsNewestValidValueInItsSubset) {
  CMultiBandInstrument* m = Load();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->CountSubsetBands(1), 2);
  EXPECT_EQ(m->CountSubsetBands(2), 4);
  constexpr float kMissing = acq::kNoData;
  Deliver(*m, 0, Frames({{1, 2, 3, 4, kMissing, kMissing}, {11, kMissing, 13, 14, kMissing, kMissing}}));
  // Bands 1 and 2 in subset 1, bands 3 to 6 in subset 2; point k + 1 is band k.
  EXPECT_DOUBLE_EQ(Y(*m, 1, 2), 11.0);
  EXPECT_DOUBLE_EQ(Y(*m, 1, 3), 2.0);  // missing in the newest frame
  EXPECT_DOUBLE_EQ(Y(*m, 1, 4), 0.0);  // outside its subset
  EXPECT_DOUBLE_EQ(Y(*m, 2, 4), 13.0);
  EXPECT_DOUBLE_EQ(Y(*m, 2, 6), 0.0);  // never valid: not drawn
  // The next block without band 1 keeps its last valid value; an uneven
  // block is ignored.
  Deliver(*m, 0, Frames({{kMissing, 7}}));
  EXPECT_DOUBLE_EQ(Y(*m, 1, 2), 11.0);
  EXPECT_DOUBLE_EQ(Y(*m, 1, 3), 7.0);
  Deliver(*m, 0, std::vector<float>(40, 9.0f));
  EXPECT_DOUBLE_EQ(Y(*m, 1, 3), 7.0);
}

TEST_F(MultiBandInstrumentTest, TheSecondChannelIsMirroredAndScalingFollowsThePeak) {
  CMultiBandInstrument* m = Load(MultiBandRow{.two = true, .autoScaling = true});
  ASSERT_NE(m, nullptr);
  Deliver(*m, 0, Frames({{10, 1, 1, 1, 1, 1}}));
  Deliver(*m, 1, Frames({{2, 2, 2, 2, 2, 2}}));
  EXPECT_DOUBLE_EQ(Y(*m, 3, 2), -2.0);  // channel 2's first subset
  EXPECT_DOUBLE_EQ(m->m_yMax, 12.0);
  EXPECT_DOUBLE_EQ(m->m_yMin, -12.0);
}

TEST_F(MultiBandInstrumentTest, StoredCountsAndVisibleBandsAreBounded) {
  CMultiBandInstrument* m = Load(MultiBandRow{.bands = 40, .subsets = 50, .xMin = 0, .xMax = 40});
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->m_bands, 32);
  EXPECT_EQ(m->m_subsets, 32);
  EXPECT_EQ(m->m_xMinVisible, 1);
  EXPECT_EQ(m->m_xMaxVisible, 32);
  const charts::ChartAxis& x = m->m_chart.GetChart()->Axis(charts::AxisId::X);
  EXPECT_DOUBLE_EQ(x.minimum, 0.5);
  EXPECT_DOUBLE_EQ(x.maximum, 32.5);
  m->OnCommand(CMultiBandInstrument::kOwnOption);
  EXPECT_EQ(x.annotation, charts::Annotation::Hidden);
}

// Two channels: the submenu names the inputs "Canal 1" and "Canal 2" and
// offers each whatever the channel set's records say; a running session
// greys the whole entry.
TEST_F(MultiBandInstrumentTest, TheSettingsSubmenuNamesTheInputsAndARunningSessionGreysIt) {
  CMultiBandInstrument* m = Load(MultiBandRow{.two = true});
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->TakeVirtualChannels([](int) { return std::nullopt; }));
  const struct {
    const char* what;
    bool running;
    UINT first, second, whole;
  } cases[] = {
      {"no session", false, 0, 0, UINT(-1)},
      {"a running session", true, UINT(-1), UINT(-1), MF_GRAYED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TheReviewState().running = c.running;
    CMenu loaded;
    const HMENU menu = m->BuildContextMenu(loaded);
    ASSERT_NE(menu, nullptr);
    auto state = [&](UINT id) {
      const UINT found = ::GetMenuState(menu, id, MF_BYCOMMAND);
      return found == UINT(-1) ? found : found & MF_GRAYED;
    };
    EXPECT_EQ(state(CMultiBandInstrument::kEditFirst), c.first);
    EXPECT_EQ(state(CMultiBandInstrument::kEditSecond), c.second);
    EXPECT_EQ(state(CMultiBandInstrument::kEditVirtualSettings), c.whole);
    if (c.running) continue;
    CString caption;
    CMenu::FromHandle(menu)->GetMenuString(CMultiBandInstrument::kEditFirst, caption, MF_BYCOMMAND);
    EXPECT_EQ(caption, CString(u"Canal 1"));
    CMenu::FromHandle(menu)->GetMenuString(CMultiBandInstrument::kEditSecond, caption, MF_BYCOMMAND);
    EXPECT_EQ(caption, CString(u"Canal 2"));
  }
  TheReviewState().running = false;
}

}  // namespace
