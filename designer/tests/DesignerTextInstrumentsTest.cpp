// The text kinds on the canvas, and the dialogs their design-time halves
// open: the counters' settings, the parent of a numeric or pacer child and
// the computation type of a settings instrument.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DialogDriving.h"
#include "MenuLines.h"
#include "db/ChannelSetRecords.h"
#include "db/ScreenRecords.h"
#include "designer/design_time/CTextInstrument.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "designer/CChannelSelect.h"
#include "designer/CSelectComputationType.h"
#include "designer/CSelectParent.h"
#include "designer/CShowComputations.h"
#include "dialogs/CSelectArrayItem.h"
#include "designer/settings/CCounterSettings.h"
#include "designer/settings/SettingsCanvas.h"
#include "instruments/CInstrument.h"
#include "instruments/CShowConnectedChannels.h"
#include "instruments/tests/ScreenSupport.h"
#include "instruments/ReviewState.h"
#include "mfc/CComboBox.h"
#include "win32/UserCursor.h"
#include "win32/Utf.h"

using namespace designertest;
using testsupport::ClickButton;

namespace {

// The canvas's two lists: which one the dialog asked for, with what limit.
class ListingCanvas : public SettingsCanvas {
 public:
  // With `none` set, "None" is entry 0 and "Pulse bar" entry 1, the indexes the tests choose by.
  // The item data 0x20000 | 3 carries more than the id: the parent dialog is expected to give back
  // 3, the counter dialog the whole value.
  void FillSourceCombo(CComboBox& combo, int limit, bool channels, bool none) override {
    asked = "sources";
    askedLimit = limit;
    askedChannels = channels;
    if (none) combo.SetItemData(combo.AddString(u"None"), 0);
    combo.SetItemData(combo.AddString(u"Pulse bar"), 0x20000 | 3);
  }
  // "None" is entry 0 and the pacer entry 1, with the plain id 4 as its data. With `pacers` off
  // the list holds "None" alone, which is the case the parent dialog refuses.
  void FillParentCombo(CComboBox& combo, int limit) override {
    asked = "pacers";
    askedLimit = limit;
    combo.SetItemData(combo.AddString(u"None"), 0);
    if (pacers) combo.SetItemData(combo.AddString(u"4: Respiration Pacer"), 4);
  }
  // One name is taken, whatever its case: "OTHER" is refused, while "Fresh" and the owner's own
  // "COUNT" pass. The id plays no part here.
  bool IsInstrumentNameUnique(int, const CString& name) override { return name.CompareNoCase(u"Other") != 0; }
  void BroadcastSourceRenamed(int, const CString& name) override { renamedTo.push_back(name.GetString()); }
  bool pacers = true;
  // Filled when a dialog announces a new name; it has to stay empty when the dialog refuses its
  // input.
  std::vector<std::u16string> renamedTo;
  std::string asked;
  // The starting values here and in `askedChannels` differ from what the tests expect, 9 and
  // false, so a dialog that asks for no list fails the checks instead of passing by chance.
  int askedLimit = -1;
  bool askedChannels = true;
};

class DesignerTextInstruments : public ::testing::Test {
 protected:
  // `ConversionMode` is shared by the tests, so each one starts from 0 here. The screen's path is
  // kept because the tests add their rows to it before a run loads it.
  void SetUp() override {
    LoadDesignerTexts();
    ConversionMode = 0;
    screen = SuitePath(root.AddScreen("Texts.scr"));
  }
  // The review state outlives the test, so it must not keep a pointer to an instrument that went
  // with the run.
  void TearDown() override { TheReviewState().currentInstrument = nullptr; }

  // A text instrument's rows: [ControlInfo], [TextInstr] and the kind's own.
  void AddText(int controlId, int kind) {
    AddRow<CRecControlInfo>(screen, [&](CRecControlInfo& r) {
      r.ControlID = short(controlId);
      r.Type = short(kind);
      // Places the instruments side by side without overlap: at a width of 80, id 1 spans 100 to
      // 180 and id 2 starts at 190.
      r.Left = 10 + 90 * controlId;
      r.Top = 10;
      r.Width = 80;
      r.Height = 30;
    });
    // The row of the instrument's own kind is left to the caller, which adds it under the same id
    // after this call.
    AddRow<CRecTextInstr>(screen, [&](CRecTextInstr& r) {
      r.ControlID = short(controlId);
      r.LogfonHeight = -16;
      r.LogfonFaceName = u"DejaVu Sans";
    });
  }
  // One instrument of each kind: prompts 1 and 8, the label 2, the
  // read-out 3 and its child 7, the counters 4, 5 (target) and 6 (time
  // above).
  void AddEveryKind() {
    using T = design::CTextInstrument;
    // Two prompts are the number at which the designer offers no further one, which the menu test
    // relies on for its greyed duplicate item.
    for (int id : {1, 8}) {
      AddText(id, T::kPrompt);
      AddRow<CRecPromptInfo>(screen, [&](CRecPromptInfo& r) { r.ControlID = short(id); });
    }
    AddText(2, T::kLabel);
    AddRow<CRecLabelInfo>(screen, [](CRecLabelInfo& r) {
      r.ControlID = 2;
      r.Text = u"Calm";
    });
    AddText(3, T::kNumeric);
    AddRow<CRecNumericInfo>(screen, [](CRecNumericInfo& r) {
      r.ControlID = 3;
      r.ChannelNumber = 1;
      r.ChannelDescription = u"EMG";
    });
    AddText(4, T::kCounter);
    AddRow<CRecCounter>(screen, [](CRecCounter& r) {
      r.ControlID = 4;
      r.Name = u"Breaths";
    });
    AddText(5, T::kTargetCounter);
    AddRow<CRecTargetCounter>(screen, [](CRecTargetCounter& r) {
      r.ControlID = 5;
      r.Name = u"Goal";
      r.TargetValue = 10;
    });
    AddText(6, T::kTimeAbove);
    AddRow<CRecTimeAboveCounter>(screen, [](CRecTimeAboveCounter& r) { r.ControlID = 6; });
    AddText(7, T::kNumericChild);
    // The parent's id 3 lies below the child's own 7, as the parent list offers instruments with a
    // lower id.
    AddRow<CRecNumericChild>(screen, [](CRecNumericChild& r) {
      r.ControlID = 7;
      r.ParentID = 3;
      r.ParentDescription = u"EMG";
    });
  }
  // Gives null both for an id that is not on the canvas and for an instrument of another class,
  // since a dynamic_cast of null is null.
  static design::CTextInstrument* TextOf(CEditor& canvas, int id) {
    return dynamic_cast<design::CTextInstrument*>(canvas.FindInstrument(-1, id, true));
  }
  static bool PromptButtonEnabled(CEditor& canvas) {
    return canvas.InstrumentToolBar().GetToolBarCtrl().IsButtonEnabled(design::CTextInstrument::kPromptButton) != FALSE;
  }

