// List view: report columns with sub-items, item data, sorting by callback,
// GetNextItem, and LVN_ITEMCHANGED for selection and check-box changes made
// by clicks and keys.
#include "CtlTestSupport.h"

namespace {

using ctltest::Parent;
namespace input = win32::test;

constexpr int kView = 301;

// The part of an LVN_ITEMCHANGED notice that the tests compare. The defaulted comparison lets
// whole vectors be checked at once, so an extra, missing or misplaced notice fails the test.
struct Change {
  int item;
  UINT oldState;
  UINT newState;
  bool operator==(const Change&) const = default;
};

// Fixture with a two-column report list. Its parent handler copies state changes into changes and
// can veto them through refuseChanges. The handler is set before any items exist, so changes
// covers the whole test unless the test clears it.
class CtlListView : public ::testing::Test {
 protected:
  void SetUp() override {
    view = parent.Make(WC_LISTVIEW, LVS_REPORT | LVS_SHOWSELALWAYS, kView, {0, 0, 300, 200});
    parent.onNotify = [this](const NMHDR& header) -> std::optional<LRESULT> {
      if (header.code == LVN_ITEMCHANGED) {
        const auto& notice = reinterpret_cast<const NMLISTVIEW&>(header);
        // Notices about other changes, such as a new text, are left out, so filling the list does
        // not disturb the comparisons.
        if (notice.uChanged & LVIF_STATE) changes.push_back({notice.iItem, notice.uOldState, notice.uNewState});
      }
      // TRUE as the answer to LVN_ITEMCHANGING refuses the change before it is made.
      if (header.code == LVN_ITEMCHANGING && refuseChanges) return TRUE;
      return 0;
    };
    // The widths matter to the tests on layout: the first column covers 0 to 100 and the second
    // 100 to 160.
    AddColumn(0, u"Name", 100);
    AddColumn(1, u"Size", 60);
  }

  void AddColumn(int index, const char16_t* text, int width) {
    LVCOLUMN column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.pszText = const_cast<LPTSTR>(text);
    column.cx = width;
    ASSERT_EQ(SendMessage(view, LVM_INSERTCOLUMN, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column)), index);
  }

