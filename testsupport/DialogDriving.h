// Driving a dialog from a test as a user would: reading what a control
// shows, typing into it, clicking a button (by the button's own click, or by
// sending its command as a click's) and the language texts items show (for
// tests that have the language library loaded), and running a dialog
// modally under a test's responder.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "datafiles/LanguageTexts.h"
#include "mfc/CDialog.h"
#include "win32/Dialog.h"
#include "win32/Message.h"
#include "win32/Responder.h"
#include "win32/User.h"
#include "win32/Window.h"

namespace testsupport {

inline std::u16string Text(int number) { return std::u16string(LoadLangString(number).GetString()); }

inline std::u16string DialogItemText(HWND dialog, int id) {
  char16_t text[512] = {};
  GetDlgItemText(dialog, id, text, 512);
  return text;
}

inline void SetItem(HWND dialog, int id, const char16_t* text) { SetDlgItemText(dialog, id, text); }

// The button clicks itself: nothing happens when it is disabled or hidden.
inline void Click(HWND dialog, int id) { SendDlgItemMessage(dialog, id, BM_CLICK, 0, 0); }

// The dialog gets the button's command whatever the button's state.
inline void ClickButton(HWND dialog, int id) {
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The box ticked or cleared, then its click told to the dialog.
inline void CheckAndClick(HWND dialog, int id, bool on) {
  CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
  ClickButton(dialog, id);
}

// The combo box's entry chosen, as the user's choice tells the dialog.
inline void ChooseEntry(HWND dialog, int id, int index) {
  SendDlgItemMessage(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The entry a combo box shows (CB_ERR for none).
inline int ChosenEntry(HWND dialog, int id) { return int(SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0)); }

inline bool Visible(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE; }
inline bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

// The ids of the shown controls whose lower edge reaches below the dialog's
// client area (under its bottom border, out of the user's sight and reach).
inline std::vector<int> ControlsCutOffAtTheBottom(HWND dialog) {
  RECT client{};
  GetClientRect(dialog, &client);
  std::vector<int> cut;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    if (rect.bottom > client.bottom) cut.push_back(GetDlgCtrlID(child));
  }
  return cut;
}

// Runs the dialog modally; drive works it once it is up, and it is
// cancelled afterwards unless it ended. The texts of the message boxes shown
// meanwhile are left in boxes.
inline INT_PTR RunDriven(win32::ScriptedResponder& responder, CDialog& dialog, UINT templateId,
                         const std::function<void(HWND)>& drive, std::vector<std::u16string>& boxes) {
  responder.OnDialog(
      templateId,
      [&](HWND hwnd) -> win32::ModalAnswer {
        drive(hwnd);
        if (dialog.ContinueModal()) ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
        return std::nullopt;
      },
      1);
  const size_t before = responder.Requests().size();
  const INT_PTR result = dialog.DoModal();
  boxes.clear();
  for (size_t i = before; i < responder.Requests().size(); ++i)
    if (responder.Requests()[i].kind == win32::ModalKind::MessageBox) boxes.push_back(responder.Requests()[i].text);
  return result;
}

}  // namespace testsupport
