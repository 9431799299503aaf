// The up-down control: a position in a range that its arrows step, shown
// in a buddy window's text with UDS_SETBUDDYINT. A step asks the parent
// first (UDN_DELTAPOS, which it may refuse), then reports the new position
// with WM_VSCROLL (WM_HSCROLL for UDS_HORZ) as SB_THUMBPOSITION, and
// SB_ENDSCROLL when the button comes up.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "win32/CtlInternal.h"

namespace win32 {
namespace {

// The limits stay in the order they were given, because that order decides which way the up arrow
// counts. Code that needs the smaller or the larger one sorts them itself.
struct UpDownState {
  // Windows' default range runs from 100 down to 0.
  int lower = 100;
  int upper = 0;
  // Stays between the two limits: every write to it passes through ClampUpDownPos.
  int position = 0;
  HWND buddy = nullptr;
  int base = 10;
  // Never empty, since UDM_SETACCEL refuses a count of zero; Step relies on that when it takes the
  // first entry, the only one it uses.
  std::vector<UDACCEL> accel{{0, 1}};
  bool pressed = false;
};

// std::clamp needs its low bound first, and the default pair of 100 and 0 is the other way round,
// so the limits are sorted here.
int ClampUpDownPos(const UpDownState& state, int value) {
  const int low = std::min(state.lower, state.upper);
  const int high = std::max(state.lower, state.upper);
  return std::clamp(value, low, high);
}

// In base 16 the sign is lost in the unsigned cast: 255 gives 0x00FF and -1 gives 0xFFFFFFFF.
// Decimal text has its sign put in front of the grouped digits.
std::u16string FormatUpDownValue(HWND hwnd, const UpDownState& state, int value) {
  if (state.base == 16) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
    return std::u16string(text, text + std::strlen(text));
  }
  // Widened before it is negated, because the smallest int has no positive counterpart in int.
  const std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
  const bool group = !(StyleOf(hwnd) & UDS_NOTHOUSANDS);
  std::u16string text = value < 0 ? u"-" : u"";
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: 12345 has three left
    // at index 2, giving 12,345. The test on i keeps 123 from starting with one.
    if (group && i > 0 && (digits.size() - i) % 3 == 0) text.push_back(u',');
    text.push_back(static_cast<char16_t>(digits[i]));
  }
  return text;
}

// The buddy's number; false when its text is not one.
bool ReadBuddy(const UpDownState& state, int* value) {
  char16_t text[64] = {};
  GetWindowText(state.buddy, text, 64);
  std::string digits;
  for (char16_t* c = text; *c; ++c)
    if (*c != u',' && *c != u' ') digits.push_back(static_cast<char>(*c));
  // Without this test strtol would turn an empty text into 0 with nothing left over, and a blank
  // buddy would count as a number.
  if (digits.empty()) return false;
  char* end = nullptr;
  // Base 16 lets strtol accept the 0x prefix that FormatUpDownValue writes.
  const long parsed = std::strtol(digits.c_str(), &end, state.base == 16 ? 16 : 10);
  // Anything left after the number refuses the whole text, so 12a is no number rather than 12.
  if (*end) return false;
  *value = static_cast<int>(parsed);
  return true;
}

bool SetsBuddy(HWND hwnd, const UpDownState& state) { return state.buddy && (StyleOf(hwnd) & UDS_SETBUDDYINT); }

// The position as the program sees it: the buddy's number when the buddy
// holds it. Answers false when the buddy's text is not a number in range.
bool CurrentPosition(HWND hwnd, UpDownState& state, int* value) {
  *value = state.position;
  if (!SetsBuddy(hwnd, state)) return true;
  int read = 0;
  if (!ReadBuddy(state, &read)) return false;
  // A number out of range is still taken, at the nearest limit: with a range of 0 to 100, a typed
  // 250 stores 100 and answers false. Text that is no number leaves the stored position as it was.
  state.position = ClampUpDownPos(state, read);
  *value = state.position;
  return read == state.position;
}

