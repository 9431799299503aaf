// The dialogs of the value instruments' design-time halves: the child
// bar's parent choice.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "DialogDriving.h"
#include "designer/settings/CBarChildSettings.h"
#include "designer/settings/SettingsCanvas.h"
#include "instruments/tests/ScreenSupport.h"
#include "mfc/CComboBox.h"

using namespace designertest;
using testsupport::ClickButton;

namespace {

// Offers every instrument of the screen below the limit, as the canvas's
// source list does for instruments with a threshold output.
class ScreenSources : public SettingsCanvas {
 public:
  explicit ScreenSources(CScreen& screen) : m_screen(screen) {}
  void FillSourceCombo(CComboBox& combo, int limit, bool, bool none) override {
    if (none) combo.SetItemData(combo.AddString(u"None"), 0);
    for (CInstrument* instrument : m_screen.Instruments())
      if (instrument->m_controlId < limit)
        combo.SetItemData(combo.AddString(instrument->m_name), static_cast<DWORD_PTR>(instrument->m_controlId));
  }

 private:
  CScreen& m_screen;
};

class DesignerValueInstruments : public ::testing::Test {
 protected:
  void SetUp() override { LoadDesignerTexts(); }

  void Add(int controlId, int type, const char16_t* name) {
    auto instrument = std::make_unique<CTestInstrument>(&host, controlId, type);
    instrument->m_name = name;
    instruments.push_back(std::move(instrument));
  }

  CTestHost host;
  std::vector<std::unique_ptr<CTestInstrument>> instruments;
};

TEST_F(DesignerValueInstruments, AChildBarFollowsOnlyAnEarlierBarTargetCounterOrPercentage) {
  Add(1, 5, u"Bar");
  Add(2, 19, u"Goal");
  Add(3, 2, u"Numeric");
  Add(4, 24, u"Share");
  Add(6, 5, u"Later bar");
  Add(5, 21, u"Child");
  CTestInstrument& child = *instruments.back();
  ScreenSources canvas(host);
  CBarChildSettings dialog(&child, &canvas);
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
                  EXPECT_EQ(listed, (std::vector<std::u16string>{PanelsmithText(1224).GetString(), u"Bar", u"Goal", u"Share"}));
                  EXPECT_EQ(SendDlgItemMessage(d, CBarChildSettings::kParents, CB_GETCURSEL, 0, 0), 2);
                  EXPECT_EQ(IsDlgButtonChecked(d, CBarChildSettings::kVertical), BST_CHECKED) << "a new child stands upright";
                  CheckRadioButton(d, CBarChildSettings::kHorizontal, CBarChildSettings::kVertical, CBarChildSettings::kHorizontal);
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

TEST_F(DesignerValueInstruments, AChildBarWithoutAnEarlierCandidateCannotBeConfirmed) {
  Add(2, 2, u"Numeric");
  Add(3, 21, u"Child");
  Add(4, 5, u"Later bar");
  ScreenSources canvas(host);
  CBarChildSettings dialog(instruments[1].get(), &canvas);
  win32::ScriptedResponder responder;
  responder.OnMessageBox(PanelsmithText(525).GetString(), IDOK);
  std::vector<std::u16string> boxes;
  EXPECT_EQ(testsupport::RunDriven(
                responder, dialog, CBarChildSettings::IDD,
                [&](HWND d) {
                  EXPECT_EQ(SendDlgItemMessage(d, CBarChildSettings::kParents, CB_GETCOUNT, 0, 0), 1);
                  ClickButton(d, IDOK);
                },
                boxes),
            IDCANCEL);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(dialog.m_parentId, 0);
}

}  // namespace
