/*
 * Plays a user's mouse, keyboard and scroll bar actions on a window. Mouse and key messages are
 * posted to the queue and then run by PumpMessages, while scroll messages are sent straight to the
 * window and the queue is emptied afterwards. The item functions ask a control where an item lies
 * and click there. Held modifiers are looked up when a mouse message is posted, so KeyDown for
 * Shift or Ctrl has to come before the click it should affect.
 */
#include "win32/Input.h"

#include <cstring>
#include <string>

#include "win32/Message.h"
#include "win32/UserKeyboard.h"
#include "win32/Window.h"
#include "win32/WindowState.h"

namespace win32::test {
namespace {

// x goes in the low 16 bits and y in the high ones: (3, 5) gives 0x00050003.
LPARAM PointParam(POINT at) { return MAKELPARAM(at.x, at.y); }

// The mouse reports the modifier keys that are held along with its own.
UINT WithHeldKeys(UINT keys) {
  if (IsKeyDownAnywhere(VK_SHIFT)) keys |= MK_SHIFT;
  if (IsKeyDownAnywhere(VK_CONTROL)) keys |= MK_CONTROL;
  return keys;
}

// Bit 0 is a repeat count of one; a release also sets bit 30 (the key was down) and bit 31 (it is
// going up).
constexpr LPARAM kKeyDownFlags = 1;
constexpr LPARAM kKeyUpFlags = static_cast<LPARAM>(0xC0000001u);

POINT Centre(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

std::u16string ClassOf(HWND hwnd) {
  char16_t name[64] = {};
  GetClassName(hwnd, name, 64);
  return name;
}

// Compares class names without regard to ASCII case. The length test comes first because
// std::equal reads as many characters of wanted as name has.
bool Is(const std::u16string& name, const char16_t* wanted) {
  return name.size() == std::char_traits<char16_t>::length(wanted) &&
         std::equal(name.begin(), name.end(), wanted, [](char16_t a, char16_t b) {
           auto fold = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; };
           return fold(a) == fold(b);
         });
}

bool ClickRect(HWND hwnd, const RECT& rect, UINT keys) {
  Click(hwnd, Centre(rect), keys);
  return true;
}

bool SelectComboItem(HWND hwnd, int index) {
  if (index < 0 || index >= SendMessage(hwnd, CB_GETCOUNT, 0, 0)) return false;
  // Click runs the waiting messages, so a closed list has had its chance to open before the rows
  // are measured.
  if (!SendMessage(hwnd, CB_GETDROPPEDSTATE, 0, 0)) Click(hwnd, POINT{2, 2});
  // The dropped list's rows follow the selection field.
  const int field = static_cast<int>(SendMessage(hwnd, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
  const int row = static_cast<int>(SendMessage(hwnd, CB_GETITEMHEIGHT, 0, 0));
  const int top = static_cast<int>(SendMessage(hwnd, CB_GETTOPINDEX, 0, 0));
  // With a field of 20, rows of 16 and top row 2, item 4 is clicked at y = 20 + 2 * 16 + 8 = 60.
  Click(hwnd, POINT{4, field + (index - top) * row + row / 2});
  return true;
}

}  // namespace

int PumpMessages() {
  int count = 0;
  MSG msg;
  // Messages that handlers post meanwhile are taken and counted too, so the loop ends only when
  // none is waiting.
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    ++count;
  }
  return count;
}

void PostClick(HWND hwnd, POINT at, UINT keys) {
  keys = WithHeldKeys(keys);
  PostMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON | keys, PointParam(at));
  PostMessage(hwnd, WM_LBUTTONUP, keys, PointParam(at));
}

void Click(HWND hwnd, POINT at, UINT keys) {
  PostClick(hwnd, at, keys);
  PumpMessages();
  // The keys given for this click only are let go with it.
  EndMouseModifiers();
}

void Click(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  Click(hwnd, Centre(client));
}

void DoubleClick(HWND hwnd, POINT at) {
  PostClick(hwnd, at);
  const UINT keys = WithHeldKeys(0);
  // The second press arrives as WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN, with a release of its
  // own.
  PostMessage(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON | keys, PointParam(at));
  PostMessage(hwnd, WM_LBUTTONUP, keys, PointParam(at));
  PumpMessages();
}

void Drag(HWND hwnd, POINT from, POINT to) {
  // Read once before anything is dispatched, so press, move and release report the same modifiers.
  const UINT keys = WithHeldKeys(0);
  PostMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON | keys, PointParam(from));
  PostMessage(hwnd, WM_MOUSEMOVE, MK_LBUTTON | keys, PointParam(to));
  PostMessage(hwnd, WM_LBUTTONUP, keys, PointParam(to));
  PumpMessages();
}

