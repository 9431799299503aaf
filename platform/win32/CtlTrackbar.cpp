// The trackbar: a thumb on a channel between a minimum and a maximum. The
// user's keys, clicks on the channel (a page toward the click) and thumb
// drags move it and report to the parent with WM_HSCROLL (WM_VSCROLL for
// TBS_VERT) and the TB_ codes; TB_ENDTRACK closes each action. Program
// calls move it silently, as on Windows.
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "win32/CtlInternal.h"

namespace win32 {
namespace {

constexpr int kChannelMargin = 8;
constexpr int kThumbHalfWidth = 5;

// The position is kept between minimum and maximum by ClampTrackbarPos, so code that changes the
// range has to clamp it again.
struct TrackbarState {
  int minimum = 0;
  int maximum = 100;
  int position = 0;
  int lineSize = 1;
  int pageSize = 20;
  int selectionStart = 0;
  int selectionEnd = 0;
  int ticFrequency = 1;
  std::vector<int> tics;
  HWND buddies[2] = {nullptr, nullptr};  // left or top, right or bottom
  bool dragging = false;
  // Set once a user action has been reported, and cleared when TB_ENDTRACK closes it.
  bool tracking = false;
};

bool IsVerticalTrackbar(HWND hwnd) { return (StyleOf(hwnd) & TBS_VERT) != 0; }

// std::clamp needs its upper bound no lower than its lower one. The inner max gives a reversed
// range a single value: minimum 50 with maximum 10 always yields 50.
int ClampTrackbarPos(const TrackbarState& state, int value) { return std::clamp(value, state.minimum, std::max(state.minimum, state.maximum)); }

int ChannelLength(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  const int length = IsVerticalTrackbar(hwnd) ? client.bottom : client.right;
  // At least 1, because TrackbarValueAt divides by it even when the window is smaller than its
  // margins.
  return std::max(1, length - 2 * kChannelMargin);
}

// Pixel offset of a position along the channel, and back.
int OffsetOf(HWND hwnd, const TrackbarState& state, int value) {
  // At least 1, so an empty range does not divide by zero. Example: a client length of 216 leaves
  // a channel of 200, and position 25 of 0 to 100 stands at 8 + 50 = 58.
  const int range = std::max(1, state.maximum - state.minimum);
  return kChannelMargin + (value - state.minimum) * ChannelLength(hwnd) / range;
}

int TrackbarValueAt(HWND hwnd, const TrackbarState& state, int offset) {
  const int range = state.maximum - state.minimum;
  const int length = ChannelLength(hwnd);
  // Adding half the length rounds to the nearest position: on a channel of 200 with range 0 to
  // 100, offset 59 gives (5100 + 100) / 200 = 26. Offsets beyond the channel are clamped to its
  // ends.
  return ClampTrackbarPos(state, state.minimum + ((offset - kChannelMargin) * range + length / 2) / length);
}

int Along(HWND hwnd, POINT point) { return IsVerticalTrackbar(hwnd) ? point.y : point.x; }

void Report(HWND hwnd, UINT code, int position) {
  const UINT message = IsVerticalTrackbar(hwnd) ? WM_VSCROLL : WM_HSCROLL;
  // Only the thumb codes carry the position in the high word, which has 16 bits. For the others
  // the parent asks with TBM_GETPOS, which returns the full value.
  const bool carriesPosition = code == TB_THUMBPOSITION || code == TB_THUMBTRACK;
  SendMessage(GetParent(hwnd), message, MAKEWPARAM(code, carriesPosition ? position : 0), reinterpret_cast<LPARAM>(hwnd));
}

// Sends nothing to the parent, so TBM_SETPOS can use it directly; user actions go through
// UserMoves, which adds the report.
void MoveTrackbar(HWND hwnd, TrackbarState& state, int value) {
  value = ClampTrackbarPos(state, value);
  if (value == state.position) return;
  state.position = value;
  InvalidateRect(hwnd, nullptr, FALSE);
}

// The position is stored before the report, so a parent that asks for it in its handler gets the
// new one. The report goes out even if the thumb was already at the end and did not move.
void UserMoves(HWND hwnd, TrackbarState& state, UINT code, int value) {
  MoveTrackbar(hwnd, state, value);
  Report(hwnd, code, state.position);
  state.tracking = true;
}

// Left and up lower the position in both orientations. A held key reports at each repeat, and the
// single TB_ENDTRACK follows on WM_KEYUP. Other keys report nothing.
void OnTrackbarKey(HWND hwnd, TrackbarState& state, WPARAM key) {
  switch (key) {
    case VK_LEFT: case VK_UP: UserMoves(hwnd, state, TB_LINEUP, state.position - state.lineSize); return;
    case VK_RIGHT: case VK_DOWN: UserMoves(hwnd, state, TB_LINEDOWN, state.position + state.lineSize); return;
    case VK_PRIOR: UserMoves(hwnd, state, TB_PAGEUP, state.position - state.pageSize); return;
    case VK_NEXT: UserMoves(hwnd, state, TB_PAGEDOWN, state.position + state.pageSize); return;
    case VK_HOME: UserMoves(hwnd, state, TB_TOP, state.minimum); return;
    case VK_END: UserMoves(hwnd, state, TB_BOTTOM, state.maximum); return;
  }
}

void EndAction(HWND hwnd, TrackbarState& state) {
  if (!state.tracking) return;
  state.tracking = false;
  Report(hwnd, TB_ENDTRACK, state.position);
}

void OnTrackbarButtonDown(HWND hwnd, TrackbarState& state, POINT point) {
  SetFocus(hwnd);
  SetCapture(hwnd);
  const int at = Along(hwnd, point);
  const int thumb = OffsetOf(hwnd, state, state.position);
  // A thumb at 58 can be taken hold of from 53 to 63. Taking hold neither moves nor reports; that
  // begins with the first mouse move.
  if (std::abs(at - thumb) <= kThumbHalfWidth) {
    state.dragging = true;
    return;
  }
  if (at < thumb) UserMoves(hwnd, state, TB_PAGEUP, state.position - state.pageSize);
  else UserMoves(hwnd, state, TB_PAGEDOWN, state.position + state.pageSize);
}

void OnTrackbarButtonUp(HWND hwnd, TrackbarState& state, POINT point) {
  if (GetCapture() == hwnd) ReleaseCapture();
  if (state.dragging) {
    state.dragging = false;
    // A drag ends with TB_THUMBPOSITION at the point of release and then TB_ENDTRACK. After a
    // click on the channel only TB_ENDTRACK is left to send.
    UserMoves(hwnd, state, TB_THUMBPOSITION, TrackbarValueAt(hwnd, state, Along(hwnd, point)));
  }
  EndAction(hwnd, state);
}

int TicCount(HWND hwnd, const TrackbarState& state) {
  if (StyleOf(hwnd) & TBS_NOTICKS) return 0;
  return static_cast<int>(state.tics.size()) + 2;  // and the two ends
}

// Rebuilds the whole list, so tics added with TBM_SETTIC are lost when the range or frequency
// changes on a bar with this style. The loop needs a step of at least 1, which TBM_SETTICFREQ
// enforces. Range 0 to 100 with step 20 gives 20, 40, 60 and 80, and TicCount then answers 6.
void AutoTics(HWND hwnd, TrackbarState& state) {
  if (!(StyleOf(hwnd) & TBS_AUTOTICKS)) return;
  state.tics.clear();
  for (int tic = state.minimum + state.ticFrequency; tic < state.maximum; tic += state.ticFrequency) state.tics.push_back(tic);
}

void SetTrackbarRange(HWND hwnd, TrackbarState& state, int minimum, int maximum) {
  state.minimum = minimum;
  state.maximum = maximum;
  // Has to follow the new range. The position may move here without a report to the parent.
  state.position = ClampTrackbarPos(state, state.position);
  AutoTics(hwnd, state);
  InvalidateRect(hwnd, nullptr, TRUE);
}

std::optional<LRESULT> PositionMessage(HWND hwnd, TrackbarState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TBM_GETPOS: return state.position;
    case TBM_SETPOS: MoveTrackbar(hwnd, state, static_cast<int>(lParam)); return 0;
    case TBM_GETRANGEMIN: return state.minimum;
    case TBM_GETRANGEMAX: return state.maximum;
    // Both ends are signed 16-bit halves, so 0xFFF6 means -10. A wider range needs TBM_SETRANGEMIN
    // and TBM_SETRANGEMAX.
    case TBM_SETRANGE: SetTrackbarRange(hwnd, state, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))); return 0;
    case TBM_SETRANGEMIN: SetTrackbarRange(hwnd, state, static_cast<int>(lParam), state.maximum); return 0;
    case TBM_SETRANGEMAX: SetTrackbarRange(hwnd, state, state.minimum, static_cast<int>(lParam)); return 0;
    case TBM_SETLINESIZE: return std::exchange(state.lineSize, static_cast<int>(lParam));
    case TBM_GETLINESIZE: return state.lineSize;
    case TBM_SETPAGESIZE: return std::exchange(state.pageSize, static_cast<int>(lParam));
    case TBM_GETPAGESIZE: return state.pageSize;
    default: return std::nullopt;
  }
}

