// Owner-drawn and owner-data variants: what the parent is asked to measure,
// draw and forget, the item rectangles that follow its answers, and the
// virtual list view that asks its parent for every text.
#include "CtlTestSupport.h"

namespace {

using ctltest::Parent;
namespace input = win32::test;

// Each test puts real controls inside a recording parent, drives them with messages and simulated
// input, and then compares the parent's records with what the control itself reports. The hooks
// that answer measuring and comparing are set before the control is made, because a fixed-height
// control asks for its height while it is being created. Draw, measure and delete records pile up
// in the parent in order of arrival, so the tests index into them by position and clear them where
// earlier traffic would spoil a count. Rectangles follow from the sizes given to Make plus the
// heights the parent answered.
constexpr int kControl = 301;
// The report view's header row above the items.
constexpr int kHeaderRow = 20;

// Serves messages that take the index in wParam and fill a RECT through lParam. The rectangle
// starts zeroed, so a message that writes nothing yields an empty one and the comparison fails on
// clear numbers.
RECT ItemRectOf(HWND list, UINT message, int index) {
  RECT rect{};
  SendMessage(list, message, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
  return rect;
}

// Paints the control now (its parent shown, so it is visible).
void Paint(const Parent& parent, HWND control) {
  // A child with WS_VISIBLE still gets no painting while its parent is hidden. UpdateWindow then
  // sends WM_PAINT directly instead of waiting for the message loop, so the parent's draw records
  // are complete when this returns.
  ShowWindow(parent.hwnd(), SW_SHOW);
  InvalidateRect(control, nullptr, TRUE);
  UpdateWindow(control);
}

// A mismatch prints the actual edges, since the failure is reported at this shared line and not at
// the caller. It does not stop the test.
void ExpectRect(const RECT& actual, const RECT& expected) {
  EXPECT_TRUE(EqualRect(&actual, &expected)) << actual.left << "," << actual.top << "," << actual.right << ","
                                             << actual.bottom;
}

TEST(CtlOwnerDraw, VariableListBoxRowsTakeTheMeasuredHeights) {
  Parent parent;
  // The heights grow with the index: 10, 15 and 20 for rows 0, 1 and 2. Unequal rows show that
  // positions are summed and not multiplied from one height.
  parent.measure = [](const MEASUREITEMSTRUCT& item) -> std::optional<UINT> { return 10 + 5 * item.itemID; };
  HWND list = parent.Make(WC_LISTBOX, LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_NOTIFY, kControl);
  for (auto* text : {u"a", u"b", u"c"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  // A variable-height list asks once for each added row. This has to be an ASSERT, as the next
  // lines index into the vector.
  ASSERT_EQ(parent.measured.size(), 3u);
  EXPECT_EQ(parent.measured[2].CtlType, static_cast<UINT>(ODT_LISTBOX));
  EXPECT_EQ(parent.measured[2].CtlID, static_cast<UINT>(kControl));
  EXPECT_EQ(parent.measured[2].itemID, 2u);
  EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 1, 0), 15);
  // Row 2 starts below 10 + 15 = 25 and ends at 25 + 20 = 45; the width is the 200 of Make's
  // default rectangle.
  ExpectRect(ItemRectOf(list, LB_GETITEMRECT, 2), RECT{0, 25, 200, 45});

  // A click in the third row picks it, as the rows are laid out.
  input::Click(list, POINT{5, 30});
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);

  Paint(parent, list);
  // Exactly three records also means that nothing was drawn before this first paint, for the
  // vector is not cleared here.
  ASSERT_EQ(parent.drawn.size(), 3u);
  for (int index = 0; index < 3; ++index) {
    const DRAWITEMSTRUCT& item = parent.drawn[index];
    EXPECT_EQ(item.CtlType, static_cast<UINT>(ODT_LISTBOX));
    EXPECT_EQ(item.itemID, static_cast<UINT>(index));
    EXPECT_EQ(item.itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
    EXPECT_EQ(item.hwndItem, list);
    ExpectRect(item.rcItem, ItemRectOf(list, LB_GETITEMRECT, index));
  }
  // Compared whole and not by mask: the clicked row carries selection and focus and no other flag,
  // and row 0 carries none.
  EXPECT_EQ(parent.drawn[2].itemState, static_cast<UINT>(ODS_SELECTED | ODS_FOCUS));
  EXPECT_EQ(parent.drawn[0].itemState, 0u);
}

TEST(CtlOwnerDraw, ItemsWithoutStringsAreTheirValuesAndTheParentHearsThemGo) {
  Parent parent;
  parent.measure = [](const MEASUREITEMSTRUCT&) -> std::optional<UINT> { return 24; };
  // Without LBS_HASSTRINGS the lParam of LB_ADDSTRING is kept as the item's data and not followed
  // as a pointer, which is why plain numbers can be added below.
  HWND list = parent.Make(WC_LISTBOX, LBS_OWNERDRAWFIXED, kControl);
  ASSERT_EQ(parent.measured.size(), 1u);  // once, at creation
  EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 0, 0), 24);
  SendMessage(list, LB_ADDSTRING, 0, 0x1234);
  SendMessage(list, LB_ADDSTRING, 0, 0x5678);
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 1, 0), 0x5678);
  ExpectRect(ItemRectOf(list, LB_GETITEMRECT, 1), RECT{0, 24, 200, 48});
  // Removing row 0 moves 0x5678 up to index 0, so the reset further down has one item left to
  // report and the total becomes two.
  SendMessage(list, LB_DELETESTRING, 0, 0);
  ASSERT_EQ(parent.deleted.size(), 1u);
  EXPECT_EQ(parent.deleted[0].itemData, 0x1234u);
  EXPECT_EQ(parent.deleted[0].CtlType, static_cast<UINT>(ODT_LISTBOX));
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  ASSERT_EQ(parent.deleted.size(), 2u);
  EXPECT_EQ(parent.deleted[1].itemData, 0x5678u);

  // An owner-drawn combo box without strings takes values too (not texts to
  // read), and draws its field and, dropped, its rows.
  HWND combo = parent.Make(WC_COMBOBOX, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, kControl + 1);
  // Entry 0 came from the list box above, so the combo box's first question is entry 1.
  EXPECT_EQ(parent.measured[1].itemID, static_cast<UINT>(-1));  // the field
  EXPECT_EQ(SendMessage(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 24);
  for (LPARAM value : {11, 22, 33}) SendMessage(combo, CB_ADDSTRING, 0, value);
  ASSERT_TRUE(input::SelectItem(combo, 2));
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
  SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
  // Selecting and dropping down may already have drawn something. Clearing here leaves just the
  // coming paint: one field and three rows.
  parent.drawn.clear();
  Paint(parent, combo);
  ASSERT_EQ(parent.drawn.size(), 4u);
  EXPECT_EQ(parent.drawn[0].itemState & ODS_COMBOBOXEDIT, static_cast<UINT>(ODS_COMBOBOXEDIT));
  // Index 2 was selected, so the field shows the third value, 33.
  EXPECT_EQ(parent.drawn[0].itemData, 33u);
  ExpectRect(parent.drawn[0].rcItem, RECT{0, 0, 200, 24});
  // Rows are placed below the 24-high field in the same coordinates: row 2 runs from 24 + 48 = 72
  // to 24 + 72 = 96.
  ExpectRect(parent.drawn[3].rcItem, RECT{0, 24 + 2 * 24, 200, 24 + 3 * 24});
  EXPECT_EQ(parent.drawn[3].itemState & ODS_SELECTED, static_cast<UINT>(ODS_SELECTED));
}

