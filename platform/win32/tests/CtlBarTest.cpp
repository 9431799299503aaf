// Bars and tabs: status bar panes, tab selection notifications, tool bar
// buttons with check groups, drop-downs and a control placed on the bar.
#include <functional>

#include "CtlTestSupport.h"

namespace {

using ctltest::Notice;
using ctltest::Parent;
namespace input = win32::test;

// Reads a pane's text and, if asked, the raw answer of SB_GETTEXT, whose low word is the text
// length and whose high word is the drawing style. The message carries no buffer size, so texts
// used here must stay below 64 units with their terminator.
std::u16string PaneText(HWND bar, int pane, LRESULT* result = nullptr) {
  char16_t buffer[64] = {};
  const LRESULT answer = SendMessage(bar, SB_GETTEXT, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(buffer));
  if (result) *result = answer;
  return buffer;
}

TEST(CtlStatusBar, PanesHoldTheirTextsAndSitAtTheBottom) {
  Parent parent;
  // The bar is made with an empty rectangle and has to find its own place along the parent's
  // bottom edge. Its window text becomes the text of pane 0.
  HWND bar = parent.Make(STATUSCLASSNAME, 0, 901, {0, 0, 0, 0}, u"Ready");
  RECT client;
  GetClientRect(parent.hwnd(), &client);
  RECT where;
  GetWindowRect(bar, &where);
  // A RECT is two points in a row, so a count of 2 converts both corners from screen to parent
  // coordinates.
  MapWindowPoints(nullptr, parent.hwnd(), reinterpret_cast<POINT*>(&where), 2);
  EXPECT_EQ(where.bottom, client.bottom);
  EXPECT_EQ(where.right - where.left, client.right);
  EXPECT_EQ(PaneText(bar, 0), u"Ready");

  // These are right edges, not widths, and -1 stretches the last pane to the end of the bar. Pane
  // 2 therefore runs from 180 to the client's right edge.
  const int rights[] = {100, 180, -1};
  ASSERT_TRUE(SendMessage(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(rights)));
  SendMessage(bar, SB_SETTEXT, 1 | SBT_POPOUT, reinterpret_cast<LPARAM>(u"Line 4"));
  SendMessage(bar, SB_SETTEXT, 2, reinterpret_cast<LPARAM>(u"NUM"));
  LRESULT result = 0;
  EXPECT_EQ(PaneText(bar, 1, &result), u"Line 4");
  EXPECT_EQ(result, MAKELONG(6, SBT_POPOUT));
  EXPECT_EQ(PaneText(bar, 2), u"NUM");
  EXPECT_EQ(PaneText(bar, 0), u"Ready");
  int read[3] = {};
  EXPECT_EQ(SendMessage(bar, SB_GETPARTS, 3, reinterpret_cast<LPARAM>(read)), 3);
  EXPECT_EQ(read[1], 180);
  RECT pane{};
  ASSERT_TRUE(SendMessage(bar, SB_GETRECT, 2, reinterpret_cast<LPARAM>(&pane)));
  EXPECT_EQ(pane.left, 180);
  EXPECT_EQ(pane.right, client.right);

  // Simple mode shows one text of its own, addressed by SB_SIMPLEID, in place of the panes.
  SendMessage(bar, SB_SIMPLE, TRUE, 0);
  SendMessage(bar, SB_SETTEXT, SB_SIMPLEID, reinterpret_cast<LPARAM>(u"Saving..."));
  EXPECT_TRUE(SendMessage(bar, SB_ISSIMPLE, 0, 0));
  EXPECT_EQ(PaneText(bar, SB_SIMPLEID), u"Saving...");
  EXPECT_EQ(PaneText(bar, 1), u"Line 4");  // the panes keep theirs

  // Resizing the parent takes the bar along.
  MoveWindow(parent.hwnd(), 10, 20, 500, 400, TRUE);
  // The message carries no size, so the bar must measure its parent again to reach the new width.
  SendMessage(bar, WM_SIZE, 0, 0);
  GetClientRect(parent.hwnd(), &client);
  GetWindowRect(bar, &where);
  EXPECT_EQ(where.right - where.left, client.right);
}

constexpr int kTabs = 902;

TEST(CtlTab, ClicksAndKeysChangeTheTabWithNotices) {
  Parent parent;
  bool refuse = false;
  // The handler reads refuse through its reference on each notice, so the test can switch refusal
  // on later. TRUE as the answer to TCN_SELCHANGING keeps the old tab; 0 lets the change go on.
  parent.onNotify = [&](const NMHDR& header) -> std::optional<LRESULT> {
    return header.code == TCN_SELCHANGING && refuse ? TRUE : 0;
  };
  HWND tabs = parent.Make(WC_TABCONTROL, 0, kTabs, {0, 0, 300, 200});
  for (const char16_t* text : {u"General", u"Colours", u"Sound"}) {
    TCITEM item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<LPTSTR>(text);
    item.lParam = 7;
    // The current item count is used as the index, which appends the tab.
    SendMessage(tabs, TCM_INSERTITEM, SendMessage(tabs, TCM_GETITEMCOUNT, 0, 0), reinterpret_cast<LPARAM>(&item));
  }
  // The first tab inserted is selected without being asked for. TCM_SETCURSEL answers with the
  // index selected before, here 0, and a change made by the program sends no notice.
  EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(SendMessage(tabs, TCM_SETCURSEL, 1, 0), 0);
  EXPECT_TRUE(parent.notices.empty());

  ASSERT_TRUE(input::SelectItem(tabs, 2));
  EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 2);
  // The whole list is compared, so the order counts: the parent is asked first, then told of the
  // change, and the click itself is reported last.
  EXPECT_EQ(parent.Codes(WM_NOTIFY), (std::vector<int>{static_cast<int>(TCN_SELCHANGING), static_cast<int>(TCN_SELCHANGE),
                                                       static_cast<int>(NM_CLICK)}));
  input::PressKey(tabs, VK_LEFT);
  EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 1);
  refuse = true;
  // The selection was moved to tab 1 by the arrow key, and the refused click on tab 0 must leave
  // it there.
  input::SelectItem(tabs, 0);
  EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 1);

  // FALSE turns a window rectangle into the area left for the pages, below the tabs; TRUE goes the
  // other way. Applying both in turn must give back the starting rectangle.
  RECT display{0, 0, 300, 200};
  SendMessage(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  EXPECT_GT(display.top, 0);
  SendMessage(tabs, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&display));
  EXPECT_EQ(display.top, 0);
  EXPECT_EQ(display.right, 300);
}

