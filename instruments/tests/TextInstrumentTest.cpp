// The text instrument's counters, label editing and loading of the kinds
// from the screen file, with a rendering of a label.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "RenderProbe.h"
#include "ScreenFiles.h"
#include "acquisition/ChannelLabels.h"
#include "instruments/CTextInstrument.h"

namespace {

// An instrument whose output a test switches.
class CSwitchInstrument : public CTestInstrument {
 public:
  CSwitchInstrument(CScreen* screen, int id) : CTestInstrument(screen, id, 5) {}
  bool IsOutputActive() override { return changed; }
  bool changed = false;
};

class CounterTest : public ::testing::Test {
 protected:
  void SetUp() override { TheReviewState() = ReviewState{}; }
  void TearDown() override { TheReviewState() = ReviewState{}; }

  CTextInstrument& Counter(int kind, int target = 1) {
    auto* counter = new CTextInstrument(&host, static_cast<unsigned>(kind));
    owned.emplace_back(counter);
    counter->SourceID = 1;
    counter->TargetValue = counter->LastTarget = static_cast<std::int16_t>(target);
    return *counter;
  }
  static void Tick(CTextInstrument& counter) {
    InputDescriptor input;
    ASSERT_TRUE(counter.GetDataInput(0, input));
    ASSERT_EQ(input.channel, 0);  // counters run on the delivery clock
    input.callback(nullptr, nullptr, 0, input.context);
  }

