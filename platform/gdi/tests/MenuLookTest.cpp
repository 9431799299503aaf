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

// An item's own picture (MIIM_BITMAP) comes back as set. Under
// MNS_CHECKORBMP it shares the check column, giving way to a check picture
// and to the mark of a checked item; without the style it has a column of
// its own after the marks.
TEST(MenuLook, ItemPicturesShareTheCheckColumnOnlyUnderCheckOrBitmap) {
  constexpr COLORREF kBlue = RGB(0, 0, 210), kRed = RGB(200, 0, 0);
  const auto solid = [](COLORREF color) {
    std::vector<std::uint32_t> pixels(16 * 16, (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color));
    return CreateBitmap(16, 16, 1, 32, pixels.data());
  };
  HBITMAP blue = solid(kBlue), red = solid(kRed);
  const COLORREF mark = GetSysColor(COLOR_MENUTEXT);
  for (const bool checkOrPicture : {true, false}) {
    SCOPED_TRACE(checkOrPicture ? "MNS_CHECKORBMP" : "no style");
    HMENU bar = CreatePopupMenu();
    HMENU menu = CreatePopupMenu();
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), u"Instruments");
    AppendMenu(menu, MF_STRING, 10, u"Pictured");
    AppendMenu(menu, MF_STRING | MF_CHECKED, 11, u"Pictured and checked");
    AppendMenu(menu, MF_STRING, 12, u"Check picture first");
    AppendMenu(menu, MF_STRING, 13, u"Cleared");
    MENUITEMINFO set{};
    set.cbSize = sizeof set;
    set.fMask = MIIM_BITMAP;
    set.hbmpItem = blue;
    for (UINT command : {10u, 11u, 12u, 13u}) ASSERT_TRUE(SetMenuItemInfo(menu, command, FALSE, &set));
    ASSERT_TRUE(SetMenuItemBitmaps(menu, 12, MF_BYCOMMAND, red, nullptr));
    set.hbmpItem = nullptr;
    ASSERT_TRUE(SetMenuItemInfo(menu, 13, FALSE, &set));
    MENUITEMINFO got{};
    got.cbSize = sizeof got;
    got.fMask = MIIM_BITMAP | MIIM_CHECKMARKS;
    ASSERT_TRUE(GetMenuItemInfo(menu, 0, TRUE, &got));
    EXPECT_EQ(got.hbmpItem, blue);
    EXPECT_EQ(got.hbmpUnchecked, nullptr) << "the item picture is not a check picture";
    if (checkOrPicture) {
      // Set on the parent, it reaches the popup below.
      MENUINFO style{};
      style.cbSize = sizeof style;
      style.fMask = MIM_STYLE | MIM_APPLYTOSUBMENUS;
      style.dwStyle = MNS_CHECKORBMP;
      ASSERT_TRUE(SetMenuInfo(bar, &style));
    }
    MENUINFO read{};
    read.cbSize = sizeof read;
    read.fMask = MIM_STYLE;
    ASSERT_TRUE(GetMenuInfo(menu, &read));
    EXPECT_EQ(read.dwStyle, checkOrPicture ? MNS_CHECKORBMP : 0u);

    HBITMAP bitmap = gdi::RenderPopupMenuToBitmap(menu);
    ASSERT_NE(bitmap, nullptr);
    const char* file = checkOrPicture ? "PopupMenuCheckOrPicture.png" : "PopupMenuPictureColumn.png";
    ASSERT_TRUE(gdi::SaveBitmapToPng(bitmap, std::filesystem::path(AURELON_RENDER_DIR) / file));
    Rendered image(bitmap);
    // Rows are 19 pixels high from the frame; the check column is 20 wide,
    // and the picture column, where there is one, the next 20.
    const auto checkColumn = [](int row) { return RECT{3, 3 + 19 * row, 23, 22 + 19 * row}; };
    const auto pictureColumn = [](int row) { return RECT{23, 3 + 19 * row, 43, 22 + 19 * row}; };
    const int whole = 16 * 16;
    if (checkOrPicture) {
      EXPECT_GE(image.Count(checkColumn(0), kBlue), whole);
      EXPECT_EQ(image.Count(checkColumn(1), kBlue), 0) << "a checked item shows its mark, not its picture";
      EXPECT_GE(image.Count(checkColumn(1), mark), 15);
      EXPECT_GE(image.Count(checkColumn(2), kRed), whole);
      EXPECT_EQ(image.Count(checkColumn(2), kBlue), 0);
      for (int row = 0; row < 4; ++row) EXPECT_EQ(image.Count(pictureColumn(row), kBlue), 0) << "no picture column";
    } else {
      for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(image.Count(checkColumn(row), kBlue), 0) << row;
        EXPECT_GE(image.Count(pictureColumn(row), kBlue), whole) << row;
      }
      EXPECT_GE(image.Count(checkColumn(1), mark), 15) << "the mark beside the picture";
      EXPECT_GE(image.Count(checkColumn(2), kRed), whole);
    }
    EXPECT_EQ(image.Count(checkColumn(3), kBlue) + image.Count(pictureColumn(3), kBlue), 0) << "a cleared picture";
    DestroyMenu(bar);
    DeleteObject(bitmap);
  }
  DeleteObject(blue);
  DeleteObject(red);
}

}  // namespace