// Sorted lists of values: the parent says the order.
TEST(CtlOwnerDraw, SortedItemsWithoutStringsAreOrderedByTheParent) {
  Parent parent;
  int comparisons = 0;
  parent.compare = [&](const COMPAREITEMSTRUCT& items) {
    ++comparisons;
    // An index of -1 marks the first item as the new one that has no place in the list yet; only
    // its data can be compared.
    EXPECT_EQ(items.itemID1, static_cast<UINT>(-1));
    return items.itemData1 < items.itemData2 ? -1 : items.itemData1 > items.itemData2 ? 1 : 0;
  };
  HWND list = parent.Make(WC_LISTBOX, LBS_OWNERDRAWFIXED | LBS_SORT, kControl);
  HWND combo = parent.Make(WC_COMBOBOX, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT, kControl + 1);
  // The value 10 comes twice, so the parent also answers 0 for equal items, and both have to
  // survive side by side.
  for (LPARAM value : {50, 10, 40, 10, 30}) {
    SendMessage(list, LB_ADDSTRING, 0, value);
    SendMessage(combo, CB_ADDSTRING, 0, value);
  }
  std::vector<LRESULT> listOrder, comboOrder;
  for (int index = 0; index < 5; ++index) {
    listOrder.push_back(SendMessage(list, LB_GETITEMDATA, index, 0));
    comboOrder.push_back(SendMessage(combo, CB_GETITEMDATA, index, 0));
  }
  EXPECT_EQ(listOrder, (std::vector<LRESULT>{10, 10, 30, 40, 50}));
  EXPECT_EQ(comboOrder, listOrder);
  // The counter is shared by both controls and the number of questions depends on how a place is
  // searched for, so just its being used is checked.
  EXPECT_GT(comparisons, 0);
}

