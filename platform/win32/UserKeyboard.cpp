#include "win32/UserKeyboard.h"

#include <array>
#include <atomic>
#include <cstring>

#include "win32/WinError.h"

namespace win32 {
namespace {

constexpr BYTE kDown = 0x80;
constexpr BYTE kToggled = 0x01;
// The async state's own bit: pressed since GetAsyncKeyState last looked.
constexpr BYTE kPressedSince = 0x01;

using KeyStates = std::array<BYTE, 256>;

// The keys as key messages and mouse buttons left them.
thread_local KeyStates threadKeys{};
std::array<std::atomic<BYTE>, 256> processKeys{};
// Shift and Ctrl as the last mouse message reported them (MK_SHIFT,
// MK_CONTROL): they count as down on top of the key messages until the next
// input, so a click made with Ctrl held reads Ctrl down while it is handled.
thread_local UINT threadMouseKeys = 0;
std::atomic<UINT> processMouseKeys{0};
constexpr UINT kMouseModifiers = MK_SHIFT | MK_CONTROL;

// The flag of the mouse messages that stands for a key, or 0.
UINT MouseFlagOf(int key) {
  if (key == VK_SHIFT || key == VK_LSHIFT) return MK_SHIFT;
  if (key == VK_CONTROL || key == VK_LCONTROL) return MK_CONTROL;
  return 0;
}

BYTE WithMouseKeys(BYTE state, int key, UINT mouseKeys) {
  return (MouseFlagOf(key) & mouseKeys) ? static_cast<BYTE>(state | kDown) : state;
}

bool ValidKey(int key) { return key >= 0 && key < 256; }

void SetProcessKey(int key, bool down) {
  if (down)
    processKeys[key] = kDown | kPressedSince;
  else
    processKeys[key] &= static_cast<BYTE>(~kDown);
}

void SetKey(int key, bool down) {
  BYTE& state = threadKeys[key];
  // A lock key toggles on each fresh press, not on the repeats of a held one.
  if (down && !(state & kDown)) state ^= kToggled;
  state = down ? (state | kDown) : (state & ~kDown);
  SetProcessKey(key, down);
}

// The left and right keys also move the key they both stand for, and the
// other way round a generic key message counts for the left key.
void SetKeyAndAlias(int key, bool down) {
  SetKey(key, down);
  auto pair = [&](int generic, int left, int right) {
    if (key == left || key == right) SetKey(generic, down);
    if (key == generic) SetKey(left, down);
  };
  pair(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
  pair(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
  pair(VK_MENU, VK_LMENU, VK_RMENU);
}

void SetMouseKeys(UINT flags) {
  threadMouseKeys = flags & kMouseModifiers;
  processMouseKeys = flags & kMouseModifiers;
}

void SetFromMouseFlags(UINT flags) {
  const auto follow = [&](int key, UINT flag) {
    if (((threadKeys[key] & kDown) != 0) != ((flags & flag) != 0)) SetKey(key, (flags & flag) != 0);
  };
  follow(VK_LBUTTON, MK_LBUTTON);
  follow(VK_RBUTTON, MK_RBUTTON);
  follow(VK_MBUTTON, MK_MBUTTON);
  SetMouseKeys(flags);
}

}  // namespace

void NoteInputTaken(const MSG& msg) {
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      SetMouseKeys(0);
      if (ValidKey(static_cast<int>(msg.wParam))) SetKeyAndAlias(static_cast<int>(msg.wParam), true);
      return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      SetMouseKeys(0);
      if (ValidKey(static_cast<int>(msg.wParam))) SetKeyAndAlias(static_cast<int>(msg.wParam), false);
      return;
    default:
      break;
  }
  // Client-area mouse messages carry the MK_ flags (in the low word for the
  // wheel); the non-client ones carry a hit-test code instead.
  if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) SetFromMouseFlags(LOWORD(msg.wParam));
}

void EndMouseModifiers() { SetMouseKeys(0); }

bool IsKeyDownAnywhere(int virtualKey) {
  return ValidKey(virtualKey) && (processKeys[virtualKey] & kDown) != 0;
}

}  // namespace win32

SHORT GetKeyState(int virtualKey) {
  if (!win32::ValidKey(virtualKey)) return 0;
  const BYTE state = win32::WithMouseKeys(win32::threadKeys[virtualKey], virtualKey, win32::threadMouseKeys);
  return static_cast<SHORT>(((state & win32::kDown) ? 0x8000 : 0) | (state & win32::kToggled));
}

SHORT GetAsyncKeyState(int virtualKey) {
  if (!win32::ValidKey(virtualKey)) return 0;
  BYTE state = win32::processKeys[virtualKey].fetch_and(static_cast<BYTE>(~win32::kPressedSince));
  state = win32::WithMouseKeys(state, virtualKey, win32::processMouseKeys);
  return static_cast<SHORT>(((state & win32::kDown) ? 0x8000 : 0) | (state & win32::kPressedSince));
}

BOOL GetKeyboardState(LPBYTE keyState) {
  if (!keyState) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  for (int key = 0; key < 256; ++key)
    keyState[key] = win32::WithMouseKeys(win32::threadKeys[key], key, win32::threadMouseKeys);
  return TRUE;
}

BOOL SetKeyboardState(LPBYTE keyState) {
  if (!keyState) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::memcpy(win32::threadKeys.data(), keyState, win32::threadKeys.size());
  win32::threadMouseKeys = 0;
  return TRUE;
}
