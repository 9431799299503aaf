/*
 * Loads menus from a sample resource registered in memory and checks editing, the menu bar, popup
 * choices, accelerators and the system menu. Entries are found either by command id, which
 * searches popups too, or by zero-based position in one menu. A ScriptedResponder stands in for
 * the user, so it must exist and hold its answer before a menu is tracked. A loaded menu ends with
 * DestroyMenu or, once attached, with its window.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "UserTestSupport.h"
#include "win32/DisplayHooks.h"

using usertest::CreateTestWindow;
using usertest::Handler;
using win32::MenuResourceItem;

namespace {

constexpr int kMenu = 1005;

// File (Open, separator, Exit) and Session (Start, Pause, Replay Speed >
// (Slow, Normal, Fast)).
void RegisterSampleMenu() {
  // A nested list makes an item a popup. Popups and separators carry id 0 here, so they can be
  // addressed only by position.
  win32::RegisterMenuResource(
      MAKEINTRESOURCE(kMenu),
      {MenuResourceItem{u"&File", 0, MF_STRING,
                        {{u"&Open", 100}, {u"", 0, MF_SEPARATOR}, {u"E&xit", 101}}},
       MenuResourceItem{u"&Session", 0, MF_STRING,
                        {{u"Start", 32773},
                         {u"Pause", 32782, MF_GRAYED},
                         {u"Replay Speed", 0, MF_STRING, {{u"Slow", 200}, {u"Normal", 201}, {u"Fast", 202}}}}}});
}

// The 64 characters include the terminator, so longer item texts would be cut to 63.
std::u16string ItemText(HMENU menu, UINT item, UINT flags) {
  char16_t buffer[64];
  GetMenuString(menu, item, buffer, 64, flags);
  return buffer;
}

TEST(UserMenu, LoadedMenusAreEditedByCommandAndByPosition) {
  RegisterSampleMenu();
  HMENU bar = LoadMenu(nullptr, MAKEINTRESOURCE(kMenu));
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  HMENU session = GetSubMenu(bar, 1);
  EXPECT_EQ(GetMenuItemID(session, 2), static_cast<UINT>(-1));  // a popup
  EXPECT_EQ(ItemText(bar, 32773, MF_BYCOMMAND), u"Start");     // found inside a popup
  EXPECT_EQ(GetMenuState(bar, 32782, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));

  // The result is the state before the call, so this one reports unchecked and the next reports
  // checked.
  EXPECT_EQ(CheckMenuItem(bar, 32773, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
  EXPECT_EQ(CheckMenuItem(bar, 32773, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
  // Pause is grey in the resource, hence MF_GRAYED as its former state.
  EXPECT_EQ(EnableMenuItem(bar, 32782, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
  // Position 1 is the Session popup itself, which has no command id to be found by.
  EXPECT_EQ(EnableMenuItem(bar, 1, MF_BYPOSITION | MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(GetMenuState(bar, 1, MF_BYPOSITION) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
  // An id found nowhere in the tree gives -1, which differs from both possible former states.
  EXPECT_EQ(CheckMenuItem(bar, 9999, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(-1));

  HMENU speed = GetSubMenu(session, 2);
  EXPECT_TRUE(CheckMenuRadioItem(speed, 200, 202, 201, MF_BYCOMMAND));
  // Marking 202 also clears the mark that the call before set on 201, as both lie in the group 200
  // to 202.
  EXPECT_TRUE(CheckMenuRadioItem(speed, 200, 202, 202, MF_BYCOMMAND));
  const UINT normal = GetMenuState(speed, 201, MF_BYCOMMAND);
  const UINT fast = GetMenuState(speed, 202, MF_BYCOMMAND);
  EXPECT_FALSE(normal & MF_CHECKED);
  EXPECT_TRUE((fast & MF_CHECKED) && (fast & MFT_RADIOCHECK));

  // Removing a popup by position keeps it; deleting destroys it.
  HMENU file = GetSubMenu(bar, 0);
  EXPECT_TRUE(RemoveMenu(file, 1, MF_BYPOSITION));  // the separator
  EXPECT_EQ(GetMenuItemCount(file), 2);
  EXPECT_TRUE(RemoveMenu(session, 2, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(speed));
  // With MF_POPUP the id argument carries the submenu's handle. Putting it back at position 0
  // makes it the item that DeleteMenu destroys next.
  EXPECT_TRUE(InsertMenu(session, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(speed), u"Replay Speed"));
  EXPECT_TRUE(DeleteMenu(session, 0, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(speed));
  // By command, the new item goes in front of Exit (101). File then holds Open, Load Identical,
  // Exit, so position 1 has id 102.
  EXPECT_TRUE(InsertMenu(file, 101, MF_BYCOMMAND | MF_STRING, 102, u"Load Identical"));
  EXPECT_EQ(GetMenuItemID(file, 1), 102u);
  // The id changes along with the text, so the item is looked up as 103 from here on.
  EXPECT_TRUE(ModifyMenu(file, 102, MF_BYCOMMAND | MF_STRING, 103, u"Load"));
  EXPECT_EQ(ItemText(file, 103, MF_BYCOMMAND), u"Load");
  // Destroying the bar also destroys the popups still attached to it, File among them.
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_FALSE(IsMenu(file));
}

TEST(UserMenu, MenuBarShrinksTheClientAreaAndGoesWithTheWindow) {
  RegisterSampleMenu();
  HWND frame = CreateTestWindow();
  RECT before;
  // Measured before SetMenu, so that the difference below is the height of one menu bar row.
  GetClientRect(frame, &before);
  HMENU bar = LoadMenu(nullptr, MAKEINTRESOURCE(kMenu));
  SetMenu(frame, bar);
  EXPECT_EQ(GetMenu(frame), bar);
  RECT after;
  GetClientRect(frame, &after);
  EXPECT_EQ(before.bottom - after.bottom, GetSystemMetrics(SM_CYMENU));
  DestroyWindow(frame);
  EXPECT_FALSE(IsMenu(bar));
}

TEST(UserMenu, PopupMenusAskTheResponderAfterTheOwnerUpdatesThem) {
  RegisterSampleMenu();
  std::vector<UINT> commands;
  Handler owner = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    // The owner hears of the popup before a choice is made, so greying 201 here takes effect for
    // that same choice.
    if (message == WM_INITMENUPOPUP) EnableMenuItem(reinterpret_cast<HMENU>(wParam), 201, MF_BYCOMMAND | MF_GRAYED);
    if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
    return std::nullopt;
  };
  HWND hwnd = CreateTestWindow(owner);
  HMENU bar = LoadMenu(nullptr, MAKEINTRESOURCE(kMenu));
  HMENU speed = GetSubMenu(GetSubMenu(bar, 1), 2);
  {
    win32::ScriptedResponder responder;
    responder.OnPopupMenu(202);
    // With TPM_RETURNCMD the chosen id is the result and no WM_COMMAND goes out, so commands stays
    // empty.
    EXPECT_EQ(TrackPopupMenu(speed, TPM_RETURNCMD, 0, 0, 0, hwnd, nullptr), 202);
    EXPECT_TRUE(commands.empty());
    // Without the flag the result only says that it worked; the command is posted to the owner and
    // needs pumping to arrive.
    EXPECT_TRUE(TrackPopupMenu(speed, 0, 0, 0, 0, hwnd, nullptr));
    usertest::PumpWaiting();
    EXPECT_EQ(commands, std::vector<UINT>{202});
  }
  {
    win32::ScriptedResponder responder;
    responder.OnPopupMenu(201);  // greyed by the owner: no user could pick it
    EXPECT_THROW(TrackPopupMenu(speed, TPM_RETURNCMD, 0, 0, 0, hwnd, nullptr), std::logic_error);
  }
  DestroyMenu(bar);
  DestroyWindow(hwnd);
}

TEST(UserMenu, AcceleratorsTurnKeysIntoCommands) {
  std::vector<UINT> commands;
  Handler owner = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    // The whole wParam is kept, because its high word of 1 marks a command that came from an
    // accelerator.
    if (message == WM_COMMAND) commands.push_back(wParam);
    return std::nullopt;
  };
  HWND hwnd = CreateTestWindow(owner);
  ACCEL entries[] = {{FVIRTKEY, VK_F5, 32773}, {FVIRTKEY | FALT, 'S', 32774}};
  HACCEL table = CreateAcceleratorTable(entries, 2);
  MSG f5{hwnd, WM_KEYDOWN, VK_F5, 0, 0, {}};
  // No Alt key is pressed here: the message being WM_SYSKEYDOWN is what matches the FALT entry.
  // The same 'S' as WM_KEYDOWN finds no entry.
  MSG altS{hwnd, WM_SYSKEYDOWN, 'S', 0, 0, {}};
  MSG plainS{hwnd, WM_KEYDOWN, 'S', 0, 0, {}};
  EXPECT_EQ(TranslateAccelerator(hwnd, table, &f5), 1);
  EXPECT_EQ(TranslateAccelerator(hwnd, table, &altS), 1);
  EXPECT_EQ(TranslateAccelerator(hwnd, table, &plainS), 0);
  // The commands are there without pumping, so they were sent, not posted.
  EXPECT_EQ(commands, (std::vector<UINT>{MAKEWPARAM(32773, 1), MAKEWPARAM(32774, 1)}));
  DestroyAcceleratorTable(table);
  DestroyWindow(hwnd);
}

}  // namespace

namespace {

TEST(UserMenu, TheSystemMenuIsTheWindowsOwnCopyAndAltSpacePicksFromIt) {
  std::vector<std::pair<WPARAM, LPARAM>> systemCommands;
  Handler owner = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    if (message == WM_SYSCOMMAND) systemCommands.emplace_back(wParam, lParam);
    return std::nullopt;
  };
  HWND frame = CreateTestWindow(owner);
  // The first request gives the window its own menu, and asking again must return the same handle,
  // or items appended to it would be lost.
  HMENU menu = GetSystemMenu(frame, FALSE);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetSystemMenu(frame, FALSE), menu);
  ASSERT_EQ(GetMenuItemCount(menu), 7);
  EXPECT_EQ(GetMenuItemID(menu, 6), static_cast<UINT>(SC_CLOSE));
  EXPECT_TRUE(AppendMenu(menu, MF_SEPARATOR, 0, nullptr));
  EXPECT_TRUE(AppendMenu(menu, MF_STRING, 256, u"&About"));
  {
    win32::ScriptedResponder responder;
    responder.OnPopupMenu(256, 1);
    // A space as WM_SYSCHAR is Alt+Space. It first becomes SC_KEYMENU with the space as lParam;
    // that opens the menu, and the pick arrives as a second WM_SYSCOMMAND, {256, 0}.
    SendMessage(frame, WM_SYSCHAR, ' ', 0);
    ASSERT_EQ(responder.Requests().size(), 1u);
    EXPECT_EQ(responder.Requests()[0].menu, menu);
  }
  const std::vector<std::pair<WPARAM, LPARAM>> expected{{SC_KEYMENU, ' '}, {256, 0}};
  EXPECT_EQ(systemCommands, expected);

  // On a display, where menus are not drawn, and with nobody to answer,
  // the user picks nothing.
  static const win32::DisplayHooks display{
      [](HWND) {}, [](HWND) {}, [](HWND, const RECT&) {}, [](HWND, LPCTSTR, LPCTSTR, UINT) { return IDOK; },
      [] {}};
  // The hooks are installed for one send only and taken out right after it, so later tests run
  // without a display again.
  win32::InstallDisplayHooks(&display);
  systemCommands.clear();
  SendMessage(frame, WM_SYSCHAR, ' ', 0);
  win32::InstallDisplayHooks(nullptr);
  EXPECT_EQ(systemCommands, (std::vector<std::pair<WPARAM, LPARAM>>{{SC_KEYMENU, ' '}}));

  // Reverting drops the program's items; the window's destruction takes
  // its copy along.
  EXPECT_EQ(GetSystemMenu(frame, TRUE), nullptr);
  // The revert invalidates the old handle, so the menu must be fetched again before use.
  EXPECT_FALSE(IsMenu(menu));
  HMENU fresh = GetSystemMenu(frame, FALSE);
  EXPECT_EQ(GetMenuItemCount(fresh), 7);
  DestroyWindow(frame);
  EXPECT_FALSE(IsMenu(fresh));

  // A WS_POPUP window without WS_SYSMENU has no system menu, so the result is null.
  HWND plain = CreateTestWindow({}, WS_POPUP);
  EXPECT_EQ(GetSystemMenu(plain, FALSE), nullptr);
  DestroyWindow(plain);
}

}  // namespace
