// The dialogs the text kinds' design-time halves open: the parent of a
// numeric or pacer child and the computation type of a settings
// instrument.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "DialogDriving.h"
#include "designer/CSelectComputationType.h"
#include "designer/CSelectParent.h"
#include "designer/settings/CCounterSettings.h"
#include "designer/settings/SettingsCanvas.h"
#include "instruments/CInstrument.h"
#include "instruments/tests/ScreenSupport.h"
#include "mfc/CComboBox.h"

using namespace designertest;
using testsupport::ClickButton;

namespace {

// The canvas's two lists: which one the dialog asked for, with what limit.
class ListingCanvas : public SettingsCanvas {
 public:
  void FillSourceCombo(CComboBox& combo, int limit, bool channels, bool none) override {
    asked = "sources";
    askedLimit = limit;
    askedChannels = channels;
    if (none) combo.SetItemData(combo.AddString(u"None"), 0);
    combo.SetItemData(combo.AddString(u"Pulse bar"), 0x20000 | 3);
  }
  void FillParentCombo(CComboBox& combo, int limit) override {
    asked = "pacers";
    askedLimit = limit;
    combo.SetItemData(combo.AddString(u"None"), 0);
    if (pacers) combo.SetItemData(combo.AddString(u"4: Respiration Pacer"), 4);
  }
  bool IsInstrumentNameUnique(int, const CString& name) override { return name.CompareNoCase(u"Other") != 0; }
  void BroadcastSourceRenamed(int, const CString& name) override { renamedTo.push_back(name.GetString()); }
  bool pacers = true;
  std::vector<std::u16string> renamedTo;
  std::string asked;
  int askedLimit = -1;
  bool askedChannels = true;
};

class DesignerTextInstruments : public ::testing::Test {
 protected:
  void SetUp() override { LoadDesignerTexts(); }
};

TEST_F(DesignerTextInstruments, TheParentDialogListsEarlierInstrumentsAndRefusesNone) {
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
      {"numeric child", 33, true, 0, 1, "sources", 0, IDOK, 3, u"Pulse bar", 0},
      {"numeric child, its parent shown", 33, true, 3, -1, "sources", 1, IDOK, 3, u"Pulse bar", 0},
      {"pacer child", 36, true, 0, 1, "pacers", 0, IDOK, 4, u"4: Respiration Pacer", 0},
      {"pacer child without pacers", 36, false, 0, -1, "pacers", 0, IDCANCEL, 0, u"", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListingCanvas canvas;
    canvas.pacers = c.pacers;
    CTestHost host;
    CTestInstrument child(&host, 9, c.type);
    CSelectParent dialog(&child, &canvas);
    dialog.m_parentId = c.current;
    win32::ScriptedResponder responder;
    responder.OnMessageBox(PanelsmithText(730).GetString(), IDOK);
    std::vector<std::u16string> boxes;
    const INT_PTR result = testsupport::RunDriven(
        responder, dialog, CSelectParent::IDD,
        [&](HWND d) {
          EXPECT_EQ(testsupport::DialogItemText(d, CSelectParent::kInstrumentId), u"Instrument ID: 9");
          EXPECT_EQ(SendDlgItemMessage(d, CSelectParent::kParents, CB_GETCURSEL, 0, 0), c.selectedAtOpening);
          if (c.choose >= 0) SendDlgItemMessage(d, CSelectParent::kParents, CB_SETCURSEL, c.choose, 0);
          ClickButton(d, IDOK);
        },
        boxes);
    EXPECT_EQ(canvas.asked, c.list);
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
    dialog.m_counterName = owner.m_name;
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    std::vector<std::u16string> boxes;
    const INT_PTR result = testsupport::RunDriven(
        responder, dialog, C::IDD,
        [&](HWND d) {
          EXPECT_EQ(testsupport::Visible(d, C::kName), c.mode != C::kTimeAbove);
          EXPECT_EQ(testsupport::Visible(d, C::kTargetValue), c.mode == C::kTarget);
          testsupport::SetItem(d, C::kName, c.name);
          testsupport::SetItem(d, C::kTargetValue, c.target);
          SendDlgItemMessage(d, C::kInputs, CB_SETCURSEL, c.input, 0);
          SendMessage(d, WM_COMMAND, MAKEWPARAM(C::kInputs, CBN_SELCHANGE), 0);
          ClickButton(d, IDOK);
        },
        boxes);
    EXPECT_EQ(canvas.askedLimit, 9) << "an instrument made after the counter is no input";
    if (c.refusal == 0) {
      EXPECT_EQ(result, IDOK);
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(dialog.m_inputId, 0x20000 | 3);
      EXPECT_EQ(dialog.m_inputName, u"Pulse bar");
      continue;
    }
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], PanelsmithText(c.refusal).GetString());
    EXPECT_TRUE(canvas.renamedTo.empty()) << "no rename before every check passed";
  }
}

TEST_F(DesignerTextInstruments, ChoosingNoResetClearsTheInverseReset) {
  using C = CCounterSettings;
  ListingCanvas canvas;
  CTestHost host;
  CTestInstrument owner(&host, 9, 3);
  C dialog(C::kCounter, &owner, &canvas);
  dialog.m_counterName = u"Count";
  dialog.m_inputName = u"Pulse";
  dialog.m_resetName = u"pulse";  // chosen by its beginning, whatever the case
  dialog.m_inversedReset = true;
  win32::ScriptedResponder responder;
  std::vector<std::u16string> boxes;
  testsupport::RunDriven(
      responder, dialog, C::IDD,
      [&](HWND d) {
        EXPECT_EQ(SendDlgItemMessage(d, C::kInputs, CB_GETCURSEL, 0, 0), 1);
        EXPECT_EQ(SendDlgItemMessage(d, C::kResets, CB_GETCURSEL, 0, 0), 1);
        EXPECT_EQ(IsDlgButtonChecked(d, C::kInversed), BST_CHECKED);
        SendDlgItemMessage(d, C::kResets, CB_SETCURSEL, 0, 0);
        SendMessage(d, WM_COMMAND, MAKEWPARAM(C::kResets, CBN_SELCHANGE), 0);
        EXPECT_FALSE(testsupport::Enabled(d, C::kInversed));
        EXPECT_EQ(IsDlgButtonChecked(d, C::kInversed), BST_UNCHECKED);
        ClickButton(d, IDOK);
      },
      boxes);
  EXPECT_FALSE(dialog.m_inversedReset);
  EXPECT_EQ(dialog.m_resetId, 0);
  EXPECT_TRUE(dialog.m_resetName.IsEmpty());
}

}  // namespace
