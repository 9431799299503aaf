// Message boxes drawn in the classic look, rendered to
// renders/MessageBox.png.
#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "gdi/MessageBoxLook.h"

using namespace painttest;

namespace {

TEST(MessageBoxLook, ButtonsOfTheTypeWithTheDefaultMarked) {
  struct Case {
    UINT type;
    std::vector<int> ids;
  };
  const Case cases[] = {
      {MB_OK, {IDOK}},
      {MB_OKCANCEL, {IDOK, IDCANCEL}},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}},
      {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}},
  };
  for (const Case& c : cases) {
    const auto layout = gdi::LayOutMessageBox(u"Text", u"Caption", c.type);
    EXPECT_EQ(layout.buttonIds, c.ids) << c.type;
    ASSERT_EQ(layout.buttons.size(), c.ids.size());
    EXPECT_EQ(layout.defaultButton, static_cast<int>((c.type & MB_DEFMASK) >> 8));
    // Buttons sit in one row, centred (to a pixel), inside the box.
    EXPECT_LE(std::abs(layout.buttons.front().left - (layout.size.cx - layout.buttons.back().right)), 1);
    EXPECT_LT(layout.buttons.back().bottom, layout.size.cy);
  }
}

TEST(MessageBoxLook, RendersCaptionIconTextAndButtons) {
  const char16_t* text = u"The session file could not be opened.\nDo you want to try again?";
  const UINT type = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;
  const auto layout = gdi::LayOutMessageBox(text, u"Aurelon", type);
  HBITMAP bitmap = gdi::RenderMessageBoxToBitmap(text, u"Aurelon", type);
  ASSERT_TRUE(gdi::SaveBitmapToPng(bitmap, std::filesystem::path(AURELON_RENDER_DIR) / "MessageBox.png"));
  Rendered image(bitmap);
  EXPECT_EQ(image.Width(), layout.size.cx);
  EXPECT_EQ(image.At(layout.size.cx / 2, 10), GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_GT(image.Count(layout.icon, RGB(0, 0, 255)), 400);
  EXPECT_GT(image.CountDark(layout.text), 100);
  // Two lines of text: ink in both halves.
  const int middle = (layout.text.top + layout.text.bottom) / 2;
  EXPECT_GT(image.CountDark(RECT{layout.text.left, middle, layout.text.right, layout.text.bottom}), 50);
  const RECT no = layout.buttons[1];
  const RECT yes = layout.buttons[0];
  EXPECT_EQ(image.At(no.left, no.top), GetSysColor(COLOR_WINDOWFRAME));  // the default button's frame
  EXPECT_EQ(image.At(yes.left, yes.top), GetSysColor(COLOR_3DLIGHT));
  EXPECT_GT(image.CountDark(RECT{yes.left + 4, yes.top + 4, yes.right - 4, yes.bottom - 4}), 5);
}

}  // namespace
