// List box and combo box: items, sorting, item data, and the selection
// notifications that user clicks and keys (and only those) produce.
#include "CtlTestSupport.h"
#include "ScopedEnvironment.h"
#include "win32/DisplayHooks.h"

namespace {

using ctltest::Notice;
using ctltest::Parent;
namespace input = win32::test;

constexpr int kList = 101;

// Serves list and combo boxes alike, with the message to read a text passed in as getText. The
// message has no buffer size, so item texts must fit in 64 units with their terminator. If nothing
// is written, the zeroed buffer gives an empty string.
std::u16string ItemText(HWND list, UINT getText, int index) {
  char16_t buffer[64] = {};
  SendMessage(list, getText, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
  return buffer;
}

// Adds the texts in the order given; a control with a sort style places them itself.
void AddStrings(HWND control, UINT add, std::initializer_list<const char16_t*> texts) {
  for (auto* text : texts) SendMessage(control, add, 0, reinterpret_cast<LPARAM>(text));
}

TEST(CtlListBox, SortedInsertionFindAndItemData) {
  Parent parent;
  HWND list = parent.Make(WC_LISTBOX, LBS_SORT | LBS_NOTIFY, kList);
  // Sorting ignores case, giving Apple, fig, pear. LB_INSERTSTRING then puts zz at 1 whatever the
  // order, so fig ends at 2 and pear at 3.
  AddStrings(list, LB_ADDSTRING, {u"pear", u"Apple", u"fig"});
  EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(u"zz")), 1);  // insert keeps its place
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(ItemText(list, LB_GETTEXT, 0), u"Apple");
  EXPECT_EQ(ItemText(list, LB_GETTEXT, 1), u"zz");
  EXPECT_EQ(ItemText(list, LB_GETTEXT, 3), u"pear");
  EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 3, 0), 4);
  // A start of -1 searches from the first item. LB_FINDSTRING matches the beginning of a text and
  // ignores case, while LB_FINDSTRINGEXACT needs the whole text, so "ap" finds nothing below.
  EXPECT_EQ(SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"AP")), 0);
  // The search starts after the given item, so item 0 is looked at last.
  EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, 0, reinterpret_cast<LPARAM>(u"APPLE")), 0);  // wraps round
  EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"ap")), LB_ERR);
  SendMessage(list, LB_SETITEMDATA, 2, 77);
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 2, 0), 77);
  // The answer is the number of items left. With Apple gone, fig moves from 2 to 1 and must bring
  // its data 77 along.
  EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 3);
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 1, 0), 77);
  EXPECT_EQ(SendMessage(list, LB_GETTEXT, 9, reinterpret_cast<LPARAM>(u"")), LB_ERR);

  // The order is the user's locale's: ñ is a letter of its own in Spanish,
  // and a leading blank sorts before every letter.
  ScopedEnvironment environment;
  // The locale is set before the second list is made and filled, since its items are placed as
  // they are added.
  environment.Set("AURELON_LOCALE", "es_ES.UTF-8");
  HWND spanish = parent.Make(WC_LISTBOX, LBS_SORT, kList + 1);
  AddStrings(spanish, LB_ADDSTRING, {u"oso", u"ñu", u"nube", u" Todas", u"Árbol"});
  const char16_t* expected[] = {u" Todas", u"Árbol", u"nube", u"ñu", u"oso"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ItemText(spanish, LB_GETTEXT, i), expected[i]) << i;
}

TEST(CtlListBox, UserSelectionNotifiesProgramSelectionDoesNot) {
  Parent parent;
  HWND list = parent.Make(WC_LISTBOX, LBS_NOTIFY, kList);
  AddStrings(list, LB_ADDSTRING, {u"a", u"b", u"c"});
  // LB_SETCURSEL answers with the new index, and a selection made by the program stays silent.
  EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 1, 0), 1);
  EXPECT_EQ(parent.Count(WM_COMMAND, LBN_SELCHANGE), 0);

  ASSERT_TRUE(input::SelectItem(list, 2));
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(parent.Count(WM_COMMAND, LBN_SELCHANGE), 1);
  input::SelectItem(list, 2);  // no change, no notice
  EXPECT_EQ(parent.Count(WM_COMMAND, LBN_SELCHANGE), 1);

  // The key moves the selection from 2 to 1 and notifies just as a click does, which brings the
  // count to 2.
  input::PressKey(list, VK_UP);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(parent.Count(WM_COMMAND, LBN_SELCHANGE), 2);
  RECT row{};
  SendMessage(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
  // Two pixels in from the corner is enough to land inside the first row.
  input::DoubleClick(list, POINT{row.left + 2, row.top + 2});
  EXPECT_EQ(parent.Count(WM_COMMAND, LBN_DBLCLK), 1);
  for (const auto& notice : parent.notices) EXPECT_EQ(notice.id, kList);
}

