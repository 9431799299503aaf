// Controls in their other states: a dropped combo box, disabled and pushed
// buttons, a focused list and edit, an icon view, and a parent that changes
// item colours through NM_CUSTOMDRAW. Rendered to renders/ControlStates.png.
#include <gtest/gtest.h>

#include <utility>

#include "WindowTestSupport.h"
#include "win32/Ctl.h"
#include "win32/CtlListView.h"
#include "win32/Utf.h"

using namespace painttest;

namespace {

constexpr COLORREF kCustomText = RGB(200, 0, 0);

HWND Child(HWND parent, const char16_t* className, const char16_t* text, DWORD style, RECT r, DWORD exStyle = 0) {
  return CreateWindowEx(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                        r.bottom - r.top, parent, nullptr, nullptr, nullptr);
}

// Colours the second row of every list view red through custom draw.
std::optional<LRESULT> CustomDrawParent(HWND, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_NOTIFY) return std::nullopt;
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header->code != NM_CUSTOMDRAW) return std::nullopt;
  auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
  if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
  if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && draw->nmcd.dwItemSpec == 1) draw->clrText = kCustomText;
  return CDRF_DODEFAULT;
}

void AddRows(HWND list, std::initializer_list<const char16_t*> names) {
  int i = 0;
  for (const char16_t* name : names) {
    LVITEM item{};
    item.mask = LVIF_TEXT;
    item.iItem = i++;
    item.pszText = const_cast<LPTSTR>(name);
    SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
  }
}

TEST(ControlStates, DroppedComboDisabledPushedFocusedAndCustomDrawn) {
  HWND parent = MakeWindow(GetSysColor(COLOR_BTNFACE), RECT{0, 0, 420, 260}, WS_POPUP, nullptr, CustomDrawParent);
  HWND combo = Child(parent, WC_COMBOBOX, u"", CBS_DROPDOWNLIST, RECT{10, 10, 130, 110});
  for (const char16_t* text : {u"Red", u"Green", u"Blue"})
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  SendMessage(combo, CB_SETCURSEL, 1, 0);
  SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
  HWND disabled = Child(parent, u"Button", u"Disabled", BS_PUSHBUTTON | WS_DISABLED, RECT{150, 10, 250, 34});
  HWND pushed = Child(parent, u"Button", u"Pushed", BS_PUSHBUTTON, RECT{260, 10, 360, 34});
  SendMessage(pushed, BM_SETSTATE, TRUE, 0);
  HWND report = Child(parent, WC_LISTVIEW, u"", LVS_REPORT | LVS_NOCOLUMNHEADER, RECT{150, 50, 290, 120}, WS_EX_CLIENTEDGE);
  LVCOLUMN column{};
  column.mask = LVCF_WIDTH;
  column.cx = 120;
  SendMessage(report, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&column));
  AddRows(report, {u"Plain row", u"Custom row"});
  HWND icons = Child(parent, WC_LISTVIEW, u"", LVS_ICON, RECT{300, 50, 410, 250}, WS_EX_CLIENTEDGE);
  AddRows(icons, {u"Icon one"});
  LVITEM selected{};
  selected.stateMask = selected.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessage(icons, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&selected));
  HWND edit = Child(parent, u"Edit", u"Caret", 0, RECT{150, 140, 290, 160}, WS_EX_CLIENTEDGE);
  SendMessage(edit, EM_SETSEL, 5, 5);
  ShowWindow(parent, SW_SHOW);
  SetFocus(icons);

  ASSERT_TRUE(RenderWindowToPng(parent, std::filesystem::path(AURELON_RENDER_DIR) / "ControlStates.png"));
  Rendered image(parent);
  // The dropped list shows its rows under the field, the current one
  // highlighted.
  EXPECT_GT(image.Count(RECT{12, 50, 128, 60}, GetSysColor(COLOR_HIGHLIGHT)), 300);
  EXPECT_GT(image.CountDark(RECT{12, 30, 128, 46}), 5);
  // Disabled text is grey with a light emboss; a pushed button is sunken.
  EXPECT_GT(image.Count(RECT{150, 10, 250, 34}, GetSysColor(COLOR_GRAYTEXT)), 10);
  EXPECT_EQ(image.CountDark(RECT{153, 13, 247, 31}), 0);
  EXPECT_EQ(image.At(260, 10), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(image.At(359, 33), GetSysColor(COLOR_BTNSHADOW));  // flat, no dark outer corner
  EXPECT_EQ(image.At(249, 33), GetSysColor(COLOR_3DDKSHADOW));  // the raised one beside it
  // The parent's custom colour on the second row only.
  EXPECT_EQ(image.CountNear(RECT{152, 52, 288, 68}, kCustomText, 60), 0);
  EXPECT_GT(image.CountNear(RECT{152, 68, 288, 84}, kCustomText, 60), 5);
  // The focused icon view highlights its selected label.
  EXPECT_GT(image.Count(RECT{302, 92, 408, 122}, GetSysColor(COLOR_HIGHLIGHT)), 100);
  DestroyWindow(parent);
}