constexpr int kBar = 903;
enum Command { kLeft = 2001, kCentre, kRight, kBold, kOpen, kPlain };

// Fixture with a tool bar whose button order the tests rely on by index: 0 to 2 are the check
// group, 3 a separator, 4 kBold, 5 kOpen, 6 the second separator and 7 kPlain. Changing the table
// in SetUp means changing the indices 3, 6 and 7 used below.
class CtlToolBar : public ::testing::Test {
 protected:
  void SetUp() override {
    bar = parent.Make(TOOLBARCLASSNAME, TBSTYLE_FLAT, kBar, {0, 0, 0, 0});
    // The bar has to know the size of the button structure before any buttons are added.
    SendMessage(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // A mask of 0 in wParam replaces the whole extended style, which is also how a later test
    // takes the arrows away again.
    SendMessage(bar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    const TBBUTTON buttons[] = {
        Make(kLeft, TBSTYLE_CHECKGROUP, TBSTATE_ENABLED | TBSTATE_CHECKED), Make(kCentre, TBSTYLE_CHECKGROUP),
        Make(kRight, TBSTYLE_CHECKGROUP),  Make(0, TBSTYLE_SEP),
        Make(kBold, TBSTYLE_CHECK),        Make(kOpen, BTNS_DROPDOWN),
        Make(0, TBSTYLE_SEP),              Make(kPlain, TBSTYLE_BUTTON),
    };
    ASSERT_TRUE(SendMessage(bar, TB_ADDBUTTONS, std::size(buttons), reinterpret_cast<LPARAM>(buttons)));
  }

  static TBBUTTON Make(int command, BYTE style, BYTE state = TBSTATE_ENABLED) {
    TBBUTTON button{};
    button.idCommand = command;
    button.fsStyle = style;
    button.fsState = state;
    return button;
  }

  // Clicks the middle of a button, or a point fromRight pixels in from its right edge when that is
  // not negative. The rectangle is asked for at each click, so the click follows a button that has
  // moved or wrapped. It returns void because ASSERT_TRUE needs that.
  void ClickButton(int command, int fromRight = -1) {
    RECT rect{};
    ASSERT_TRUE(SendMessage(bar, TB_GETRECT, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(&rect)));
    const int x = fromRight < 0 ? (rect.left + rect.right) / 2 : rect.right - fromRight;
    input::Click(bar, POINT{x, (rect.top + rect.bottom) / 2});
  }

  bool Checked(int command) { return SendMessage(bar, TB_ISBUTTONCHECKED, static_cast<WPARAM>(command), 0) != 0; }

  // Gives the command ids in the order the parent got them since the start of the test, so both
  // order and repeats can be checked.
  std::vector<int> Commands() {
    std::vector<int> ids;
    for (const auto& notice : parent.notices)
      if (notice.message == WM_COMMAND) ids.push_back(notice.id);
    return ids;
  }

  Parent parent;
  HWND bar = nullptr;
};

TEST_F(CtlToolBar, CheckGroupsKeepOneCheckedAndClicksSendCommands) {
  ClickButton(kRight);
  EXPECT_FALSE(Checked(kLeft));
  EXPECT_TRUE(Checked(kRight));
  ClickButton(kRight);  // stays checked
  EXPECT_TRUE(Checked(kRight));
  ClickButton(kBold);
  EXPECT_TRUE(Checked(kBold));
  EXPECT_TRUE(Checked(kRight));  // another group
  ClickButton(kBold);
  EXPECT_FALSE(Checked(kBold));
  // Checking by message also unchecks the rest of the group but sends no command, so the list
  // below holds only the four clicks. The second click on kRight is among them, although it
  // changed nothing.
  SendMessage(bar, TB_CHECKBUTTON, kCentre, MAKELPARAM(TRUE, 0));
  EXPECT_FALSE(Checked(kRight));
  EXPECT_EQ(Commands(), (std::vector<int>{kRight, kRight, kBold, kBold}));

  SendMessage(bar, TB_ENABLEBUTTON, kPlain, MAKELPARAM(FALSE, 0));
  ClickButton(kPlain);
  EXPECT_EQ(Commands().size(), 4u);
  // Enabled was the only state bit kPlain had, so disabling it leaves 0. Its index is 7 because
  // separators count as items.
  EXPECT_EQ(SendMessage(bar, TB_GETSTATE, kPlain, 0), 0);
  EXPECT_EQ(SendMessage(bar, TB_COMMANDTOINDEX, kPlain, 0), 7);
}

TEST_F(CtlToolBar, DropDownArrowAsksTheParentInsteadOfACommand) {
  std::vector<int> dropped;
  parent.onNotify = [&](const NMHDR& header) -> std::optional<LRESULT> {
    // NMTOOLBAR begins with the NMHDR, so the cast is valid once the code says which notice this
    // is.
    if (header.code == TBN_DROPDOWN) dropped.push_back(reinterpret_cast<const NMTOOLBAR&>(header).iItem);
    return TBDDRET_DEFAULT;
  };
  ClickButton(kOpen, 4);  // on the arrow
  EXPECT_EQ(dropped, (std::vector<int>{kOpen}));
  EXPECT_TRUE(Commands().empty());
  // The button part is 24 pixels wide and the arrow 14, as the shifts expected further down show.
  // A point 30 from the right is thus 8 pixels in from the left edge, clear of the arrow.
  ClickButton(kOpen, 30);  // on the button part
  EXPECT_EQ(Commands(), (std::vector<int>{kOpen}));
}

// A whole drop-down button asks wherever it is pressed, also without the
// drop-down style beside it.
TEST_F(CtlToolBar, AWholeDropDownAsksTheParentWhereverItIsPressed) {
  constexpr int kWhole = 2101;
  const TBBUTTON whole = Make(kWhole, BTNS_WHOLEDROPDOWN);
  ASSERT_TRUE(SendMessage(bar, TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&whole)));
  std::vector<int> dropped;
  parent.onNotify = [&](const NMHDR& header) -> std::optional<LRESULT> {
    if (header.code == TBN_DROPDOWN) dropped.push_back(reinterpret_cast<const NMTOOLBAR&>(header).iItem);
    return TBDDRET_DEFAULT;
  };
  // One press near the right edge and one in the middle must both ask the parent, and neither may
  // send a command.
  ClickButton(kWhole, 4);
  ClickButton(kWhole);
  EXPECT_EQ(dropped, (std::vector<int>{kWhole, kWhole}));
  EXPECT_TRUE(Commands().empty());
}

TEST_F(CtlToolBar, AControlOnASeparatorReportsToTheBarsParent) {
  // Widen the second separator and put a combo box over it, as frames do.
  TBBUTTONINFO info{};
  info.cbSize = sizeof info;
  // Both separators share command 0, so the one to widen can only be named by its index.
  info.dwMask = TBIF_SIZE | TBIF_BYINDEX;
  info.cx = 120;
  ASSERT_TRUE(SendMessage(bar, TB_SETBUTTONINFO, 6, reinterpret_cast<LPARAM>(&info)));
  RECT slot{};
  // TB_GETITEMRECT takes an index, while TB_GETRECT takes a command id.
  ASSERT_TRUE(SendMessage(bar, TB_GETITEMRECT, 6, reinterpret_cast<LPARAM>(&slot)));
  EXPECT_EQ(slot.right - slot.left, 120);
  RECT plain{};
  SendMessage(bar, TB_GETRECT, kPlain, reinterpret_cast<LPARAM>(&plain));
  EXPECT_EQ(plain.left, slot.right);

  // The combo box is a child of the bar, so its WM_COMMAND goes to the bar first. The count at the
  // end is 1 only if the bar passes it on to its own parent.
  HWND combo = CreateWindowEx(0, WC_COMBOBOX, u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, slot.left, slot.top,
                              120, 100, bar, reinterpret_cast<HMENU>(static_cast<INT_PTR>(3001)), nullptr, nullptr);
  SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"One"));
  SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Two"));
  input::SelectItem(combo, 1);
  EXPECT_EQ(parent.Count(WM_COMMAND, CBN_SELCHANGE), 1);
}

}  // namespace

