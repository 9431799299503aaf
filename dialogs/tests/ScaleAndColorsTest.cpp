// The trend graph's scale (its range or automatic scaling) and the event
// colours (one or four, with the chooser's custom colours kept in
// "colors.ini" from one opening to the next).
#include <gtest/gtest.h>

#include "CurrentChannelSetTest.h"
#include "DialogTestSupport.h"
#include "HelpKeys.h"
#include "datafiles/Formatting.h"
#include "dialogs/CScaleSettings.h"
#include "dialogs/CSelectColors.h"

namespace scaleandcolors {

using namespace dialogtest;

// Drives the scale dialog and the event colour dialog as a user would and checks what each shows,
// accepts and leaves in its members. Each test fills a dialog's members, then hands Run a driver
// that acts on the open window. Message boxes raised meanwhile land in the shared boxes, which a
// test compares once Run has returned. The custom colours live in a global array, so the test
// using them clears it itself.
class ScaleAndColors : public CurrentChannelSetTest {
 public:
  template <class Dialog>
  INT_PTR Run(Dialog& dialog, UINT id, const std::function<void(HWND)>& drive) {
    // Answers whatever warning appears with OK, so a refusal returns to the dialog instead of
    // blocking the run.
    responder.OnMessageBox(u"", IDOK);
    return testsupport::RunDriven(responder, dialog, id, drive, boxes);
  }
  std::vector<std::u16string> boxes;
};

// Both limits are inclusive: -1000000 to 1000000 passes, while one unit beyond either end is
// refused. The 5 to 5 range is refused too, yet passes with automatic scaling on.
TEST_F(ScaleAndColors, TheScaleRefusesAnEmptyOrTooWideRangeUnlessItScalesItself) {
  struct Case {
    const char* what;
    const char16_t* minimum;
    const char16_t* maximum;
    bool automatic;
    bool refused;
  } cases[] = {
      {"5 to 5", u"5", u"5", false, true},
      {"the widest range", u"-1000000", u"1000000", false, false},
      {"below the range", u"-1000001", u"0", false, true},
      {"above the range", u"0", u"1000001", false, true},
      {"automatic", u"5", u"5", true, false},
  };
  // An empty range and one beyond the limits are refused with this same text.
  const std::u16string refusal = Text(755) + u" El rango de la escala va de -1000000 a 1000000.";
  for (const Case& c : cases) {
    CScaleSettings dialog(nullptr);
    dialog.m_minimum = 1;
    dialog.m_maximum = 2;
    const INT_PTR result = Run(dialog, CScaleSettings::IDD, [&](HWND hwnd) {
      EXPECT_EQ(DialogItemText(hwnd, CScaleSettings::kMaximumId), u"2") << c.what;
      SetItem(hwnd, CScaleSettings::kMinimumId, c.minimum);
      SetItem(hwnd, CScaleSettings::kMaximumId, c.maximum);
      if (c.automatic) {
        Click(hwnd, CScaleSettings::kAutomaticId);
        EXPECT_EQ(DialogItemText(hwnd, CScaleSettings::kMinimumId), u"") << c.what;
        EXPECT_FALSE(Enabled(hwnd, CScaleSettings::kMinimumId)) << c.what;
      }
      ClickButton(hwnd, IDOK);
    });
    // A refused OK leaves the dialog open; it is then cancelled after the driver, hence IDCANCEL.
    EXPECT_EQ(result, c.refused ? IDCANCEL : IDOK) << c.what;
    EXPECT_EQ(boxes, c.refused ? std::vector<std::u16string>{refusal} : std::vector<std::u16string>{}) << c.what;
    EXPECT_EQ(dialog.m_automatic, c.automatic ? 1 : 0) << c.what;
  }
  // Unchecking automatic scaling shows the stored range again.
  CScaleSettings dialog(nullptr);
  dialog.m_minimum = -3;
  dialog.m_maximum = 7;
  dialog.m_automatic = 1;
  Run(dialog, CScaleSettings::IDD, [&](HWND hwnd) {
    // Opened with automatic scaling on, the field is blank although -3 is stored; the click then
    // brings -3 back.
    EXPECT_EQ(DialogItemText(hwnd, CScaleSettings::kMinimumId), u"");
    Click(hwnd, CScaleSettings::kAutomaticId);
    EXPECT_EQ(DialogItemText(hwnd, CScaleSettings::kMinimumId), u"-3");
    EXPECT_TRUE(Enabled(hwnd, CScaleSettings::kMaximumId));
  });
}

TEST_F(ScaleAndColors, EventKindsSevenAndEightChooseOneColour) {
  for (int kind : {CSelectColors::kEventStarted, CSelectColors::kEventEnded}) {
    CSelectColors dialog(nullptr, nullptr, kind);
    dialog.m_colors = {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9), RGB(10, 11, 12)};
    responder.OnColorDialog(RGB(200, 0, 0), 1);
    const INT_PTR result = Run(dialog, CSelectColors::IDD, [&](HWND hwnd) {
      EXPECT_EQ(DialogItemText(hwnd, CSelectColors::kFirstButtonId), Text(kind == 7 ? 2376 : 2377));
      // The ids of the four buttons and swatches are consecutive, so the first id plus 1 to 3
      // reaches those that must be hidden.
      for (int i = 1; i < 4; ++i) {
        EXPECT_FALSE(Visible(hwnd, CSelectColors::kFirstButtonId + i));
        EXPECT_FALSE(Visible(hwnd, CSelectColors::kFirstSwatchId + i));
      }
      Click(hwnd, CSelectColors::kFirstButtonId);
      Picture picture(hwnd, "dialogs_selectcolors");
      // The mask drops the top byte of the pixel, which a plain RGB value leaves at zero.
      EXPECT_EQ(picture.InItem(CSelectColors::kFirstSwatchId, 10, 10) & 0xFFFFFF, RGB(200, 0, 0));
      ClickButton(hwnd, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // The three colours without a visible button must come back as they were set.
    EXPECT_EQ(dialog.m_colors, (std::array<COLORREF, 4>{RGB(200, 0, 0), RGB(4, 5, 6), RGB(7, 8, 9), RGB(10, 11, 12)}));
  }
}

TEST_F(ScaleAndColors, TheCustomColoursAreKeptAcrossOpeningsAndHelpOpensNothing) {
  std::fill(std::begin(g_CustomColors), std::end(g_CustomColors), COLORREF(0));
  for (int opening = 0; opening < 2; ++opening) {
    CSelectColors dialog(nullptr, nullptr, 1);
    // The chooser is cancelled: the colour stays; what the user made of
    // the custom colours stays too.
    responder.OnCommonDialog(u"Color", [](HWND) -> win32::ModalAnswer {
      // Changes the shared array in place before cancelling, as a user who defines a custom colour
      // and then backs out.
      g_CustomColors[3] = RGB(9, 99, 199);
      return IDCANCEL;
    }, 1);
    Run(dialog, CSelectColors::IDD, [&](HWND hwnd) {
      if (opening == 0) {
        Click(hwnd, CSelectColors::kFirstButtonId + 2);
      } else {
        // The array was zeroed after the first opening, so this value can only come from what that
        // opening stored.
        EXPECT_EQ(g_CustomColors[3], RGB(9, 99, 199));
      }
      testsupport::HelpRequests help;
      HELPINFO request{};
      request.cbSize = sizeof request;
      request.iContextType = HELPINFO_WINDOW;
      // The request is answered as handled, yet no help may be opened.
      EXPECT_EQ(::SendMessage(hwnd, WM_HELP, 0, LPARAM(&request)), TRUE);
      EXPECT_TRUE(help.seen.empty());
      ClickButton(hwnd, IDCANCEL);
    });
    EXPECT_EQ(dialog.m_colors[2], COLORREF(0));
    // Without this the second opening would find the colour still in memory and prove nothing
    // about the stored copy.
    std::fill(std::begin(g_CustomColors), std::end(g_CustomColors), COLORREF(0));
  }
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "colors.ini"));
}

}  // namespace scaleandcolors