// A report list that selects whole rows still ends each text at its own
// column: a first text wider than its column is cut there, and the next
// column shows only its own text, selected or not.
TEST(ControlStates, AFullRowListCutsTheFirstTextAtItsColumn) {
  HWND parent = MakeWindow(kWhite, RECT{0, 0, 300, 80});
  HWND list = Child(parent, WC_LISTVIEW, u"", LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS, RECT{0, 0, 300, 80});
  SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
  for (int width : {60, 200}) {
    LVCOLUMN column{};
    column.mask = LVCF_WIDTH;
    column.cx = width;
    SendMessage(list, LVM_INSERTCOLUMN, 1, reinterpret_cast<LPARAM>(&column));
  }
  AddRows(list, {u"Barras con umbral y sonido, gráficos de líneas", u"Barras con umbral y sonido, gráficos de líneas"});
  LVITEM selected{};
  selected.stateMask = selected.state = LVIS_SELECTED;
  SendMessage(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&selected));
  ShowWindow(parent, SW_SHOW);

  Rendered image(parent);
  RECT first{LVIR_BOUNDS}, second{LVIR_BOUNDS};
  SendMessage(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
  SendMessage(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
  // The first column shows the start of the text; the second stays empty.
  EXPECT_GT(image.CountDark(RECT{2, first.top, 58, first.bottom}), 20);
  EXPECT_EQ(image.CountDark(RECT{62, first.top, 300, first.bottom}), 0);
  const RECT rest{62, second.top, 258, second.bottom};
  const COLORREF fill = image.At(250, (second.top + second.bottom) / 2);
  EXPECT_NE(fill, kWhite) << "the selected row is highlighted to its end";
  EXPECT_EQ(image.Count(rest, fill), (rest.right - rest.left) * (rest.bottom - rest.top))
      << "no text in the second column of the selected row";
  DestroyWindow(parent);
}

// A list with more rows and wider columns than it shows draws its own
// scroll bars beside its client area: arrow buttons and a thumb in the
// track.
TEST(ControlStates, AListShowsTheScrollBarsOfWhatItCannotShow) {
  HWND parent = MakeWindow(kWhite, RECT{0, 0, 220, 120});
  HWND list = Child(parent, WC_LISTVIEW, u"", LVS_REPORT, RECT{10, 10, 210, 110}, WS_EX_CLIENTEDGE);
  LVCOLUMN column{};
  column.mask = LVCF_WIDTH;
  column.cx = 300;
  SendMessage(list, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&column));
  AddRows(list, {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8"});
  ShowWindow(parent, SW_SHOW);
  ASSERT_TRUE(RenderWindowToPng(parent, std::filesystem::path(AURELON_RENDER_DIR) / "ListScrollBars.png"));
  Rendered image(parent);
  // Inside the list's sunken edge: the bars lie along its right and bottom
  // edges, each arrow button dark with its arrow, the client area beside.
  const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
  const RECT inner{12, 12, 208, 108};
  EXPECT_GT(image.CountDark(RECT{inner.right - cx + 3, inner.top + 3, inner.right - 3, inner.top + 13}), 2) << "the up arrow";
  EXPECT_GT(image.CountDark(RECT{inner.left + 3, inner.bottom - cy + 3, inner.left + 13, inner.bottom - 3}), 2)
      << "the left arrow";
  EXPECT_EQ(image.At(inner.right - cx - 2, inner.bottom - cy - 2), kWhite) << "the rows' background ends at the bars";
  // The horizontal thumb, at the columns' start, spans the bar's height.
  EXPECT_EQ(image.At(inner.left + 40, inner.bottom - cy / 2), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(image.At(inner.left + 40, inner.bottom - 1), GetSysColor(COLOR_3DDKSHADOW));
  DestroyWindow(parent);
}

// The extended combo box draws the chosen item's selected image before its
// text in the field, and each dropped row's image before the row's text.
// A list whose view the program switches through its style (a dialog's
// thumbnails box) shows the view it switched to at once: the pictures
// come and go with the report's header.
TEST(ControlStates, AListViewShowsTheViewItsStyleSwitchesTo) {
  constexpr COLORREF kRed = RGB(255, 0, 0);
  HWND parent = MakeWindow(kWhite, RECT{0, 0, 300, 200});
  HWND list = Child(parent, WC_LISTVIEW, u"", LVS_REPORT, RECT{10, 10, 290, 190});
  LVCOLUMN column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.cx = 200;
  column.pszText = const_cast<LPTSTR>(u"Screen");
  SendMessage(list, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&column));
  HIMAGELIST pictures = ImageList_Create(120, 60, ILC_COLOR32, 1, 1);
  HBITMAP picture = SolidBitmap(kRed, 120, 60);
  ImageList_Add(pictures, picture, nullptr);
  SendMessage(list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(pictures));
  LVITEM item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.pszText = const_cast<LPTSTR>(u"Relax");
  SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
  ShowWindow(parent, SW_SHOW);
  const RECT inside{10, 10, 290, 190};
  EXPECT_EQ(Rendered(ShownPicture(parent)).Count(inside, kRed), 0) << "a report shows no pictures";
  SetWindowLongPtr(list, GWL_STYLE, GetWindowLongPtr(list, GWL_STYLE) & ~LVS_REPORT);
  EXPECT_GT(Rendered(ShownPicture(parent)).Count(inside, kRed), 5000) << "the icon view shows the picture";
  SetWindowLongPtr(list, GWL_STYLE, GetWindowLongPtr(list, GWL_STYLE) | LVS_REPORT);
  EXPECT_EQ(Rendered(ShownPicture(parent)).Count(inside, kRed), 0) << "back in the report, the picture is gone";
  DestroyWindow(parent);
  ImageList_Destroy(pictures);
  DeleteObject(picture);
}

// A report of three rows needs no scroll bar; the same list in icon view,
// its pictures reaching below the list, does. The bar that comes takes a strip
// of what was the report's area, where the report's grid lines were: the
// bar shows there, with its arrows, not the report's old picture.
TEST(ControlStates, AScrollBarThatComesShowsOverWhatTheListShowedThere) {
  HWND parent = MakeWindow(kWhite, RECT{0, 0, 300, 200});
  HWND list = Child(parent, WC_LISTVIEW, u"", LVS_REPORT, RECT{10, 10, 290, 190});
  SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES, LVS_EX_GRIDLINES);
  LVCOLUMN column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.cx = 300;
  column.pszText = const_cast<LPTSTR>(u"Screen");
  SendMessage(list, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&column));
  HIMAGELIST pictures = ImageList_Create(120, 100, ILC_COLOR32, 1, 1);
  HBITMAP tall = SolidBitmap(RGB(0, 160, 0), 120, 100);
  ImageList_Add(pictures, tall, nullptr);
  SendMessage(list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(pictures));
  AddRows(list, {u"Relax", u"Focus", u"Breathe"});
  ShowWindow(parent, SW_SHOW);
  DeleteObject(ShownPicture(parent));
  ASSERT_FALSE(GetWindowLongPtr(list, GWL_STYLE) & WS_VSCROLL);
  SetWindowLongPtr(list, GWL_STYLE, GetWindowLongPtr(list, GWL_STYLE) & ~LVS_REPORT);
  const HBITMAP picture = ShownPicture(parent);
  ASSERT_TRUE(GetWindowLongPtr(list, GWL_STYLE) & WS_VSCROLL);
  ASSERT_TRUE(gdi::SaveBitmapToPng(picture, std::filesystem::path(AURELON_RENDER_DIR) / "ControlStatesBarCame.png"));
  Rendered shown(picture);
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  // Its two arrows, dark on their buttons at either end of the strip.
  EXPECT_GT(shown.CountDark(RECT{290 - bar, 10, 290, 10 + bar}), 3) << "the up arrow";
  EXPECT_GT(shown.CountDark(RECT{290 - bar, 190 - bar, 290, 190}), 3) << "the down arrow";
  DestroyWindow(parent);
  ImageList_Destroy(pictures);
  DeleteObject(tall);
}