  DataRoot root;
  CString screen;
};

TEST_F(DesignerTextInstruments, TheParentDialogListsEarlierInstrumentsAndRefusesNone) {
  // The type decides which list is asked for: 33 gets the sources and 36 the pacers. In the row
  // that ends in a refusal, `parent` and `parentText` are not compared, because the loop moves on
  // after a result other than IDOK.
  struct Case {
    const char* what;
    int type;
    bool pacers;
    int current;
    int choose;  // the entry chosen before OK; -1 keeps the shown one
    const char* list;
    int selectedAtOpening;
    INT_PTR result;
    int parent;
    const char16_t* parentText;
    size_t refusals;
  } cases[] = {
      // Without a present parent the list opens on no entry, not on "None".
      {"numeric child", 33, true, 0, 1, "sources", -1, IDOK, 3, u"Pulse bar", 0},
      {"numeric child, its parent shown", 33, true, 3, -1, "sources", 1, IDOK, 3, u"Pulse bar", 0},
      {"numeric child, its parent gone", 33, true, 8, 1, "sources", -1, IDOK, 3, u"Pulse bar", 0},
      {"pacer child", 36, true, 0, 1, "pacers", -1, IDOK, 4, u"4: Respiration Pacer", 0},
      {"pacer child without pacers", 36, false, 0, -1, "pacers", -1, IDCANCEL, 0, u"", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListingCanvas canvas;
    canvas.pacers = c.pacers;
    CTestHost host;
    CTestInstrument child(&host, 9, c.type);
    CSelectParent dialog(&child, &canvas);
    // Set before the dialog runs, as it decides the entry shown at opening. Parent 3 matches
    // "Pulse bar" and selects entry 1; parent 8 is not in the list, so nothing is selected and
    // CB_GETCURSEL gives -1.
    dialog.m_parentId = c.current;
    win32::ScriptedResponder responder;
    responder.OnMessageBox(PanelsmithText(730).GetString(), IDOK);
    std::vector<std::u16string> boxes;
    const INT_PTR result = testsupport::RunDriven(
        responder, dialog, CSelectParent::IDD,
        [&](HWND d) {
          EXPECT_EQ(testsupport::DialogItemText(d, CSelectParent::kInstrumentId), u"Instrument ID: 9");
          EXPECT_EQ(SendDlgItemMessage(d, CSelectParent::kParents, CB_GETCURSEL, 0, 0), c.selectedAtOpening);
          // CB_SETCURSEL sends no notification to the dialog, so the choice has to be picked up
          // from the list when OK is clicked.
          if (c.choose >= 0) SendDlgItemMessage(d, CSelectParent::kParents, CB_SETCURSEL, c.choose, 0);
          ClickButton(d, IDOK);
        },
        boxes);
    EXPECT_EQ(canvas.asked, c.list);
    // The limit is the child's own id, 9.
    EXPECT_EQ(canvas.askedLimit, 9) << "only instruments with a lower id";
    if (c.type == 33) EXPECT_FALSE(canvas.askedChannels) << "no virtual channel parents a numeric child";
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(boxes.size(), c.refusals);
    if (c.result != IDOK) continue;
    EXPECT_EQ(dialog.m_parentId, c.parent);
    EXPECT_EQ(dialog.m_parentText, c.parentText);
  }
}

TEST_F(DesignerTextInstruments, TheComputationTypeDialogShowsAndTakesTheCheckedType) {
  // The rows cover a changed type, an untouched one, type 0 as the starting value and a change
  // that is cancelled. In the last row the dialog must keep 2 although another button was checked.
  struct Case {
    int current;
    int button;  // clicked before OK, 0 none
    bool cancel;
    int result;
  } cases[] = {
      {3, CSelectComputationType::kFilter, false, 0},
      {3, 0, false, 3},
      {0, CSelectComputationType::kGeneralConstant, false, 4},
      {2, CSelectComputationType::kLimits, true, 2},
  };
  for (const Case& c : cases) {
    // Gives each row its own number in a failure: 30, 33, 4 and 22.
    SCOPED_TRACE(c.current * 10 + c.result);
    CSelectComputationType dialog(nullptr);
    dialog.m_computationType = c.current;
    win32::ScriptedResponder responder;
    std::vector<std::u16string> boxes;
    testsupport::RunDriven(
        responder, dialog, CSelectComputationType::IDD,
        [&](HWND d) {
          EXPECT_EQ(testsupport::DialogItemText(d, CSelectComputationType::kLimits), u"Computation Limits");
          EXPECT_EQ(IsDlgButtonChecked(d, CSelectComputationType::ButtonOfType(c.current)), BST_CHECKED);
          if (c.button) {
            // CheckRadioButton clears the buttons whose ids lie between the two it is given. The
            // loop after it unchecks the rest by type, so exactly one type is left checked even if
            // the ids do not follow one another.
            CheckRadioButton(d, CSelectComputationType::kFilter, CSelectComputationType::kGeneralConstant, c.button);
            for (int type = 0; type < CSelectComputationType::kTypeCount; ++type)
              if (CSelectComputationType::ButtonOfType(type) != c.button)
                CheckDlgButton(d, CSelectComputationType::ButtonOfType(type), BST_UNCHECKED);
          }
          ClickButton(d, c.cancel ? IDCANCEL : IDOK);
        },
        boxes);
    EXPECT_EQ(dialog.m_computationType, c.result);
  }
}

TEST_F(DesignerTextInstruments, TheCounterDialogChecksNameInputAndTargetBeforeItTellsAnyone) {
  using C = CCounterSettings;
  // The target rows test both ends of the range: 1 and 10000 are accepted, 0 and 10001 refused
  // with text 522. The row with "Fresh" has a valid new name but no input, so it shows that the
  // name is not announced before the input has been checked.
  struct Case {
    const char* what;
    int mode;
    const char16_t* name;  // typed into the name field
    int input;             // the input entry chosen, 0 "None"
    const char16_t* target;
    int refusal;  // 0: accepted
  } cases[] = {
      {"counter", C::kCounter, u"Breaths", 1, u"", 0},
      {"counter without a name", C::kCounter, u"", 1, u"", 294},
      {"time-above counter needs no name", C::kTimeAbove, u"", 1, u"", 0},
      {"no input", C::kCounter, u"Breaths", 0, u"", 320},
      {"target 1", C::kTarget, u"Goal", 1, u"1", 0},
      {"target 10000", C::kTarget, u"Goal", 1, u"10000", 0},
      {"target 0", C::kTarget, u"Goal", 1, u"0", 522},
      {"target 10001", C::kTarget, u"Goal", 1, u"10001", 522},
      {"another instrument's name in another case", C::kCounter, u"OTHER", 1, u"", 684},
      {"a new name refused later tells nobody", C::kCounter, u"Fresh", 0, u"", 320},
      {"the own name in another case", C::kCounter, u"COUNT", 1, u"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListingCanvas canvas;
    CTestHost host;
    CTestInstrument owner(&host, 9, 3);
    owner.m_name = u"Count";
    C dialog(c.mode, &owner, &canvas);
    // The dialog opens with the owner's own name, "Count". Typing "COUNT" is therefore a change of
    // case in its own name and no clash with another instrument.
    dialog.m_counterName = owner.m_name;
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    std::vector<std::u16string> boxes;
    const INT_PTR result = testsupport::RunDriven(
        responder, dialog, C::IDD,
        [&](HWND d) {
          // Just the time-above mode hides the name, which is why its empty name is accepted, and
          // just the target mode shows the target field.
          EXPECT_EQ(testsupport::Visible(d, C::kName), c.mode != C::kTimeAbove);
          EXPECT_EQ(testsupport::Visible(d, C::kTargetValue), c.mode == C::kTarget);
          testsupport::SetItem(d, C::kName, c.name);
          testsupport::SetItem(d, C::kTargetValue, c.target);
          SendDlgItemMessage(d, C::kInputs, CB_SETCURSEL, c.input, 0);
          // CB_SETCURSEL does not raise CBN_SELCHANGE by itself, so the test sends the
          // notification a user's choice would cause. MAKEWPARAM puts the control's id in the low
          // word and the code in the high word.
          SendMessage(d, WM_COMMAND, MAKEWPARAM(C::kInputs, CBN_SELCHANGE), 0);
          ClickButton(d, IDOK);
        },
        boxes);
    EXPECT_EQ(canvas.askedLimit, 9) << "an instrument made after the counter is no input";
    if (c.refusal == 0) {
      EXPECT_EQ(result, IDOK);
      EXPECT_TRUE(boxes.empty());
      // The input keeps the whole item data, unlike the parent dialog, which reduces the same
      // entry to 3.
      EXPECT_EQ(dialog.m_inputId, 0x20000 | 3);
      EXPECT_EQ(dialog.m_inputName, u"Pulse bar");
      continue;
    }
    EXPECT_EQ(result, IDCANCEL);
    // Exactly one box: the checking stops at the first fault and does not go on to report others.
    // The assert also guards the access to `boxes[0]`.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], PanelsmithText(c.refusal).GetString());
    EXPECT_TRUE(canvas.renamedTo.empty()) << "no rename before every check passed";
  }
}

TEST_F(DesignerTextInstruments, TheTargetShowsOrHidesAsSoonAsTheSettingsSayIt) {
  using C = CCounterSettings;
  // Two target counters: the first one counts the second one's input.
  for (int id : {1, 2}) {
    AddText(id, design::CTextInstrument::kTargetCounter);
    AddRow<CRecTargetCounter>(screen, [&](CRecTargetCounter& r) {
      r.ControlID = short(id);
      r.Name = id == 1 ? u"Laps" : u"Goal";
      r.TargetValue = 10;
    });
  }
  // The rows have to be in the screen before this line, as the run loads the instruments from it.
  HeldRun run(u"Texts.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  // The second counter is the one under test because its dialog can offer the first, with the
  // lower id, as an input. That input is entry 1, after "None".
  design::CTextInstrument* goal = TextOf(*canvas, 2);
  ASSERT_NE(goal, nullptr);
  // Both passes use the same counter, so hiding is tested on a target that the first pass has just
  // shown.
  for (const bool show : {true, false}) {
    SCOPED_TRACE(show);
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    responder.OnDialog(
        C::IDD,
        [&](HWND d) -> win32::ModalAnswer {
          SendDlgItemMessage(d, C::kInputs, CB_SETCURSEL, 1, 0);
          SendMessage(d, WM_COMMAND, MAKEWPARAM(C::kInputs, CBN_SELCHANGE), 0);
          CheckDlgButton(d, C::kShowTarget, show ? BST_CHECKED : BST_UNCHECKED);
          // If OK is refused, a message box is added to the requests and the dialog stays open.
          // Comparing the count tells the handler to cancel then, as otherwise the modal loop
          // would not end and the test would hang.
          const size_t asked = responder.Requests().size();
          ClickButton(d, IDOK);
          if (responder.Requests().size() > asked) ClickButton(d, IDCANCEL);  // refused
          // The clicks above have already ended the dialog, so the handler gives no answer of its
          // own.
          return std::nullopt;
        },
        1);
    // SendMessage returns once the command has been handled, and so after the settings dialog has
    // closed. The checks below see the counter with the new settings.
    goal->SendMessage(WM_COMMAND, design::CTextInstrument::kDesignSettings, 0);
    // Turns a refusal into a failure that carries the box's own text; otherwise just a wrong
    // visibility would be reported.
    for (const win32::ModalRequest& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox) ADD_FAILURE() << win32::ToUtf8(request.text);
    // IsWindowVisible also needs the parent windows to be visible, so the true case shows that the
    // box can really be seen on the canvas.
    EXPECT_EQ(goal->TargetBuddy.IsWindowVisible() != FALSE, show);
    EXPECT_EQ(goal->TargetSpin.IsWindowVisible() != FALSE, show);
  }
  run.RunToEnd();
}

// A target counter dragged by its target box goes as far as the mouse.
TEST_F(DesignerTextInstruments, ACounterDraggedByItsTargetMovesWithTheMouse) {
  AddText(1, design::CTextInstrument::kTargetCounter);
  AddRow<CRecTargetCounter>(screen, [](CRecTargetCounter& r) {
    r.ControlID = 1;
    r.Name = u"Laps";
    // The drag starts on the target box, so it has to be shown; the assert below makes sure of it
    // before the mouse messages go out.
    r.ShowTarget = TRUE;
    r.TargetValue = 10;
  });
  HeldRun run(u"Texts.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  design::CTextInstrument* laps = TextOf(*canvas, 1);
  ASSERT_NE(laps, nullptr);
  ASSERT_TRUE(laps->TargetBuddy.IsWindowVisible());
  CRect before;
  laps->GetWindowRect(&before);
  // The button is let go 20 pixels right and 8 down of where it went down.
  laps->TargetBuddy.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(22, 10));
  // The release is posted first because this call does not return until the press has been
  // handled. A drag that follows the mouse inside that handler finds the release waiting in the
  // queue. From (2, 2) to (22, 10) is the expected move of 20 and 8.
  laps->TargetBuddy.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  CRect after;
  laps->GetWindowRect(&after);
  EXPECT_EQ(after.TopLeft() - before.TopLeft(), CSize(20, 8));
  run.RunToEnd();
}

TEST_F(DesignerTextInstruments, ChoosingNoResetClearsTheInverseReset) {
  using C = CCounterSettings;
  ListingCanvas canvas;
  CTestHost host;
  CTestInstrument owner(&host, 9, 3);
  C dialog(C::kCounter, &owner, &canvas);
  dialog.m_counterName = u"Count";
  // Only the beginning of the entry "Pulse bar". The dialog has no id to go by here and has to
  // find its input by this text.
  dialog.m_inputName = u"Pulse";
  dialog.m_resetName = u"pulse";  // chosen by its beginning, whatever the case
  dialog.m_inversedReset = true;
  win32::ScriptedResponder responder;
  std::vector<std::u16string> boxes;
  testsupport::RunDriven(
      responder, dialog, C::IDD,
      [&](HWND d) {
        // Entry 0 is "None" in both lists, so 1 shows that the shortened names were found.
        EXPECT_EQ(SendDlgItemMessage(d, C::kInputs, CB_GETCURSEL, 0, 0), 1);
        EXPECT_EQ(SendDlgItemMessage(d, C::kResets, CB_GETCURSEL, 0, 0), 1);
        EXPECT_EQ(IsDlgButtonChecked(d, C::kInversed), BST_CHECKED);
        // Back to "None", followed by the notification that a choice by hand would send. The box
        // for the inverse reset has to react at once, before OK.
        SendDlgItemMessage(d, C::kResets, CB_SETCURSEL, 0, 0);
        SendMessage(d, WM_COMMAND, MAKEWPARAM(C::kResets, CBN_SELCHANGE), 0);
        EXPECT_FALSE(testsupport::Enabled(d, C::kInversed));
        EXPECT_EQ(IsDlgButtonChecked(d, C::kInversed), BST_UNCHECKED);
        ClickButton(d, IDOK);
      },
      boxes);
  // Checks the members after OK as well: the cleared box must reach the dialog's result, along
  // with id 0 and an empty name in place of "pulse".
  EXPECT_FALSE(dialog.m_inversedReset);
  EXPECT_EQ(dialog.m_resetId, 0);
  EXPECT_TRUE(dialog.m_resetName.IsEmpty());
}

TEST_F(DesignerTextInstruments, ASecondPromptDisablesThePromptButtonUntilOneGoes) {
  HeldRun run(u"Texts.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  ASSERT_TRUE(PromptButtonEnabled(*canvas));
  // Set before the prompt is made, since the text colour is expected to contrast with it: black
  // gives white text.
  canvas->m_defaultInstrumentColor = RGB(0, 0, 0);
  // The test does not delete the instruments it makes with `new`. From the placing on they belong
  // to the canvas, and they go through it.
  auto* first = new design::CTextInstrument(canvas, design::CTextInstrument::kPrompt);
  ASSERT_TRUE(canvas->PlaceNewInstrument(first, CPoint(10, 10)));
  EXPECT_TRUE(PromptButtonEnabled(*canvas));
  EXPECT_EQ(first->TextColor, RGB(255, 255, 255)) << "white text on a black default background";
  EXPECT_EQ(std::u16string(first->Font.lfFaceName), u"MS Sans Serif") << "the remembered font";
  auto* second = new design::CTextInstrument(canvas, design::CTextInstrument::kPrompt);
  ASSERT_TRUE(canvas->PlaceNewInstrument(second, CPoint(10, 60)));
  // The first prompt leaves the button enabled and the second disables it, so the limit is two.
  EXPECT_FALSE(PromptButtonEnabled(*canvas));
  win32::ScriptedResponder responder;
  // The deletion asks first, with text 540. The answer has to be registered before the call, and
  // `second` is not used after it.
  responder.OnMessageBox(PanelsmithText(540).GetString(), IDYES);
  EXPECT_TRUE(second->DeleteAtDesignTime());
  EXPECT_TRUE(PromptButtonEnabled(*canvas));
  run.RunToEnd();
}

TEST_F(DesignerTextInstruments, LoadingTwoPromptsKeepsThePromptButtonDisabled) {
  // The same limit as in the test before, reached by loading: both prompts are in the screen
  // before the run opens it, so no placing command updates the button.
  for (int id : {1, 2}) {
    AddText(id, design::CTextInstrument::kPrompt);
    AddRow<CRecPromptInfo>(screen, [&](CRecPromptInfo& r) { r.ControlID = short(id); });
  }
  HeldRun run(u"Texts.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  // Makes sure that both prompts were loaded, so that the disabled button below can be put down to
  // the limit.
  EXPECT_EQ(canvas->CountInstrumentsOfType(design::CTextInstrument::kPrompt), 2);
  EXPECT_FALSE(PromptButtonEnabled(*canvas));
  run.RunToEnd();
}

TEST_F(DesignerTextInstruments, ANumericWhoseChannelLeftTheSetLoadsUnchanged) {
  AddText(3, design::CTextInstrument::kNumeric);
  AddRow<CRecNumericInfo>(screen, [](CRecNumericInfo& r) {
    r.ControlID = 3;
    r.ChannelNumber = 150;  // the set has no virtual channels at all
    r.ChannelDescription = u"Gone";
  });
  HeldRun run(u"Texts.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  auto* numeric = dynamic_cast<design::CTextInstrument*>(canvas->FindInstrument(-1, 3, true));
  ASSERT_NE(numeric, nullptr);
  // Number and name stay as they were stored although no such channel exists. Loading must not
  // correct them either, which would leave the screen marked as modified.
  EXPECT_EQ(numeric->SourceID, 150);
  EXPECT_EQ(numeric->SourceName, u"Gone");
  EXPECT_FALSE(canvas->IsModified());
  run.RunToEnd();
}

TEST_F(DesignerTextInstruments, ACounterIsGivenUpWhenItsSettingsAreCancelled) {
  HeldRun run(u"Texts.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  for (int kind : {design::CTextInstrument::kCounter, design::CTextInstrument::kTargetCounter,
                   design::CTextInstrument::kTimeAbove}) {
    SCOPED_TRACE(kind);
    win32::ScriptedResponder responder;
    responder.OnDialog(CCounterSettings::IDD, IDCANCEL);
    // Taken before the instrument is constructed, so that one left behind by any step between
    // construction and placing shows as a higher count.
    const size_t count = canvas->Instruments().size();
    auto* counter = new design::CTextInstrument(canvas, kind);
    // The failed placing disposes of the counter's place on the canvas, and the test does not
    // touch the pointer again.
    EXPECT_FALSE(canvas->PlaceNewInstrument(counter, CPoint(10, 10)));
    EXPECT_EQ(canvas->Instruments().size(), count);
    EXPECT_EQ(responder.Requests().size(), 1u) << "the settings only: a cancel is no failure to report";
  }
  run.RunToEnd();
}

TEST_F(DesignerTextInstruments, ANumericLoadedWhileTheScreenBecomesATemplateTurnsItsChannelIntoAConnection) {
  AddRow<CRecPhysChan>(SuitePath(root.ChannelSet()), [](CRecPhysChan& r) {
    r.PChannelNumber = 2;
    r.SensorType = 2;
    r.Description = u"EEG";
  });
  AddRow<CRecVirtChan>(SuitePath(root.ChannelSet()), [](CRecVirtChan& r) {
    r.VChannelNumber = 104;
    r.AlgorithmID = 20;
    r.Description = u"ratio";
  });
  // Physical channel 2 becomes algorithm 2 with option 4, and virtual channel 104 its own
  // algorithm 20 with option 1. Channel 130 is not in the set, so that numeric must fail to load
  // and leave no connection row.
  struct Case {
    int id, channel;
    bool loaded;
    int algorithm, option;
  } cases[] = {{3, 2, true, 2, 4}, {4, 104, true, 20, 1}, {5, 130, false, 0, 0}};
  for (const Case& c : cases) {
    AddText(c.id, design::CTextInstrument::kNumeric);
    AddRow<CRecNumericInfo>(screen, [&](CRecNumericInfo& r) {
      r.ControlID = short(c.id);
      r.ChannelNumber = short(c.channel);
      r.ChannelDescription = u"stored";
    });
  }
  HeldRun run(u"Texts.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  // Switched after the run has loaded the screen, so the first loading happens in normal work and
  // the stored channels are still in place for the second one.
  ConversionMode = 1;
  canvas->SetTemplateState(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CInstrument* loaded = canvas->FindInstrument(-1, c.id, true);
    ASSERT_NE(loaded, nullptr);
    loaded->DestroyWindow();  // loaded again below, in template work
    auto* numeric = new design::CTextInstrument(canvas, design::CTextInstrument::kNumeric);
    // Places the numeric under the id already in the screen, which makes it load its stored rows.
    // This is the step that writes the connection.
    EXPECT_EQ(canvas->PlaceInstrument(numeric, c.id, 10, 10, 80, 30, false), c.loaded);
    // Reads through the canvas's own database, the one the placing has written to.
    CADORecordset rows(&canvas->ScreenDatabase());
    CString sql;
    sql.Format(u"SELECT * FROM InputConnections WHERE ControlID = %d", c.id);
    ASSERT_TRUE(rows.Open(CADORecordset::openQuery, sql, true));
    if (!c.loaded) {
      EXPECT_TRUE(rows.IsEOF()) << "a channel with no computation behind it makes no connection";
      continue;
    }
    ASSERT_FALSE(rows.IsEOF());
    int algorithm = 0, option = 0, group = 0;
    rows.GetFieldInt(u"AlgorithmID", algorithm);
    rows.GetFieldInt(u"ConnectionOption", option);
    rows.GetFieldInt(u"GroupNumber", group);
    EXPECT_EQ(algorithm, c.algorithm);
    EXPECT_EQ(option, c.option);
    // A numeric has a single input, so its connection belongs to group 1.
    EXPECT_EQ(group, 1);
    // The connection takes the channel's place: the number is 0 and the stored description is gone
    // from the instrument.
    EXPECT_EQ(numeric->SourceID, 0);
    EXPECT_TRUE(numeric->SourceName.IsEmpty());
  }
  EXPECT_TRUE(canvas->IsModified());
  // Both are set back before the run ends, so that the closing takes place in normal work and the
  // next test does not inherit the mode.
  ConversionMode = 0;
  canvas->SetTemplateState(0);
  run.RunToEnd();
}

TEST_F(DesignerTextInstruments, TheAlignmentAndTransparencyCommandsChangeTheLabel) {
  HeldRun run(u"Texts.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  auto* label = new design::CTextInstrument(canvas, design::CTextInstrument::kLabel);
  ASSERT_TRUE(canvas->PlaceNewInstrument(label, CPoint(10, 10)));
  CString text;
  label->TextControl.GetWindowText(text);
  // A new label starts with a text of the designer, not with an empty one.
  EXPECT_EQ(text, PanelsmithText(436));
  // Left comes last so that it has to undo the right alignment before it. ES_LEFT is 0, so a
  // left-aligned control shows none of the two masked bits.
  struct Case {
    UINT command;
    int align;
    DWORD style;
  } cases[] = {{6012, 1, ES_CENTER}, {6013, 2, ES_RIGHT}, {6011, 0, 0}};
  for (const Case& c : cases) {
    label->SendMessage(WM_COMMAND, c.command, 0);
    EXPECT_EQ(label->Align, c.align);
    EXPECT_EQ(label->TextControl.GetStyle() & (ES_CENTER | ES_RIGHT), c.style);
  }
  // Sent twice because the command toggles: the first turns transparency on, the second off again.
  label->SendMessage(WM_COMMAND, design::CTextInstrument::kDesignTransparent, 0);
  EXPECT_EQ(label->Transparent, 1);
  label->SendMessage(WM_COMMAND, design::CTextInstrument::kDesignTransparent, 0);
  EXPECT_EQ(label->Transparent, 0);
  EXPECT_TRUE(canvas->IsModified());
  run.RunToEnd();
}

// A text instrument's menu as its kind has it: the text, the settings,
// the sound and the input items it offers, greyed where the kind has none.
struct TextMenu {
  // The defaults describe a kind with no settings, sound or input, and a case names just the lines
  // in which it differs. Designated initialisers must follow the order of these members.
  std::string justify = "Justify {6011 Left (checked);6012 Center;6013 Right;}";
  std::string textColor = "6000 Text Color";
  std::string transparent = "6010 Transparent";
  std::string background = "6001 Background Color";
  std::string sound = "6006 Sound (greyed)";
  std::string setText = "6009 Set Text (greyed)";
  std::string settings = "6002 Instrument Settings (greyed)";
  std::vector<std::string> inputs = {"6003 Set Channel (greyed)", "6004 Show Connected Channel (greyed)"};
  std::string duplicate = "6020 Duplicate Instrument";
  // Puts the lines in menu order. `inputs` may hold two lines, one or none; with none the settings
  // are followed directly by the separator.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines = {"6008 Font", justify, textColor, transparent, background, sound, "-",
                                      setText, settings};
    lines.insert(lines.end(), inputs.begin(), inputs.end());
    lines.insert(lines.end(), {"-", "6007 Delete Instrument", duplicate});
    return lines;
  }
};

TEST_F(DesignerTextInstruments, EachKindsMenuOffersWhatTheKindHas) {
  AddEveryKind();
  HeldRun run(u"Texts.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  const std::string settings = "6002 Instrument Settings";
  const std::vector<std::string> readOut = {"6003 Set Channel", "6004 Show Connected Channel"};
  const std::vector<std::string> child = {"6003 Select Parent", "6004 Show Connected Instrument"};
  // Several rows use the same instrument in another state, such as the label opaque, transparent
  // and in a screen template. The text in `what` tells them apart in a failure.
  struct Case {
    const char* what;
    int id;
    int conversionMode, templateState;
    bool splitter;
    int transparent, align;
    TextMenu menu;
  } cases[] = {
      {"a prompt beside another: no third", 1, 0, 0, false, 0, 0, {.duplicate = "6020 Duplicate Instrument (greyed)"}},
      {"a label", 2, 0, 0, false, 0, 0,
       {.setText = "6009 Set Text", .inputs = {"6003 Show Channel Description", "6004 Show Connected Channel (greyed)"}}},
      {"a transparent label, centred", 2, 0, 0, false, 1, 1,
       {.justify = "Justify {6011 Left;6012 Center (checked);6013 Right;}",
        .transparent = "6010 Transparent (checked)",
        .background = "6001 Background Color (greyed)",
        .setText = "6009 Set Text",
        .inputs = {"6003 Show Channel Description", "6004 Show Connected Channel (greyed)"}}},
      {"a read-out", 3, 0, 0, false, 0, 0, {.settings = settings, .inputs = readOut}},
      {"a counter", 4, 0, 0, false, 0, 0, {.settings = settings}},
      {"a target counter", 5, 0, 0, false, 0, 0, {.sound = "6006 Sound", .settings = settings}},
      {"a target counter beside a splitter", 5, 0, 0, true, 0, 0, {.settings = settings}},
      {"a time-above counter", 6, 0, 0, false, 0, 0, {.sound = "6006 Sound", .settings = settings}},
      {"a child", 7, 0, 0, false, 0, 0,
       {.textColor = "6000 Text Color (greyed)", .sound = "6006 Refresh", .inputs = child}},
      {"a child beside a splitter: its refresh stays", 7, 0, 0, true, 0, 0,
       {.textColor = "6000 Text Color (greyed)", .sound = "6006 Refresh", .inputs = child}},
      {"a read-out in a screen template", 3, 1, 0, false, 0, 0,
       {.settings = settings, .inputs = {"6003 Select / Show Computatations"}}},
      {"a child in a screen template", 7, 1, 0, false, 0, 0,
       {.textColor = "6000 Text Color (greyed)", .sound = "6006 Refresh", .inputs = {"6003 Select / Show Parent"}}},
      {"a label in a screen template: no input to show", 2, 1, 0, false, 0, 0,
       {.setText = "6009 Set Text", .inputs = {}}},
      {"a counter in a screen template", 4, 1, 0, false, 0, 0, {.settings = settings, .inputs = {}}},
      {"a read-out while a template is applied", 3, 1, 2, false, 0, 0, {.settings = settings, .inputs = readOut}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    design::CTextInstrument* text = TextOf(*canvas, c.id);
    ASSERT_NE(text, nullptr);
    // The whole state has to be set before the menu is asked for, since the items are compared as
    // they are at that moment.
    ConversionMode = c.conversionMode;
    canvas->SetTemplateState(c.templateState);
    TheReviewState().splitterPresent = c.splitter;
    text->Transparent = c.transparent;
    text->Align = c.align;
    // Catches the menu and keeps its lines, so that the request returns without anyone choosing an
    // item.
    MenuRecorder menus(text);
    text->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(text->m_hWnd), MAKELPARAM(300, 200));
    // Put back before the assert, which could leave the test early, and because later rows use the
    // same instruments.
    text->Transparent = 0;
    text->Align = 0;
    ASSERT_EQ(menus.shown.size(), 1u);
    EXPECT_EQ(menus.shown[0].lines, c.menu.Lines());
  }
  // The splitter flag, the template state and the mode go back to normal before the run ends, as
  // the flag and the mode are shared with other tests.
  TheReviewState().splitterPresent = false;
  canvas->SetTemplateState(0);
  ConversionMode = 0;
  run.RunToEnd();
}

// A text instrument's menu opens at the pointer, whatever point the
// request carries; with the pointer elsewhere a little inside the
// instrument's corner.
TEST_F(DesignerTextInstruments, TheMenuOpensAtThePointerOrInsideTheCorner) {
  AddText(2, design::CTextInstrument::kLabel);
  AddRow<CRecLabelInfo>(screen, [](CRecLabelInfo& r) { r.ControlID = 2; });
  HeldRun run(u"Texts.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  design::CTextInstrument* label = TextOf(*canvas, 2);
  ASSERT_NE(label, nullptr);
  CRect window;
  label->GetWindowRect(&window);
  // The two offsets differ, 30 and 12 against 10 and 10, so a menu at the pointer cannot be
  // mistaken for one at the corner. Both points are screen coordinates, as GetWindowRect gives
  // them.
  const CPoint inside = window.TopLeft() + CSize(30, 12);
  const CPoint corner = window.TopLeft() + CSize(10, 10);
  // A request from the keyboard carries the point (-1, -1) by Windows convention. The second row
  // asks 50 pixels beyond the far corner and still expects the pointer's place, so the point in
  // the request must not be used.
  struct Case {
    const char* what;
    CPoint pointer, asked, opened;
  } cases[] = {
      {"a right click", inside, inside, inside},
      {"asked elsewhere with the pointer on it", inside, window.BottomRight() + CSize(50, 50), inside},
      {"from the keyboard with the pointer on it", inside, CPoint(-1, -1), inside},
      {"from the keyboard with the pointer elsewhere", window.BottomRight() + CSize(5, 5), CPoint(-1, -1), corner},
  };
  // The pointer is moved before the request is sent, because the menu's place depends on where it
  // is at that moment.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::SetCursorPos(c.pointer.x, c.pointer.y);
    MenuRecorder menus(label);
    label->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(label->m_hWnd), MAKELPARAM(c.asked.x, c.asked.y));
    ASSERT_EQ(menus.shown.size(), 1u);
    EXPECT_EQ(CPoint(menus.shown[0].point), c.opened);
  }
  run.RunToEnd();
}

TEST_F(DesignerTextInstruments, SetChannelAsksEachKindForWhatItsInputIs) {
  AddEveryKind();
  HeldRun run(u"Texts.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  // A child keeps its parent dialog in a screen template, while a read-out changes from the
  // channel list to the computations.
  struct Case {
    const char* what;
    int id;
    int conversionMode;
    UINT dialog;
  } cases[] = {
      {"a child: its parent", 7, 0, CSelectParent::IDD},
      {"a child in a screen template: its parent still", 7, 1, CSelectParent::IDD},
      {"a read-out: its channel", 3, 0, CChannelSelect::IDD},
      {"a label: its channel", 2, 0, CChannelSelect::IDD},
      {"a read-out in a screen template: its computations, the sensors among them", 3, 1, CShowComputations::IDD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConversionMode = c.conversionMode;
    win32::ScriptedResponder responder;
    // Stays -1 if the computations dialog does not open, a count that a list cannot have.
    LRESULT sensors = -1;
    // The three dialogs all have an answer, so that the wrong one is closed and then reported by
    // its template id instead of staying open. The sensors have to be counted here, while the
    // dialog and its list exist.
    responder.OnDialog(CShowComputations::IDD, [&sensors](HWND d) -> win32::ModalAnswer {
      sensors = SendDlgItemMessage(d, CShowComputations::kSensorList, LB_GETCOUNT, 0, 0);
      return IDCANCEL;
    });
    responder.OnDialog(CSelectParent::IDD, IDCANCEL);
    responder.OnDialog(CChannelSelect::IDD, IDCANCEL);
    TextOf(*canvas, c.id)->SendMessage(WM_COMMAND, design::CTextInstrument::kDesignSetChannels, 0);
    ASSERT_EQ(responder.Requests().size(), 1u);
    EXPECT_EQ(responder.Requests()[0].templateId, c.dialog);
    if (c.dialog == CShowComputations::IDD) EXPECT_EQ(sensors, CShowComputations::kSensorTypes);
  }
  ConversionMode = 0;

  // The child's parent changed after its creation: the target counter, the
  // one instrument before it with a threshold, is what it shows it is
  // connected to.
  design::CTextInstrument* child = TextOf(*canvas, 7);
  win32::ScriptedResponder responder;
  // Entry 0 is "None", so entry 1 is the first parent on offer: the target counter 5, which lies
  // below the child's id 7.
  responder.OnDialog(CSelectParent::IDD, [](HWND d) -> win32::ModalAnswer {
    SendDlgItemMessage(d, CSelectParent::kParents, CB_SETCURSEL, 1, 0);
    ClickButton(d, IDOK);
    return std::nullopt;
  });
  child->SendMessage(WM_COMMAND, design::CTextInstrument::kDesignSetChannels, 0);
  EXPECT_TRUE(canvas->IsModified());
  child->SendMessage(WM_COMMAND, design::DesignTimeMenu::kShowConnected, 0);
  // The window with the connections is not modal: it is still up when the command returns, and the
  // review state holds it.
  CWnd* connections = TheReviewState().connectedChannelsWindow;
  ASSERT_NE(connections, nullptr);
  CString shown;
  connections->GetDlgItemText(CShowConnectedChannels::kTextId, shown);
  // Looks for the counter's name within the text, as the window may say more than that.
  EXPECT_NE(std::u16string(shown.GetString()).find(u"Goal"), std::u16string::npos) << win32::ToUtf8(shown.GetString());
  // The window would otherwise still be open when the run ends and leave its pointer in the review
  // state.
  CInstrument::CloseConnectedChannelsWindow();
  run.RunToEnd();
}

TEST_F(DesignerTextInstruments, ALabelWhoseTextIsBeingTypedIsNotDeleted) {
  AddEveryKind();
  HeldRun run(u"Texts.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  design::CTextInstrument* label = TextOf(*canvas, 2);
  // Puts the keyboard focus into the label's text control. The focus is the sign of typing that
  // the deletion is expected to respect.
  label->SendMessage(WM_COMMAND, design::CTextInstrument::kDesignSetText, 0);
  EXPECT_EQ(::GetFocus(), label->TextControl.m_hWnd) << "\"Set Text\" puts the typing into the label";
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDYES);
  // True here does not mean that the label was deleted. The two checks after it tell: no question
  // was asked, and the canvas still finds the same instrument.
  EXPECT_TRUE(label->DeleteAtDesignTime());
  EXPECT_TRUE(responder.Requests().empty()) << "not even asked";
  EXPECT_EQ(canvas->FindInstrument(-1, 2, true), label);
  run.RunToEnd();
}

// Selects a row of a list view, as a click would.
void SelectRow(HWND dialog, int listId, int row) {
  // LVM_SETITEMSTATE takes the row from its WPARAM and changes just the bits in `stateMask`, so
  // the rest of the structure can stay zero.
  LVITEM state{};
  state.stateMask = LVIS_SELECTED;
  state.state = LVIS_SELECTED;
  SendDlgItemMessage(dialog, listId, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
}

// The canvas has no data: a read-out shows a zero with its decimals; a
// label given an item of an array channel shows the channel and the item.
TEST_F(DesignerTextInstruments, TheReadOutShowsItsDecimalsAndTheLabelItsChannelsItem) {
  // The set has no other virtual channel, so this one is the first row of the channel list opened
  // below.
  AddRow<CRecVirtChan>(SuitePath(root.ChannelSet()), [](CRecVirtChan& r) {
    r.VChannelNumber = 110;
    r.AlgorithmID = 85;  // an array: items A, B and their difference
    r.OutputType = 5;
    r.Input1 = 1;
    r.Description = u"Pair";
  });
  // Precision 0 shows the zero as "0", and precision 3 shows it as "0.000", with no separator in
  // the first case.
  for (const auto& [id, precision] : {std::pair{3, 0}, std::pair{4, 3}}) {
    AddText(id, design::CTextInstrument::kNumeric);
    // The captures are written as copies with their own names because C++17 does not let a lambda
    // capture structured bindings directly.
    AddRow<CRecNumericInfo>(screen, [id = id, precision = precision](CRecNumericInfo& r) {
      r.ControlID = short(id);
      r.ChannelNumber = 1;
      r.ChannelDescription = u"EMG";
      r.Precision = BYTE(precision);
    });
  }
  AddText(2, design::CTextInstrument::kLabel);
  AddRow<CRecLabelInfo>(screen, [](CRecLabelInfo& r) {
    r.ControlID = 2;
    r.Text = u"Calm";
  });
  HeldRun run(u"Texts.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  // Reads the text control, so the checks compare what is on the canvas and not a member of the
  // instrument.
  const auto shown = [](design::CTextInstrument* text) {
    CString value;
    text->TextControl.GetWindowText(value);
    return std::u16string(value.GetString());
  };
  EXPECT_EQ(shown(TextOf(*canvas, 3)), u"0");
  EXPECT_EQ(shown(TextOf(*canvas, 4)), u"0.000");

  win32::ScriptedResponder responder;
  // The two dialogs follow one another: choosing the array channel here brings up the list of its
  // items.
  responder.OnDialog(CChannelSelect::IDD, [](HWND d) -> win32::ModalAnswer {
    SelectRow(d, CChannelSelect::kListId, 0);
    testsupport::Click(d, IDOK);
    return std::nullopt;
  });
  responder.OnDialog(CSelectArrayItem::IDD, [](HWND d) -> win32::ModalAnswer {
    // Row 1 is the second item, B, which together with the channel's description gives "Pair, B".
    SelectRow(d, CSelectArrayItem::kListId, 1);
    testsupport::Click(d, IDOK);
    return std::nullopt;
  });
  design::CTextInstrument* label = TextOf(*canvas, 2);
  label->SendMessage(WM_COMMAND, design::CTextInstrument::kDesignSetChannels, 0);
  // The stored text "Calm" has been replaced by the channel and its item.
  EXPECT_EQ(shown(label), u"Pair, B");
  run.RunToEnd();
}

// The counters offered to an animation's link are listed by what they
// show on the canvas, which their text controls hold, with their ids.
TEST_F(DesignerTextInstruments, TheCounterListShowsWhatEachCounterDisplays) {
  AddEveryKind();
  HeldRun run(u"Texts.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  // The target counter is being retyped: the list takes the new text.
  TextOf(*canvas, 5)->TextControl.SetWindowText(u"Goal reached");
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 100, 200), canvas, 900));
  // The limit 100 lies above the ids on the screen, so no counter is left out because of its id.
  canvas->FillCounterCombo(combo, 100);
  // Holds each entry's text with its item data, so that one comparison covers the texts, the ids
  // and their order.
  std::vector<std::pair<std::u16string, DWORD_PTR>> listed;
  for (int i = 0; i < combo.GetCount(); ++i) {
    CString text;
    combo.GetLBText(i, text);
    listed.emplace_back(text.GetString(), combo.GetItemData(i));
  }
  // Taken from the control, because what a counter displays need not be its name "Breaths". The
  // check that it is not empty keeps the comparison below from matching two blanks.
  CString breaths;
  TextOf(*canvas, 4)->TextControl.GetWindowText(breaths);
  EXPECT_FALSE(breaths.IsEmpty()) << "the counter shows something";
  // "None" comes first with id 0, then the counters by id. The time-above counter 6 is not
  // offered, although its id is below the limit.
  EXPECT_EQ(listed, (std::vector<std::pair<std::u16string, DWORD_PTR>>{
                        {u"None", 0}, {breaths.GetString(), 4}, {u"Goal reached", 5}}));
  // The combo is a child window of the canvas but a local of this test, so it is destroyed here,
  // before the run takes the canvas down.
  combo.DestroyWindow();
  run.RunToEnd();
}

}  // namespace
