// The settings instrument's two editors over the session's running channel
// set: the cut-off frequencies of a filter or band and the constants of a
// channel, driven as the user drives them (spin arrows, typed values that
// lose the focus, Apply), with what reaches the channel, the instrument
// and the session's list of timed changes.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "VCSettingsFixture.h"
#include "acquisition/AcquisitionValues.h"
#include "acquisition/ChannelSetInstance.h"
#include "datafiles/SettingChanges.h"
#include "dialogs/CFilterFrequency.h"
#include "dialogs/CVCConstant.h"
#include "dialogs/WindowPlacement.h"
#include "win32/UserCursor.h"

namespace settingseditorstest {

using namespace vcsettingstest;
using F = CFilterFrequency;
using K = CVCConstant;

// The instrument as the editors see it.
struct Owner : ISettingsEditorOwner {
  // Never set back to false, so once any editor has closed it stays true for the rest of the test.
  void ClearEditorDialog() override { cleared = true; }
  int GetChannelNumber() override { return channel; }
  // Keeps each call in order, so a test can count the Applies as well as read the latest pair.
  void SetValues(float a, float b) override { shown.emplace_back(a, b); }
  int channel = 101;
  bool cleared = false;
  std::vector<std::pair<float, float>> shown;
};

// Runs the two editors without the instrument: owner stands in for it, and the channel set bound
// in SetUp is the one they change. A test adds channel 101, opens an editor, sets its edits and
// clicks Apply. It then reads the channel's block and value, the pairs told to owner and the list
// of timed changes. The editors are modeless, so the open functions return at once and opened
// keeps the latest handle.
class SettingsEditors : public VCSettings {
 public:
  void SetUp() override {
    VCSettings::SetUp();
    // The editors are handed only the owner, so this binding is how they reach the running set.
    BindSessionChannelSet(&set);
    acq::Acquisition().m_values.applyRecordedChanges = false;
  }
  // The order matters: an editor still open is closed while the set is bound, and the set is
  // unbound before the base class takes its files away. Many tests close the editor themselves,
  // hence the IsWindow test, which is also false for null.
  void TearDown() override {
    if (IsWindow(opened)) ClickButton(opened, CSettingsEditor::kCloseId);
    BindSessionChannelSet(nullptr);
    VCSettings::TearDown();
  }

  // A channel 101 of that algorithm with its block and rate.
  void AddChannel(int algorithm, const std::function<void(TVirtChannelSettings&)>& fill = {}, int16_t rate = 256) {
    Channel channel{101, algorithm, 5};
    // Half of this rate is the upper limit when an editor has no maximum of its own: 128 for 256.
    channel.outputRate = rate;
    // The block is filled before the channel joins the set, so these values count as its starting
    // state and not as an edit.
    if (fill) fill(channel.block);
    Add(channel);
  }

  // The defaults describe two cut-offs in thousandths up to 100 Hz, and a case names only what
  // differs, in the order of the members. Kind 1 has a single edit, and a maximum of 0 means half
  // the channel's output rate.
  struct FilterSetUp {
    int kind = 2;
    int settingsType = 0;
    double step = 0.001;
    int maximum = 100;
    float low = 1.0f;
    float high = 5.0f;
  };
  // The members have to be set before Open, which fills the edits from them. The editor is made
  // with new and not deleted here; the tests go on with the window handle alone.
  HWND OpenFilter(const FilterSetUp& s) {
    auto* filter = new CFilterFrequency(&owner, s.kind);
    filter->MaxFrequency = s.maximum;
    filter->SettingsType = s.settingsType;
    filter->Step = s.step;
    filter->Value1 = s.low;
    filter->Value2 = s.high;
    EXPECT_TRUE(filter->Open(nullptr));
    return opened = filter->m_hWnd;
  }
  // As with the filter, the values go in before Open. With kSingle only the second one is shown.
  HWND OpenConstant(int mode, float first, float second) {
    auto* constant = new CVCConstant(&owner, mode);
    constant->Value1 = first;
    constant->Value2 = second;
    EXPECT_TRUE(constant->Open(nullptr));
    return opened = constant->m_hWnd;
  }

