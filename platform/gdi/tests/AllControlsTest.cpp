// A dialog with every kind of control, rendered to a PNG in the build
// folder (renders/AllControls.png) and checked with pixel probes that each
// control drew what marks it.
#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "win32/Ctl.h"

using namespace painttest;

namespace {

// Ids run on from 1001, so kCheck is 1002 and kToolBar 1020. They stay clear of IDOK, which the
// default button uses, and of the toolbar's command ids 2001 and 2002. Inserting a name in the
// middle renumbers the later ones, which is harmless as long as controls are reached by name.
enum Id {
  kCancel = 1001, kCheck, kRadio, kGroup, kLabel, kEtched, kEdit, kMultiEdit, kList, kCombo,
  kListView, kTree, kUpDown, kTrackbar, kProgress, kHScroll, kVScroll, kTab, kStatus, kToolBar,
};

// Positions and sizes are dialog units, not pixels, so the tests never probe these numbers
// directly: they ask for each control's placed rectangle and work from its edges.
win32::DialogTemplate EveryControl() {
  using Item = win32::DialogItemTemplate;
  // Items built without this mask (group box, statics, progress bar, scroll bars, toolbar, status
  // bar) are visible but stay out of the tab order.
  const DWORD child = WS_VISIBLE | WS_TABSTOP;
  win32::DialogTemplate t;
  t.caption = u"Every control";
  t.cx = 330;
  t.cy = 240;
  // Each item reads id, class, text, style, extended style, x, y, width, height. ES_NOHIDESEL,
  // LVS_SHOWSELALWAYS and TVS_SHOWSELALWAYS matter to the tests: the focus sits on the OK button,
  // and without these styles the edit, list view and tree would hide the selections that are
  // probed. The status bar is given an empty rectangle because that control class places itself
  // along the bottom of its parent.
  t.items = {
      Item{IDOK, u"Button", u"OK", child | BS_DEFPUSHBUTTON, 0, 7, 7, 50, 14},
      Item{kCancel, u"Button", u"Cancel", child | BS_PUSHBUTTON, 0, 60, 7, 50, 14},
      Item{kCheck, u"Button", u"Check box", child | BS_AUTOCHECKBOX, 0, 7, 26, 70, 10},
      Item{kRadio, u"Button", u"Radio", child | BS_AUTORADIOBUTTON | WS_GROUP, 0, 7, 40, 70, 10},
      Item{kGroup, u"Button", u"Group", WS_VISIBLE | BS_GROUPBOX, 0, 115, 4, 110, 50},
      Item{kLabel, u"Static", u"Label text", WS_VISIBLE | SS_LEFT, 0, 122, 16, 90, 9},
      Item{kEtched, u"Static", u"", WS_VISIBLE | SS_ETCHEDHORZ, 0, 122, 34, 90, 2},
      Item{kEdit, u"Edit", u"Edit me", child | ES_AUTOHSCROLL | ES_NOHIDESEL, WS_EX_CLIENTEDGE, 7, 58, 100, 14},
      Item{kMultiEdit, u"Edit", u"Line one\r\nLine two", child | ES_MULTILINE, WS_EX_CLIENTEDGE, 7, 76, 100, 30},
      Item{kList, WC_LISTBOX, u"", child | LBS_NOTIFY, WS_EX_CLIENTEDGE, 7, 110, 100, 40},
      Item{kCombo, WC_COMBOBOX, u"", child | CBS_DROPDOWNLIST, 0, 7, 156, 100, 60},
      Item{kListView, WC_LISTVIEW, u"", child | LVS_REPORT | LVS_SHOWSELALWAYS, WS_EX_CLIENTEDGE, 115, 58, 120, 60},
      Item{kTree, WC_TREEVIEW, u"", child | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
           WS_EX_CLIENTEDGE, 115, 122, 120, 60},
      Item{kUpDown, UPDOWN_CLASS, u"", child, 0, 240, 58, 12, 16},
      Item{kTrackbar, TRACKBAR_CLASS, u"", child | TBS_AUTOTICKS, 0, 240, 78, 80, 20},
      Item{kProgress, PROGRESS_CLASS, u"", WS_VISIBLE, 0, 240, 102, 80, 10},
      Item{kHScroll, WC_SCROLLBAR, u"", WS_VISIBLE | SBS_HORZ, 0, 240, 116, 80, 10},
      Item{kVScroll, WC_SCROLLBAR, u"", WS_VISIBLE | SBS_VERT, 0, 310, 130, 10, 60},
      Item{kTab, WC_TABCONTROL, u"", child, 0, 240, 130, 65, 50},
      Item{kToolBar, TOOLBARCLASSNAME, u"", WS_VISIBLE | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER, 0, 240, 7,
           80, 16},
      Item{kStatus, STATUSCLASSNAME, u"Ready", WS_VISIBLE, 0, 0, 0, 0, 0},
  };
  return t;
}

// Addresses a control by its id in the dialog. The result matters to some callers: TVM_INSERTITEM
// answers the new item's handle and LB_GETITEMHEIGHT the row height.
LRESULT Send(HWND dialog, int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendDlgItemMessage(dialog, id, message, wParam, lParam);
}

// Packs a pointer into a message parameter. Constness is lost on the way, and the object pointed
// to must live until the send returns; the locals passed here do.
template <class T>
LPARAM Ptr(T* p) {
  return reinterpret_cast<LPARAM>(p);
}

void FillListView(HWND dialog) {
  // With a mask of 0 in wParam the whole extended style is replaced by these two flags. The check
  // boxes are switched on before any row exists, so the state images are there when the first row
  // is checked below.
  Send(dialog, kListView, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES);
  const char16_t* headings[] = {u"Name", u"Value"};
  for (int c = 0; c < 2; ++c) {
    LVCOLUMN column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    // The widths fix where the header test looks: the first column ends at pixel 69, the second at
    // 70 + 90 - 1 = 159.
    column.cx = c == 0 ? 70 : 90;
    // The structure's text pointer is not const because the same field also serves for reading
    // text back; inserting only reads it.
    column.pszText = const_cast<LPTSTR>(headings[c]);
    Send(dialog, kListView, LVM_INSERTCOLUMN, static_cast<WPARAM>(c), Ptr(&column));
  }
  const char16_t* names[] = {u"First", u"Second", u"Third"};
  for (int i = 0; i < 3; ++i) {
    LVITEM item{};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = const_cast<LPTSTR>(names[i]);
    Send(dialog, kListView, LVM_INSERTITEM, 0, Ptr(&item));
    // The row's own text goes in with the insert, which handles column 0 only. The second column
    // needs a message of its own, with the row in wParam and the column in iSubItem.
    item.iSubItem = 1;
    item.pszText = const_cast<LPTSTR>(u"12.5");
    Send(dialog, kListView, LVM_SETITEMTEXT, static_cast<WPARAM>(i), Ptr(&item));
  }
  // Only the bits in stateMask change, so one structure serves for two separate steps: row 1 is
  // selected, then row 0 gets its check mark without becoming selected. The state image index is
  // one-based and sits in bits 12 to 15: 1 is an empty box, 2 a checked one.
  LVITEM state{};
  state.stateMask = LVIS_SELECTED;
  state.state = LVIS_SELECTED;
  Send(dialog, kListView, LVM_SETITEMSTATE, 1, Ptr(&state));
  state.stateMask = LVIS_STATEIMAGEMASK;
  state.state = 2u << 12;  // checked
  Send(dialog, kListView, LVM_SETITEMSTATE, 0, Ptr(&state));
}

// One insert structure is reused, with only the parent and text changing between sends. The
// visible rows end up as Sessions, Monday, Tuesday, Clients; Clients stays collapsed, so Anna is
// not shown.
void FillTree(HWND dialog) {
  TVINSERTSTRUCT insert{};
  insert.hParent = TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = const_cast<LPTSTR>(u"Sessions");
  auto root = reinterpret_cast<HTREEITEM>(Send(dialog, kTree, TVM_INSERTITEM, 0, Ptr(&insert)));
  insert.hParent = root;
  insert.item.pszText = const_cast<LPTSTR>(u"Monday");
  auto monday = reinterpret_cast<HTREEITEM>(Send(dialog, kTree, TVM_INSERTITEM, 0, Ptr(&insert)));
  insert.item.pszText = const_cast<LPTSTR>(u"Tuesday");
  Send(dialog, kTree, TVM_INSERTITEM, 0, Ptr(&insert));
  insert.hParent = TVI_ROOT;
  insert.item.pszText = const_cast<LPTSTR>(u"Clients");
  auto clients = reinterpret_cast<HTREEITEM>(Send(dialog, kTree, TVM_INSERTITEM, 0, Ptr(&insert)));
  insert.hParent = clients;
  insert.item.pszText = const_cast<LPTSTR>(u"Anna");
  Send(dialog, kTree, TVM_INSERTITEM, 0, Ptr(&insert));
  // Expanding comes after the children are in, since an item without children has nothing to
  // expand. Monday is then on view as the second row, where the test looks for its selection.
  Send(dialog, kTree, TVM_EXPAND, TVE_EXPAND, Ptr(root));
  Send(dialog, kTree, TVM_SELECTITEM, TVGN_CARET, Ptr(monday));
}

void FillBars(HWND dialog, HIMAGELIST images) {
  // Right edges of the panes in client pixels: the first ends at 150, and -1 stretches the second
  // to the end of the bar. The status test splits its probes at the same 150.
  int parts[] = {150, -1};
  Send(dialog, kStatus, SB_SETPARTS, 2, Ptr(parts));
  Send(dialog, kStatus, SB_SETTEXT, 0, Ptr(u"Ready"));
  Send(dialog, kStatus, SB_SETTEXT, 1, Ptr(u"Second pane"));
  const char16_t* tabs[] = {u"One", u"Two"};
  for (int i = 0; i < 2; ++i) {
    TCITEM tab{};
    tab.mask = TCIF_TEXT;
    tab.pszText = const_cast<LPTSTR>(tabs[i]);
    Send(dialog, kTab, TCM_INSERTITEM, static_cast<WPARAM>(i), Ptr(&tab));
  }
  Send(dialog, kTab, TCM_SETCURSEL, 1);
  // The toolbar has to know the size of TBBUTTON before buttons are added, so this must stay ahead
  // of TB_ADDBUTTONS.
  Send(dialog, kToolBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
  Send(dialog, kToolBar, TB_SETIMAGELIST, 0, Ptr(images));
  TBBUTTON buttons[3] = {};
  // The first field is the index in the image list: 0 is the red picture and 1 the green one, in
  // the order SetUp adds them. The separator between them shows no image.
  buttons[0] = TBBUTTON{0, 2001, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0};
  buttons[1] = TBBUTTON{0, 0, TBSTATE_ENABLED, BTNS_SEP, {}, 0, 0};
  buttons[2] = TBBUTTON{1, 2002, TBSTATE_ENABLED | TBSTATE_CHECKED, BTNS_CHECK, {}, 0, 0};
  Send(dialog, kToolBar, TB_ADDBUTTONS, 3, Ptr(buttons));
}

void FillRanges(HWND dialog) {
  // MAKELPARAM takes the minimum first, then the maximum. Position 50 of 0 to 100 puts the thumb
  // in the middle, where the test expects it.
  Send(dialog, kTrackbar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
  Send(dialog, kTrackbar, TBM_SETPOS, TRUE, 50);
  Send(dialog, kProgress, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
  Send(dialog, kProgress, PBM_SETPOS, 50);
  // Range 0 to 100, page 20, position 30. The highest position reachable is 100 - 20 + 1 = 81, so
  // the thumb stands clear of both ends.
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 100, 20, 30, 0};
  Send(dialog, kHScroll, SBM_SETSCROLLINFO, TRUE, Ptr(&info));
  Send(dialog, kVScroll, SBM_SETSCROLLINFO, TRUE, Ptr(&info));
}

void Fill(HWND dialog, HIMAGELIST images) {
  CheckDlgButton(dialog, kCheck, BST_CHECKED);
  CheckDlgButton(dialog, kRadio, BST_CHECKED);
  Send(dialog, kEdit, EM_SETSEL, 0, 4);
  // Neither box has a sorting style, so the strings keep this order: index 1 is Beta in the list,
  // index 0 is Alpha in the combo box. The selections must follow the strings.
  for (const char16_t* text : {u"Alpha", u"Beta", u"Gamma"}) {
    Send(dialog, kList, LB_ADDSTRING, 0, Ptr(text));
    Send(dialog, kCombo, CB_ADDSTRING, 0, Ptr(text));
  }
  Send(dialog, kList, LB_SETCURSEL, 1);
  Send(dialog, kCombo, CB_SETCURSEL, 0);
  FillListView(dialog);
  FillTree(dialog);
  FillBars(dialog, images);
  FillRanges(dialog);
}

// Every test gets a fresh dialog and its own rendering, taken once at the end of SetUp. Changing a
// control inside a test body therefore does not alter image_.
class AllControls : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto t = EveryControl();
    dialog_ = CreateDialogIndirectParam(nullptr, &t, nullptr, nullptr, 0);
    // A fatal failure here skips the rest of SetUp and the test body, but TearDown still runs;
    // that is why the handles below start out null.
    ASSERT_NE(dialog_, nullptr);
    // Two slots of 16 by 15 pixels and no growth, exactly filled by the two bitmaps, whose size
    // has to match.
    images_ = ImageList_Create(16, 15, 0, 2, 0);
    red_ = SolidBitmap(kRed, 16, 15);
    green_ = SolidBitmap(kGreen, 16, 15);
    ImageList_Add(images_, red_, nullptr);
    ImageList_Add(images_, green_, nullptr);
    Fill(dialog_, images_);
    ShowWindow(dialog_, SW_SHOW);
    // Must come before the rendering: the button test expects the focus rectangle on OK and none
    // on Cancel, and the list view and tree tests expect the colour of a selection without focus.
    SetFocus(GetDlgItem(dialog_, IDOK));
    const std::filesystem::path path = std::filesystem::path(AURELON_RENDER_DIR) / "AllControls.png";
    // The PNG is for looking at; the probes read image_, which is rendered separately. Failing to
    // write the file still fails the test.
    ASSERT_TRUE(RenderWindowToPng(dialog_, path)) << path;
    image_ = std::make_unique<Rendered>(dialog_);
  }
  void TearDown() override {
    // The dialog goes before the image list, because its toolbar was handed that list and may draw
    // from it while it exists.
    image_.reset();
    DestroyWindow(dialog_);
    ImageList_Destroy(images_);
    DeleteObject(red_);
    DeleteObject(green_);
  }

  // The control's whole rectangle, for probes of its border or frame; ClientAt is for what lies
  // inside them.
  RECT At(int id) const { return PlaceIn(dialog_, GetDlgItem(dialog_, id)); }
  // The client area of a control in the rendering.
  RECT ClientAt(int id) const {
    HWND control = GetDlgItem(dialog_, id);
    RECT client{};
    GetClientRect(control, &client);
    POINT origin{0, 0};
    ClientToScreen(control, &origin);
    RECT window{};
    GetWindowRect(dialog_, &window);
    // The offset is taken from the dialog's window corner, not its client corner, because the
    // rendering includes the dialog's frame. With the control's client origin at screen (130, 90)
    // and the dialog at (100, 50), a client area of 80 by 20 becomes 30, 40, 110, 60.
    OffsetRect(&client, origin.x - window.left, origin.y - window.top);
    return client;
  }

  HWND dialog_ = nullptr;
  HIMAGELIST images_ = nullptr;
  HBITMAP red_ = nullptr, green_ = nullptr;
  std::unique_ptr<Rendered> image_;
};

TEST_F(AllControls, ButtonsShowTextFocusChecksAndRadioDots) {
  const Rendered& image = *image_;
  const RECT ok = At(IDOK);
  EXPECT_EQ(image.At(ok.left, ok.top), GetSysColor(COLOR_WINDOWFRAME));  // the default button's frame
  EXPECT_GT(image.CountDark(RECT{ok.left + 5, ok.top + 5, ok.right - 5, ok.bottom - 5}), 10);
  // The focus rectangle inverts every other pixel of the face.
  const COLORREF inverted = GetSysColor(COLOR_BTNFACE) ^ 0xFFFFFF;
  // A strip one pixel high along the top edge of the focus rectangle. Flipping all colour bits
  // turns a face of 0xC0C0C0, for example, into 0x3F3F3F.
  EXPECT_GT(image.Count(RECT{ok.left + 4, ok.top + 4, ok.right - 4, ok.top + 5}, inverted), 10);
  const RECT cancel = At(kCancel);
  EXPECT_EQ(image.Count(cancel, inverted), 0);
  EXPECT_EQ(image.At(cancel.right - 1, cancel.bottom - 1), GetSysColor(COLOR_3DDKSHADOW));

  const RECT check = At(kCheck);
  // The box is 13 pixels high and centred on the control: top 40 and bottom 56 give (96 - 13) / 2
  // = 41. Going in by 2 on each side leaves the 9 by 9 interior, so the border is not counted as
  // part of the tick.
  const int boxTop = (check.top + check.bottom - 13) / 2;
  const RECT box{check.left + 2, boxTop + 2, check.left + 11, boxTop + 11};
  EXPECT_GE(image.Count(box, GetSysColor(COLOR_WINDOWTEXT)), 15);  // the tick
  EXPECT_GT(image.CountDark(RECT{check.left + 17, check.top, check.right, check.bottom}), 5);
  const RECT radio = At(kRadio);
  const int circleTop = (radio.top + radio.bottom - 13) / 2;
  // The middle 5 by 5 pixels of the circle. Asking for 20 of the 25 leaves room for a dot with
  // rounded corners.
  EXPECT_GE(image.Count(RECT{radio.left + 4, circleTop + 4, radio.left + 9, circleTop + 9}, GetSysColor(COLOR_WINDOWTEXT)), 20);
}

TEST_F(AllControls, StaticsAndGroupBox) {
  const Rendered& image = *image_;
  const RECT group = At(kGroup);
  // Half way down, the probe is well away from the caption. The shadow and highlight columns side
  // by side make the etched line.
  EXPECT_EQ(image.At(group.left, (group.top + group.bottom) / 2), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(image.At(group.left + 1, (group.top + group.bottom) / 2), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_GT(image.CountDark(RECT{group.left + 6, group.top, group.left + 60, group.top + 14}), 5);
  EXPECT_GT(image.CountDark(At(kLabel)), 10);
  const RECT etched = At(kEtched);
  EXPECT_EQ(image.At((etched.left + etched.right) / 2, etched.top), GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(AllControls, EditsShowTextAndSelection) {
  const Rendered& image = *image_;
  const RECT edit = ClientAt(kEdit);
  EXPECT_GT(image.Count(edit, GetSysColor(COLOR_HIGHLIGHT)), 30);  // "Edit" selected
  const RECT frame = At(kEdit);
  EXPECT_EQ(image.At(frame.left, frame.top + 5), GetSysColor(COLOR_BTNSHADOW));  // the sunken client edge
  const RECT multi = ClientAt(kMultiEdit);
  // Each half needs dark pixels of its own, so text drawn on a single line would fail.
  const int middle = (multi.top + multi.bottom) / 2;
  EXPECT_GT(image.CountDark(RECT{multi.left, multi.top, multi.right, middle}), 10);
  EXPECT_GT(image.CountDark(RECT{multi.left, middle, multi.right, multi.bottom}), 10);  // the second line
}

TEST_F(AllControls, ListAndComboBoxes) {
  const Rendered& image = *image_;
  const RECT list = ClientAt(kList);
  // The row height is asked of the control, so the probes follow the font. More than half of the
  // second row must be highlighted, and nothing in the first.
  const int itemHeight = static_cast<int>(Send(dialog_, kList, LB_GETITEMHEIGHT));
  const RECT second{list.left, list.top + itemHeight, list.right, list.top + 2 * itemHeight};
  EXPECT_GT(image.Count(second, GetSysColor(COLOR_HIGHLIGHT)), (list.right - list.left) * itemHeight / 2);
  EXPECT_EQ(image.Count(RECT{list.left, list.top, list.right, list.top + itemHeight}, GetSysColor(COLOR_HIGHLIGHT)), 0);
  const RECT combo = At(kCombo);
  const RECT button{combo.right - 16, combo.top + 2, combo.right - 2, combo.top + 18};
  EXPECT_GE(image.Count(button, GetSysColor(COLOR_BTNTEXT)), 4);  // the arrow
  EXPECT_GT(image.CountDark(RECT{combo.left + 2, combo.top + 2, combo.right - 18, combo.top + 18}), 5);
  // Not dropped: below the field the dialog shows.
  EXPECT_EQ(image.At(combo.left + 10, combo.bottom - 5), GetSysColor(COLOR_BTNFACE));
}

TEST_F(AllControls, ListViewHeaderRowsAndChecks) {
  const Rendered& image = *image_;
  const RECT view = ClientAt(kListView);
  // Each header item is a raised button: its right edge is the dark line
  // between the headings.
  EXPECT_EQ(image.At(view.left + 69, view.top + 10), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(image.At(view.left + 159, view.top + 10), GetSysColor(COLOR_3DDKSHADOW));
  // The header takes the top 20 pixels and rows are 16 high, so row 0 spans 20 to 36 and row 1
  // spans 36 to 52.
  EXPECT_GT(image.CountDark(RECT{view.left, view.top, view.left + 69, view.top + 20}), 5);
  // The selected second row, shown while the control has no focus.
  const RECT second{view.left + 20, view.top + 36, view.left + 69, view.top + 52};
  EXPECT_GT(image.Count(second, GetSysColor(COLOR_BTNFACE)), 100);
  // The first row's check box is checked; the grid lines run along the rows.
  EXPECT_GE(image.Count(RECT{view.left, view.top + 20, view.left + 16, view.top + 36}, GetSysColor(COLOR_WINDOWTEXT)), 15);
  EXPECT_GT(image.CountDark(RECT{view.left + 70, view.top + 20, view.left + 160, view.top + 36}), 5);
  // The grid line is the last pixel line of the first row, 20 + 16 - 1 = 35, probed within the
  // second column.
  EXPECT_EQ(image.At(view.left + 100, view.top + 35), GetSysColor(COLOR_BTNFACE));
}

TEST_F(AllControls, TreeShowsButtonsLinesAndSelection) {
  const Rendered& image = *image_;
  // Rows are 16 pixels high and each level is indented by 19: the root's label starts at 19, after
  // its button, and Monday's at 38 in the second row.
  const RECT tree = ClientAt(kTree);
  // The first item has children and is expanded: its box shows a minus.
  EXPECT_GE(image.Count(RECT{tree.left, tree.top, tree.left + 19, tree.top + 16}, GetSysColor(COLOR_BTNSHADOW)), 16);
  EXPECT_GT(image.CountDark(RECT{tree.left + 19, tree.top, tree.right, tree.top + 16}), 10);
  // "Monday", selected while the tree has no focus.
  EXPECT_GT(image.Count(RECT{tree.left + 38, tree.top + 16, tree.right, tree.top + 32}, GetSysColor(COLOR_BTNFACE)), 40);
}

TEST_F(AllControls, RangeControls) {
  const Rendered& image = *image_;
  const RECT progress = ClientAt(kProgress);
  const int width = progress.right - progress.left;
  // At half the range the fill ends near the middle. Stopping at 2/5 and starting again at 3/5
  // leaves a margin for where exactly it ends: at a width of 120, the probes cover up to 48 and
  // from 72.
  const RECT done{progress.left + 2, progress.top + 2, progress.left + width * 2 / 5, progress.bottom - 2};
  const RECT left{progress.left + width * 3 / 5, progress.top + 2, progress.right - 2, progress.bottom - 2};
  EXPECT_GT(image.Count(done, GetSysColor(COLOR_HIGHLIGHT)), 30);
  EXPECT_EQ(image.Count(left, GetSysColor(COLOR_HIGHLIGHT)), 0);

  const RECT track = ClientAt(kTrackbar);
  const int middle = (track.left + track.right) / 2;
  EXPECT_GT(image.Count(RECT{middle - 6, track.top, middle + 7, track.bottom}, GetSysColor(COLOR_3DDKSHADOW)), 10);
  // Near the left end, away from the centred thumb, so this finds the channel.
  EXPECT_GT(image.Count(RECT{track.left + 10, track.top, track.left + 20, track.bottom}, GetSysColor(COLOR_BTNSHADOW)), 5);

  const RECT updown = ClientAt(kUpDown);
  EXPECT_GE(image.Count(updown, GetSysColor(COLOR_BTNTEXT)), 6);
  const RECT scroll = ClientAt(kHScroll);
  EXPECT_GE(image.Count(RECT{scroll.left, scroll.top, scroll.left + 16, scroll.bottom}, GetSysColor(COLOR_BTNTEXT)), 3);
  EXPECT_GT(image.Count(scroll, GetSysColor(COLOR_3DDKSHADOW)), 20);  // arrows and thumb
  EXPECT_GT(image.Count(ClientAt(kVScroll), GetSysColor(COLOR_3DDKSHADOW)), 20);
}

TEST_F(AllControls, TabsStatusAndToolBar) {
  const Rendered& image = *image_;
  const RECT tab = ClientAt(kTab);
  EXPECT_GT(image.CountDark(RECT{tab.left, tab.top, tab.right, tab.top + 22}), 10);
  EXPECT_GT(image.Count(RECT{tab.left, tab.top, tab.right, tab.top + 22}, GetSysColor(COLOR_BTNHIGHLIGHT)), 20);
  const RECT status = ClientAt(kStatus);
  EXPECT_GT(image.CountDark(RECT{status.left, status.top, status.left + 150, status.bottom}), 10);
  EXPECT_GT(image.CountDark(RECT{status.left + 150, status.top, status.right, status.bottom}), 10);
  EXPECT_EQ(image.At(status.left + 5, status.top + 2), GetSysColor(COLOR_BTNSHADOW));
  const RECT bar = ClientAt(kToolBar);
  // Each picture has 16 × 15 = 240 pixels; the threshold of 150 does not demand every one of them.
  EXPECT_GT(image.Count(bar, kRed), 150);
  EXPECT_GT(image.Count(bar, kGreen), 150);
}

TEST(ToolTipLook, InfoColoursFrameAndText) {
  HWND tip = CreateWindowEx(0, TOOLTIPS_CLASS, u"A helpful tip", WS_POPUP, 0, 0, 120, 20, nullptr, nullptr, nullptr,
                            nullptr);
  ASSERT_NE(tip, nullptr);
  SetWindowText(tip, u"A helpful tip");
  Rendered image(tip);
  EXPECT_EQ(image.At(0, 0), GetSysColor(COLOR_INFOTEXT));
  // The interior is 118 by 18, or 2124 pixels, so about half must be background, which leaves
  // ample room for the text.
  EXPECT_GT(image.Count(RECT{1, 1, 119, 19}, GetSysColor(COLOR_INFOBK)), 1000);
  EXPECT_GT(image.CountDark(RECT{1, 1, 119, 19}), 20);
  DestroyWindow(tip);
}

}  // namespace
