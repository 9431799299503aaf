// Popup menus drawn in the classic look, rendered to renders/PopupMenu.png.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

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

// Item pictures stand in the check mark's place: the unchecked one on an
// unchecked item, the checked one (in place of the mark) on a checked
// item; an item without pictures keeps the plain mark.
TEST(MenuLook, ItemBitmapsTakeTheCheckMarksPlace) {
  constexpr COLORREF kRed = RGB(200, 0, 0), kGreen = RGB(0, 160, 0);
  const auto solid = [](COLORREF color) {
    std::vector<std::uint32_t> pixels(16 * 15, (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color));
    return CreateBitmap(16, 15, 1, 32, pixels.data());
  };
  HBITMAP red = solid(kRed), green = solid(kGreen);
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, 10, u"Pictured");
  AppendMenu(menu, MF_STRING | MF_CHECKED, 11, u"Pictured and checked");
  AppendMenu(menu, MF_STRING | MF_CHECKED, 12, u"Plain");
  ASSERT_TRUE(SetMenuItemBitmaps(menu, 0, MF_BYPOSITION, red, green));
  ASSERT_TRUE(SetMenuItemBitmaps(menu, 11, MF_BYCOMMAND, red, green));
  MENUITEMINFO info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_CHECKMARKS;
  ASSERT_TRUE(GetMenuItemInfo(menu, 10, FALSE, &info));
  EXPECT_EQ(info.hbmpUnchecked, red);
  EXPECT_EQ(info.hbmpChecked, green);
  HBITMAP bitmap = gdi::RenderPopupMenuToBitmap(menu);
  ASSERT_NE(bitmap, nullptr);
  ASSERT_TRUE(gdi::SaveBitmapToPng(bitmap, std::filesystem::path(AURELON_RENDER_DIR) / "PopupMenuBitmaps.png"));
  Rendered image(bitmap);
  // The check column is 20 pixels wide from the frame, each row 19 high.
  EXPECT_GE(image.Count(RECT{3, 3, 23, 22}, kRed), 16 * 15);
  EXPECT_EQ(image.Count(RECT{3, 3, 23, 22}, kGreen), 0);
  EXPECT_GE(image.Count(RECT{3, 22, 23, 41}, kGreen), 16 * 15);
  EXPECT_EQ(image.Count(RECT{3, 22, 23, 41}, GetSysColor(COLOR_MENUTEXT)), 0) << "no mark over the picture";
  EXPECT_GE(image.Count(RECT{3, 41, 23, 60}, GetSysColor(COLOR_MENUTEXT)), 15) << "the plain mark";
  EXPECT_EQ(image.Count(RECT{23, 3, 40, 60}, kRed) + image.Count(RECT{23, 3, 40, 60}, kGreen), 0)
      << "the text column stays clear";
  DestroyMenu(menu);
  DeleteObject(bitmap);
  DeleteObject(red);
  DeleteObject(green);
}

// An item's own picture (MIIM_BITMAP) comes back as set and is drawn in
// the check column; a check picture for the item's state is drawn instead
// of it, and clearing the picture leaves the column empty.
TEST(MenuLook, ItemPictureStandsInTheCheckColumn) {
  constexpr COLORREF kBlue = RGB(0, 0, 210), kRed = RGB(200, 0, 0);
  const auto solid = [](COLORREF color) {
    std::vector<std::uint32_t> pixels(16 * 16, (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color));
    return CreateBitmap(16, 16, 1, 32, pixels.data());
  };
  HBITMAP blue = solid(kBlue), red = solid(kRed);
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, 10, u"Pictured");
  AppendMenu(menu, MF_STRING, 11, u"Check picture first");
  AppendMenu(menu, MF_STRING, 12, u"Cleared");
  MENUITEMINFO set{};
  set.cbSize = sizeof set;
  set.fMask = MIIM_BITMAP;
  set.hbmpItem = blue;
  for (UINT command : {10u, 11u, 12u}) ASSERT_TRUE(SetMenuItemInfo(menu, command, FALSE, &set));
  ASSERT_TRUE(SetMenuItemBitmaps(menu, 11, MF_BYCOMMAND, red, nullptr));
  set.hbmpItem = nullptr;
  ASSERT_TRUE(SetMenuItemInfo(menu, 12, FALSE, &set));
  MENUITEMINFO got{};
  got.cbSize = sizeof got;
  got.fMask = MIIM_BITMAP | MIIM_CHECKMARKS;
  ASSERT_TRUE(GetMenuItemInfo(menu, 0, TRUE, &got));
  EXPECT_EQ(got.hbmpItem, blue);
  EXPECT_EQ(got.hbmpUnchecked, nullptr) << "the item picture is not a check picture";
  ASSERT_TRUE(GetMenuItemInfo(menu, 12, FALSE, &got));
  EXPECT_EQ(got.hbmpItem, nullptr);
  HBITMAP bitmap = gdi::RenderPopupMenuToBitmap(menu);
  ASSERT_NE(bitmap, nullptr);
  ASSERT_TRUE(gdi::SaveBitmapToPng(bitmap, std::filesystem::path(AURELON_RENDER_DIR) / "PopupMenuItemPicture.png"));
  Rendered image(bitmap);
  EXPECT_GE(image.Count(RECT{3, 3, 23, 22}, kBlue), 16 * 16);
  EXPECT_GE(image.Count(RECT{3, 22, 23, 41}, kRed), 16 * 16);
  EXPECT_EQ(image.Count(RECT{3, 22, 23, 41}, kBlue), 0);
  EXPECT_EQ(image.Count(RECT{3, 41, 23, 60}, kBlue), 0);
  DestroyMenu(menu);
  DeleteObject(bitmap);
  DeleteObject(blue);
  DeleteObject(red);
}

}  // namespace