  // Inserting sets only the first column's text and the data, so the second column needs a message
  // of its own. That one uses the index the list answered with rather than the one asked for.
  int AddItem(int at, const char16_t* name, const char16_t* size, LPARAM data) {
    LVITEM item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = at;
    item.pszText = const_cast<LPTSTR>(name);
    item.lParam = data;
    const int index = static_cast<int>(SendMessage(view, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
    LVITEM sub{};
    sub.iSubItem = 1;
    sub.pszText = const_cast<LPTSTR>(size);
    SendMessage(view, LVM_SETITEMTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&sub));
    return index;
  }

  // Reads one cell. The row goes in wParam and the column in the structure, and an unanswered
  // message gives an empty string.
  std::u16string Text(int index, int subItem) {
    char16_t buffer[64] = {};
    LVITEM item{};
    item.iSubItem = subItem;
    item.pszText = buffer;
    item.cchTextMax = 64;
    SendMessage(view, LVM_GETITEMTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return buffer;
  }

  // Searches after start, not at it, so -1 begins with the first item and an answer of -1 means
  // that no further item fits. Feeding each answer back in walks through all matches.
  int Next(int start, UINT flags) {
    return static_cast<int>(SendMessage(view, LVM_GETNEXTITEM, static_cast<WPARAM>(start), MAKELPARAM(flags, 0)));
  }

  UINT State(int index, UINT mask) {
    return static_cast<UINT>(SendMessage(view, LVM_GETITEMSTATE, static_cast<WPARAM>(index), mask));
  }

  std::vector<Change> changes;
  bool refuseChanges = false;
  Parent parent;
  HWND view = nullptr;
};

// Orders items by their data, which is what the list hands to the callback. The third argument
// comes from the wParam of LVM_SORTITEMS and sets the direction: 1 is ascending, -1 descending.
// The values are compared instead of subtracted, since a difference of two LPARAMs may not fit in
// the int returned.
int CALLBACK ByDataSigned(LPARAM a, LPARAM b, LPARAM sign) {
  return static_cast<int>(sign) * (a < b ? -1 : (a > b ? 1 : 0));
}

TEST_F(CtlListView, ItemsSubItemsDataAndSortingByCallback) {
  AddItem(0, u"beta", u"20", 20);
  AddItem(1, u"alpha", u"5", 5);
  AddItem(0, u"gamma", u"30", 30);  // inserted in front
  ASSERT_EQ(SendMessage(view, LVM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(Text(0, 0), u"gamma");
  EXPECT_EQ(Text(2, 1), u"5");
  EXPECT_EQ(parent.Count(WM_NOTIFY, static_cast<int>(LVN_INSERTITEM)), 3);

  // Descending by data gives 30, 20, 5, which is the order the items already had. The ascending
  // sort after it has to turn them round, with alpha and its 5 in front.
  ASSERT_TRUE(SendMessage(view, LVM_SORTITEMS, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(ByDataSigned)));
  EXPECT_EQ(Text(0, 0), u"gamma");
  EXPECT_EQ(Text(1, 0), u"beta");
  EXPECT_EQ(Text(2, 0), u"alpha");
  EXPECT_EQ(Text(2, 1), u"5");  // sub-items move with their item
  SendMessage(view, LVM_SORTITEMS, 1, reinterpret_cast<LPARAM>(ByDataSigned));
  EXPECT_EQ(Text(0, 0), u"alpha");

  LVITEM item{};
  item.mask = LVIF_PARAM;
  item.iItem = 2;
  ASSERT_TRUE(SendMessage(view, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(item.lParam, 30);
  LVFINDINFO find{};
  find.flags = LVFI_PARAM;
  find.lParam = 20;
  // After the ascending sort, data 20 belongs to beta at index 1. The start of -1 includes the
  // first item in the search.
  EXPECT_EQ(SendMessage(view, LVM_FINDITEM, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), 1);

  EXPECT_TRUE(SendMessage(view, LVM_DELETEITEM, 0, 0));
  EXPECT_EQ(Text(0, 0), u"beta");
  EXPECT_EQ(parent.Count(WM_NOTIFY, static_cast<int>(LVN_DELETEITEM)), 1);
  EXPECT_TRUE(SendMessage(view, LVM_DELETEALLITEMS, 0, 0));
  EXPECT_EQ(SendMessage(view, LVM_GETITEMCOUNT, 0, 0), 0);
  // Clearing the list reports each of the two items left, on top of the single deletion before.
  EXPECT_EQ(parent.Count(WM_NOTIFY, static_cast<int>(LVN_DELETEITEM)), 3);
}

TEST_F(CtlListView, ClickSelectsAndGetNextItemFindsTheSelection) {
  for (int i = 0; i < 4; ++i) AddItem(i, u"item", u"", i);
  ASSERT_TRUE(input::SelectItem(view, 1));
  // Selection and focus arrive together in one notice, not in two.
  EXPECT_EQ(changes, (std::vector<Change>{{1, 0, LVIS_SELECTED | LVIS_FOCUSED}}));
  EXPECT_EQ(parent.Count(WM_NOTIFY, static_cast<int>(NM_CLICK)), 1);

  changes.clear();
  input::SelectItem(view, 3, MK_CONTROL);
  // The focus moves, so two items report: item 1 loses the focus but stays selected, then item 3
  // gains both.
  EXPECT_EQ(changes, (std::vector<Change>{{1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED},
                                          {3, 0, LVIS_SELECTED | LVIS_FOCUSED}}));
  EXPECT_EQ(SendMessage(view, LVM_GETSELECTEDCOUNT, 0, 0), 2);
  EXPECT_EQ(Next(-1, LVNI_SELECTED), 1);
  EXPECT_EQ(Next(1, LVNI_SELECTED), 3);
  EXPECT_EQ(Next(3, LVNI_SELECTED), -1);
  EXPECT_EQ(Next(-1, LVNI_FOCUSED), 3);
  EXPECT_EQ(Next(3, LVNI_ABOVE), 2);
  EXPECT_EQ(Next(-1, LVNI_ALL), 0);

  changes.clear();
  input::SelectItem(view, 0);  // a plain click keeps only the one
  EXPECT_EQ(SendMessage(view, LVM_GETSELECTEDCOUNT, 0, 0), 1);
  // Only the last notice is checked, because the items losing their selection report before it.
  EXPECT_EQ(changes.back(), (Change{0, 0, LVIS_SELECTED | LVIS_FOCUSED}));
  // The arrow key moves on from the focused item 0, and the selection goes with it to 1.
  input::PressKey(view, VK_DOWN);
  EXPECT_EQ(Next(-1, LVNI_SELECTED), 1);
  EXPECT_EQ(parent.Count(WM_NOTIFY, static_cast<int>(LVN_KEYDOWN)), 1);
}

TEST_F(CtlListView, ShiftClickSelectsTheRunFromTheMark) {
  for (int i = 0; i < 6; ++i) AddItem(i, u"item", u"", i);
  // Collects the selected rows in ascending order by walking with Next until it answers -1.
  const auto selected = [&] {
    std::vector<int> indices;
    for (int at = Next(-1, LVNI_SELECTED); at >= 0; at = Next(at, LVNI_SELECTED)) indices.push_back(at);
    return indices;
  };
  input::SelectItem(view, 1);
  input::SelectItem(view, 3, MK_SHIFT);
  EXPECT_EQ(selected(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Next(-1, LVNI_FOCUSED), 3);
  // A shift click replaces the run but leaves its mark on item 1, so clicking 0 selects 0 and 1
  // and drops 2 and 3.
  input::SelectItem(view, 0, MK_SHIFT);  // the run starts at the first click again
  EXPECT_EQ(selected(), (std::vector<int>{0, 1}));
  // The control click adds 5 and also moves the mark there. The run of the next click is therefore
  // 3 to 5, joined to the 0 and 1 selected before.
  input::SelectItem(view, 5, MK_CONTROL);
  input::SelectItem(view, 3, MK_CONTROL | MK_SHIFT);  // a run added to what is selected
  EXPECT_EQ(selected(), (std::vector<int>{0, 1, 3, 4, 5}));

  // The style is changed on the living list, so the click below must go by the current style
  // rather than the one it was created with.
  SetWindowLongPtr(view, GWL_STYLE, GetWindowLongPtr(view, GWL_STYLE) | LVS_SINGLESEL);
  input::SelectItem(view, 2, MK_SHIFT);  // one at a time in a list that selects one
  EXPECT_EQ(selected(), (std::vector<int>{2}));
}

TEST_F(CtlListView, ProgramStateChangesNotifyAndTheParentMayRefuse) {
  AddItem(0, u"a", u"", 0);
  AddItem(1, u"b", u"", 0);
  LVITEM state{};
  state.state = state.stateMask = LVIS_SELECTED;
  // An item index of -1 applies the state to all items, with one notice for each that changes, in
  // row order.
  SendMessage(view, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
  EXPECT_EQ(changes, (std::vector<Change>{{0, 0, LVIS_SELECTED}, {1, 0, LVIS_SELECTED}}));

  refuseChanges = true;
  // The mask still names the selected bit while its value is now 0, so this asks to deselect item
  // 0. The parent refuses, the message answers FALSE and the item stays selected.
  state.state = 0;
  EXPECT_FALSE(SendMessage(view, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state)));
  EXPECT_EQ(State(0, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
}

TEST_F(CtlListView, CheckBoxesToggleByClickAndSpace) {
  SendMessage(view, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
  AddItem(0, u"a", u"", 0);
  AddItem(1, u"b", u"", 0);
  // A new item starts with state image 1, the empty box; 2 is the checked one.
  EXPECT_EQ(State(1, LVIS_STATEIMAGEMASK), static_cast<UINT>(INDEXTOSTATEIMAGEMASK(1)));

  RECT icon{};
  // On the way in, left says which part of the item is wanted; the answer then overwrites it with
  // a coordinate.
  icon.left = LVIR_ICON;
  ASSERT_TRUE(SendMessage(view, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&icon)));
  input::Click(view, POINT{icon.left - 8, (icon.top + icon.bottom) / 2});  // the check box left of the icon
  EXPECT_EQ(State(1, LVIS_STATEIMAGEMASK), static_cast<UINT>(INDEXTOSTATEIMAGEMASK(2)));
  EXPECT_EQ(State(1, LVIS_SELECTED), 0u);  // checking does not select
  // A single notice in the whole list also shows that inserting the items with their empty boxes
  // reported no state change.
  EXPECT_EQ(changes, (std::vector<Change>{{1, INDEXTOSTATEIMAGEMASK(1), INDEXTOSTATEIMAGEMASK(2)}}));

  input::SelectItem(view, 0);
  changes.clear();
  // The space key toggles the box of the focused item, which the click just before made item 0.
  input::PressKey(view, VK_SPACE);
  EXPECT_EQ(State(0, LVIS_STATEIMAGEMASK), static_cast<UINT>(INDEXTOSTATEIMAGEMASK(2)));
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].item, 0);
}

TEST_F(CtlListView, ColumnClickAndLayout) {
  AddItem(0, u"a", u"", 0);
  // 120 lies within the second column's 100 to 160, and 5 pixels down is still in the header.
  input::Click(view, POINT{120, 5});  // the header, over the second column
  ASSERT_EQ(parent.Count(WM_NOTIFY, static_cast<int>(LVN_COLUMNCLICK)), 1);
  RECT sub{};
  // For this message top carries the column on the way in and left the part wanted. Both are
  // replaced by the answer.
  sub.top = 1;
  sub.left = LVIR_BOUNDS;
  ASSERT_TRUE(SendMessage(view, LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&sub)));
  EXPECT_EQ(sub.left, 100);
  EXPECT_EQ(sub.right, 160);
  LVHITTESTINFO hit{};
  hit.pt = POINT{sub.left + 5, sub.top + 5};
  // The message answers with the row and puts the column into the structure.
  EXPECT_EQ(SendMessage(view, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 0);
  EXPECT_EQ(hit.iSubItem, 1);

  SendMessage(view, LVM_SETVIEW, LV_VIEW_ICON, 0);
  EXPECT_EQ(SendMessage(view, LVM_GETVIEW, 0, 0), LV_VIEW_ICON);
  ASSERT_TRUE(input::SelectItem(view, 0));
  EXPECT_EQ(Next(-1, LVNI_SELECTED), 0);

  // Thumbnails wider than the standard cell widen the icon view's cells.
  AddItem(1, u"b", u"", 0);
  // The pictures are 120 by 50, which gives the lower bounds checked below for the place and size
  // of the second item's icon.
  HIMAGELIST thumbnails = ImageList_Create(120, 50, ILC_COLOR32, 0, 1);
  SendMessage(view, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(thumbnails));
  RECT icon{};
  icon.left = LVIR_ICON;
  ASSERT_TRUE(SendMessage(view, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&icon)));
  EXPECT_GE(icon.left, 120);  // the second cell starts past the first picture
  EXPECT_GE(icon.bottom - icon.top, 50);
  EXPECT_GE(icon.right - icon.left, 120);
  // A spacing set places the cells that far apart; -1 goes back to the
  // fitted cells. Each answer is the spacing before.
  const RECT fitted = icon;
  const LRESULT before = SendMessage(view, LVM_SETICONSPACING, 0, MAKELPARAM(150, 90));
  // Before a spacing is set, the horizontal distance equals the width of the icon part, so the
  // fitted cells touch.
  EXPECT_EQ(LOWORD(before), fitted.right - fitted.left);
  // The call before replaced left with a coordinate, so the part has to be named again each time.
  icon.left = LVIR_BOUNDS;
  ASSERT_TRUE(SendMessage(view, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&icon)));
  EXPECT_EQ(icon.left, 150);
  EXPECT_EQ(icon.bottom - icon.top, 90);
  // The answer is the 150 by 90 set before, packed into one value.
  EXPECT_EQ(SendMessage(view, LVM_SETICONSPACING, 0, MAKELPARAM(-1, -1)), MAKELONG(150, 90));
  icon.left = LVIR_ICON;
  ASSERT_TRUE(SendMessage(view, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&icon)));
  EXPECT_EQ(icon.left, fitted.left);
  // The list lets go of the pictures before they are destroyed, so it never holds a dead handle.
  SendMessage(view, LVM_SETIMAGELIST, LVSIL_NORMAL, 0);
  ImageList_Destroy(thumbnails);
}

// Widths come as MFC sends them, MAKELPARAM(cx, 0), the automatic ones
// negative: sized to its header, the last column fills the rest of the
// list, never narrower than its header; another column fits its header.
TEST_F(CtlListView, ColumnWidthsSizedToTheHeaderAndTheLastColumnFillsTheList) {
  // Sets a width and reads back what the list made of it. The automatic widths are negative, so in
  // the low word of MAKELPARAM they look like large numbers unless the list reads that word as
  // signed.
  auto setWidth = [&](int column, int cx) {
    SendMessage(view, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(cx, 0));
    return static_cast<int>(SendMessage(view, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
  };
  RECT client{};
  GetClientRect(view, &client);
  // The first column is still 100 wide, so the last one gets what remains of the client width.
  EXPECT_EQ(setWidth(1, LVSCW_AUTOSIZE_USEHEADER), client.right - 100) << "the rest of the list";
  const int nameFits = setWidth(0, LVSCW_AUTOSIZE_USEHEADER);
  EXPECT_GT(nameFits, 0);
  EXPECT_LT(nameFits, 100) << "the header \"Name\" alone";
  // This leaves only 10 pixels for the last column, less than its header needs, so the next call
  // has to choose the header's width over the remaining room.
  EXPECT_EQ(setWidth(0, client.right - 10), client.right - 10);
  EXPECT_GT(setWidth(1, LVSCW_AUTOSIZE_USEHEADER), 10) << "no narrower than its header \"Size\"";
}

// More rows than the list shows, and columns wider than it: both bars show
// (and the client area gives them their room), the user's scrolling moves
// the rows by whole rows and the columns, header with them, by pixels, and
// the keys bring the row they move to into view.
TEST_F(CtlListView, ScrollBarsShowWhatDoesNotFitAndMoveRowsAndColumns) {
  // Whether a bar shows is read from the window style, which the list has to keep up to date as
  // its contents change.
  const auto shows = [&](DWORD bar) { return (GetWindowLongPtr(view, GWL_STYLE) & bar) != 0; };
  const auto top = [&] { return static_cast<int>(SendMessage(view, LVM_GETTOPINDEX, 0, 0)); };
  AddItem(0, u"only", u"1", 0);
  EXPECT_FALSE(shows(WS_VSCROLL));
  EXPECT_FALSE(shows(WS_HSCROLL));
  for (int i = 1; i < 40; ++i) AddItem(i, u"row", u"2", i);
  // The columns now add up to 100 + 60 + 400 = 560 pixels, well past the list's 300, while the 40
  // rows call for the vertical bar.
  AddColumn(2, u"Wide", 400);
  ASSERT_TRUE(shows(WS_VSCROLL));
  ASSERT_TRUE(shows(WS_HSCROLL));
  RECT client{};
  GetClientRect(view, &client);
  EXPECT_EQ(client.right, 300 - GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(client.bottom, 200 - GetSystemMetrics(SM_CYHSCROLL));

  input::ScrollWindowBar(view, SB_VERT, SB_LINEDOWN);
  EXPECT_EQ(top(), 1);
  input::ScrollWindowBar(view, SB_VERT, SB_PAGEDOWN);
  const int page = static_cast<int>(SendMessage(view, LVM_GETCOUNTPERPAGE, 0, 0));
  // The page is the number of rows that fit, and the row shown first was 1 before the jump.
  EXPECT_EQ(top(), 1 + page);
  input::ScrollWindowBar(view, SB_VERT, SB_BOTTOM);
  // Scrolling stops when the last of the 40 rows reaches the bottom, so the first row shown is 40
  // less a page. The bar's own position counts rows too, which is why it equals the top index.
  EXPECT_EQ(top(), 40 - page) << "the last page shows whole";
  EXPECT_EQ(GetScrollPos(view, SB_VERT), top());

  input::DragScrollThumb(view, SB_HORZ, 150);
  RECT sub{};
  sub.top = 2;
  sub.left = LVIR_BOUNDS;
  ASSERT_TRUE(SendMessage(view, LVM_GETSUBITEMRECT, top(), reinterpret_cast<LPARAM>(&sub)));
  // The third column begins at 100 + 60 = 160, so a scroll of 150 pixels puts its left edge at 10.
  EXPECT_EQ(sub.left, 160 - 150) << "the third column moved left with the thumb";
  RECT header{};
  GetWindowRect(reinterpret_cast<HWND>(SendMessage(view, LVM_GETHEADER, 0, 0)), &header);
  RECT list{};
  GetWindowRect(view, &list);
  // The header is a window of its own and has to be moved by the same 150 pixels, or its titles
  // would no longer stand over their columns.
  EXPECT_EQ(header.left - list.left, -150) << "the header moved with the columns";
  LVHITTESTINFO hit{};
  // This point is 15 pixels from the list's left edge, which would be the first column if the hit
  // test forgot the scrolling.
  hit.pt = POINT{sub.left + 5, sub.top + 5};
  SendMessage(view, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  EXPECT_EQ(hit.iSubItem, 2) << "clicks land in the column shown there";

  input::PressKey(view, VK_HOME);
  EXPECT_EQ(top(), 0) << "Home selects the first row and shows it";
  // End selects row 39 and scrolls just far enough to show it at the bottom, the same place
  // SB_BOTTOM led to.
  input::PressKey(view, VK_END);
  EXPECT_EQ(top(), 40 - page);
  SendMessage(view, LVM_DELETEALLITEMS, 0, 0);
  EXPECT_FALSE(shows(WS_VSCROLL)) << "nothing left to scroll through";
}

}  // namespace