  // A click of a spin's arrow (up: the larger values).
  static void Spin(HWND dialog, int id, bool up) {
    // The arrow keys make a spin control step as a click on its arrow does, without needing a
    // mouse position.
    const HWND spin = GetDlgItem(dialog, id);
    SendMessage(spin, WM_KEYDOWN, up ? VK_UP : VK_DOWN, 0);
    SendMessage(spin, WM_KEYUP, up ? VK_UP : VK_DOWN, 0);
  }
  // Typing into an edit and leaving it.
  static void Type(HWND dialog, int id, const char16_t* text) {
    // Setting the text does not move the focus, so the notice of losing it is sent by hand; the
    // editor corrects a typed value when that arrives.
    SetItem(dialog, id, text);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), LPARAM(GetDlgItem(dialog, id)));
  }

  static std::u16string Caption(HWND hwnd) {
    char16_t text[128] = {};
    GetWindowText(hwnd, text, 128);
    return text;
  }

  Owner owner;
  HWND opened = nullptr;
};

// Each case opens the filter editor on channel 101, does what the user does
// and reads the two edits.
TEST_F(SettingsEditors, FilterPositionsFollowTheirRules) {
  // An empty act checks the values as they are on opening. The expected texts carry no trailing
  // zeros, so 5 Hz reads as 5.
  struct Case {
    const char* what;
    int algorithm = 20;
    FilterSetUp setUp;
    std::function<void(HWND)> act;
    std::u16string low, high;
  };
  // The low position sets the step for both edits: 0.001 below 0.1 Hz and 0.1 from there on. A
  // step down from 0.1 would reach 0, so it stops at 0.001. The both-spin keeps the distance: with
  // the high at 99.95 and a maximum of 100 only 0.05 is left, so 0.5 becomes 0.55. A typed 1.0006
  // is 1000.6 steps and rounds to 1.001.
  const std::vector<Case> cases = {
      {"below 0.1 Hz a click moves a thousandth", 20, {.low = 0.05f}, [](HWND h) { Spin(h, F::kLowSpinId, true); },
       u"0.051", u"5"},
      {"from 0.1 Hz a click moves 0.1 Hz", 20, {.low = 0.1f}, [](HWND h) { Spin(h, F::kLowSpinId, true); }, u"0.2",
       u"5"},
      {"a coarse step down stops at the smallest position", 20, {.low = 0.1f},
       [](HWND h) { Spin(h, F::kLowSpinId, false); }, u"0.001", u"5"},
      {"the high spin steps coarsely by the low position", 20, {.low = 0.1f},
       [](HWND h) { Spin(h, F::kHighSpinId, true); }, u"0.1", u"5.1"},
      {"the both-spin refuses to take the low below one position", 20, {.low = 0.001f},
       [](HWND h) { Spin(h, F::kBothSpinId, false); }, u"0.001", u"5"},
      {"the both-spin moves as far as the maximum lets it", 20, {.low = 0.5f, .high = 99.95f},
       [](HWND h) { Spin(h, F::kBothSpinId, true); }, u"0.55", u"100"},
      {"a typed low at the high stays 0.1 Hz below", 20, {}, [](HWND h) { Type(h, F::kLowEditId, u"6"); }, u"4.9",
       u"5"},
      {"a small typed low at the high stays a thousandth below", 20, {.low = 0.01f, .high = 0.06f},
       [](HWND h) { Type(h, F::kLowEditId, u"0.07"); }, u"0.059", u"0.06"},
      {"a typed high at the low stays 0.1 Hz above", 20, {.low = 2.0f},
       [](HWND h) { Type(h, F::kHighEditId, u"1"); }, u"2", u"2.1"},
      {"a remainder above half a thousandth rounds up", 20, {}, [](HWND h) { Type(h, F::kLowEditId, u"1.0006"); },
       u"1.001", u"5"},
      {"a high that rounds onto the low is shown one step higher", 20, {.low = 1.0f, .high = 1.0002f}, {}, u"1",
       u"1.001"},
      {"algorithm 81 takes a low of 0", 81, {.kind = 4, .settingsType = 2, .step = 0.5, .low = 1.0f, .high = 8.0f},
       [](HWND h) { Type(h, F::kLowEditId, u"0"); }, u"0", u"8"},
      {"other algorithms keep one position", 50, {.kind = 4, .settingsType = 2, .step = 0.5, .low = 1.0f, .high = 8.0f},
       [](HWND h) { Type(h, F::kLowEditId, u"0"); }, u"0.5", u"8"},
      {"without a maximum, half the channel's rate", 20, {.kind = 1, .maximum = 0},
       [](HWND h) { Type(h, F::kLowEditId, u"200"); }, u"128", u""},
      {"band steps: half the rate in steps", 50, {.kind = 4, .settingsType = 2, .step = 0.5, .maximum = 0,
                                                   .low = 1.0f, .high = 8.0f},
       [](HWND h) { Type(h, F::kHighEditId, u"300"); }, u"1", u"128"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case uses number 101 again, so the channel of the case before has to go first.
    set.RemoveAll(true);
    AddChannel(c.algorithm);
    const HWND hwnd = OpenFilter(c.setUp);
    if (c.act) c.act(hwnd);
    EXPECT_EQ(DialogItemText(hwnd, F::kLowEditId), c.low);
    // With kind 1 the high edit is hidden, so its text is not compared.
    if (c.setUp.kind >= 2) EXPECT_EQ(DialogItemText(hwnd, F::kHighEditId), c.high);
    // Closed within the loop because opened keeps one handle only; TearDown would not find the
    // earlier editors.
    ClickButton(hwnd, CSettingsEditor::kCloseId);
    EXPECT_FALSE(IsWindow(hwnd));
  }
  EXPECT_TRUE(owner.cleared) << "Close tells the instrument";
}

TEST_F(SettingsEditors, OneCutOffShowsOneEditAndStoresZeroAsTheHighOne) {
  // Starts at 9, and the editor is opened with its default high of 5, so the 0 found after Apply
  // can come from neither.
  AddChannel(20, [](TVirtChannelSettings& b) { b.HighCutoffFrequency = 9.0f; });
  // Changes are put on the timed list in a live session only.
  set.mode = acq::kModeLive;
  const HWND hwnd = OpenFilter({.kind = 1, .low = 3.0f});
  EXPECT_EQ(DialogItemText(hwnd, F::kLowLabelId), Text(234));
  EXPECT_FALSE(Visible(hwnd, F::kHighEditId));
  EXPECT_FALSE(Visible(hwnd, F::kBothSpinId));
  ClickButton(hwnd, CSettingsEditor::kApplyId);
  const TVirtChannelSettings block = BlockOf(101);
  EXPECT_FLOAT_EQ(block.LowCutoffFrequency, 3.0f);
  EXPECT_FLOAT_EQ(block.HighCutoffFrequency, 0.0f);
  ASSERT_EQ(owner.shown.size(), 1u);
  EXPECT_EQ(owner.shown[0], std::make_pair(3.0f, 0.0f));
  // An ASSERT, since the head of an empty list must not be read below.
  ASSERT_EQ(GetMultiSettingsList().GetCount(), 1);
  // The list holds untyped pointers, so the reader has to know that they are TMultiSettings; it
  // keeps ownership of them.
  const auto& change = *static_cast<const TMultiSettings*>(GetMultiSettingsList().GetHead());
  EXPECT_EQ(change.number, 101);
  // A filter changes only the block, so the entry is not of the kind that carries a channel value
  // as well.
  EXPECT_EQ(change.kind, kMultiSettingsBlock);
  EXPECT_FLOAT_EQ(change.settings.LowCutoffFrequency, 3.0f);
}

// Band shares keep their band inside the total range of the block, read
// afresh at Apply: a change made meanwhile in the settings editor stays.
TEST_F(SettingsEditors, FilterApplyClampsShareBandsAndKeepsOtherChanges) {
  for (const int algorithm : {50, 81}) {
    SCOPED_TRACE(algorithm);
    set.RemoveAll(true);
    AddChannel(algorithm, [](TVirtChannelSettings& b) {
      // For these two algorithms Ripple and Damping hold the ends of the total range, here 2 to 20
      // Hz.
      b.Ripple = 2.0f;
      b.Damping = 20.0f;
    });
    set.mode = acq::kModePacedReplay;
    const HWND hwnd =
        OpenFilter({.kind = 4, .settingsType = 2, .step = 0.5, .maximum = 64, .low = 4.0f, .high = 8.0f});
    // Changed after the editor has opened: an editor that wrote back the block it saw on opening
    // would undo the 9.
    TVirtChannelSettings elsewhere = BlockOf(101);
    elsewhere.AveragingFactor = 9;
    ASSERT_TRUE(set.SetVirtChannelSettings(101, &elsewhere, false, 0.0f));
    // Neither value breaks the editor's own limits, as 1 is above the 0.5 step and 30 below the
    // maximum of 64. The 2 and 20 expected after Apply therefore come from the block's total
    // range.
    SetItem(hwnd, F::kLowEditId, u"1");
    SetItem(hwnd, F::kHighEditId, u"30");
    ClickButton(hwnd, CSettingsEditor::kApplyId);
    EXPECT_EQ(DialogItemText(hwnd, F::kLowEditId), u"2");
    EXPECT_EQ(DialogItemText(hwnd, F::kHighEditId), u"20");
    if (algorithm == 50) {
      Picture picture(hwnd, "dialogs_FilterFrequency");
      EXPECT_EQ(picture.InItem(F::kHighEditId, 2, 2) & 0xFFFFFF, RGB(255, 255, 255)) << "the high edit is drawn";
    }
    const TVirtChannelSettings block = BlockOf(101);
    // The corrected band has to reach the channel as well as the edits.
    EXPECT_FLOAT_EQ(block.LowCutoffFrequency, 2.0f);
    EXPECT_FLOAT_EQ(block.HighCutoffFrequency, 20.0f);
    EXPECT_EQ(block.AveragingFactor, 9) << "the settings editor's change survives";
    EXPECT_TRUE(GetMultiSettingsList().IsEmpty()) << "a review records nothing";
    ClickButton(hwnd, CSettingsEditor::kCloseId);
  }
}

// Each case opens the constant editor on channel 101 (or 501), types two
// values and applies them.
TEST_F(SettingsEditors, ConstantModes) {
  // Here shownFirst and shownSecond are the texts after Apply; with one constant the second pair
  // is unused and stays empty.
  struct Case {
    const char* what;
    int mode;
    int algorithm = 5;
    int channel = 101;
    const char16_t* first;
    const char16_t* second = u"";
    int title;
    std::u16string shownFirst, shownSecond = u"";
  };
  // Holding to 10000 comes before ordering: 20000 and 30000 both become 10000, are then equal, and
  // part to 9999 and 10000 because there is no room above. Equal values lower down part the other
  // way, 7 and 7 to 7 and 8. With algorithm 87 the lower value may not exceed 0 nor the upper fall
  // below it, so 5 and -3 both become 0; algorithm 18 keeps them as typed.
  const std::vector<Case> cases = {
      {"one constant held to 10000", K::kSingle, 5, 101, u"12345", u"", 1074, u"10000"},
      {"a general constant", K::kSingle, 5, 501, u"-3.5", u"", 6275, u"-3.5"},
      {"thresholds swapped", K::kThresholds, 5, 101, u"5", u"3", 1265, u"3", u"5"},
      {"equal thresholds part upward", K::kThresholds, 5, 101, u"7", u"7", 1265, u"7", u"8"},
      {"equal thresholds at the top part downward", K::kThresholds, 5, 101, u"10000", u"10000", 1265, u"9999",
       u"10000"},
      {"each bound held before ordering", K::kThresholds, 5, 101, u"20000", u"30000", 1265, u"9999", u"10000"},
      {"Z-score thresholds held to their sides", K::kCoefficients, 87, 101, u"5", u"-3", 1265, u"0", u"0"},
      {"other coefficients as typed", K::kCoefficients, 18, 101, u"5", u"-3", 1265, u"5", u"-3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set.RemoveAll(true);
    AddChannel(c.algorithm);
    // Only the number the owner reports changes: the set holds channel 101 in every case, and 501
    // stands for a general constant.
    owner.channel = c.channel;
    const HWND hwnd = OpenConstant(c.mode, 1.0f, 2.0f);
    EXPECT_EQ(Caption(hwnd), Text(c.title));
    const bool single = c.mode == K::kSingle;
    EXPECT_EQ(Visible(hwnd, K::kSingleId), single);
    EXPECT_EQ(Visible(hwnd, K::kLowerId), !single);
    if (single) {
      EXPECT_EQ(DialogItemText(hwnd, K::kSingleId), u"2") << "the instrument's second value";
      SetItem(hwnd, K::kSingleId, c.first);
    } else {
      EXPECT_EQ(DialogItemText(hwnd, K::kLowerId), u"1");
      SetItem(hwnd, K::kLowerId, c.first);
      SetItem(hwnd, K::kUpperId, c.second);
    }
    ClickButton(hwnd, CSettingsEditor::kApplyId);
    EXPECT_EQ(DialogItemText(hwnd, single ? K::kSingleId : K::kLowerId), c.shownFirst);
    if (!single) EXPECT_EQ(DialogItemText(hwnd, K::kUpperId), c.shownSecond);
    const TVirtChannelSettings block = BlockOf(101);
    // The expected texts are plain digits, signs and points, so copying them character by
    // character to a narrow string for stof loses nothing.
    const float first = std::stof(std::string(c.shownFirst.begin(), c.shownFirst.end()));
    if (c.mode == K::kThresholds) {
      EXPECT_EQ(block.Type, 1);
      // The pair is split: the lower threshold goes into the block's TimePeriod and the upper one
      // becomes the channel's settable value. The owner gets both, so its latest pair must agree
      // with the channel.
      EXPECT_FLOAT_EQ(block.TimePeriod, first);
      EXPECT_FLOAT_EQ(set.FindVirtChannel(101)->settableValue, owner.shown.back().second);
    } else if (c.mode == K::kCoefficients) {
      EXPECT_FLOAT_EQ(block.Coefficient1, first);
    } else if (c.channel == 101) {
      // Skipped for 501, whose value does not belong to channel 101.
      EXPECT_FLOAT_EQ(set.FindVirtChannel(101)->settableValue, first);
    }
    ClickButton(hwnd, CSettingsEditor::kCloseId);
    owner.channel = 101;
  }
}

// A live session records each Apply by kind, a review nothing; the block
// is read again at Apply, so a change made in the settings editor
// meanwhile is kept.
TEST_F(SettingsEditors, ConstantApplyRecordsLiveAndKeepsOtherChanges) {
  AddChannel(5, [](TVirtChannelSettings& b) { b.AveragingFactor = 2; });
  set.mode = acq::kModeLive;
  const HWND hwnd = OpenConstant(K::kThresholds, 1.0f, 2.0f);
  TVirtChannelSettings elsewhere = BlockOf(101);
  // The factor was 2 when the editor opened, so the 9 survives only if Apply reads the block
  // afresh.
  elsewhere.AveragingFactor = 9;
  ASSERT_TRUE(set.SetVirtChannelSettings(101, &elsewhere, false, 0.0f));
  SetItem(hwnd, K::kLowerId, u"4");
  SetItem(hwnd, K::kUpperId, u"6");
  ClickButton(hwnd, CSettingsEditor::kApplyId);
  {
    Picture picture(hwnd, "dialogs_VCConstant");
    EXPECT_EQ(picture.InItem(K::kUpperId, 2, 2) & 0xFFFFFF, RGB(255, 255, 255)) << "the upper edit is drawn";
    // The hidden edit is checked in the picture too, since it would otherwise show beside the two
    // thresholds.
    EXPECT_NE(picture.InItem(K::kSingleId, 2, 2) & 0xFFFFFF, RGB(255, 255, 255)) << "the single edit is hidden";
  }
  EXPECT_EQ(BlockOf(101).AveragingFactor, 9);
  ASSERT_EQ(GetMultiSettingsList().GetCount(), 1);
  const auto& change = *static_cast<const TMultiSettings*>(GetMultiSettingsList().GetHead());
  // One Apply makes one entry for both parts: the upper threshold 6 as its value and the lower 4
  // inside its settings.
  EXPECT_EQ(change.kind, kMultiSettingsBoth);
  EXPECT_FLOAT_EQ(change.value, 6.0f);
  EXPECT_FLOAT_EQ(change.settings.TimePeriod, 4.0f);
  EXPECT_EQ(change.settings.AveragingFactor, 9);
  // The mode changes under the open editor, so it has to be looked up at each Apply and not once
  // on opening.
  set.mode = acq::kModePacedReplay;
  SetItem(hwnd, K::kUpperId, u"7");
  ClickButton(hwnd, CSettingsEditor::kApplyId);
  EXPECT_FLOAT_EQ(set.FindVirtChannel(101)->settableValue, 7.0f) << "a review changes the running channel";
  EXPECT_EQ(GetMultiSettingsList().GetCount(), 1) << "and records nothing";
}

// A threshold or a coefficient goes into the channel's settings block, and
// the block is marked edited: the working copy the settings editor writes
// afterwards holds it, with the channel's value beside it. A constant alone
// is the channel's value only and leaves the block unmarked.
TEST_F(SettingsEditors, ConstantApplyMarksTheBlockItChanges) {
  // Here marked says whether Apply must flag the block as edited.
  struct Case {
    const char* what;
    int mode;
    bool marked;
  };
  for (const Case& c : {Case{"one constant", K::kSingle, false}, Case{"thresholds", K::kThresholds, true},
                        Case{"coefficients", K::kCoefficients, true}}) {
    SCOPED_TRACE(c.what);
    set.RemoveAll(true);
    AddChannel(5);
    const HWND hwnd = OpenConstant(c.mode, 1.0f, 2.0f);
    SetItem(hwnd, c.mode == K::kSingle ? K::kSingleId : K::kLowerId, u"3");
    if (c.mode != K::kSingle) SetItem(hwnd, K::kUpperId, u"6");
    ClickButton(hwnd, CSettingsEditor::kApplyId);
    ClickButton(hwnd, CSettingsEditor::kCloseId);
    TVirtChannelView view;
    ASSERT_TRUE(set.FindVirtChannel(101, view));
    // The flag is read after the editor has closed, so it has to live in the channel set and not
    // in the editor.
    EXPECT_EQ(view.bSettingsEdited, c.marked);
    // An unmarked block has nothing to check in the working copy.
    if (!c.marked) continue;
    StampFiles();
    ASSERT_TRUE(SaveVirtualChannelSettings(nullptr, set, workingCopy));
    CADODatabase file;
    ASSERT_TRUE(file.Open(workingCopy));
    CRecVCSettings row(&file);
    ASSERT_TRUE(row.Open(CADORecordset::openQuery, _T("SELECT * FROM VCSettings WHERE VChannelNumber = 101"), true));
    if (c.mode == K::kThresholds) {
      EXPECT_FLOAT_EQ(row.TimePeriod, 3.0f);
      // In the file the channel's value is the row's Constant2, so the two thresholds meet again
      // in one row although the running channel keeps them apart.
      EXPECT_FLOAT_EQ(row.Constant2, 6.0f);
    } else {
      EXPECT_FLOAT_EQ(row.Coefficient1, 3.0f);
      // Both coefficients belong to the block, unlike the upper threshold.
      EXPECT_FLOAT_EQ(row.Coefficient2, 6.0f);
    }
  }
}

// The editors open at the pointer, or with their right edge there when they
// would reach past the screen.
TEST_F(SettingsEditors, EditorsOpenAtThePointer) {
  AddChannel(20);
  const int screen = GetSystemMetrics(SM_CXSCREEN);
  // The pointer is placed before the editor opens, because the position is taken at that moment
  // and the window does not follow later.
  SetCursorPos(40, 50);
  HWND hwnd = OpenFilter({});
  RECT frame{};
  GetWindowRect(hwnd, &frame);
  EXPECT_EQ(frame.left, 40);
  EXPECT_EQ(frame.top, 50);
  ClickButton(hwnd, CSettingsEditor::kCloseId);
  // Five pixels from the right edge leave no room for the editor, so its right edge has to be at
  // the pointer while the top still follows it.
  SetCursorPos(screen - 5, 60);
  hwnd = OpenConstant(K::kSingle, 0.0f, 1.0f);
  GetWindowRect(hwnd, &frame);
  EXPECT_EQ(frame.right, screen - 5);
  EXPECT_EQ(frame.top, 60);
  // Called directly, so no second screen is needed. A window 100 wide at -30 would run to 70,
  // across the edge at 0, so it is put to the left: -30 - 100 = -130.
  EXPECT_EQ(CornerAtPoint(CPoint(-30, 7), 100), CPoint(-130, 7)) << "left of the primary screen";
}

}  // namespace settingseditorstest