namespace {

// The items' places follow every change that alters a width before them:
// the drop-down arrows going, a hidden button, a wider button size.
TEST_F(CtlToolBar, TheButtonsAfterAChangedWidthMoveAlong) {
  const auto plainLeft = [&] {
    RECT rect{};
    SendMessage(bar, TB_GETRECT, kPlain, reinterpret_cast<LPARAM>(&rect));
    return static_cast<int>(rect.left);
  };
  // One way of changing the layout, with the number of pixels kPlain should move by; negative is
  // to the left.
  struct Change {
    const char* what;
    std::function<void()> make;
    int shift;
  };
  // The changes add up, so their order matters. By the third, kBold is hidden, which leaves kLeft,
  // kCentre, kRight and kOpen before kPlain; going from 24 to 30 pixels each moves it by 24.
  const Change changes[] = {
      {"no drop-down arrows", [&] { SendMessage(bar, TB_SETEXTENDEDSTYLE, 0, 0); }, -14},
      {"a hidden button", [&] { SendMessage(bar, TB_HIDEBUTTON, kBold, MAKELPARAM(TRUE, 0)); }, -24},
      // Four shown buttons before it, each six pixels wider.
      {"wider buttons", [&] { SendMessage(bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(30, 22)); }, 6 * 4},
  };
  for (const Change& change : changes) {
    const int before = plainLeft();
    change.make();
    EXPECT_EQ(plainLeft() - before, change.shift) << change.what;
  }
}

// A wrapable bar narrower than its items lays them out in rows: each button
// stays inside the bar and takes its clicks, the controls on a wide
// separator go with it, and a gap does not start a row.
TEST_F(CtlToolBar, AWrapableBarKeepsEveryButtonInsideANarrowWidth) {
  const LONG_PTR style = GetWindowLongPtr(bar, GWL_STYLE);
  // TB_SETSTYLE replaces the style, so the old bits are put back in. The two CCS styles stop the
  // bar from fitting itself to the parent, which would undo the widths set by MoveWindow below.
  SendMessage(bar, TB_SETSTYLE, 0, style | TBSTYLE_WRAPABLE | CCS_NOPARENTALIGN | CCS_NORESIZE);
  TBBUTTONINFO info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_SIZE | TBIF_BYINDEX;
  info.cx = 120;
  ASSERT_TRUE(SendMessage(bar, TB_SETBUTTONINFO, 6, reinterpret_cast<LPARAM>(&info)));
  RECT slot{};
  SendMessage(bar, TB_GETITEMRECT, 6, reinterpret_cast<LPARAM>(&slot));
  // The combo box sits 10 pixels right of and 1 below the slot's corner. Those offsets must
  // survive each new layout.
  HWND combo = CreateWindowEx(0, WC_COMBOBOX, u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, slot.left + 10,
                              slot.top + 1, 100, 100, bar, reinterpret_cast<HMENU>(static_cast<INT_PTR>(3001)), nullptr,
                              nullptr);
  EXPECT_EQ(SendMessage(bar, TB_GETROWS, 0, 0), 1) << "a bar without a width does not wrap";

  const int kNarrow = 150;
  MoveWindow(bar, 0, 0, kNarrow, 28, TRUE);
  EXPECT_GT(SendMessage(bar, TB_GETROWS, 0, 0), 1);
  const int count = static_cast<int>(SendMessage(bar, TB_BUTTONCOUNT, 0, 0));
  int bottom = 0;
  for (int i = 0; i < count; ++i) {
    RECT item{};
    ASSERT_TRUE(SendMessage(bar, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)));
    EXPECT_LE(item.right, kNarrow) << "item " << i;
    bottom = std::max<int>(bottom, item.bottom);
  }
  // The lowest edge must equal the number of rows times the button height, so rows follow each
  // other with no space between them.
  EXPECT_EQ(bottom, SendMessage(bar, TB_GETROWS, 0, 0) * HIWORD(SendMessage(bar, TB_GETBUTTONSIZE, 0, 0)));