// A button's caption stands in the middle of its height, one of several
// lines (BS_MULTILINE) as a whole as well as a single line, unless BS_TOP
// or BS_BOTTOM puts it at an edge; so does a check box's.
TEST(ControlStates, AButtonsCaptionStandsInTheMiddleOfItsHeight) {
  struct Case {
    DWORD style;
    const char16_t* text;
    int place;  // -1 at the top, 0 in the middle, 1 at the bottom
  } cases[] = {
      {BS_PUSHBUTTON, u"Export", 0},
      {BS_PUSHBUTTON | BS_MULTILINE, u"Export", 0},
      {BS_PUSHBUTTON | BS_MULTILINE, u"Export the session data", 0},  // two lines
      {BS_PUSHBUTTON | BS_MULTILINE | BS_TOP, u"Export", -1},
      {BS_PUSHBUTTON | BS_MULTILINE | BS_BOTTOM, u"Export", 1},
      {BS_AUTOCHECKBOX | BS_MULTILINE, u"Export", 0},
  };
  constexpr RECT kPlace{10, 10, 110, 60};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.style << " " << win32::ToUtf8(c.text));
    HWND parent = MakeWindow(GetSysColor(COLOR_BTNFACE), RECT{0, 0, 120, 70}, WS_POPUP);
    Child(parent, u"Button", c.text, c.style, kPlace);
    ShowWindow(parent, SW_SHOW);
    Rendered shown(parent);
    // The caption's ink: its first and last rows inside the button's edges.
    int first = -1, last = -1;
    for (int y = kPlace.top + 3; y < kPlace.bottom - 3; ++y)
      if (shown.CountDark(RECT{kPlace.left + 3, y, kPlace.right - 3, y + 1}) > 0) {
        if (first < 0) first = y;
        last = y;
      }
    ASSERT_GE(first, 0) << "no caption";
    const int above = first - kPlace.top, below = kPlace.bottom - 1 - last;
    if (c.place == 0) EXPECT_LE(std::abs(above - below), 3) << above << " above, " << below << " below";
    if (c.place < 0) EXPECT_LT(above, below - 10);
    if (c.place > 0) EXPECT_GT(above, below + 10);
    DestroyWindow(parent);
  }
}

