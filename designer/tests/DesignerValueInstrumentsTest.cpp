// The value instruments on the canvas, and the dialogs of their
// design-time halves: the child bar's parent choice and the percentage
// instrument's settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DialogDriving.h"
#include "MenuLines.h"
#include "datafiles/ChannelLabels.h"
#include "db/ChannelSetRecords.h"
#include "db/ScreenRecords.h"
#include "designer/CChannelSelect.h"
#include "designer/CShowComputations.h"
#include "designer/design_time/C3DInstrument.h"
#include "designer/design_time/CBargraphInstrument.h"
#include "designer/design_time/CBarChildInstrument.h"
#include "designer/design_time/CGrowingShapeInstrument.h"
#include "designer/design_time/CLinegraphInstrument.h"
#include "designer/design_time/CPercentageInstrument.h"
#include "designer/design_time/CScaleInstrument.h"
#include "designer/design_time/CTextInstrument.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "designer/settings/CBarChildSettings.h"
#include "designer/settings/CPercentageSettings.h"
#include "designer/settings/CSingleGraphSettings.h"
#include "designer/settings/SettingsCanvas.h"
#include "dialogs/CSelectArrayItem.h"
#include "dialogs/tests/DialogTestSupport.h"
#include "instruments/AudioFeedback.h"
#include "instruments/CSoundSelect.h"
#include "instruments/tests/ProgramControls.h"
#include "instruments/tests/RenderProbe.h"
#include "instruments/tests/ScreenSupport.h"
#include "instruments/ReviewState.h"
#include "mfc/CComboBox.h"

using namespace designertest;
using testsupport::ClickButton;

namespace {

// Offers every instrument of the screen below the limit, as the canvas's
// source list does for instruments with a threshold output.
class ScreenSources : public SettingsCanvas {
 public:
  // Keeps a reference, not a copy, so the screen has to outlive the canvas. An instrument added to
  // the screen later still shows up in the next fill.
  explicit ScreenSources(CScreen& screen) : m_screen(screen) {}
  // The comparison is strict: an instrument whose id equals the limit is left out along with the
  // later ones. Types are not looked at here, so a numeric below the limit is offered too and
  // leaving it out is up to the dialog. Each entry carries its control id as item data; the "None"
  // entry carries 0.
  void FillSourceCombo(CComboBox& combo, int limit, bool, bool none) override {
    if (none) combo.SetItemData(combo.AddString(u"None"), 0);
    for (CInstrument* instrument : m_screen.Instruments())
      if (instrument->m_controlId < limit)
        combo.SetItemData(combo.AddString(instrument->m_name), static_cast<DWORD_PTR>(instrument->m_controlId));
  }

 private:
  CScreen& m_screen;
};

// Each test gets its own data root with a Values.scr in it. Tests that need stored instruments add
// rows to that screen first and construct HeldRun afterwards, because they look the instruments up
// by control id as soon as the canvas is there. Tests of a dialog alone use the host and the
// instrument list instead and open no screen.
class DesignerValueInstruments : public ::testing::Test {
 protected:
  // The texts come first because expectations and scripted boxes are built from PanelsmithText.
  // ConversionMode is a global that some tests set to 1; resetting it here also covers a test that
  // a failed ASSERT left before its own reset.
  void SetUp() override {
    LoadDesignerTexts();
    ConversionMode = 0;
    root.AddScreen("Values.scr");
  }
  // The review state outlives the test, and the refused deletions leave it pointing at an
  // instrument of that test's canvas. Clearing it keeps the next test from meeting a dangling
  // pointer.
  void TearDown() override { TheReviewState().currentInstrument = nullptr; }

  // An instrument's place on the screen file, the n-th of a row of them.
  void PlaceInRow(int controlId, int type) {
    AddRow<CRecControlInfo>(SuitePath(root.ScreensFolder() / "Values.scr"), [&](CRecControlInfo& r) {
      r.ControlID = short(controlId);
      r.Type = BYTE(type);
      // The pitch of 150 is wider than the width of 140, so neighbours stay 10 apart: id 1 starts
      // at 10, id 2 at 160, id 5 at 610. Ids therefore count from 1.
      r.Left = 10 + 150 * (controlId - 1);
      r.Top = 10;
      r.Width = 140;
      r.Height = 200;
    });
  }
  // Percentage 4, "Share" on channel 5 (EMG) over 0..100, the rest of its
  // row as `fill` sets it.
  void AddPercentage(const std::function<void(CRecPercentage&)>& fill) {
    const CString screen = SuitePath(root.ScreensFolder() / "Values.scr");
    // A stored instrument takes two rows that share its ControlID: this one with type and place,
    // and the one of its own kind with its settings.
    AddControlRow(screen, 4, ::CPercentageInstrument::kType, 10, 120, 200);
    AddRow<CRecPercentage>(screen, [&](CRecPercentage& r) {
      r.ControlID = 4;
      r.ChannelNumber = 5;
      r.ChannelDescription = u"EMG";
      r.YMax = 100.0;
      r.Name = u"Share";
      // Runs last, so a test may override the defaults above as well as add fields.
      fill(r);
    });
  }
  // The vector owns the instrument, while ScreenSources reaches it through the host it was
  // constructed with. The control id is chosen freely and need not follow the order of the calls.
  void Add(int controlId, int type, const char16_t* name) {
    auto instrument = std::make_unique<CTestInstrument>(&host, controlId, type);
    instrument->m_name = name;
    instruments.push_back(std::move(instrument));
  }