// Answers the position before the change, which UDM_SETPOS and UDM_SETPOS32 pass on. The parent
// gets no scroll message from here; Step sends that itself.
int SetPosition(HWND hwnd, UpDownState& state, int value) {
  const int old = state.position;
  state.position = ClampUpDownPos(state, value);
  if (SetsBuddy(hwnd, state)) SetWindowText(state.buddy, FormatUpDownValue(hwnd, state, state.position).c_str());
  InvalidateRect(hwnd, nullptr, FALSE);
  return old;
}

// The position travels in the high word, so the parent gets only its low 16 bits: 70000 arrives as
// 4464.
void Scroll(HWND hwnd, UINT code, int position) {
  const UINT message = (StyleOf(hwnd) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
  SendMessage(GetParent(hwnd), message, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(hwnd));
}

void Step(HWND hwnd, UpDownState& state, bool up) {
  int position = 0;
  // Picks up a number typed into the buddy before stepping from it. The answer is not needed, as
  // position holds a usable value either way.
  CurrentPosition(hwnd, state, &position);
  // Up moves toward the upper limit, even when that is the smaller number: with the default range
  // the up arrow takes 50 to 49.
  const int toward = state.upper >= state.lower ? 1 : -1;
  NMUPDOWN notice{};
  notice.iPos = position;
  notice.iDelta = static_cast<int>(state.accel.front().nInc) * (up ? toward : -toward);
  if (NotifyParent(hwnd, UDN_DELTAPOS, &notice.hdr)) return;
  // The delta is read back from the notice, so a parent that changed iDelta in its handler changes
  // the step.
  int wanted = position + notice.iDelta;
  const int low = std::min(state.lower, state.upper);
  const int high = std::max(state.lower, state.upper);
  // Wrapping lands on the opposite limit and drops the excess: in 0 to 100, a step of 5 from 98
  // gives 0, not 2. Without UDS_WRAP, SetPosition stops the value at the limit.
  if ((StyleOf(hwnd) & UDS_WRAP) && (wanted < low || wanted > high)) wanted = wanted < low ? high : low;
  SetPosition(hwnd, state, wanted);
  // Reports the stored position, which may have been clamped and so differ from wanted.
  Scroll(hwnd, SB_THUMBPOSITION, state.position);
}

// The up arrow is the top half (the right half of a horizontal control).
bool OnUpArrow(HWND hwnd, POINT point) {
  RECT client;
  GetClientRect(hwnd, &client);
  if (StyleOf(hwnd) & UDS_HORZ) return point.x >= client.right / 2;
  return point.y < client.bottom / 2;
}

// The buddy is stored first because both SetsBuddy and SetPosition look at it; setting the
// position again then writes the current number into the new buddy.
void AdoptBuddy(HWND hwnd, UpDownState& state, HWND buddy) {
  state.buddy = buddy;
  if (buddy && SetsBuddy(hwnd, state)) SetPosition(hwnd, state, state.position);
}

// No value means the message is not one of these and UpDownWindowProc should try further; 0 is a
// real answer, so it could not serve as that mark.
std::optional<LRESULT> RangeMessage(HWND hwnd, UpDownState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case UDM_SETRANGE:
      // The cast to short restores the sign of a 16-bit limit: 0xFFF6 becomes -10, not 65526.
      state.upper = static_cast<short>(LOWORD(lParam));
      state.lower = static_cast<short>(HIWORD(lParam));
      state.position = ClampUpDownPos(state, state.position);
      return 0;
    case UDM_GETRANGE: return MAKELONG(state.upper, state.lower);
    case UDM_SETRANGE32:
      state.lower = static_cast<int>(wParam);
      state.upper = static_cast<int>(lParam);
      state.position = ClampUpDownPos(state, state.position);
      return 0;
    case UDM_GETRANGE32:
      if (wParam) *reinterpret_cast<int*>(wParam) = state.lower;
      if (lParam) *reinterpret_cast<int*>(lParam) = state.upper;
      return 0;
    case UDM_SETPOS: return static_cast<short>(SetPosition(hwnd, state, static_cast<short>(LOWORD(lParam))));
    case UDM_SETPOS32: return SetPosition(hwnd, state, static_cast<int>(lParam));
    case UDM_GETPOS: {
      int position = 0;
      const bool valid = CurrentPosition(hwnd, state, &position);
      // The high word is the error mark, 1 when the buddy's text is not a number in range; the low
      // word carries 16 bits of the position.
      return MAKELONG(position, valid ? 0 : 1);
    }
    case UDM_GETPOS32: {
      int position = 0;
      const bool valid = CurrentPosition(hwnd, state, &position);
      // The caller's flag reports an error, so it is the reverse of valid.
      if (lParam) *reinterpret_cast<BOOL*>(lParam) = valid ? FALSE : TRUE;
      return position;
    }
    default: return std::nullopt;
  }
}

