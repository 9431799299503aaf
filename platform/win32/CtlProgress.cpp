// The progress bar: a position in a range, stepped by the program.
#include <algorithm>
#include <utility>

#include "win32/CtlInternal.h"

namespace win32 {
namespace {

struct ProgressState {
  int low = 0;
  int high = 100;
  int position = 0;
  int step = 10;
  COLORREF bar = CLR_DEFAULT;
  COLORREF background = CLR_DEFAULT;
};

int MoveProgress(HWND hwnd, ProgressState& state, int value) {
  const int old = state.position;
  state.position = std::clamp(value, state.low, std::max(state.low, state.high));
  if (state.position != old) InvalidateRect(hwnd, nullptr, FALSE);
  return old;
}

LRESULT SetProgressRange(HWND hwnd, ProgressState& state, int low, int high) {
  const LRESULT old = MAKELONG(state.low, state.high);
  state.low = low;
  state.high = high;
  MoveProgress(hwnd, state, state.position);
  return old;
}

// Stepping past the end starts again from the beginning.
int StepIt(HWND hwnd, ProgressState& state) {
  int next = state.position + state.step;
  const int span = state.high - state.low;
  if (span > 0 && next > state.high) next = state.low + (next - state.high) % span;
  if (span > 0 && next < state.low) next = state.high - (state.low - next) % span;
  return MoveProgress(hwnd, state, next);
}

// Answers the colour that was set before.
COLORREF Recolour(HWND hwnd, COLORREF& colour, COLORREF now) {
  if (colour != now) InvalidateRect(hwnd, nullptr, FALSE);
  return std::exchange(colour, now);
}

}  // namespace

LRESULT ProgressWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = TrackControlState<ProgressState>(hwnd, message);
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case PBM_SETRANGE: return SetProgressRange(hwnd, *state, LOWORD(lParam), HIWORD(lParam));
    case PBM_SETRANGE32: return SetProgressRange(hwnd, *state, static_cast<int>(wParam), static_cast<int>(lParam));
    case PBM_GETRANGE: {
      if (auto* range = reinterpret_cast<PBRANGE*>(lParam)) *range = PBRANGE{state->low, state->high};
      return wParam ? state->low : state->high;
    }
    case PBM_SETPOS: return MoveProgress(hwnd, *state, static_cast<int>(wParam));
    case PBM_DELTAPOS: return MoveProgress(hwnd, *state, state->position + static_cast<int>(wParam));
    case PBM_GETPOS: return state->position;
    case PBM_SETSTEP: return std::exchange(state->step, static_cast<int>(wParam));
    case PBM_STEPIT: return StepIt(hwnd, *state);
    case PBM_SETBARCOLOR: return Recolour(hwnd, state->bar, static_cast<COLORREF>(lParam));
    case PBM_SETBKCOLOR: return Recolour(hwnd, state->background, static_cast<COLORREF>(lParam));
    case PBM_GETBARCOLOR: return state->bar;
    case PBM_GETBKCOLOR: return state->background;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace win32