TEST(ControlStates, ExtendedComboShowsTheImagesOfItsItems) {
  constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 160, 0), kBlue = RGB(0, 0, 255);
  HWND parent = MakeWindow(kWhite, RECT{0, 0, 200, 120});
  HWND combo = Child(parent, WC_COMBOBOXEX, u"", CBS_DROPDOWNLIST, RECT{10, 10, 190, 110});
  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 3, 0);
  HBITMAP bitmaps[] = {SolidBitmap(kRed, 16, 16), SolidBitmap(kGreen, 16, 16), SolidBitmap(kBlue, 16, 16)};
  for (HBITMAP bitmap : bitmaps) ImageList_Add(images, bitmap, nullptr);
  EXPECT_EQ(SendMessage(combo, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images)), 0);
  // Item 0: red, blue when chosen; item 1: green.
  const int kinds[][2] = {{0, 2}, {1, 1}};
  for (int i = 0; i < 2; ++i) {
    COMBOBOXEXITEM item{};
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
    item.iItem = -1;
    item.pszText = const_cast<LPTSTR>(i == 0 ? u"Red" : u"Green");
    item.iImage = kinds[i][0];
    item.iSelectedImage = kinds[i][1];
    EXPECT_EQ(SendMessage(combo, CBEM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)), i);
  }
  SendMessage(combo, CB_SETCURSEL, 0, 0);
  SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
  ShowWindow(parent, SW_SHOW);
  ASSERT_TRUE(RenderWindowToPng(parent, std::filesystem::path(AURELON_RENDER_DIR) / "ExtendedCombo.png"));
  Rendered image(parent);
  const int field = static_cast<int>(SendMessage(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
  const int row = static_cast<int>(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0));
  const RECT fieldImage{10, 10, 40, 10 + field};
  EXPECT_GT(image.Count(fieldImage, kBlue), 150) << "the chosen item's selected image";
  EXPECT_GT(image.CountDark(RECT{40, 10, 100, 10 + field}), 5) << "its text after the image";
  const int list = 10 + field;
  EXPECT_GT(image.Count(RECT{10, list, 40, list + row}, kBlue), 100) << "the highlighted row";
  EXPECT_GT(image.Count(RECT{10, list + row, 40, list + 2 * row}, kGreen), 100);
  EXPECT_EQ(image.Count(RECT{10, list, 190, list + 2 * row}, kRed), 0);
  DestroyWindow(parent);
  ImageList_Destroy(images);
  for (HBITMAP bitmap : bitmaps) DeleteObject(bitmap);
}