  DataRoot root;
  // Declared before the instruments on purpose: members are destroyed in reverse order, so the
  // instruments go while the host they were given still exists.
  CTestHost host;
  std::vector<std::unique_ptr<CTestInstrument>> instruments;
};

TEST_F(DesignerValueInstruments, AChildBarFollowsOnlyAnEarlierBarTargetCounterOrPercentage) {
  Add(1, 5, u"Bar");
  Add(2, 19, u"Goal");
  Add(3, 2, u"Numeric");
  Add(4, 24, u"Share");
  // Id 6 is added ahead of id 5, so this bar comes before the child in the list but after it by
  // id. That makes the test tell "earlier by control id" from "earlier in the list".
  Add(6, 5, u"Later bar");
  Add(5, 21, u"Child");
  // Relies on the child being the last one added.
  CTestInstrument& child = *instruments.back();
  ScreenSources canvas(host);
  CBarChildSettings dialog(&child, &canvas);
  // The name alone is given and m_parentId is left as it was, so the preselection checked below
  // has to come from matching the name.
  dialog.m_parentName = u"Goal";
  win32::ScriptedResponder responder;
  std::vector<std::u16string> boxes;
  EXPECT_EQ(testsupport::RunDriven(
                responder, dialog, CBarChildSettings::IDD,
                [&](HWND d) {
                  std::vector<std::u16string> listed;
                  const int count = static_cast<int>(SendDlgItemMessage(d, CBarChildSettings::kParents, CB_GETCOUNT, 0, 0));
                  for (int i = 0; i < count; ++i) {
                    char16_t text[64] = {};
                    SendDlgItemMessage(d, CBarChildSettings::kParents, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
                    listed.push_back(text);
                  }
                  // Of the five other instruments, Numeric (3) falls out by its type and Later bar
                  // (6) by its id. What stays keeps the screen's order behind the leading entry.
                  EXPECT_EQ(listed, (std::vector<std::u16string>{PanelsmithText(1224).GetString(), u"Bar", u"Goal", u"Share"}));
                  // Index 2 is "Goal": the leading entry is 0, "Bar" is 1.
                  EXPECT_EQ(SendDlgItemMessage(d, CBarChildSettings::kParents, CB_GETCURSEL, 0, 0), 2);
                  EXPECT_EQ(IsDlgButtonChecked(d, CBarChildSettings::kVertical), BST_CHECKED) << "a new child stands upright";
                  // Checks the horizontal button and clears the others of the range in one call.
                  // It sends the dialog no click, so the orientation expected below is read from
                  // the buttons on OK.
                  CheckRadioButton(d, CBarChildSettings::kHorizontal, CBarChildSettings::kVertical, CBarChildSettings::kHorizontal);
                  // CB_SETCURSEL raises no CBN_SELCHANGE, so the dialog learns of the new parent
                  // from the combo when OK is handled. Index 3 is "Share", whose item data is
                  // control id 4.
                  SendDlgItemMessage(d, CBarChildSettings::kParents, CB_SETCURSEL, 3, 0);
                  ClickButton(d, IDOK);
                },
                boxes),
            IDOK);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(dialog.m_parentId, 4);
  EXPECT_EQ(dialog.m_parentName, u"Share");
  EXPECT_EQ(dialog.m_orientation, CBarChildSettings::kHorizontalIndex);
}

// Both ways of not being a candidate at once: the numeric has a lower id but the wrong type, the
// bar has the right type but a higher id than the child's 3.
TEST_F(DesignerValueInstruments, AChildBarWithoutAnEarlierCandidateCannotBeConfirmed) {
  Add(2, 2, u"Numeric");
  Add(3, 21, u"Child");
  Add(4, 5, u"Later bar");
  ScreenSources canvas(host);
  // Index 1 is the child, the second instrument added.
  CBarChildSettings dialog(instruments[1].get(), &canvas);
  win32::ScriptedResponder responder;
  responder.OnMessageBox(PanelsmithText(525).GetString(), IDOK);
  std::vector<std::u16string> boxes;
  EXPECT_EQ(testsupport::RunDriven(
                responder, dialog, CBarChildSettings::IDD,
                [&](HWND d) {
                  // The leading entry that stands for no parent is all that is left.
                  EXPECT_EQ(SendDlgItemMessage(d, CBarChildSettings::kParents, CB_GETCOUNT, 0, 0), 1);
                  ClickButton(d, IDOK);
                },
                boxes),
            IDCANCEL);
  // One refusal was shown and OK did not end the dialog, hence IDCANCEL above; the parent id keeps
  // its 0.
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(dialog.m_parentId, 0);
}

// The inhibiting sources of a percentage instrument, and the names the
// canvas knows.
class PercentageCanvas : public SettingsCanvas {
 public:
  // A fixed list whose order the cases rely on when they choose by index: 0 is "None", 1 "Pulse
  // bar" with control id 3, 2 "* EMG". The flag for channels is noted so that the test can check
  // that the dialog asks for them.
  void FillSourceCombo(CComboBox& combo, int, bool channels, bool none) override {
    askedChannels = channels;
    if (none) combo.SetItemData(combo.AddString(u"None"), 0);
    combo.SetItemData(combo.AddString(u"Pulse bar"), 3);
    // A channel shares the item data with control ids, so a flag bit marks it. The dialog has to
    // split the value again: 105 becomes the inhibit id and the flag becomes inhibitByChannel.
    combo.SetItemData(combo.AddString(u"* EMG"), CPercentageSettings::kChannelSource | 105);
  }
  // One name is taken, and the comparison ignores case: the case that types "other" collides with
  // "Other".
  bool IsInstrumentNameUnique(int, const CString& name) override { return name.CompareNoCase(u"Other") != 0; }
  // Keeps the announced names. A refused dialog must leave the list empty, since other instruments
  // would otherwise follow a rename that never took place.
  void BroadcastSourceRenamed(int, const CString& name) override { renamedTo.push_back(name.GetString()); }
  bool askedChannels = false;
  std::vector<std::u16string> renamedTo;
};

TEST_F(DesignerValueInstruments, ThePercentageSettingsCheckInOrderAndWriteOnlyAfterEveryCheck) {
  using P = CPercentageSettings;
  using PV = PercentageValues;
  auto type = [](HWND d, int id, const char16_t* text) { testsupport::SetItem(d, id, text); };
  // Setting the selection from code sends no notification, so the CBN_SELCHANGE a user's choice
  // would cause is sent by hand. The enabling of the inhibit colour, checked right after a choice,
  // hangs on it.
  auto choose = [](HWND d, int id, int index) {
    SendDlgItemMessage(d, id, CB_SETCURSEL, index, 0);
    SendMessage(d, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), 0);
  };
  // `start` prepares the values before the dialog is built and may be null; `drive` acts on the
  // open dialog and is needed in each case. `check` is called when `refusal` is null, so an
  // accepted case has to supply one: calling an empty std::function throws.
  struct Case {
    const char* what;
    std::function<void(PV&)> start;
    std::function<void(HWND)> drive;
    const char16_t* refusal;  // the start of the box's text; null: accepted
    std::function<void(const PV&)> check;
  } cases[] = {
      {"-5 without bipolar", nullptr, [&](HWND d) { type(d, P::kMinimum, u"-5"); }, u"The scale's Minimum value is negative", nullptr},
      {"-5 with bipolar", nullptr,
       [&](HWND d) { type(d, P::kMinimum, u"-5"); CheckDlgButton(d, P::kBipolar, BST_CHECKED); }, nullptr,
       [](const PV& v) { EXPECT_EQ(v.yMinimum, -5.0); EXPECT_TRUE(v.twoPolarity); }},
      {"equal limits", nullptr, [&](HWND d) { type(d, P::kMinimum, u"10"); type(d, P::kMaximum, u"10"); },
       u"Set the scale's maximum", nullptr},
      {"delta beyond 100000", [](PV& v) { v.calculationType = PV::kThreshold; },
       [&](HWND d) { type(d, P::kDelta, u"100001"); }, u"For Threshold Delta", nullptr},
      {"target above 100", [](PV& v) { v.calculationType = PV::kThreshold; },
       [&](HWND d) { type(d, P::kTarget, u"101"); }, u"For Percentage Target", nullptr},
      {"damping 0.05", nullptr, [&](HWND d) { type(d, P::kDamping, u"0.05"); },
       u"For Time Period enter a positive number, not less than 0.1 and not greater than 300.0.", nullptr},
      {"a new name, then a refused damping", nullptr,
       [&](HWND d) { type(d, P::kName, u"Fresh"); type(d, P::kDamping, u"0.05"); }, u"For Time Period", nullptr},
      {"another instrument's name", nullptr, [&](HWND d) { type(d, P::kName, u"other"); }, u"An instrument with this",
       nullptr},
      {"damping 0 switches it off", [](PV& v) { v.dampingOn = true; v.dampingPeriod = 4; },
       [&](HWND d) { type(d, P::kDamping, u"0"); }, nullptr, [](const PV& v) { EXPECT_FALSE(v.dampingOn); }},
      {"back to percentage calculation",
       [](PV& v) {
         // Each threshold field starts away from zero, so the zeros checked afterwards prove that
         // the dialog cleared them and not that they were never set.
         v.calculationType = PV::kThreshold;
         v.targetValue = 70;
         v.deltaThreshold = 2;
         v.period = 10;
         v.levels = 3;
         v.movement = PV::kAutomaticJump;
       },
       [](HWND d) { CheckRadioButton(d, P::kPercentage, P::kThreshold, P::kPercentage); ClickButton(d, P::kPercentage); },
       nullptr,
       [](const PV& v) {
         // Going back to percentage calculation drops what belongs to the threshold kind: target
         // 70, delta 2, period 10 and 3 levels all return to zero.
         EXPECT_EQ(v.calculationType, PV::kPercentage);
         EXPECT_EQ(v.targetValue, 0.0);
         EXPECT_EQ(v.deltaThreshold, 0.0);
         EXPECT_EQ(v.period, 0.0);
         EXPECT_EQ(v.levels, 0);
       }},
      {"a 45 s window", [](PV& v) { v.slidingWindow = 45; },
       [](HWND d) { EXPECT_EQ(IsDlgButtonChecked(d, P::kLongWindow), BST_CHECKED); }, nullptr,
       [](const PV& v) { EXPECT_EQ(v.slidingWindow, 60.0); }},
      {"inhibited by a channel", nullptr,
       [&](HWND d) {
         // Index 2 is the "* EMG" entry of PercentageCanvas, a channel and not an instrument.
         choose(d, P::kInhibit, 2);
         EXPECT_TRUE(testsupport::Enabled(d, P::kColorInhibit));
       },
       nullptr,
       [](const PV& v) {
         EXPECT_EQ(v.inhibitName, u"* EMG");
         // The plain channel number, with the flag bit taken off; that it is a channel is kept
         // apart in inhibitByChannel.
         EXPECT_EQ(v.inhibitId, 105);
         EXPECT_TRUE(v.inhibitByChannel);
       }},
      {"no inhibit any more", [](PV& v) { v.inhibitName = u"Pulse bar"; v.inhibitId = 3; v.colorChange = PV::kColorInhibit; },
       [&](HWND d) {
         // Index 0 is "None". Without an inhibiting source there is nothing for the inhibit colour
         // to react to, so its button goes grey and the stored choice must fall back to kColorNone
         // instead of staying behind a disabled button.
         choose(d, P::kInhibit, 0);
         EXPECT_FALSE(testsupport::Enabled(d, P::kColorInhibit));
       },
       nullptr,
       [](const PV& v) {
         EXPECT_EQ(v.colorChange, PV::kColorNone);
         EXPECT_TRUE(v.inhibitName.IsEmpty());
         EXPECT_EQ(v.inhibitId, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PercentageCanvas canvas;
    PV values;
    values.controlId = 8;
    values.name = u"Share";
    if (c.start) c.start(values);
    // Copied after `start`, so a refusal is measured against the values the dialog was opened
    // with, not against the defaults.
    const PV before = values;
    // The dialog writes its result into `values` itself; the checks after the run read it from
    // there.
    P dialog(nullptr, values, &canvas);
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    std::vector<std::u16string> boxes;
    // OK is pressed here for all cases, so `drive` has just the edits to make. A refused OK leaves
    // the dialog open, and the run then reports IDCANCEL.
    const INT_PTR result = testsupport::RunDriven(
        responder, dialog, P::IDD, [&](HWND d) { c.drive(d); ClickButton(d, IDOK); }, boxes);
    EXPECT_TRUE(canvas.askedChannels);
    if (!c.refusal) {
      EXPECT_EQ(result, IDOK);
      EXPECT_TRUE(boxes.empty());
      c.check(values);
      continue;
    }
    EXPECT_EQ(result, IDCANCEL);
    // Has to be an ASSERT, as the next line reads the first box. It ends the whole test, with the
    // cases that would follow.
    ASSERT_EQ(boxes.size(), 1u);
    // Compares as much of the box's text as the case gives, so a case can state a short beginning
    // or a whole sentence.
    EXPECT_EQ(boxes[0].substr(0, std::u16string(c.refusal).size()), c.refusal);
    // Matters most for the case that types "Fresh" and then a damping of 0.05: the name alone
    // would pass, yet the later refusal must keep it from being written or announced.
    EXPECT_EQ(values.name, before.name);
    EXPECT_EQ(values.yMinimum, before.yMinimum);
    EXPECT_EQ(values.dampingOn, before.dampingOn);
    EXPECT_TRUE(canvas.renamedTo.empty()) << "no rename before every check passed";
  }
}

// The feedback colour's swatch of the child bar's and the percentage's
// settings shows the colour in the dialog's picture.
TEST_F(DesignerValueInstruments, TheFeedbackSwatchesOfTheChildBarAndThePercentageShowTheirColour) {
  constexpr COLORREF kFeedback = RGB(30, 160, 70);
  Add(1, 21, u"Child");
  ScreenSources sources(host);
  CBarChildSettings child(instruments[0].get(), &sources);
  child.m_feedbackColor = kFeedback;
  PercentageCanvas percentageCanvas;
  PercentageValues values;
  values.controlId = 8;
  values.feedbackColor = kFeedback;
  CPercentageSettings percentage(nullptr, values, &percentageCanvas);
  // Holds a reference to each dialog, so both are constructed above and live past the loop.
  struct Case {
    const char* what;
    CDialog& dialog;
    UINT templateId;
    int swatch;
  } cases[] = {
      {"child bar", child, CBarChildSettings::IDD, CBarChildSettings::kFeedbackSwatch},
      {"percentage", percentage, CPercentageSettings::IDD, CPercentageSettings::kFeedbackSwatch},
  };
  for (const Case& c : cases) {
    win32::ScriptedResponder responder;
    std::vector<std::u16string> boxes;
    COLORREF shown = 0;
    // The result of the run does not matter here; the pixel is read while the dialog is open. The
    // mask keeps the three colour bytes of a COLORREF: RGB(30, 160, 70) is 0x46A01E, blue first,
    // which is also how a mismatch is printed.
    testsupport::RunDriven(
        responder, c.dialog, c.templateId,
        [&](HWND d) { shown = dialogtest::Picture(d, "designer_feedback_swatch").InItem(c.swatch, 10, 7) & 0xFFFFFF; },
        boxes);
    EXPECT_EQ(shown, kFeedback) << c.what << " " << std::hex << shown;
  }
}

// A bar graph whose channel choice answers as the user would in the
// canvas's channel dialog.
class CChosenBar : public design::CBargraphInstrument {
 public:
  CChosenBar(CScreen* canvas, int channel, const char16_t* description)
      : design::CBargraphInstrument(canvas), m_chosenChannel(channel), m_chosenDescription(description) {}
  // Stands in for the channel dialog with three outcomes. A negative channel returns false, as
  // Cancel does. Channel 0 returns true without a usable channel, which leaves the refusal to the
  // creating code. A positive channel is taken together with its description.
  bool ChooseInputs() override {
    if (m_chosenChannel < 0) return false;
    m_channel = m_chosenChannel;
    m_channelDescription = m_chosenDescription;
    return true;
  }

 private:
  int m_chosenChannel;
  CString m_chosenDescription;
};

TEST_F(DesignerValueInstruments, ABarGraphIsMadeWithItsChannelInTheCanvasColoursOrNotAtAll) {
  HeldRun run(u"Values.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  // Set before a bar is made, because a new bar takes its background from the canvas and its own
  // colour in contrast to it.
  canvas->m_defaultInstrumentColor = RGB(0, 0, 0);
  win32::ScriptedResponder responder;
  responder.OnMessageBox(PanelsmithText(160).GetString(), IDOK);
  // Here the real ChooseInputs runs and opens the dialog. The click on Cancel is what ends it; the
  // handler gives no answer of its own.
  responder.OnDialog(CChannelSelect::IDD, [](HWND dialog) -> win32::ModalAnswer {
    ClickButton(dialog, IDCANCEL);
    return std::nullopt;
  });
  {
    // The canvas's channel dialog cancelled.
    design::CBargraphInstrument bar(canvas);
    EXPECT_EQ(bar.CreateAtDesignTime(), CInstrument::kCreateCancelled);
    EXPECT_EQ(bar.m_hWnd, nullptr);
  }
  struct Case {
    const char* what;
    int channel;
    int result;
    size_t boxes;
  } cases[] = {
      {"cancelled", -1, CInstrument::kCreateCancelled, 0},
      {"no channel", 0, CInstrument::kCreateCancelled, 1},
      {"a channel", 5, CInstrument::kLoaded, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One responder serves all cases and its requests add up, so each case counts the difference
    // from here.
    const size_t before = responder.Requests().size();
    auto* bar = new CChosenBar(canvas, c.channel, u"EMG");
    bar->m_controlId = 12;
    // Called directly and not through PlaceNewInstrument, so that the three results can be told
    // apart; the control id is therefore set by hand above.
    const int result = bar->CreateAtDesignTime();
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(responder.Requests().size() - before, c.boxes);
    if (result != CInstrument::kLoaded) {
      EXPECT_EQ(bar->m_hWnd, nullptr) << "no window";
      // The canvas must forget the bar before it is deleted, or its instrument list would keep a
      // pointer to freed memory.
      canvas->RemoveInstrument(bar);
      delete bar;
      continue;
    }
    // The default name is made of the control id and the channel's description.
    EXPECT_EQ(bar->m_name, u"12: EMG");
    EXPECT_EQ(bar->m_backgroundColor, RGB(0, 0, 0));
    EXPECT_EQ(bar->m_color, RGB(255, 255, 255)) << "the bar stands out from a black canvas";
    bar->DestroyWindow();
  }
  run.RunToEnd();
}

TEST_F(DesignerValueInstruments, ABarGraphCannotGoWhileAnotherIsInhibitedByIt) {
  HeldRun run(u"Values.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  auto* source = new CChosenBar(canvas, 5, u"EMG");
  auto* dependent = new CChosenBar(canvas, 6, u"EEG");
  ASSERT_TRUE(canvas->PlaceNewInstrument(source, CPoint(10, 10)));
  ASSERT_TRUE(canvas->PlaceNewInstrument(dependent, CPoint(200, 10)));
  // Possible after placing and not before: the control id and the name read here are those the
  // source has on the canvas.
  dependent->m_inhibit.id = source->m_controlId;
  dependent->m_inhibit.description = source->m_name;
  EXPECT_FALSE(dependent->IsIndependentOf(source->m_controlId));
  // A rename of the source reaches the dependent's inhibit name.
  dependent->OnSourceRenamed(source->m_controlId, u"Renamed");
  EXPECT_EQ(dependent->m_inhibit.description, u"Renamed");
  // Turns the same number from a control id into a channel number. The check below then has to
  // report independence although the id still matches; the flag is reset because the deletion
  // further down needs the dependency.
  dependent->m_inhibit.byChannel = true;
  EXPECT_TRUE(dependent->IsIndependentOf(source->m_controlId)) << "a channel number is no control id";
  dependent->m_inhibit.byChannel = false;
  win32::ScriptedResponder responder;
  // Text 540 is the question before a deletion, answered with yes; text 295 is the refusal that
  // follows because of the dependent bar. Both must appear, which the count of two requests
  // checks.
  responder.OnMessageBox(PanelsmithText(540).GetString(), IDYES);
  responder.OnMessageBox(PanelsmithText(295).GetString(), IDOK);
  const size_t count = canvas->Instruments().size();
  EXPECT_FALSE(source->DeleteAtDesignTime());
  EXPECT_EQ(canvas->Instruments().size(), count);
  // The selection moves to the instrument that stands in the way. It is a plain pointer into the
  // canvas, which TearDown clears.
  EXPECT_EQ(TheReviewState().currentInstrument, dependent) << "the dependent one is selected";
  ASSERT_EQ(responder.Requests().size(), 2u);
  run.RunToEnd();
}

// The sound dialog's switch is the instrument's until the screen is saved:
// a new instrument has no row to write it to (no "cannot find control
// record" box), and a stored one's row keeps the old switch meanwhile.
TEST_F(DesignerValueInstruments, TheSoundCommandKeepsItsSwitchForTheSave) {
  const CString screen = SuitePath(root.ScreensFolder() / "Values.scr");
  // Both stored instruments begin with the sound switched on, so that a row changed too early
  // shows as false and a row saved properly as well, at different points of the test.
  PlaceInRow(1, ::CPercentageInstrument::kType);
  AddRow<CRecPercentage>(screen, [](CRecPercentage& r) {
    r.ControlID = 1;
    r.YMax = 100.0;
    r.AudioFeedback = true;
  });
  PlaceInRow(2, ::CBargraphInstrument::kType);
  AddRow<CRecBargraph>(screen, [](CRecBargraph& r) {
    r.ControlID = 2;
    r.ChannelNumber = 1;
    r.YMax = 100;
    r.AudioFeedback = true;
  });
  HeldRun run(u"Values.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  auto* fresh = new CChosenBar(canvas, 105, u"Alpha");
  ASSERT_TRUE(canvas->PlaceNewInstrument(fresh, CPoint(400, 10)));
  fresh->m_audioFeedback = true;
  // Works for both record classes, since each has AudioFeedback. It uses EXPECT because a gtest
  // ASSERT needs a function that returns void. The table is opened anew on each call, so the
  // answer is what the screen's database holds at that moment.
  auto storedIn = [canvas](auto& row, int id) -> bool {
    EXPECT_TRUE(row.OpenTable(CADORecordset::openTable, true));
    CString criterion;
    criterion.Format(u"ControlID = %d", id);
    EXPECT_TRUE(row.Find(criterion));
    return row.AudioFeedback != 0;
  };
  // The kind of instrument decides the table: id 1 is the percentage, any other id is looked up
  // among the bar graphs. The new bar graph has no row and is not asked for.
  auto stored = [&](int id) -> bool {
    if (id == 1) {
      CRecPercentage row(&canvas->ScreenDatabase());
      return storedIn(row, id);
    }
    CRecBargraph row(&canvas->ScreenDatabase());
    return storedIn(row, id);
  };
  struct Case {
    const char* what;
    CInstrument* instrument;
    int storedId;  // 0: a new instrument without a row
  };
  // The stored two are looked up after the load, while the third is the bar placed above. A failed
  // lookup gives null and is caught in the loop.
  const Case cases[] = {
      {"a stored percentage", canvas->FindInstrument(-1, 1, true), 1},
      {"a stored bar graph", canvas->FindInstrument(-1, 2, true), 2},
      {"a new bar graph", fresh, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.instrument, nullptr);
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    responder.OnDialog(CSoundSelect::IDD, [](HWND d) -> win32::ModalAnswer {
      ClickButton(d, IDOK);  // no sound chosen: the feedback goes off
      return std::nullopt;
    });
    // 6006 is the "Sound" entry of the instrument's menu; sending the command skips the menu
    // itself.
    c.instrument->SendMessage(WM_COMMAND, 6006, 0);
    ASSERT_EQ(responder.Requests().size(), 1u) << "the sound dialog and nothing else";
    EXPECT_EQ(responder.Requests()[0].templateId, UINT(CSoundSelect::IDD));
    EXPECT_FALSE(c.instrument->m_audioFeedback);
    // The instrument's switch is off by now while its row still says on. The two agree again after
    // SaveScreen, which the checks on rows 1 and 2 below confirm.
    if (c.storedId) EXPECT_TRUE(stored(c.storedId)) << "the row waits for the save";
  }
  EXPECT_TRUE(canvas->IsModified());
  win32::ScriptedResponder saving;
  saving.OnMessageBox(u"", IDOK);
  ASSERT_TRUE(canvas->SaveScreen(true, u"Values.scr"));
  EXPECT_FALSE(stored(1));
  EXPECT_FALSE(stored(2));
  run.RunToEnd();
}

// The bar graph's menu offers its large font; the command toggles it, the
// menu shows it checked and the saved row keeps it.
TEST_F(DesignerValueInstruments, ABarGraphsLargeFontIsOfferedToggledAndSaved) {
  HeldRun run(u"Values.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  auto* bar = new CChosenBar(canvas, 5, u"EMG");
  ASSERT_TRUE(canvas->PlaceNewInstrument(bar, CPoint(10, 10)));
  // Each call records with a recorder of its own, so `shown[0]` is the menu of this call and not
  // of an earlier one. If no menu opens, the empty list fails the comparison instead of being
  // indexed.
  auto menuOf = [bar] {
    MenuRecorder menus(bar);
    bar->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(bar->m_hWnd), MAKELPARAM(100, 100));
    return menus.shown.empty() ? std::vector<std::string>{} : menus.shown[0].lines;
  };
  using Lines = std::vector<std::string>;
  EXPECT_EQ(menuOf(), (Lines{"6001 Background Color", "6000 Default Signal Color(s)", "6002 Instrument Settings",
                             "6006 Sound", "6019 Auto-Scale", "8590 Large Font", "-", "6003 Set Channel(s)",
                             "6004 Show Connected Channel(s)", "-", "6007 Delete Instrument",
                             "6020 Duplicate Instrument"}));
  // The number is that of the "Large Font" line in the menu above. The canvas must count as
  // modified afterwards, as the switch reaches the row with the save.
  bar->SendMessage(WM_COMMAND, 8590, 0);
  EXPECT_TRUE(canvas->IsModified());
  const Lines checked = menuOf();
  EXPECT_NE(std::find(checked.begin(), checked.end(), "8590 Large Font (checked)"), checked.end());
  win32::ScriptedResponder saving;
  saving.OnMessageBox(u"", IDOK);
  ASSERT_TRUE(canvas->SaveScreen(true, u"Values.scr"));
  CRecBargraph row(&canvas->ScreenDatabase());
  // Searched by the control id the canvas gave the bar when it was placed.
  ASSERT_TRUE(FindControlRow(row, bar->m_controlId));
  EXPECT_TRUE(row.LargeFont);
  run.RunToEnd();
}

TEST_F(DesignerValueInstruments, TheBarGraphsSettingsCommandTakesTheDialogsThreshold) {
  HeldRun run(u"Values.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  auto* bar = new CChosenBar(canvas, 105, u"Alpha");
  ASSERT_TRUE(canvas->PlaceNewInstrument(bar, CPoint(10, 10)));
  win32::ScriptedResponder responder;
  responder.OnDialog(CSingleGraphSettings::IDD, [](HWND d) -> win32::ModalAnswer {
    // The dialog shows channel 105 with a star before its description, the form "* EMG" has in the
    // inhibit list.
    EXPECT_EQ(testsupport::DialogItemText(d, CSingleGraphSettings::kConnectedTo), u"* Alpha");
    // Index 1 becomes kFixed on the instrument; index 0 is the choice that switches the threshold
    // off. The notification sent next is needed because setting the selection from code sends
    // none.
    SendDlgItemMessage(d, CSingleGraphSettings::kThresholdType, CB_SETCURSEL, 1, 0);
    SendMessage(d, WM_COMMAND, MAKEWPARAM(CSingleGraphSettings::kThresholdType, CBN_SELCHANGE), 0);
    testsupport::SetItem(d, CSingleGraphSettings::kValue, u"40");
    // CheckDlgButton changes one button and leaves its partner alone, so the first orientation is
    // unchecked by hand. The second one is horizontal, as checked below.
    CheckDlgButton(d, CSingleGraphSettings::kSecondOrientation, BST_CHECKED);
    CheckDlgButton(d, CSingleGraphSettings::kFirstOrientation, BST_UNCHECKED);
    ClickButton(d, IDOK);
    return std::nullopt;
  });
  bar->SendMessage(WM_COMMAND, design::CBargraphInstrument::kDesignSettings, 0);
  EXPECT_TRUE(bar->m_thresholdOn);
  EXPECT_EQ(bar->m_thresholdType, CInstrument::kFixed);
  EXPECT_EQ(bar->m_threshold1, 40.0);
  EXPECT_TRUE(bar->m_horizontal);
  EXPECT_TRUE(canvas->IsModified());
  EXPECT_TRUE(bar->m_bReady);
  run.RunToEnd();
}

TEST_F(DesignerValueInstruments, AScaleLoadsItsSpanInWholeStepsOfTenThousandths) {
  const CString screen = SuitePath(root.ScreensFolder() / "Values.scr");
  // 0.00016 is 1.6 steps of 0.0001 and loads as 2 steps, 0.0002. 0.00012 is 1.2 steps and loads
  // unchanged, not as one step. 50 is a whole number of steps already and stays as it is.
  struct Case {
    int id;
    double maximum, loaded;
  } cases[] = {{1, 0.00016, 0.0002}, {2, 0.00012, 0.00012}, {3, 50.0, 50.0}};
  for (const Case& c : cases) {
    AddControlRow(screen, c.id, ::CScaleInstrument::kType, 10 + 100 * c.id, 80, 200);
    AddRow<CRecScale>(screen, [&](CRecScale& r) {
      r.ControlID = short(c.id);
      r.ChannelNumber = 5;
      r.ChannelDescription = u"EMG";
      r.Min = 0.0;
      r.Max = c.maximum;
    });
  }
  HeldRun run(u"Values.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The cast also checks the class: the canvas has to load the row as the design-time scale, or
    // the pointer is null and the ASSERT stops.
    auto* scale = dynamic_cast<design::CScaleInstrument*>(canvas->FindInstrument(-1, c.id, true));
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->m_minimum, 0.0);
    // Compared with a tolerance far below one step, since the rounded value need not be the same
    // double as the literal.
    EXPECT_NEAR(scale->m_maximum, c.loaded, 1e-12);
    EXPECT_TRUE(scale->IsIndependentOf(7));
    // This row has no name set, so the name given out is the channel's description.
    EXPECT_EQ(scale->GetOutputName(), u"EMG");
  }
  run.RunToEnd();
}

// A scale shows the thumbs of the thresholds the user may drag: none for
// a lagged threshold, which follows the signal. The thumbs are properties
// of the scale's own control, so its class is registered here rather than
// left to whatever another test program wrote into a shared registry.
TEST_F(DesignerValueInstruments, ALaggedScaleShowsNoThresholdMarks) {
  ASSERT_GE(RegisterProgramControls(), 1);
  const CString screen = SuitePath(root.ScreensFolder() / "Values.scr");
  // `first` and `second` are what the two thumb properties of the control must read: one thumb for
  // a fixed threshold, both for a dual one, and none once the threshold follows the signal,
  // although its row has the threshold switched on like the others.
  struct Case {
    int id, type;
    bool dual;
    LONG first, second;
  } cases[] = {{1, CInstrument::kFixed, false, 1, 0},
               {2, CInstrument::kFixed, true, 1, 1},
               {3, CInstrument::kFollowing, false, 0, 0}};
  for (const Case& c : cases) {
    AddRow<CRecControlInfo>(screen, [&](CRecControlInfo& r) {
      r.ControlID = short(c.id);
      r.Type = ::CScaleInstrument::kType;
      r.Left = 10 + 100 * c.id;
      r.Width = 80;
      r.Height = 200;
    });
    AddRow<CRecScale>(screen, [&](CRecScale& r) {
      r.ControlID = short(c.id);
      r.ChannelNumber = 5;
      r.Max = 100;
      r.Threshold = TRUE;
      r.ThresholdType = short(c.type);
      r.DualThreshold = c.dual;
    });
  }
  HeldRun run(u"Values.scr Home Set.chs 16");
  ASSERT_NE(run.Canvas(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto* scale = dynamic_cast<design::CScaleInstrument*>(run.Canvas()->FindInstrument(-1, c.id, true));
    ASSERT_NE(scale, nullptr);
    ASSERT_NE(scale->m_scale.m_hWnd, nullptr) << "the scale's control was not made";
    // Begins at -1, which no case expects, so a property that could not be read is not taken for a
    // hidden thumb's 0.
    LONG first = -1, second = -1;
    scale->m_scale.GetProperty(3, VT_I4, &first);
    scale->m_scale.GetProperty(26, VT_I4, &second);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
  }
  run.RunToEnd();
}

TEST_F(DesignerValueInstruments, APercentageLoadsTheCalculationTypeItWasDesignedWith) {
  AddPercentage([](CRecPercentage& r) {
    // The row holds both types, and the two differ so that the load has to choose. The designer
    // must come up with 0, the original one, and not with what was switched later.
    r.CalculationType = 1;  // a session switched it
    r.OriginalCalculationType = 0;
    r.SlidingWindow = 45.0;
  });
  HeldRun run(u"Values.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  auto* share = dynamic_cast<design::CPercentageInstrument*>(canvas->FindInstrument(-1, 4, true));
  ASSERT_NE(share, nullptr);
  EXPECT_EQ(share->m_calculationType, 0);
  // Its settings show the 45 s window as a minute and store a minute.
  win32::ScriptedResponder responder;
  responder.OnDialog(CPercentageSettings::IDD, [](HWND d) -> win32::ModalAnswer {
    EXPECT_EQ(IsDlgButtonChecked(d, CPercentageSettings::kLongWindow), BST_CHECKED);
    ClickButton(d, IDOK);
    return std::nullopt;
  });
  share->SendMessage(WM_COMMAND, design::CPercentageInstrument::kDesignSettings, 0);
  // OK without an edit is enough: 45 matches none of the choices exactly, the long window is shown
  // for it and is written back as 60. That is also why the screen counts as modified.
  EXPECT_EQ(share->m_slidingWindow, 60.0);
  EXPECT_TRUE(canvas->IsModified());
  run.RunToEnd();
}

// The canvas shows a percentage's threshold line across its bar at the
// threshold it was saved with, and where its settings move it.
TEST_F(DesignerValueInstruments, APercentageShowsItsThresholdLineOnTheCanvas) {
  AddPercentage([](CRecPercentage& r) {
    r.ThresholdValue = 20.0;
    r.SlidingWindow = 60.0;
  });
  HeldRun run(u"Values.scr Home Set.chs 16");
  ASSERT_NE(run.Canvas(), nullptr);
  auto* share = dynamic_cast<design::CPercentageInstrument*>(run.Canvas()->FindInstrument(-1, 4, true));
  ASSERT_NE(share, nullptr);
  // Looks for the line's colour column by column over the instrument's width of 120 and stops at
  // the first column that has it. The result is the row of the hit, counted from the top, or
  // negative when the colour appears nowhere.
  auto lineRow = [share](const char* name) {
    RenderProbe probe(share->m_hWnd, name);
    int top = -1;
    for (int x = 0; x < 120 && top < 0; ++x) top = probe.FirstRow(x, ::CPercentageInstrument::kThresholdColor, 200);
    return top;
  };
  const int loaded = lineRow("designer_percentage_threshold");
  EXPECT_GE(loaded, 0) << "no threshold line after the load";
  win32::ScriptedResponder responder;
  responder.OnDialog(CPercentageSettings::IDD, [](HWND d) -> win32::ModalAnswer {
    testsupport::SetItem(d, CPercentageSettings::kThresholdValue, u"80");
    ClickButton(d, IDOK);
    return std::nullopt;
  });
  share->SendMessage(WM_COMMAND, design::CPercentageInstrument::kDesignSettings, 0);
  const int moved = lineRow("designer_percentage_threshold_moved");
  EXPECT_GE(moved, 0) << "no threshold line after the settings";
  // Rows count downwards, so the higher threshold of 80 has to give the smaller row on the scale
  // of 0 to 100.
  EXPECT_LT(moved, loaded) << "80 stands above 20";
  run.RunToEnd();
}

// "Select / Show Computations" of a template: a value instrument offers the
// sensor types beside the computations, a spectrum the computations only,
// and neither takes an empty choice.
TEST_F(DesignerValueInstruments, TemplateComputationsOfferSensorsForValuesAndNeedAChoice) {
  const CString screen = SuitePath(root.ScreensFolder() / "Values.scr");
  PlaceInRow(1, ::CPercentageInstrument::kType);
  AddRow<CRecPercentage>(screen, [](CRecPercentage& r) {
    r.ControlID = 1;
    r.YMax = 100.0;
    r.Name = u"Share";
  });
  PlaceInRow(2, ::C3DInstrument::kType);
  AddRow<CRec3DSpectrum>(screen, [](CRec3DSpectrum& r) {
    r.ControlID = 2;
    r.ZMax = 100;
    r.YMin = 1;
    r.YMax = 64;
    r.YMinVisible = 1;
    r.YMaxVisible = 64;
  });
  win32::ScriptedResponder loading;
  loading.OnMessageBox(u"", IDOK);
  HeldRun run(u"Values.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  // Template editing takes both the global and the canvas's own state. Both are set back before
  // the run ends, and SetUp resets the global if an ASSERT leaves the loop early.
  ConversionMode = 1;
  canvas->SetTemplateState(1);
  struct Case {
    const char* what;
    int id;
    int sensorsListed;
  };
  for (const Case& c : {Case{"a percentage", 1, CShowComputations::kSensorTypes}, Case{"a 3D spectrum", 2, 0}}) {
    SCOPED_TRACE(c.what);
    CInstrument* instrument = canvas->FindInstrument(-1, c.id, true);
    ASSERT_NE(instrument, nullptr);
    win32::ScriptedResponder responder;
    // Stays at -1 if the dialog never opens, which neither case expects; 0 would look like the
    // spectrum's right answer.
    int listed = -1;
    responder.OnMessageBox(u"Select at least one Computation or Sensor Type", IDOK);
    responder.OnDialog(CShowComputations::IDD, [&listed](HWND dialog) -> win32::ModalAnswer {
      listed = int(SendDlgItemMessage(dialog, CShowComputations::kSensorList, LB_GETCOUNT, 0, 0));
      ::SendMessage(dialog, WM_COMMAND, IDOK, 0);  // nothing chosen
      // The OK sent just before is refused and leaves the dialog open, so it is given up here.
      return IDCANCEL;
    });
    // 6003 is the command of the "Set Channel(s)" line; in template editing it opens the
    // computations instead of a channel list.
    instrument->SendMessage(WM_COMMAND, 6003, 0);
    EXPECT_EQ(listed, c.sensorsListed);
    // The order counts as well: the dialog is request 0 and the refusal, raised from inside it, is
    // request 1.
    ASSERT_EQ(responder.Requests().size(), 2u) << "the computations and their refusal of no choice";
    EXPECT_EQ(responder.Requests()[1].kind, win32::ModalKind::MessageBox);
    EXPECT_FALSE(canvas->IsModified());
  }
  canvas->SetTemplateState(0);
  ConversionMode = 0;
  run.RunToEnd();
}

// A child bar placed on the canvas that follows the given parent.
class CFollowingChild : public design::CBarChildInstrument {
 public:
  // The parent is fixed before the child is created, which takes the place of the choice in the
  // settings dialog.
  CFollowingChild(CScreen* canvas, int parent) : design::CBarChildInstrument(canvas) { m_parentId = parent; }
  // Makes the window at once and opens no dialog. A failed Create is reported as kLoadNoWindow, so
  // that the placing can fail and not go on with a child that has no window.
  int CreateAtDesignTime() override { return Create(kTemplateId, m_screen->ClientWindow()) ? kLoaded : kLoadNoWindow; }
};

// A bar of channel 5 ("EMG") on the canvas, and a child bar that follows it.
void PlaceBarAndChild(CEditor* canvas, CChosenBar*& bar, CFollowingChild*& child) {
  // The ASSERTs below leave just this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
  // to stop as well. Both out pointers are plain; nothing is freed here.
  bar = new CChosenBar(canvas, 5, u"EMG");
  ASSERT_TRUE(canvas->PlaceNewInstrument(bar, CPoint(10, 10)));
  // The bar has to be placed first: the child needs the control id it gets there, and a parent
  // must have a lower id than its child.
  child = new CFollowingChild(canvas, bar->m_controlId);
  ASSERT_TRUE(canvas->PlaceNewInstrument(child, CPoint(200, 10)));
}

TEST_F(DesignerValueInstruments, AChildBarNeedsAnEarlierParentAndKeepsItFromGoing) {
  HeldRun run(u"Values.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  {
    // Nothing to follow: OK is refused, and Cancel gives the child up.
    win32::ScriptedResponder responder;
    responder.OnMessageBox(PanelsmithText(525).GetString(), IDOK);
    // The click on OK is refused, so the handler answers IDCANCEL to end the dialog; creation then
    // reports kCreateCancelled and leaves no window.
    responder.OnDialog(CBarChildSettings::IDD, [](HWND d) -> win32::ModalAnswer {
      EXPECT_EQ(SendDlgItemMessage(d, CBarChildSettings::kParents, CB_GETCOUNT, 0, 0), 1);
      ClickButton(d, IDOK);
      return IDCANCEL;
    });
    design::CBarChildInstrument child(canvas);
    EXPECT_EQ(child.CreateAtDesignTime(), CInstrument::kCreateCancelled);
    EXPECT_EQ(child.m_hWnd, nullptr);
    EXPECT_EQ(responder.Requests().size(), 2u) << "the dialog and its refusal";
  }
  CChosenBar* bar = nullptr;
  CFollowingChild* child = nullptr;
  ASSERT_NO_FATAL_FAILURE(PlaceBarAndChild(canvas, bar, child));
  win32::ScriptedResponder responder;
  responder.OnMessageBox(PanelsmithText(540).GetString(), IDYES);
  responder.OnMessageBox(PanelsmithText(295).GetString(), IDOK);
  // The question is answered with yes and the deletion still fails, as the child follows this bar
  // by its parent id. An inhibit is not involved here, unlike with two bar graphs.
  EXPECT_FALSE(bar->DeleteAtDesignTime());
  EXPECT_EQ(TheReviewState().currentInstrument, child);
  EXPECT_NE(canvas->FindInstrument(-1, bar->m_controlId, true), nullptr);
  run.RunToEnd();
}

// A child bar shows its parent's value: its menu has no channel to set and
// no scaling of its own, but its own large font, which the command toggles.
TEST_F(DesignerValueInstruments, AChildBarsMenuOffersNoChannelButItsLargeFont) {
  HeldRun run(u"Values.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  CChosenBar* bar = nullptr;
  CFollowingChild* child = nullptr;
  ASSERT_NO_FATAL_FAILURE(PlaceBarAndChild(canvas, bar, child));
  auto menuOf = [child] {
    MenuRecorder menus(child);
    child->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(child->m_hWnd), MAKELPARAM(300, 200));
    return menus.shown.empty() ? std::vector<std::string>{} : menus.shown[0].lines;
  };
  using Lines = std::vector<std::string>;
  // 6006 reads "Refresh" here while a bar graph shows "Sound" under the same number. "Auto-Scale"
  // and "Set Channel(s)" are absent, as scale and channel are the parent's.
  EXPECT_EQ(menuOf(), (Lines{"6001 Background Color", "6000 Default Signal Color(s)", "6002 Instrument Settings",
                             "6006 Refresh", "8590 Large Font", "-", "6004 Show Connected Channel(s)", "-",
                             "6007 Delete Instrument", "6020 Duplicate Instrument"}));
  child->SendMessage(WM_COMMAND, 8590, 0);
  EXPECT_TRUE(child->m_largeFont);
  EXPECT_TRUE(canvas->IsModified());
  const Lines checked = menuOf();
  EXPECT_NE(std::find(checked.begin(), checked.end(), "8590 Large Font (checked)"), checked.end());
  // With template editing on, "Show Connected Channel(s)" goes too. It was the one entry of its
  // section, so one of the two separators has to go with it.
  ConversionMode = 1;
  canvas->SetTemplateState(1);
  EXPECT_EQ(menuOf(), (Lines{"6001 Background Color", "6000 Default Signal Color(s)", "6002 Instrument Settings",
                             "6006 Refresh", "8590 Large Font (checked)", "-", "6007 Delete Instrument",
                             "6020 Duplicate Instrument"}))
      << "template editing leaves no empty section";
  canvas->SetTemplateState(0);
  ConversionMode = 0;
  run.RunToEnd();
}

// Refresh takes the parent's scale again once the parent's own settings
// changed it: the child's scale and its still bar follow.
TEST_F(DesignerValueInstruments, AChildBarsRefreshTakesItsParentsNewScale) {
  HeldRun run(u"Values.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  CChosenBar* bar = nullptr;
  CFollowingChild* child = nullptr;
  ASSERT_NO_FATAL_FAILURE(PlaceBarAndChild(canvas, bar, child));
  // Written straight into the parent, past its settings dialog, so the child is told nothing and
  // must fetch the new span when it is refreshed.
  bar->m_scaleMinimum = 50;
  bar->m_scaleMaximum = 250;
  // A child bar answers the sound command with its refresh.
  child->SendMessage(WM_COMMAND, design::DesignTimeMenu::kSound, 0);
  const charts::Chart2D* chart = child->m_chart.GetChart();
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->Axis(charts::AxisId::Y).minimum, 50.0);
  EXPECT_EQ(chart->Axis(charts::AxisId::Y).maximum, 250.0);
  // Halfway between 50 and 250 is (50 + 250) / 2 = 150.
  EXPECT_EQ(chart->Data(1).Y(1, 1), 150.0) << "the still bar halfway up the new scale";
  run.RunToEnd();
}

// An array channel chosen in the canvas's dialogs: its items come from its
// algorithm, or through a look-up channel (96) from the algorithm of the
// channel it reads; z-scores count 76 items over two sites, else 248.
TEST_F(DesignerValueInstruments, AnArrayChannelsItemCountFollowsItsAlgorithmOrItsLookUp) {
  // 106 and 107 are arrays with algorithms of their own. 108 and 109 are look-ups that read 107
  // and 106, so their items must come from algorithms 57 and 86, one step further on.
  struct Virtual {
    int number, algorithm, input1;
  } virtuals[] = {{106, 86, 1}, {107, 57, 1}, {108, 96, 107}, {109, 96, 106}};
  for (const Virtual& v : virtuals)
    AddRow<CRecVirtChan>(SuitePath(root.ChannelSet()), [&](CRecVirtChan& r) {
      r.VChannelNumber = short(v.number);
      r.AlgorithmID = BYTE(v.algorithm);
      r.OutputType = 5;
      r.Input1 = short(v.input1);
      r.Description = u"Array";
    });
  HeldRun run(u"Values.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  // `effectiveAlgorithm` is the one behind a look-up, not the look-up's 96. Z-scores appear in
  // both counts: 248 items with two-site mode off and 76 with it on.
  struct Case {
    const char* what;
    bool numeric;
    int channel;
    bool twoSites;
    int effectiveAlgorithm, items;
  } cases[] = {
      {"a bar on statistics", false, 106, false, 86, 5},
      {"a bar on a look-up of statistics", false, 109, false, 86, 5},
      {"a bar on a look-up of z-scores", false, 108, false, 57, 248},
      {"a numeric on a look-up of z-scores over two sites", true, 108, true, 57, 76},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A global that the item count depends on, so it is set before the inputs are chosen. It is
    // put back to false after the loop so that later tests do not count over two sites.
    ZScoreTwoSiteMode = c.twoSites;
    win32::ScriptedResponder responder;
    responder.OnDialog(CChannelSelect::IDD, [&](HWND dialog) -> win32::ModalAnswer {
      const HWND list = ::GetDlgItem(dialog, CChannelSelect::kListId);
      for (int row = 0; row < int(::SendMessage(list, LVM_GETITEMCOUNT, 0, 0)); ++row) {
        LVITEM item{};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        ::SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
        // The low 16 bits of a row's item data hold the channel number, so they are cut out before
        // comparing. Searching by number keeps the test independent of the list's order.
        if (int(item.lParam & 0xFFFF) != c.channel) continue;
        LVITEM state{};
        // The mask names the bits that may change and the state gives their new value; with either
        // missing, the row would not become selected.
        state.stateMask = state.state = LVIS_SELECTED;
        ::SendMessage(list, LVM_SETITEMSTATE, WPARAM(row), reinterpret_cast<LPARAM>(&state));
      }
      testsupport::Click(dialog, IDOK);
      return std::nullopt;
    });
    // Opens after the channel dialog, as an array needs one of its items named. The first one is
    // taken, since the count does not depend on which.
    responder.OnDialog(CSelectArrayItem::IDD, [](HWND dialog) -> win32::ModalAnswer {
      LVITEM state{};
      state.stateMask = state.state = LVIS_SELECTED;
      ::SendDlgItemMessage(dialog, CSelectArrayItem::kListId, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
      testsupport::Click(dialog, IDOK);
      return std::nullopt;
    });
    if (c.numeric) {
      design::CTextInstrument numeric(canvas, ::CTextInstrument::kNumeric);
      ASSERT_TRUE(numeric.ChooseInputs());
      EXPECT_EQ(numeric.SourceID, c.channel);
      EXPECT_EQ(numeric.ElementAlgorithm, c.effectiveAlgorithm);
      EXPECT_EQ(numeric.ItemsPerSample, c.items);
    } else {
      design::CBargraphInstrument bar(canvas);
      // The inputs are chosen without creating a window, so an instrument on the stack is enough.
      ASSERT_TRUE(bar.ChooseInputs());
      EXPECT_EQ(bar.m_channel, c.channel);
      EXPECT_EQ(bar.m_effectiveAlgorithm, c.effectiveAlgorithm);
      EXPECT_EQ(bar.m_itemsPerSample, c.items);
    }
  }
  ZScoreTwoSiteMode = false;
  run.RunToEnd();
}

// A threshold the settings switch off takes the sound below it along, in
// the screen file's [Sound], for every single-channel graph; a threshold
// kept keeps its sound.
TEST_F(DesignerValueInstruments, AThresholdSwitchedOffInTheSettingsTakesTheSoundBelowItAlong) {
  ASSERT_GE(RegisterProgramControls(), 1);
  const CString screen = SuitePath(root.ScreensFolder() / "Values.scr");
  // Instruments 1 and 5 are both bar graphs and differ in what is done to them. The fifth shows
  // that pressing OK alone does not cost the sound.
  struct Case {
    const char* what;
    int id, type;
    bool switchedOff;
  } cases[] = {{"a bar graph", 1, ::CBargraphInstrument::kType, true},
               {"a growing shape", 2, ::CGrowingShapeInstrument::kType, true},
               {"a scale", 3, ::CScaleInstrument::kType, true},
               {"a line graph", 4, 4, true},
               {"a bar graph keeping its threshold", 5, ::CBargraphInstrument::kType, false}};
  for (const Case& c : cases) {
    PlaceInRow(c.id, c.type);
    // Each instrument gets a sound row, so a row missing later was removed by the settings.
    AddRow<CRecFeedback>(screen, [&](CRecFeedback& r) {
      r.ControlID = short(c.id);
      r.AudioBelow = 3;
      r.FileNameBelow1 = u"Rain.wav";
    });
  }
  // A fixed threshold at 40 on a channel's scale of 0 to 100.
  const auto withThreshold = [](auto& r, int id) {
    r.ControlID = short(id);
    r.ChannelNumber = 5;
    r.ChannelDescription = u"EMG";
    r.Threshold = true;
    r.ThresholdValue = 40;
    r.Name.Format(u"Graph %d", id);
  };
  for (int id : {1, 5})
    AddRow<CRecBargraph>(screen, [&](CRecBargraph& r) {
      withThreshold(r, id);
      r.ThresholdType = CInstrument::kFixed;
      r.YMax = 100;
    });
  AddRow<CRecGrowingShape>(screen, [&](CRecGrowingShape& r) {
    withThreshold(r, 2);
    r.ThresholdType = CInstrument::kFixed;
    r.YMax = 100;
  });
  AddRow<CRecScale>(screen, [&](CRecScale& r) {
    withThreshold(r, 3);
    r.ThresholdType = CInstrument::kFixed;
    r.Max = 100;
  });
  AddRow<CRecLinegraph>(screen, [&](CRecLinegraph& r) {
    withThreshold(r, 4);
    r.YMax = 100;
  });
  HeldRun run(u"Values.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CInstrument* instrument = canvas->FindInstrument(-1, c.id, true);
    ASSERT_NE(instrument, nullptr);
    // Without a threshold after the load, switching it off would prove nothing.
    ASSERT_TRUE(instrument->HasThreshold());
    win32::ScriptedResponder responder;
    responder.OnDialog(CSingleGraphSettings::IDD, [&](HWND d) -> win32::ModalAnswer {
      if (c.switchedOff) {
        // Index 0 switches the threshold off. The notification sent next is needed, as a selection
        // set from code sends none.
        SendDlgItemMessage(d, CSingleGraphSettings::kThresholdType, CB_SETCURSEL, 0, 0);
        SendMessage(d, WM_COMMAND, MAKEWPARAM(CSingleGraphSettings::kThresholdType, CBN_SELCHANGE), 0);
      }
      ClickButton(d, IDOK);
      CWnd* dialog = CWnd::FromHandlePermanent(d);
      // If OK was accepted, the modal loop is due to end and no answer is given. If it was
      // refused, ContinueModal is still true and the dialog is cancelled, so the test fails at its
      // checks and does not wait for ever.
      return dialog && dialog->ContinueModal() ? win32::ModalAnswer(IDCANCEL) : std::nullopt;
    });
    // The constant is the bar graph's, but the command number serves all four kinds here.
    instrument->SendMessage(WM_COMMAND, design::CBargraphInstrument::kDesignSettings, 0);
    EXPECT_EQ(instrument->HasThreshold(), !c.switchedOff) << "the settings were taken";
    CRecFeedback sound(&canvas->ScreenDatabase());
    ASSERT_TRUE(CADORecordset::OpenTableChecked(&sound, true));
    CString criterion;
    criterion.Format(u"ControlID = %d", c.id);
    // Find tells whether a sound row for this id is left. It has to be gone as soon as the
    // settings close: no SaveScreen comes before this check, unlike with the sound dialog's own
    // switch.
    EXPECT_EQ(sound.Find(criterion), !c.switchedOff);
  }
  run.RunToEnd();
}

// The designer-wide CD flag follows the screen: a screen whose [Sound]
// plays the CD offers it to no other instrument's sound, and once that
// instrument is deleted the CD is offered again.
TEST_F(DesignerValueInstruments, TheAudioCdIsOfferedAgainOnceTheInstrumentPlayingItIsDeleted) {
  const CString screen = SuitePath(root.ScreensFolder() / "Values.scr");
  for (int id : {1, 2}) {
    PlaceInRow(id, ::CBargraphInstrument::kType);
    AddRow<CRecBargraph>(screen, [&](CRecBargraph& r) {
      r.ControlID = short(id);
      r.ChannelNumber = 5;
      r.YMax = 100;
      // Just the first bar has sound on; the feedback row below, which plays the CD above the
      // threshold, is also its own.
      r.AudioFeedback = id == 1;
    });
  }
  AddRow<CRecFeedback>(screen, [](CRecFeedback& r) {
    r.ControlID = 1;
    r.AudioAbove = kAudioCd;
  });
  // Cleared before the screen is opened, so the flag found afterwards comes from this screen and
  // not from an earlier test.
  AudioCdInUse = false;
  HeldRun run(u"Values.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  CInstrument* second = canvas->FindInstrument(-1, 2, true);
  ASSERT_NE(second, nullptr);
  // Opens the second bar's sound dialog and looks through the kinds offered above the threshold
  // for the CD's item data. Cancelling leaves that bar's sound as it was, so the check can be
  // repeated after the deletion.
  const auto cdOffered = [&] {
    bool offered = false;
    win32::ScriptedResponder responder;
    responder.OnDialog(CSoundSelect::IDD, [&](HWND d) -> win32::ModalAnswer {
      const int count = int(SendDlgItemMessage(d, CSoundSelect::kAboveKindId, CB_GETCOUNT, 0, 0));
      for (int i = 0; i < count; ++i)
        offered |= SendDlgItemMessage(d, CSoundSelect::kAboveKindId, CB_GETITEMDATA, i, 0) == kAudioCd;
      return IDCANCEL;
    });
    second->SendMessage(WM_COMMAND, 6006, 0);
    return offered;
  };
  EXPECT_FALSE(cdOffered()) << "the first bar plays the CD";
  CInstrument* first = canvas->FindInstrument(-1, 1, true);
  ASSERT_NE(first, nullptr);
  {
    win32::ScriptedResponder responder;
    // The question is the one box expected: nothing depends on the first bar, so the refusal seen
    // with dependent instruments does not come.
    responder.OnMessageBox(PanelsmithText(540).GetString(), IDYES);
    ASSERT_TRUE(first->DeleteAtDesignTime());
  }
  EXPECT_TRUE(cdOffered()) << "no instrument plays it now";
  // The flag is global and outlives the canvas, so it is left cleared for the tests after this
  // one.
  AudioCdInUse = false;
  run.RunToEnd();
}

}  // namespace