  CTestHost host;
  CSwitchInstrument input{&host, 1};
  CSwitchInstrument reset{&host, 2};
  std::vector<std::unique_ptr<CTextInstrument>> owned;
};

TEST_F(CounterTest, ATargetCounterCountsToItsTargetAndStartsAgain) {
  CTextInstrument& counter = Counter(CTextInstrument::kTargetCounter, 5);
  counter.StartDisplay();
  input.m_outputActive = true;
  std::vector<CString> shown;
  std::vector<bool> outputs;
  for (int block = 0; block < 6; ++block) {
    Tick(counter);
    shown.push_back(counter.Text());
    outputs.push_back(counter.m_outputActive);
  }
  EXPECT_EQ(shown, (std::vector<CString>{u"1", u"2", u"3", u"4", u"5", u"1"}));
  EXPECT_EQ(outputs, (std::vector<bool>{false, false, false, false, true, false}));

  CTextInstrument& single = Counter(CTextInstrument::kTargetCounter, 1);
  single.StartDisplay();
  for (int block = 0; block < 3; ++block) {
    Tick(single);
    EXPECT_EQ(single.Text(), CString(u"1"));
    EXPECT_TRUE(single.m_outputActive);
  }
}

TEST_F(CounterTest, ATimeAboveCounterShowsTheShareOfBlocksAndResets) {
  CTextInstrument& share = Counter(CTextInstrument::kTimeAbove);
  share.StartDisplay();
  for (int block = 0; block < 16; ++block) {
    input.m_outputActive = block % 2 == 0;
    Tick(share);
  }
  EXPECT_EQ(share.Text(), CString(u"50.0 %"));
  input.changed = true;  // e.g. a target counter's target was changed
  Tick(share);
  EXPECT_EQ(share.Text(), CString(u"0.0 %"));
}

TEST_F(CounterTest, AnInversedResetInstrumentResetsWhileItsOutputIsOff) {
  CTextInstrument& counter = Counter(CTextInstrument::kCounter);
  counter.ResetID = 2;
  counter.InversedReset = true;
  counter.StartDisplay();
  input.m_outputActive = true;
  reset.m_outputActive = true;
  Tick(counter);
  Tick(counter);
  EXPECT_EQ(counter.Text(), CString(u"2"));
  reset.m_outputActive = false;
  Tick(counter);
  EXPECT_EQ(counter.Text(), CString(u"0"));
}

TEST_F(CounterTest, TheSpinKeepsTheTargetWithinItsRange) {
  CTextInstrument& counter = Counter(CTextInstrument::kTargetCounter, 5);
  struct Case {
    int position, delta, target;
  } cases[] = {{5, 1, 6}, {1, -1, 1}, {10000, 1, 10000}, {-40, 2, 1}, {20000, -5, 10000}};
  for (const Case& c : cases) {
    counter.SpinTarget(c.position, c.delta);
    EXPECT_EQ(counter.TargetValue, c.target) << c.position << " " << c.delta;
    EXPECT_EQ(counter.m_threshold1, c.target);
  }
  EXPECT_TRUE(counter.m_modified);
}

class TextFileTest : public ScreenFileTest {};

TEST_F(TextFileTest, KindsLoadTheirRowsAndAnArrayReadOutShowsItsElement) {
  // A z-score channel of two sites gives frames of 76 values.
  const bool twoSites = std::exchange(ZScoreTwoSiteMode, true);
  AddVirtual(101, 57, 5);
  AddControl(1, 2);
  AddNumeric(1, 101, u"virtual", 1);
  {
    CADODatabase database;
    ASSERT_TRUE(database.Open(screenPath));
    CRecNumericInfo row(&database);
    row.OpenTable(CADORecordset::openTable, false);
    row.AlgorithmID = 57;
    row.ArrayItem = 5;
    row.Update();
  }
  AddControl(2, 19);
  AddText(2);
  AddRow<CRecTargetCounter>(screenPath, [](CRecTargetCounter& r) {
    r.ControlID = 2;
    r.InputInstrumentID = 1;
    r.Name = u"Goals";
    r.TargetValue = 20000;  // beyond the range: kept to 10000
    r.MuteSound = TRUE;
  });
  CTestHost& screen = OpenScreen();
  screen.LoadScreenInstruments(false, true);
  ASSERT_EQ(screen.Instruments().size(), 2u);
  auto& numeric = *static_cast<CTextInstrument*>(screen.Instruments()[0]);
  EXPECT_TRUE(numeric.UseArrayItem);
  EXPECT_EQ(numeric.ItemsPerSample, 76);
  numeric.StartDisplay();
  std::vector<float> frames(2 * 76, 0.0f);
  frames[5] = 1.5f;
  frames[76 + 5] = 2.4f;
  InputDescriptor input;
  ASSERT_TRUE(numeric.GetDataInput(0, input));
  ConsumerBlockInfo info;
  info.effectiveRate = 16;
  input.callback(frames.data(), &info, static_cast<int>(frames.size()), input.context);
  EXPECT_EQ(numeric.Text(), CString(u"2.4"));  // item 5 of the last frame, one decimal

  auto& counter = *static_cast<CTextInstrument*>(screen.Instruments()[1]);
  EXPECT_EQ(counter.TargetValue, 10000);
  EXPECT_EQ(counter.Text(), CString(u"0"));
  EXPECT_EQ(counter.m_muted, 0);  // a mute without audio feedback is dropped
  CRecTargetCounter row(&screen.ScreenDatabase());
  row.OpenTable(CADORecordset::openTable, true);
  EXPECT_FALSE(row.MuteSound);
  ZScoreTwoSiteMode = twoSites;
}

TEST_F(TextFileTest, AnEditedLabelIsSavedWhenItIsDeselectedAndIsDrawnInItsColour) {
  AddControl(1, 1, 10, 10, 160, 40);
  AddText(1);
  AddRow<CRecLabelInfo>(screenPath, [](CRecLabelInfo& r) {
    r.ControlID = 1;
    r.Text = u"Breathe";
  });
  AddControl(2, 0, 10, 60, 100, 30);
  AddText(2);
  AddRow<CRecPromptInfo>(screenPath, [](CRecPromptInfo& r) { r.ControlID = 2; });
  CTestHost& screen = OpenScreen();
  screen.LoadScreenInstruments(false, true);
  ASSERT_EQ(screen.Instruments().size(), 2u);
  auto& label = *static_cast<CTextInstrument*>(screen.Instruments()[0]);

  RenderProbe probe(label.m_hWnd, "label");
  int colored = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 160; ++x) colored += probe.At(x, y) == RGB(0, 0, 160);
  EXPECT_GT(colored, 30);  // the text's own colour on the white background

  label.SelectInstrument();
  label.SendMessage(WM_COMMAND, CTextInstrument::kShowConnection);  // "Establecer texto"
  EXPECT_TRUE(label.TextControl.Editing);
  label.TextControl.SetWindowText(u"Relax");
  screen.Instruments()[1]->SelectInstrument();  // a prompt is not selectable at run time ...
  EXPECT_TRUE(label.TextControl.Editing);
  screen.DeselectAll();  // ... clicking the screen deselects the label
  EXPECT_FALSE(label.TextControl.Editing);
  CRecLabelInfo row(&screen.ScreenDatabase());
  row.OpenTable(CADORecordset::openTable, true);
  EXPECT_EQ(row.Text, CString(u"Relax"));
}

}  // namespace