void RightClick(HWND hwnd, POINT at) {
  const UINT keys = WithHeldKeys(0);
  PostMessage(hwnd, WM_RBUTTONDOWN, MK_RBUTTON | keys, PointParam(at));
  PostMessage(hwnd, WM_RBUTTONUP, keys, PointParam(at));
  PumpMessages();
}

void PostKey(HWND hwnd, WORD virtualKey) {
  PostMessage(hwnd, WM_KEYDOWN, virtualKey, kKeyDownFlags);
  PostMessage(hwnd, WM_KEYUP, virtualKey, kKeyUpFlags);
}

void PressKey(HWND hwnd, WORD virtualKey) {
  PostKey(hwnd, virtualKey);
  PumpMessages();
}

void KeyDown(HWND hwnd, WORD virtualKey) {
  PostMessage(hwnd, WM_KEYDOWN, virtualKey, kKeyDownFlags);
  PumpMessages();
}

void KeyUp(HWND hwnd, WORD virtualKey) {
  PostMessage(hwnd, WM_KEYUP, virtualKey, kKeyUpFlags);
  PumpMessages();
}

void TypeText(HWND hwnd, std::u16string_view text) {
  // WM_CHAR is posted directly, with no key messages around it; a character beyond 16 bits goes as
  // its two surrogates.
  for (char16_t character : text) PostMessage(hwnd, WM_CHAR, character, 1);
  PumpMessages();
}

namespace {

// The bar is told before the window, so a handler that asks for the track position finds the
// dragged one. wParam has only 16 bits for the position: 70000 arrives there as 4464, while
// TrackFrameScroll is given the full number.
void TellScroll(HWND hwnd, int bar, UINT code, int position = 0) {
  TrackFrameScroll(hwnd, bar, code, position);
  SendMessage(hwnd, bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(code, position), 0);
}

}  // namespace

void ScrollWindowBar(HWND hwnd, int bar, UINT code) {
  TellScroll(hwnd, bar, code);
  TellScroll(hwnd, bar, SB_ENDSCROLL);
  PumpMessages();
}

void DragScrollThumb(HWND hwnd, int bar, int position) {
  TellScroll(hwnd, bar, SB_THUMBTRACK, position);
  TellScroll(hwnd, bar, SB_THUMBPOSITION, position);
  TellScroll(hwnd, bar, SB_ENDSCROLL);
  PumpMessages();
}

bool SelectItem(HWND hwnd, int index, UINT keys) {
  const std::u16string name = ClassOf(hwnd);
  RECT rect{};
  if (Is(name, WC_COMBOBOX) || Is(name, WC_COMBOBOXEX)) return SelectComboItem(hwnd, index);
  if (Is(name, WC_LISTBOX)) {
    if (index < 0 || index >= SendMessage(hwnd, LB_GETCOUNT, 0, 0)) return false;
    SendMessage(hwnd, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return ClickRect(hwnd, rect, keys);
  }
  if (Is(name, WC_LISTVIEW)) {
    // LVM_GETITEMRECT reads from left which part of the item to measure.
    rect.left = LVIR_LABEL;
    if (!SendMessage(hwnd, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect))) return false;
    return ClickRect(hwnd, rect, keys);
  }
  if (Is(name, WC_TABCONTROL)) {
    if (!SendMessage(hwnd, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect))) return false;
    return ClickRect(hwnd, rect, keys);
  }
  return false;
}

bool ClickTreeItem(HWND hwnd, HTREEITEM item) {
  RECT rect{};
  std::memcpy(&rect, &item, sizeof item);  // TVM_GETITEMRECT takes the item in the rectangle
  // TRUE asks for the rectangle of the label alone, not of the whole row.
  if (!SendMessage(hwnd, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect))) return false;
  return ClickRect(hwnd, rect, 0);
}

bool ClickTreeButton(HWND hwnd, HTREEITEM item) {
  RECT rect{};
  std::memcpy(&rect, &item, sizeof item);  // TVM_GETITEMRECT takes the item in the rectangle
  if (!SendMessage(hwnd, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect))) return false;
  // With a label starting at 40 and an indent of 19, the click lands at x = 40 - 9 = 31.
  const int indent = static_cast<int>(SendMessage(hwnd, TVM_GETINDENT, 0, 0));
  // The button sits in the indent just left of the label.
  Click(hwnd, POINT{rect.left - indent / 2, (rect.top + rect.bottom) / 2});
  return true;
}

}  // namespace win32::test
