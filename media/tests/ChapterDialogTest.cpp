// The chapter dialog driven headless: its texts, its range, and a number
// that moves with the arrow keys only.
#include <gtest/gtest.h>

#include <filesystem>

#include "DialogDriving.h"
#include "TestLanguage.h"
#include "datafiles/LanguageTexts.h"
#include "gdi/WindowDc.h"
#include "media/CChapterdlg.h"
#include "win32/Responder.h"
#include "win32/Utf.h"

namespace {

using testsupport::DialogItemText;
using testsupport::Text;

// Each case fills the dialog's three fields, then DoModal runs it while a scripted responder acts
// as the user. The responder posts the keys and a click on OK, and the case ends by reading
// m_nChapter back from the dialog object.
class ChapterDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { LoadTestLanguage(); }
};

TEST_F(ChapterDialogTest, TheArrowKeysMoveTheChapterWithinItsRangeAndTypingDoesNot) {
  const struct {
    int chapter, minimum, maximum;
    std::vector<WPARAM> keys;  // VK_UP, VK_DOWN, or a character typed
    int answer;
  } cases[] = {
      {1, 1, 1, {VK_UP, VK_UP}, 1},
      {1, 1, 1, {VK_DOWN}, 1},
      {3, 1, 9, {'7', VK_UP}, 4},
      {3, 1, 9, {VK_DOWN, VK_DOWN, VK_DOWN}, 1},
      {8, 1, 9, {VK_UP, VK_UP, '5'}, 9},
  };
  // Title, label and picture do not depend on the case, so the first one alone checks them.
  bool rendered = false;
  for (const auto& c : cases) {
    CChapterdlg dialog(nullptr);
    dialog.m_nChapter = c.chapter;
    dialog.m_nMinimum = c.minimum;
    dialog.m_nMaximum = c.maximum;
    win32::ScriptedResponder responder;
    responder.OnDialog(CChapterdlg::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      EXPECT_EQ(DialogItemText(hwnd, CChapterdlg::kChapterEdit), win32::FromUtf8(std::to_string(c.chapter)));
      if (!rendered) {
        EXPECT_EQ(Text(2052), [&] {
          char16_t title[64] = {};
          GetWindowText(hwnd, title, 64);
          return std::u16string(title);
        }());
        EXPECT_EQ(DialogItemText(hwnd, CChapterdlg::kLabel), Text(2053));
        EXPECT_TRUE(RenderWindowToPng(hwnd, std::filesystem::path(AURELON_RENDER_DIR) / "chapter-dialog.png"));
        rendered = true;
      }
      const HWND edit = GetDlgItem(hwnd, CChapterdlg::kChapterEdit);
      // Posting queues the keys ahead of the OK click, so they are handled first and in order.
      // From 3 with minimum 1, three VK_DOWN give 2, 1, 1. The code alone picks the message, so
      // '&' and '(' cannot be typed here: they equal VK_UP and VK_DOWN.
      for (WPARAM key : c.keys) PostMessage(edit, key == VK_UP || key == VK_DOWN ? WM_KEYDOWN : WM_CHAR, key, 1);
      PostMessage(GetDlgItem(hwnd, IDOK), BM_CLICK, 0, 0);
      return std::nullopt;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK) << c.chapter;
    EXPECT_EQ(dialog.m_nChapter, c.answer) << c.chapter << " keys " << c.keys.size();
  }
}

}  // namespace