TEST(ControlStates, FocusedEditShowsItsCaret) {
  HWND parent = MakeWindow(kWhite, RECT{0, 0, 200, 40});
  HWND edit = Child(parent, u"Edit", u"", 0, RECT{10, 10, 190, 30});
  ShowWindow(parent, SW_SHOW);
  SetFocus(edit);
  Rendered empty(parent);
  // An empty focused edit: the caret stands at the left margin.
  EXPECT_GT(empty.Count(RECT{10, 10, 16, 30}, GetSysColor(COLOR_WINDOWTEXT)), 8);
  DestroyWindow(parent);
}

// The first and last columns of dark pixels of a rendering inside `area`;
// -1 when there are none.
std::pair<int, int> InkedColumns(const Rendered& shown, const RECT& area) {
  std::pair<int, int> columns{-1, -1};
  for (int x = area.left; x < area.right; ++x) {
    if (shown.CountDark(RECT{x, area.top, x + 1, area.bottom}) == 0) continue;
    if (columns.first < 0) columns.first = x;
    columns.second = x;
  }
  return columns;
}

// An edit draws its text between the margins it is given: where the text
// starts (left aligned) or ends (right aligned) moves with the margin, and
// asking for the font's margins gives back the edit's usual ones.
TEST(ControlStates, AnEditDrawsItsTextInsideTheMarginsItIsGiven) {
  constexpr RECT kEdit{10, 10, 190, 30};
  struct Case {
    const char* name;
    DWORD align;
    WPARAM which;  // 0: no margins set
    WORD left, right;
    int shift;  // of the text's start (left) or end (right) from where margins of 0 put it
  };
  const Case cases[] = {
      {"usual margins", ES_LEFT, 0, 0, 0, 2},
      {"left margin 20", ES_LEFT, EC_LEFTMARGIN, 20, 0, 20},
      {"right margin alone leaves the left", ES_LEFT, EC_RIGHTMARGIN, 0, 30, 2},
      {"the font's margins", ES_LEFT, EC_USEFONTINFO, 0, 0, 2},
      {"right margin 20", ES_RIGHT, EC_RIGHTMARGIN, 0, 20, -20},
      {"usual margins, right aligned", ES_RIGHT, 0, 0, 0, -2},
  };
  auto inked = [&](DWORD align, WPARAM which, WORD left, WORD right) {
    HWND parent = MakeWindow(kWhite, RECT{0, 0, 200, 40});
    HWND edit = Child(parent, u"Edit", u"HHH", align, kEdit);
    if (which) SendMessage(edit, EM_SETMARGINS, which, MAKELPARAM(left, right));
    ShowWindow(parent, SW_SHOW);
    const auto columns = InkedColumns(Rendered(parent), kEdit);
    DestroyWindow(parent);
    return align == ES_RIGHT ? columns.second : columns.first;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int flush = inked(c.align, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0, 0);
    ASSERT_GE(flush, kEdit.left);
    EXPECT_EQ(inked(c.align, c.which, c.left, c.right), flush + c.shift);
  }
  HWND parent = MakeWindow(kWhite, RECT{0, 0, 200, 40});
  HWND edit = Child(parent, u"Edit", u"", ES_LEFT, kEdit);
  SendMessage(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(5, 7));
  EXPECT_EQ(SendMessage(edit, EM_GETMARGINS, 0, 0), MAKELONG(5, 7));
  DestroyWindow(parent);
}