TEST(CtlOwnerDraw, AnOwnerDrawnButtonIsDrawnByItsParent) {
  Parent parent;
  HWND button = parent.Make(u"Button", BS_OWNERDRAW, kControl, RECT{0, 0, 80, 24});
  // Pushes the button in without a click; for a button, ODS_SELECTED in the draw request stands
  // for this pushed state.
  SendMessage(button, BM_SETSTATE, TRUE, 0);
  Paint(parent, button);
  ASSERT_EQ(parent.drawn.size(), 1u);
  EXPECT_EQ(parent.drawn[0].CtlType, static_cast<UINT>(ODT_BUTTON));
  EXPECT_EQ(parent.drawn[0].itemState & ODS_SELECTED, static_cast<UINT>(ODS_SELECTED));
  ExpectRect(parent.drawn[0].rcItem, RECT{0, 0, 80, 24});
}

TEST(CtlOwnerDraw, AnOwnerDrawnStatusPaneHoldsAValueTheParentDraws) {
  Parent parent;
  HWND bar = parent.Make(STATUSCLASSNAME, 0, kControl);
  // These are right edges, not widths: part 1 spans 100 to 200, and -1 stretches the last part to
  // the bar's end.
  const int rights[] = {100, 200, -1};
  SendMessage(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(rights));
  SendMessage(bar, SB_SETTEXT, 0, reinterpret_cast<LPARAM>(u"Ready"));
  // The value is never read as a text.
  SendMessage(bar, SB_SETTEXT, 1 | SBT_OWNERDRAW, 0xBEEF);
  // A sentinel: for an owner-drawn part SB_GETTEXT returns the stored value and must leave the
  // caller's buffer alone.
  char16_t untouched[8] = u"xyz";
  EXPECT_EQ(SendMessage(bar, SB_GETTEXT, 1, reinterpret_cast<LPARAM>(untouched)), 0xBEEF);
  EXPECT_EQ(std::u16string(untouched), u"xyz");
  Paint(parent, bar);
  // Part 0 holds ordinary text that the bar draws itself, so one request arrives, for part 1.
  ASSERT_EQ(parent.drawn.size(), 1u);
  EXPECT_EQ(parent.drawn[0].itemID, 1u);
  EXPECT_EQ(parent.drawn[0].itemData, 0xBEEFu);
  ExpectRect(parent.drawn[0].rcItem, ItemRectOf(bar, SB_GETRECT, 1));
}

// Two columns of 100 each, inserted left to right. The header test relies on these widths for its
// divider at 100.
void AddColumns(HWND view) {
  const char16_t* titles[] = {u"Name", u"Value"};
  for (int column = 0; column < 2; ++column) {
    LVCOLUMN info{};
    info.mask = LVCF_TEXT | LVCF_WIDTH;
    info.pszText = const_cast<LPTSTR>(titles[column]);
    info.cx = 100;
    SendMessage(view, LVM_INSERTCOLUMN, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&info));
  }
}