  RECT moved{};
  SendMessage(bar, TB_GETITEMRECT, 6, reinterpret_cast<LPARAM>(&moved));
  EXPECT_GT(moved.top, slot.top) << "the wide separator went to a lower row";
  RECT comboRect{};
  GetWindowRect(combo, &comboRect);
  POINT comboAt{comboRect.left, comboRect.top};
  ScreenToClient(bar, &comboAt);
  EXPECT_EQ(comboAt.x, moved.left + 10);
  EXPECT_EQ(comboAt.y, moved.top + 1);

  ClickButton(kPlain);
  EXPECT_EQ(Commands(), (std::vector<int>{kPlain})) << "a wrapped button takes its click";

  // Three buttons fill a row: the gap after them starts the next one empty.
  MoveWindow(bar, 0, 0, 72, 28, TRUE);
  RECT gap{};
  SendMessage(bar, TB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&gap));
  EXPECT_EQ(gap.left, 0);
  EXPECT_GT(gap.top, 0);
  EXPECT_EQ(gap.right, 0) << "a gap starting a row takes no room";

  // After two narrow layouts the combo box must be back exactly where it began, so the moves may
  // not add up to a drift.
  MoveWindow(bar, 0, 0, 600, 28, TRUE);
  EXPECT_EQ(SendMessage(bar, TB_GETROWS, 0, 0), 1);
  GetWindowRect(combo, &comboRect);
  comboAt = POINT{comboRect.left, comboRect.top};
  ScreenToClient(bar, &comboAt);
  EXPECT_EQ(comboAt.x, slot.left + 10) << "back in one row, the control is where it was";
  EXPECT_EQ(comboAt.y, slot.top + 1);
}

}  // namespace