// An edit keeps the static part it drew (its background) and repaints
// only where its old and new text lie when only the text changed: each
// change of the static part (the parent's colour, the size, the font) and
// a drawing through a DC of its own must show whole in the next picture.
TEST(ControlStates, AnEditRepaintsItsTextAndFollowsEveryChangeOfItsBackground) {
  COLORREF colour = RGB(250, 240, 200);
  HBRUSH brush = CreateSolidBrush(colour);
  HWND parent = MakeWindow(kWhite, RECT{0, 0, 260, 100}, WS_POPUP, nullptr,
                           [&brush](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
                             if (message != WM_CTLCOLORSTATIC) return std::nullopt;
                             return reinterpret_cast<LRESULT>(brush);
                           });
  HWND edit = Child(parent, u"Edit", u"88888888888888", ES_MULTILINE | ES_READONLY, RECT{10, 10, 250, 90});
  ShowWindow(parent, SW_SHOW);
  const RECT tail{60, 10, 250, 40};
  EXPECT_GT(Rendered(parent).CountDark(tail), 20) << "the long number";
  SetWindowText(edit, u"1");
  {
    Rendered one(parent);
    EXPECT_EQ(one.CountDark(tail), 0) << "the old digits are gone";
    EXPECT_GT(one.CountDark(RECT{10, 10, 30, 40}), 3) << "the new one shows";
    EXPECT_EQ(one.At(200, 70), colour);
  }
  auto recolour = [&](COLORREF now) {
    DeleteObject(brush);
    brush = CreateSolidBrush(colour = now);
    InvalidateRect(edit, nullptr, TRUE);
  };
  recolour(RGB(200, 230, 250));
  EXPECT_EQ(Rendered(parent).At(200, 70), colour) << "the parent's new colour all over";
  SetWindowPos(edit, nullptr, 0, 0, 240, 85, SWP_NOZORDER | SWP_NOMOVE);
  EXPECT_EQ(Rendered(parent).At(200, 93), colour) << "the new rows";
  HFONT big = CreateFont(-40, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, u"Sans");
  SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
  EXPECT_GT(Rendered(parent).CountDark(RECT{10, 40, 40, 60}), 3) << "the larger digit reaches lower";
  HDC own = GetDC(edit);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  const RECT daub{180, 60, 200, 80};
  FillRect(own, &daub, red);
  DeleteObject(red);
  ReleaseDC(edit, own);
  InvalidateRect(edit, nullptr, TRUE);
  EXPECT_EQ(Rendered(parent).At(200, 80), colour) << "what a DC of its own drew is painted over";
  DestroyWindow(parent);
  DeleteObject(big);
  DeleteObject(brush);
}

}  // namespace

namespace {

// Grid lines belong to the report view: the same list shown as icons, small
// icons or a list has none between its items, whether it was made in that
// view or switched to it from the report (a dialog's thumbnails box).
TEST(ControlStates, GridLinesShowInTheReportViewOnly) {
  struct Case {
    DWORD view;
    bool switched;  // made as a report, then switched through its style
    bool lines;
  } cases[] = {
      {LVS_REPORT, false, true}, {LVS_ICON, false, false},     {LVS_ICON, true, false},
      {LVS_SMALLICON, true, false}, {LVS_LIST, true, false},
  };
  const COLORREF grid = GetSysColor(COLOR_BTNFACE);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "view " << c.view << (c.switched ? " switched" : ""));
    HWND parent = MakeWindow(kWhite, RECT{0, 0, 300, 200});
    HWND list = Child(parent, WC_LISTVIEW, u"", c.switched ? LVS_REPORT : c.view, RECT{10, 10, 290, 190});
    SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT,
                LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    LVCOLUMN column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 120;
    column.pszText = const_cast<LPTSTR>(u"Screen");
    SendMessage(list, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&column));
    SendMessage(list, LVM_INSERTCOLUMN, 1, reinterpret_cast<LPARAM>(&column));
    AddRows(list, {u"Relax", u"Focus", u"Breathe"});
    ShowWindow(parent, SW_SHOW);
    if (c.switched) {
      DeleteObject(ShownPicture(parent));
      SetWindowLongPtr(list, GWL_STYLE, (GetWindowLongPtr(list, GWL_STYLE) & ~LVS_TYPEMASK) | c.view);
    }
    Rendered shown(ShownPicture(parent));
    // Below where a report's header ends, across the rows and under them.
    const int lines = shown.Count(RECT{10, 10 + win32::kListHeaderHeight, 290, 190}, grid);
    if (c.lines)
      EXPECT_GT(lines, 2 * 270) << "the rows' and columns' lines";
    else
      EXPECT_EQ(lines, 0);
    DestroyWindow(parent);
  }
}

}  // namespace