TEST(CtlListBox, WithoutNotifyStyleTheParentHearsNothing) {
  Parent parent;
  // Leaving out LBS_NOTIFY silences the list but does not stop the click from selecting.
  HWND list = parent.Make(WC_LISTBOX, 0, kList);
  AddStrings(list, LB_ADDSTRING, {u"a", u"b"});
  input::SelectItem(list, 1);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(parent.Count(WM_COMMAND, LBN_SELCHANGE), 0);
}

TEST(CtlListBox, MultipleAndExtendedSelection) {
  Parent parent;
  HWND multiple = parent.Make(WC_LISTBOX, LBS_MULTIPLESEL | LBS_NOTIFY, kList);
  AddStrings(multiple, LB_ADDSTRING, {u"a", u"b", u"c", u"d"});
  // In a multiple selection list a plain click toggles its item, so after 0, 2, 0 only item 2 is
  // left. All three clicks changed something, hence the three notices checked below.
  input::SelectItem(multiple, 0);
  input::SelectItem(multiple, 2);
  input::SelectItem(multiple, 0);  // toggles off
  int selected[4] = {};
  ASSERT_EQ(SendMessage(multiple, LB_GETSELCOUNT, 0, 0), 1);
  ASSERT_EQ(SendMessage(multiple, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(selected)), 1);
  EXPECT_EQ(selected[0], 2);
  EXPECT_EQ(parent.Count(WM_COMMAND, LBN_SELCHANGE), 3);

  HWND extended = parent.Make(WC_LISTBOX, LBS_EXTENDEDSEL, kList + 1);
  AddStrings(extended, LB_ADDSTRING, {u"a", u"b", u"c"});
  input::SelectItem(extended, 0);
  // With the control key the click adds to the selection, so items 0 and 2 are both selected.
  input::SelectItem(extended, 2, MK_CONTROL);
  EXPECT_EQ(SendMessage(extended, LB_GETSELCOUNT, 0, 0), 2);
  input::SelectItem(extended, 1);  // a plain click keeps only itself
  EXPECT_EQ(SendMessage(extended, LB_GETSELCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessage(extended, LB_GETSEL, 1, 0), 1);
  // An index of -1 applies the change to all items at once.
  EXPECT_EQ(SendMessage(extended, LB_SETSEL, TRUE, -1), LB_OKAY);
  EXPECT_EQ(SendMessage(extended, LB_GETSELCOUNT, 0, 0), 3);
}

constexpr int kCombo = 201;

TEST(CtlComboBox, DropDownListPickNotifiesInWindowsOrder) {
  Parent parent;
  HWND combo = parent.Make(WC_COMBOBOX, CBS_DROPDOWNLIST, kCombo);
  AddStrings(combo, CB_ADDSTRING, {u"One", u"Two", u"Three"});
  SendMessage(combo, CB_SETITEMDATA, 2, 33);
  // CB_SETCURSEL shows the item's text in the field without telling the parent.
  EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 0, 0), 0);
  EXPECT_TRUE(parent.notices.empty());
  EXPECT_EQ(ctltest::WindowText(combo), u"One");

  ASSERT_TRUE(input::SelectItem(combo, 2));
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 2, 0), 33);
  EXPECT_EQ(ctltest::WindowText(combo), u"Three");
  EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  // The focus notice comes first because the click gives the box the focus. The selection change
  // is reported while the list is still open, and the close comes last.
  EXPECT_EQ(parent.Codes(WM_COMMAND),
            (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));

  // Cleared so that the exact comparison below sees only what the key causes. With the list
  // closed, an arrow key reports the change and none of the opening or closing notices.
  parent.notices.clear();
  input::PressKey(combo, VK_UP);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(parent.Codes(WM_COMMAND), (std::vector<int>{CBN_SELCHANGE}));
  parent.notices.clear();
  // In a box without an edit field, typing picks an item by its first letter, ignoring case: "o"
  // finds "One".
  input::TypeText(combo, u"o");
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(ItemText(combo, CB_GETLBTEXT, 0), u"One");
  EXPECT_EQ(parent.Codes(WM_COMMAND), (std::vector<int>{CBN_SELCHANGE}));
}

