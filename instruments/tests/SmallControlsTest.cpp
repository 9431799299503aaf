// The constant range dialog's checks and the small controls' colours and
// keys.
#include <vector>

#include "instruments/CColorStaticST.h"
#include "instruments/CConstantRangeSettings.h"
#include "instruments/CTextControl.h"

#include "RenderProbe.h"
#include "ScreenSupport.h"
#include "SoundDialogSupport.h"

namespace {

using namespace sound_dialogs;

// Runs the constant range dialog modally and exercises a colour static, a fake button and a text
// label directly on windows. The dialog tests set the dialog's members first, work its items
// inside the driver handed to Run, and read the result and the collected message boxes once Run
// has returned. The control tests create each child under a host window, probe it by messages or
// by comparing two renderings, and destroy the child before its host.
class ConstantRangeTest : public SoundDialogTest {
 protected:
  CTestHost host;
  CTestInstrument graph{&host, 7, 25};
};

TEST_F(ConstantRangeTest, OkRefusesARangeOrOffsetOutsideItsLimitsOnlyWhenTheRangeIsConstant) {
  // The rows sit on both sides of the limits: a range of 1999.5 passes where 2000 and 0 are
  // refused, and an offset of 100 passes where 100.5 and 0 are refused.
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
      // The range starts at 5, so the empty, disabled edit seen here is the result of the click.
      // OK then has to accept the empty values.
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
    // A refused OK leaves the dialog open, and Run then cancels it, so a refusal shows up as
    // IDCANCEL.
    EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL);
    ASSERT_EQ(boxes.size(), c.accepted ? 0u : 1u);
    if (!c.accepted) EXPECT_EQ(boxes[0].text, Text(1438));
  }
}

// Clearing the box empties the two values; ticking it again enables them
// as they are, empty, for new values.
TEST_F(ConstantRangeTest, TickingTheBoxAgainEnablesTheEmptiedValues) {
  CConstantRangeSettings dialog(&graph);
  dialog.ConstantRange = 1;
  dialog.Range = 5;
  dialog.Offset = 5;
  Run(dialog, CConstantRangeSettings::IDD, [&](HWND hwnd) {
    // Shows that the edit held the stored 5 at first, so that its emptiness after the two clicks
    // comes from the clearing.
    EXPECT_NE(DialogItemText(hwnd, CConstantRangeSettings::kRangeId), u"");
    Click(hwnd, CConstantRangeSettings::kConstantId);
    Click(hwnd, CConstantRangeSettings::kConstantId);
    for (int id : {CConstantRangeSettings::kRangeId, CConstantRangeSettings::kOffsetId}) {
      EXPECT_TRUE(Enabled(hwnd, id));
      EXPECT_EQ(DialogItemText(hwnd, id), u"");
    }
    Click(hwnd, IDCANCEL);
  });
}

TEST(SmallControls, AColourStaticPaintsInItsColoursAndAFakeButtonWantsTheArrowKeys) {
  CColorStaticST label;
  label.SetBkColor(RGB(10, 20, 30));
  // The value -1 is not kept as a colour: the label takes the system's button text colour in its
  // place.
  label.SetTextColor(static_cast<COLORREF>(-1));
  EXPECT_EQ(label.TextColor, ::GetSysColor(COLOR_BTNTEXT));
  EXPECT_EQ(label.BackgroundColor, RGB(10, 20, 30));
  auto* host = new CTestHost;  // deletes itself with its window
  ASSERT_TRUE(host->Create(nullptr, u"Screen"));
  CFakeButton button;
  ASSERT_TRUE(button.Create(u"Go", WS_CHILD, CRect(0, 0, 40, 20), host, 1));
  // A control answers this message to tell the dialog manager which keys it handles itself.
  // Without the arrow flag the arrows would move the focus to a neighbouring control.
  EXPECT_EQ(button.SendMessage(WM_GETDLGCODE), static_cast<LRESULT>(DLGC_WANTARROWS));
  button.DestroyWindow();
  host->DestroyWindow();
}

// A double-click on a label puts the caret between the characters it was
// made between: before the text at its start, past it at its end, and in
// the middle where the click was, where the label then draws it.
TEST(SmallControls, ADoubleClickOnALabelPutsTheCaretWhereItWasClicked) {
  auto* host = new CTestHost;  // deletes itself with its window
  ASSERT_TRUE(host->Create(nullptr, u"Screen"));
  constexpr int kWidth = 240, kHeight = 30;
  CTextControl label;
  ASSERT_TRUE(label.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, CRect(0, 0, kWidth, kHeight), host, 1));
  label.SetWindowText(u"Breathe in and out");
  const int length = label.GetWindowTextLength();
  // Both ends start at -1, which is no valid caret position, so a selection that was never filled
  // in cannot pass for a caret at 0.
  const auto caretAfterClickAt = [&](int x) {
    label.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, 8));
    int start = -1, end = -1;
    label.GetSel(start, end);
    EXPECT_EQ(start, end) << "a caret, nothing selected";
    return end;
  };
  EXPECT_EQ(caretAfterClickAt(0), 0);
  EXPECT_EQ(caretAfterClickAt(kWidth - 4), length);

  // The first picture has to be taken before the middle click, so that the caret is what differs
  // between the two.
  host->SetFocus();  // no caret shows
  RenderProbe before(label.m_hWnd, "label_without_caret");
  constexpr int kClickX = 60;
  const int middle = caretAfterClickAt(kClickX);
  EXPECT_GT(middle, 0);
  EXPECT_LT(middle, length);
  RenderProbe after(label.m_hWnd, "label_with_caret");
  std::vector<int> changed;
  // Collects each column that differs in at least one row; the break keeps a column from being
  // listed twice.
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y)
      if (before.At(x, y) != after.At(x, y)) {
        changed.push_back(x);
        break;
      }
  // With no changed column the loop below would check nothing and pass.
  ASSERT_FALSE(changed.empty()) << "no caret drawn";
  // The caret stands between characters, not exactly at the clicked pixel, so columns 54 to 66 are
  // accepted for a click at 60.
  for (int x : changed) EXPECT_NEAR(x, kClickX, 6) << "the caret is drawn away from the click";
  label.DestroyWindow();
  host->DestroyWindow();
}

}  // namespace
