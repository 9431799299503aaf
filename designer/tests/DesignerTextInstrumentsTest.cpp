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
  bool pacers = true;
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

}  // namespace