std::optional<LRESULT> SetupMessage(HWND hwnd, UpDownState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case UDM_SETBUDDY: {
      HWND old = state.buddy;
      AdoptBuddy(hwnd, state, reinterpret_cast<HWND>(wParam));
      return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(state.buddy);
    case UDM_SETBASE: {
      // Since a base is always 10 or 16, an answer of 0 can only mean a refusal.
      if (wParam != 10 && wParam != 16) return 0;
      const int old = state.base;
      state.base = static_cast<int>(wParam);
      // The buddy is rewritten at once because ReadBuddy parses by the new base: a decimal 100
      // left standing would be read as 256 in base 16.
      if (SetsBuddy(hwnd, state)) SetPosition(hwnd, state, state.position);
      return old;
    }
    case UDM_GETBASE: return state.base;
    case UDM_SETACCEL: {
      const auto* accel = reinterpret_cast<const UDACCEL*>(lParam);
      if (!accel || wParam == 0) return FALSE;
      state.accel.assign(accel, accel + wParam);
      return TRUE;
    }
    case UDM_GETACCEL: {
      auto* out = reinterpret_cast<UDACCEL*>(lParam);
      // Copies no more than the caller has room for, and nothing when there is no array, yet the
      // answer is the full count.
      for (size_t i = 0; out && i < std::min<size_t>(wParam, state.accel.size()); ++i) out[i] = state.accel[i];
      return static_cast<LRESULT>(state.accel.size());
    }
    default: return std::nullopt;
  }
}

}  // namespace

LRESULT UpDownWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = TrackControlState<UpDownState>(hwnd, message);
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  if (auto result = RangeMessage(hwnd, *state, message, wParam, lParam)) return *result;
  if (auto result = SetupMessage(hwnd, *state, message, wParam, lParam)) return *result;
  switch (message) {
    case WM_CREATE:
      // The automatic buddy is the window made just before the control.
      if (StyleOf(hwnd) & UDS_AUTOBUDDY) AdoptBuddy(hwnd, *state, GetWindow(hwnd, GW_HWNDPREV));
      return 0;
    case WM_LBUTTONDOWN:
      state->pressed = true;
      // With the capture, the button's release reaches the control even when the pointer has left
      // it.
      SetCapture(hwnd);
      Step(hwnd, *state, OnUpArrow(hwnd, PointOf(lParam)));
      return 0;
    case WM_LBUTTONUP:
      // A release that did not begin with a press here must not send SB_ENDSCROLL.
      if (!state->pressed) return 0;
      state->pressed = false;
      if (GetCapture() == hwnd) ReleaseCapture();
      Scroll(hwnd, SB_ENDSCROLL, state->position);
      return 0;
    case WM_KEYDOWN:
      // A held key repeats WM_KEYDOWN and steps each time; its release then ends the scroll once.
      if (wParam == VK_UP || wParam == VK_DOWN) Step(hwnd, *state, wParam == VK_UP);
      return 0;
    case WM_KEYUP:
      if (wParam == VK_UP || wParam == VK_DOWN) Scroll(hwnd, SB_ENDSCROLL, state->position);
      return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace win32
