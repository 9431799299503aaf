// The constant range dialog's checks and the small controls' colours and
// keys.
#include "instruments/CColorStaticST.h"
#include "instruments/CConstantRangeSettings.h"

#include "ScreenSupport.h"
#include "SoundDialogSupport.h"

namespace {

using namespace sound_dialogs;

class ConstantRangeTest : public SoundDialogTest {
 protected:
  CTestHost host;
  CTestInstrument graph{&host, 7, 25};
};

TEST_F(ConstantRangeTest, OkRefusesARangeOrOffsetOutsideItsLimitsOnlyWhenTheRangeIsConstant) {
  struct Case {
    bool constant;
    const char16_t* range;
    const char16_t* offset;
    bool accepted;
  } cases[] = {{true, u"2000", u"50", false}, {true, u"0", u"50", false},     {true, u"10", u"0", false},
               {true, u"10", u"100.5", false}, {true, u"1999.5", u"100", true}, {false, u"", u"", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(CString(c.range));
    CConstantRangeSettings dialog(&graph);
    dialog.ConstantRange = 1;
    dialog.Range = 5;
    dialog.Offset = 5;
    const INT_PTR result = Run(dialog, CConstantRangeSettings::IDD, [&](HWND hwnd) {
      if (!c.constant) {
        Click(hwnd, CConstantRangeSettings::kConstantId);
        EXPECT_EQ(DialogItemText(hwnd, CConstantRangeSettings::kRangeId), u"");
        EXPECT_FALSE(Enabled(hwnd, CConstantRangeSettings::kRangeId));
      } else {
        SetItem(hwnd, CConstantRangeSettings::kRangeId, c.range);
        SetItem(hwnd, CConstantRangeSettings::kOffsetId, c.offset);
      }
      Click(hwnd, IDOK);
    });
    EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL);
    ASSERT_EQ(boxes.size(), c.accepted ? 0u : 1u);
    if (!c.accepted) EXPECT_EQ(boxes[0].text, Text(1438));
  }
}

TEST(SmallControls, AColourStaticPaintsInItsColoursAndAFakeButtonWantsTheArrowKeys) {
  CColorStaticST label;
  label.SetBkColor(RGB(10, 20, 30));
  label.SetTextColor(static_cast<COLORREF>(-1));
  EXPECT_EQ(label.TextColor, ::GetSysColor(COLOR_BTNTEXT));
  EXPECT_EQ(label.BackgroundColor, RGB(10, 20, 30));
  auto* host = new CTestHost;  // deletes itself with its window
  ASSERT_TRUE(host->Create(nullptr, u"Screen"));
  CFakeButton button;
  ASSERT_TRUE(button.Create(u"Go", WS_CHILD, CRect(0, 0, 40, 20), host, 1));
  EXPECT_EQ(button.SendMessage(WM_GETDLGCODE), static_cast<LRESULT>(DLGC_WANTARROWS));
  button.DestroyWindow();
  host->DestroyWindow();
}

}  // namespace