std::optional<LRESULT> MarkMessage(HWND hwnd, TrackbarState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TBM_SETTIC:
      // The two ends are refused because TicCount already adds them.
      if (lParam <= state.minimum || lParam >= state.maximum) return FALSE;
      // Keeps the list sorted, so TBM_GETTIC counts tics from the minimum upward. A tic set twice
      // is stored twice.
      state.tics.insert(std::upper_bound(state.tics.begin(), state.tics.end(), static_cast<int>(lParam)), static_cast<int>(lParam));
      return TRUE;
    case TBM_GETTIC: return wParam < state.tics.size() ? state.tics[wParam] : -1;
    case TBM_GETNUMTICS: return TicCount(hwnd, state);
    case TBM_CLEARTICS: state.tics.clear(); return 0;
    case TBM_SETTICFREQ:
      state.ticFrequency = std::max(1, static_cast<int>(wParam));
      AutoTics(hwnd, state);
      return 0;
    case TBM_SETSEL:
      state.selectionStart = static_cast<short>(LOWORD(lParam));
      state.selectionEnd = static_cast<short>(HIWORD(lParam));
      return 0;
    case TBM_SETSELSTART: state.selectionStart = static_cast<int>(lParam); return 0;
    case TBM_SETSELEND: state.selectionEnd = static_cast<int>(lParam); return 0;
    case TBM_GETSELSTART: return state.selectionStart;
    case TBM_GETSELEND: return state.selectionEnd;
    case TBM_CLEARSEL: state.selectionStart = state.selectionEnd = 0; return 0;
    case TBM_SETBUDDY: {
      // A nonzero wParam names the left or top buddy. The handle is just stored and the previous
      // one returned; the buddy window is not moved.
      HWND& slot = state.buddies[wParam ? 0 : 1];
      return reinterpret_cast<LRESULT>(std::exchange(slot, reinterpret_cast<HWND>(lParam)));
    }
    case TBM_GETBUDDY: return reinterpret_cast<LRESULT>(state.buddies[wParam ? 0 : 1]);
    default: return std::nullopt;
  }
}

}  // namespace

LRESULT TrackbarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = TrackControlState<TrackbarState>(hwnd, message);
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  if (auto result = PositionMessage(hwnd, *state, message, wParam, lParam)) return *result;
  if (auto result = MarkMessage(hwnd, *state, message, wParam, lParam)) return *result;
  switch (message) {
    // The default range needs its tics too, in case the program never sets a range.
    case WM_CREATE: AutoTics(hwnd, *state); return 0;
    case WM_LBUTTONDOWN: OnTrackbarButtonDown(hwnd, *state, PointOf(lParam)); return 0;
    case WM_MOUSEMOVE:
      if (state->dragging) UserMoves(hwnd, *state, TB_THUMBTRACK, TrackbarValueAt(hwnd, *state, Along(hwnd, PointOf(lParam))));
      return 0;
    case WM_LBUTTONUP: OnTrackbarButtonUp(hwnd, *state, PointOf(lParam)); return 0;
    case WM_KEYDOWN: OnTrackbarKey(hwnd, *state, wParam); return 0;
    case WM_KEYUP: EndAction(hwnd, *state); return 0;
    // Without this a dialog would use the arrow keys to move the focus between its controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace win32