TEST(CtlOwnerDraw, AVirtualListAsksItsParentForEveryText) {
  Parent parent;
  std::vector<std::pair<int, int>> asked;
  parent.onNotify = [&](const NMHDR& header) -> std::optional<LRESULT> {
    if (header.code != LVN_GETDISPINFO) return std::nullopt;
    // NMHDR is the first member of the larger structure, so the cast reaches the rest of it. The
    // const is dropped because the answer is written into the text buffer the request carries.
    auto& info = const_cast<NMLVDISPINFO&>(reinterpret_cast<const NMLVDISPINFO&>(header));
    asked.emplace_back(info.item.iItem, info.item.iSubItem);
    // Only the row's last digit is used: row 98765, column 1 gives "row 5/1", seven characters.
    const std::u16string text = u"row " + std::u16string(1, static_cast<char16_t>(u'0' + info.item.iItem % 10)) +
                                u"/" + std::u16string(1, static_cast<char16_t>(u'0' + info.item.iSubItem));
    std::copy(text.begin(), text.end(), info.item.pszText);
    info.item.pszText[text.size()] = 0;
    return 0;
  };
  HWND view = parent.Make(WC_LISTVIEW, LVS_REPORT | LVS_OWNERDATA, kControl);
  AddColumns(view);
  // The count alone creates the rows; no item is stored, so inserting one is refused with -1
  // below.
  SendMessage(view, LVM_SETITEMCOUNT, 100000, 0);
  EXPECT_EQ(SendMessage(view, LVM_GETITEMCOUNT, 0, 0), 100000);
  LVITEM item{};
  item.mask = LVIF_TEXT;
  item.pszText = const_cast<LPTSTR>(u"no");
  EXPECT_EQ(SendMessage(view, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)), -1);

  char16_t buffer[32] = {};
  // LVM_GETITEMTEXT takes the row from wParam and the column from iSubItem, so the same structure
  // serves again.
  item.iSubItem = 1;
  item.pszText = buffer;
  item.cchTextMax = 32;
  ASSERT_EQ(SendMessage(view, LVM_GETITEMTEXT, 98765, reinterpret_cast<LPARAM>(&item)), 7);
  EXPECT_EQ(std::u16string(buffer), u"row 5/1");
  // One single entry shows that setting the count fetched no texts in advance.
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{98765, 1}}));

  // The states are the list view's own: selection works as for any list.
  ASSERT_TRUE(input::SelectItem(view, 1));
  EXPECT_EQ(SendMessage(view, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
  // Shrinking to one row leaves row 0 alone, so the selection on row 1 must go with its row.
  SendMessage(view, LVM_SETITEMCOUNT, 1, 0);
  EXPECT_EQ(SendMessage(view, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), -1);
}

TEST(CtlOwnerDraw, AnOwnerDrawnListViewIsMeasuredOnceAndDrawsRowByRow) {
  Parent parent;
  parent.measure = [](const MEASUREITEMSTRUCT&) -> std::optional<UINT> { return 22; };
  HWND view = parent.Make(WC_LISTVIEW, LVS_REPORT | LVS_OWNERDRAWFIXED, kControl);
  // With a fixed height the question comes once, at creation, before there are columns or items.
  ASSERT_EQ(parent.measured.size(), 1u);
  EXPECT_EQ(parent.measured[0].CtlType, static_cast<UINT>(ODT_LISTVIEW));
  AddColumns(view);
  for (int index = 0; index < 3; ++index) {
    LVITEM item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = index;
    item.pszText = const_cast<LPTSTR>(u"x");
    // The item's lParam comes back as itemData in draw requests, so row 1 is recognised by 101.
    item.lParam = 100 + index;
    SendMessage(view, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
  }
  // LVM_GETITEMRECT reads the wanted part from the left field on entry and then overwrites the
  // rectangle.
  RECT bounds{LVIR_BOUNDS, 0, 0, 0};
  SendMessage(view, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&bounds));
  // Row 1 starts at 20 + 22 = 42, below the header and one row.
  EXPECT_EQ(bounds.top, kHeaderRow + 22);
  EXPECT_EQ(bounds.bottom - bounds.top, 22);
  ASSERT_TRUE(input::SelectItem(view, 2));
  Paint(parent, view);
  // One request for each row, although the view has two columns.
  ASSERT_EQ(parent.drawn.size(), 3u);
  EXPECT_EQ(parent.drawn[1].itemData, 101u);
  ExpectRect(parent.drawn[1].rcItem, bounds);
  EXPECT_EQ(parent.drawn[2].itemState, static_cast<UINT>(ODS_SELECTED | ODS_FOCUS));
}

// The list view's columns live in its header control too; what the user
// does there reaches the list view's parent from control id 0.
TEST(CtlHeader, TheListViewsHeaderMirrorsColumnsAndPassesOnItsNotices) {
  Parent parent;
  HWND view = parent.Make(WC_LISTVIEW, LVS_REPORT, kControl, RECT{0, 0, 300, 200});
  AddColumns(view);
  HWND header = reinterpret_cast<HWND>(SendMessage(view, LVM_GETHEADER, 0, 0));
  ASSERT_TRUE(IsWindow(header));
  EXPECT_EQ(GetDlgCtrlID(header), 0);
  EXPECT_EQ(SendMessage(header, HDM_GETITEMCOUNT, 0, 0), 2);
  SendMessage(view, LVM_SETCOLUMNWIDTH, 1, 60);
  HDITEM item{};
  item.mask = HDI_WIDTH;
  SendMessage(header, HDM_GETITEM, 1, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(item.cxy, 60);
  // Column 1 begins where the 100-wide first column ends and is now 60 wide, hence 100 to 160.
  ExpectRect(ItemRectOf(header, HDM_GETITEMRECT, 1), RECT{100, 0, 160, kHeaderRow});

  // Dragging the first divider from 100 to 130 tracks and then widens the
  // column, with every step told to the list view's parent.
  parent.notices.clear();
  input::Drag(header, POINT{100, 5}, POINT{130, 5});
  using N = ctltest::Notice;
  EXPECT_EQ(parent.notices, (std::vector<N>{{WM_NOTIFY, 0, static_cast<int>(HDN_BEGINTRACK)},
                                            {WM_NOTIFY, 0, static_cast<int>(HDN_TRACK)},
                                            {WM_NOTIFY, 0, static_cast<int>(HDN_TRACK)},
                                            {WM_NOTIFY, 0, static_cast<int>(HDN_ENDTRACK)},
                                            {WM_NOTIFY, 0, static_cast<int>(HDN_ITEMCHANGING)},
                                            {WM_NOTIFY, 0, static_cast<int>(HDN_ITEMCHANGED)}}));
  EXPECT_EQ(SendMessage(view, LVM_GETCOLUMNWIDTH, 0, 0), 130);

  // A refused change leaves the width alone.
  parent.onNotify = [](const NMHDR& header) -> std::optional<LRESULT> {
    // Answering TRUE to HDN_ITEMCHANGING vetoes the change; otherwise this drag would have made
    // the column 180 wide.
    return header.code == HDN_ITEMCHANGING ? std::optional<LRESULT>(TRUE) : std::nullopt;
  };
  input::Drag(header, POINT{130, 5}, POINT{180, 5});
  EXPECT_EQ(SendMessage(view, LVM_GETCOLUMNWIDTH, 0, 0), 130);
  // Without the hook the parent answers 0 again, so the veto does not reach into the next step.
  parent.onNotify = nullptr;

  // A click on a title is a column click.
  parent.notices.clear();
  // Column 1 now spans 130 to 190, so 170 falls on its title and clear of both dividers.
  input::Click(header, POINT{170, 5});
  // The header speaks first with id 0, then the list view sends its own notice under its own id.
  EXPECT_EQ(parent.notices, (std::vector<N>{{WM_NOTIFY, 0, static_cast<int>(HDN_ITEMCLICK)},
                                            {WM_NOTIFY, kControl, static_cast<int>(LVN_COLUMNCLICK)}}));
}

}  // namespace

