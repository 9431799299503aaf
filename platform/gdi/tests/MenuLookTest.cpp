// Popup menus drawn in the classic look, rendered to renders/PopupMenu.png.
#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "gdi/MenuLook.h"

using namespace painttest;

namespace {

TEST(MenuLook, ItemsChecksSeparatorsSubmenusAndHighlight) {
  HMENU menu = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  AppendMenu(sub, MF_STRING, 20, u"Inner");
  AppendMenu(menu, MF_STRING | MF_CHECKED, 10, u"&Checked\tCtrl+K");
  AppendMenu(menu, MF_STRING | MF_GRAYED, 11, u"Disabled");
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"More");
  AppendMenu(menu, MF_STRING, 12, u"Highlighted");
  HBITMAP bitmap = gdi::RenderPopupMenuToBitmap(menu, 4);
  ASSERT_NE(bitmap, nullptr);
  ASSERT_TRUE(gdi::SaveBitmapToPng(bitmap, std::filesystem::path(AURELON_RENDER_DIR) / "PopupMenu.png"));
  Rendered image(bitmap);
  const SIZE size = gdi::MeasurePopupMenu(menu);
  EXPECT_EQ(image.Width(), size.cx);
  EXPECT_EQ(image.Height(), 6 + 4 * 19 + 9);
  // Rows start below the three-pixel frame, 19 pixels each; the separator
  // takes 9.
  EXPECT_GE(image.Count(RECT{3, 3, 23, 22}, GetSysColor(COLOR_MENUTEXT)), 15);  // the check mark
  EXPECT_GT(image.CountDark(RECT{size.cx / 2, 3, size.cx - 3, 22}), 5);        // the shortcut text
  EXPECT_GT(image.Count(RECT{23, 22, size.cx, 41}, GetSysColor(COLOR_GRAYTEXT)), 5);
  EXPECT_EQ(image.CountDark(RECT{23, 22, size.cx - 3, 41}), 0);
  EXPECT_EQ(image.At(size.cx / 2, 41 + 3), GetSysColor(COLOR_BTNSHADOW));  // the etched separator
  EXPECT_GE(image.Count(RECT{size.cx - 19, 50, size.cx - 3, 69}, GetSysColor(COLOR_MENUTEXT)), 4);  // submenu arrow
  EXPECT_GT(image.Count(RECT{3, 69, size.cx - 3, 88}, GetSysColor(COLOR_HIGHLIGHT)), 19 * (size.cx - 6) / 2);
  EXPECT_EQ(gdi::RenderPopupMenuToBitmap(nullptr), nullptr);
  DestroyMenu(menu);
}

}  // namespace
