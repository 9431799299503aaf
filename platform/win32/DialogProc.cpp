// The dialog window procedure and keyboard navigation of dialogs.
#include <algorithm>

#include "win32/CtlInternal.h"
#include "win32/UserKeyboard.h"
#include "win32/Dialog.h"
#include "win32/DialogState.h"
#include "win32/Message.h"
#include "win32/Window.h"

namespace win32 {
namespace {

// Messages whose dialog-procedure answer is the result itself instead of
// DWLP_MSGRESULT.
bool AnswersDirectly(UINT message) {
  // The colour messages answer with a brush handle, which the sender needs as the return value
  // itself.
  return (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) || message == WM_INITDIALOG ||
         message == 0x0039 /* WM_COMPAREITEM */ || message == 0x002E /* WM_VKEYTOITEM */ ||
         message == 0x002F /* WM_CHARTOITEM */ || message == 0x0037 /* WM_QUERYDRAGICON */;
}

// A control the keyboard can reach: shown by its own style (the dialog may
// still be hidden) and enabled.
bool IsReachable(HWND control) {
  const DWORD style = StyleOf(control);
  return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

std::vector<HWND> ControlsOf(HWND dialog) {
  std::vector<HWND> controls;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) controls.push_back(child);
  return controls;
}

// The next control after `from` in the cyclic order `controls` (or before
// it) that passes `wanted`; `from` itself when no other does.
HWND NextInCycle(const std::vector<HWND>& controls, HWND from, bool previous, bool (*wanted)(HWND)) {
  if (controls.empty()) return nullptr;
  const auto count = static_cast<ptrdiff_t>(controls.size());
  const auto at = std::find(controls.begin(), controls.end(), from);
  // When `from` is not in the list, the start is set so that the first step lands on an end: of
  // three controls, -1 going forward gives 0, and 0 going back gives (0 + 2) % 3 = 2.
  ptrdiff_t index = at == controls.end() ? (previous ? 0 : -1) : at - controls.begin();
  for (ptrdiff_t step = 0; step < count; ++step) {
    // Going back adds count - 1 instead of subtracting 1, because % gives a negative result for a
    // negative operand.
    index = (index + (previous ? count - 1 : 1)) % count;
    if (controls[index] != from && wanted(controls[index])) return controls[index];
  }
  return at != controls.end() ? from : nullptr;
}

bool IsTabStop(HWND control) { return IsReachable(control) && (StyleOf(control) & WS_TABSTOP); }

// The controls of the group that holds `control`: from the nearest control
// at or before it with WS_GROUP up to the next one with WS_GROUP.
std::vector<HWND> ControlGroupOf(HWND dialog, HWND control) {
  const auto controls = ControlsOf(dialog);
  auto at = std::find(controls.begin(), controls.end(), control);
  // A control that is no direct child of the dialog has no group here, and the arrow keys then
  // move nothing.
  if (at == controls.end()) return {};
  auto first = at;
  while (first != controls.begin() && !(StyleOf(*first) & WS_GROUP)) --first;
  // For A, B, C, D with WS_GROUP on A and D, the group of C is A, B and C. The search starts after
  // `control`, so its own WS_GROUP does not end the group at once.
  auto last = at + 1;
  while (last != controls.end() && !(StyleOf(*last) & WS_GROUP)) ++last;
  return std::vector<HWND>(first, last);
}

void RestoreFocus(HWND dialog, DialogState& state) {
  HWND target = state.savedFocus;
  // The remembered control may have been destroyed or moved out of the dialog since; the first tab
  // stop takes its place.
  if (!target || !IsWindow(target) || !IsChild(dialog, target)) target = GetNextDlgTabItem(dialog, nullptr, FALSE);
  if (target) SetDialogFocus(target);
}

void SetDefaultButton(HWND dialog, DialogState& state, int id) {
  auto restyle = [](HWND button, DWORD type) {
    // Check boxes, radio buttons and group boxes keep their type in the same style bits, so
    // restyling them would turn them into push buttons.
    const DWORD kind = StyleOf(button) & BS_TYPEMASK;
    if (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON) SendMessage(button, BM_SETSTYLE, type, TRUE);
  };
  if (HWND old = GetDlgItem(dialog, state.defaultId)) restyle(old, BS_PUSHBUTTON);
  state.defaultId = id;
  if (HWND button = GetDlgItem(dialog, id)) restyle(button, BS_DEFPUSHBUTTON);
}

void PressButton(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  // A disabled button blocks the command, but a missing one does not: Escape still sends IDCANCEL,
  // with a null control handle, in a dialog that has no Cancel button.
  if (button && !IsWindowEnabled(button)) return;
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// Answers whether the dialog used the key.
bool NavigateByKey(HWND dialog, const MSG& msg) {
  HWND focus = msg.hwnd;
  // The control with the focus is asked first, with the message itself, so it can claim a key
  // before the dialog uses it.
  const LRESULT code = SendMessage(focus, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
  if (code & DLGC_WANTALLKEYS) return false;
  switch (msg.wParam) {
    case VK_TAB: {
      if (code & DLGC_WANTTAB) return false;
      const BOOL backwards = (GetKeyState(VK_SHIFT) & 0x8000) ? TRUE : FALSE;
      if (HWND next = GetNextDlgTabItem(dialog, focus, backwards)) SetDialogFocus(next);
      return true;
    }
    case VK_RETURN: {
      int id = IDOK;
      // Enter presses a push button that has the focus rather than the default one.
      if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
        id = GetDlgCtrlID(focus);
      } else {
        // Asked by message, so the dialog procedure may give its own answer. The id is in the low
        // word and DC_HASDEFID in the high word; without that mark, IDOK stays.
        const LRESULT defaultId = SendMessage(dialog, DM_GETDEFID, 0, 0);
        if (HIWORD(defaultId) == DC_HASDEFID) id = LOWORD(defaultId);
      }
      PressButton(dialog, id);
      return true;
    }
    case VK_ESCAPE:
      PressButton(dialog, IDCANCEL);
      return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if (code & DLGC_WANTARROWS) return false;
      const bool previous = msg.wParam == VK_LEFT || msg.wParam == VK_UP;
      if (HWND next = GetNextDlgGroupItem(dialog, focus, previous ? TRUE : FALSE)) SetDialogFocus(next);
      return true;
    }
    default:
      return false;
  }
}

bool IsNavigationCharacter(WPARAM character) {
  return character == u'\t' || character == u'\r' || character == u'\x1b';
}

}  // namespace

void SetDialogFocus(HWND control) {
  SetFocus(control);
  // Edit controls get their whole text selected, so typing replaces it; 0 and -1 mean from the
  // start to the end.
  if (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, -1);
}

}  // namespace win32

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace win32;
  auto state = DialogStateOf(dialog);
  if (!state) return DefWindowProc(dialog, message, wParam, lParam);  // still being created
  if (auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(dialog, DWLP_DLGPROC))) {
    // Cleared before each call so that the result of an earlier message is not returned for this
    // one. A message sent to the same dialog from within the procedure clears it too, so the
    // procedure should set it last.
    SetWindowLongPtr(dialog, DWLP_MSGRESULT, 0);
    const INT_PTR handled = proc(dialog, message, wParam, lParam);
    // FALSE from the start says the procedure has put the focus where it
    // wants it: the first control must not take it back.
    if (message == WM_INITDIALOG) return handled;
    if (handled) return AnswersDirectly(message) ? handled : GetWindowLongPtr(dialog, DWLP_MSGRESULT);
    // The procedure may have destroyed the dialog while declining the message, and then no default
    // action is left to take.
    if (!IsWindow(dialog)) return 0;
  }
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_CLOSE:
      // Closing acts as pressing Cancel. The window is not destroyed here; the dialog procedure
      // decides what the command does.
      PressButton(dialog, IDCANCEL);
      return 0;
    case DM_GETDEFID:
      return state->defaultId ? MAKELONG(state->defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
      SetDefaultButton(dialog, *state, static_cast<int>(wParam));
      return TRUE;
    case WM_NEXTDLGCTL: {
      // The low word of lParam says how to read wParam: as the handle of the control to focus, or
      // as the direction to move from the current focus.
      HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                   : GetNextDlgTabItem(dialog, GetFocus(), wParam ? TRUE : FALSE);
      if (target) SetDialogFocus(target);
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        // Remembered for the next activation, unless the focus is already outside this dialog.
        if (focus && IsChild(dialog, focus)) state->savedFocus = focus;
      } else {
        RestoreFocus(dialog, *state);
      }
      return 0;
    case WM_SETFOCUS:
      RestoreFocus(dialog, *state);
      return 0;
    case WM_SETFONT:
      state->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state->font);
    default:
      return DefWindowProc(dialog, message, wParam, lParam);
  }
}

BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
  using namespace win32;
  if (!msg || !IsWindow(dialog) || !msg->hwnd) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  if (msg->message == WM_KEYDOWN && NavigateByKey(dialog, *msg)) return TRUE;
  // Drops the characters of the navigation keys unless the control wants them, since a control
  // without a use for them might beep.
  if (msg->message == WM_CHAR && IsNavigationCharacter(msg->wParam) &&
      !(SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)) &
        (DLGC_WANTALLKEYS | DLGC_WANTCHARS)))
    return TRUE;
  // The message is translated and dispatched here, so after TRUE the caller's loop must not do so
  // again.
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  return win32::NextInCycle(win32::ControlsOf(dialog), control, previous != FALSE, win32::IsTabStop);
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  // Tests for reachable instead of tab stop, so the arrow keys get to radio buttons that Tab
  // passes over.
  return win32::NextInCycle(win32::ControlGroupOf(dialog, control), control, previous != FALSE, win32::IsReachable);
}