TEST(CtlComboBox, EditableFieldTakesTypingUpToTheLimit) {
  Parent parent;
  HWND combo = parent.Make(WC_COMBOBOX, CBS_DROPDOWN | CBS_SORT, kCombo);
  AddStrings(combo, CB_ADDSTRING, {u"b", u"a"});
  EXPECT_EQ(ItemText(combo, CB_GETLBTEXT, 0), u"a");
  // The limit of 3 drops the fourth character. A dropped character is no edit, so there are three
  // CBN_EDITCHANGE notices rather than four.
  SendMessage(combo, CB_LIMITTEXT, 3, 0);
  input::TypeText(combo, u"abcd");
  EXPECT_EQ(ctltest::WindowText(combo), u"abc");
  EXPECT_EQ(parent.Count(WM_COMMAND, CBN_EDITCHANGE), 3);
  // F4 opens the list, and Escape closes it as a cancelled choice.
  input::PressKey(combo, VK_F4);
  EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  input::PressKey(combo, VK_ESCAPE);
  EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(parent.Count(WM_COMMAND, CBN_SELENDCANCEL), 1);
}

// A text a program sets in the field shows at once: the box asks to be
// painted again, whichever kind it is.
TEST(CtlComboBox, ATextSetByTheProgramIsPaintedAtOnce) {
  Parent parent;
  for (DWORD kind : {DWORD(CBS_DROPDOWN), DWORD(CBS_SIMPLE), DWORD(CBS_DROPDOWNLIST)}) {
    HWND combo = parent.Make(WC_COMBOBOX, kind, kCombo);
    // Clears the area still waiting to be painted since the box was made. Otherwise GetUpdateRect
    // would succeed even if setting the text did nothing.
    ValidateRect(combo, nullptr);
    SetWindowText(combo, u"/home/user/chosen.ssf");
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(combo, &update, FALSE)) << kind;
    // The next kind is made with the same control id, so this one goes first.
    DestroyWindow(combo);
  }
}

// The extended combo box: items inserted with their images and data, read
// back through both its own and the combo box messages, and picked by the
// user as in a combo box.
TEST(CtlComboBoxEx, ItemsCarryImagesAndAnswerTheComboBoxMessages) {
  Parent parent;
  HWND combo = parent.Make(WC_COMBOBOXEX, CBS_DROPDOWNLIST, kCombo);
  // One window answers both sets of messages, so the inner combo box it reports is itself.
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(combo, CBEM_GETCOMBOCONTROL, 0, 0)), combo);
  // One insertion: at is the place asked for, with -1 meaning the end, and index is the answer
  // expected. LAB goes to 0, WORKGROUP at 0 pushes it to 1, HOME is appended at 2, and 7 lies past
  // the end, so it is refused with -1 and the count stays 3.
  struct Row {
    INT_PTR at;
    const char16_t* text;
    int image;
    LPARAM data;
    LRESULT index;
  } rows[] = {{-1, u"LAB", 1, 10, 0}, {0, u"WORKGROUP", 1, 20, 0}, {-1, u"HOME", 0, 30, 2}, {7, u"past", 0, 0, -1}};
  for (const Row& row : rows) {
    COMBOBOXEXITEM item{};
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_LPARAM;
    item.iItem = row.at;
    item.pszText = const_cast<LPTSTR>(row.text);
    item.iImage = item.iSelectedImage = row.image;
    item.lParam = row.data;
    EXPECT_EQ(SendMessage(combo, CBEM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)), row.index) << row.at;
  }
  ASSERT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(ItemText(combo, CB_GETLBTEXT, 0), u"WORKGROUP");
  EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 1, 0), 10);
  char16_t text[16] = {};
  // This structure and its text buffer are used again for the later reads; only iItem is changed
  // between them.
  COMBOBOXEXITEM read{};
  read.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_LPARAM;
  read.iItem = 2;
  read.pszText = text;
  read.cchTextMax = 16;
  ASSERT_TRUE(SendMessage(combo, CBEM_GETITEM, 0, reinterpret_cast<LPARAM>(&read)));
  EXPECT_EQ(std::u16string(text), u"HOME");
  EXPECT_EQ(read.iImage, 0);
  EXPECT_EQ(read.lParam, 30);
  read.iItem = 3;
  EXPECT_FALSE(SendMessage(combo, CBEM_GETITEM, 0, reinterpret_cast<LPARAM>(&read)));

  // The chosen item's text is the field's; a renamed item renames it.
  ASSERT_TRUE(input::SelectItem(combo, 1));
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(parent.Count(WM_COMMAND, CBN_SELCHANGE), 1);
  // Only the text is in the mask, so the image and data of the item are left alone.
  COMBOBOXEXITEM rename{};
  rename.mask = CBEIF_TEXT;
  rename.iItem = 1;
  rename.pszText = const_cast<LPTSTR>(u"LABS");
  ASSERT_TRUE(SendMessage(combo, CBEM_SETITEM, 0, reinterpret_cast<LPARAM>(&rename)));
  EXPECT_EQ(ctltest::WindowText(combo), u"LABS");
  // Deleting item 0 leaves two. The selection stays with its item, so its index drops from 1 to 0.
  EXPECT_EQ(SendMessage(combo, CBEM_DELETEITEM, 0, 0), 2);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
  read.iItem = 1;
  ASSERT_TRUE(SendMessage(combo, CBEM_GETITEM, 0, reinterpret_cast<LPARAM>(&read)));
  EXPECT_EQ(std::u16string(text), u"HOME") << "the images move with their items";
  EXPECT_EQ(read.iImage, 0);
}

// A user's click, as the display reports it, at a point of the window.
void ClickFromDisplay(HWND top, HWND at) {
  RECT rect;
  GetWindowRect(at, &rect);
  const POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  for (auto event : {win32::DeviceEvent::ButtonDown, win32::DeviceEvent::ButtonUp}) {
    win32::DeviceInput click;
    click.event = event;
    click.top = top;
    click.screen = centre;
    click.button = 1;
    ASSERT_TRUE(win32::PostDeviceInput(std::move(click)));
  }
  // The events wait in the queue until the messages are pumped, so callers can check the result on
  // return.
  input::PumpMessages();
}

// A drop-down's window is as tall as its dropped list; closed, it must not
// take the clicks meant for the controls under that list.
TEST(CtlComboBox, AClosedListLeavesClicksBelowItsFieldToTheControlsThere) {
  Parent parent;
  ShowWindow(parent.hwnd(), SW_SHOW);
  HWND combo = parent.Make(WC_COMBOBOX, CBS_DROPDOWNLIST, kCombo, {10, 10, 190, 160});
  AddStrings(combo, CB_ADDSTRING, {u"One", u"Two", u"Three"});
  // The edit lies inside the combo box's rectangle but below its field, so the two windows overlap
  // even while the list is closed.
  HWND edit = parent.Make(u"Edit", WS_BORDER, kCombo + 1, {10, 50, 190, 70});
  ClickFromDisplay(parent.hwnd(), edit);
  EXPECT_EQ(GetFocus(), edit);
  input::TypeText(edit, u"ok");
  EXPECT_EQ(ctltest::WindowText(edit), u"ok");

  // Dropped, the list lies over the edit and the same click picks a row.
  SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
  // The same screen point now falls on the second row of the open list. The combo box takes the
  // focus, picks index 1 and closes.
  ClickFromDisplay(parent.hwnd(), edit);
  EXPECT_EQ(GetFocus(), combo);
  EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
}

}  // namespace
