// The status bar: panes with texts, icons and tip texts, or one simple
// pane; it keeps itself along the bottom of its parent when the parent
// passes it WM_SIZE (unless CCS_NOPARENTALIGN or CCS_NORESIZE). A pane set
// with SBT_OWNERDRAW holds a value instead of a text, and the parent draws
// it (WM_DRAWITEM, the pane as itemID, the value as itemData) when the bar
// is painted.
#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "win32/CtlInternal.h"

namespace win32 {
namespace {

constexpr int kBarHeight = 22;
constexpr int kBorders[3] = {0, 2, 2};

struct Pane {
  std::u16string text;
  WORD type = 0;  // SBT_ flags
  LPARAM data = 0;  // the value of an owner-drawn pane
  HICON icon = nullptr;
  std::u16string tip;
};

struct StatusBarState {
  std::vector<int> rights{-1};
  std::vector<Pane> panes{1};
  Pane simplePane;
  bool simple = false;
  int minHeight = kBarHeight;
  ControlFont font;
};

Pane* PaneAt(StatusBarState& state, WPARAM index) {
  if (index == SB_SIMPLEID) return &state.simplePane;
  return index < state.panes.size() ? &state.panes[index] : nullptr;
}

void AlignStatusBar(HWND hwnd, const StatusBarState& state) {
  if (StyleOf(hwnd) & (CCS_NOPARENTALIGN | CCS_NORESIZE)) return;
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  RECT client;
  GetClientRect(parent, &client);
  const int height = std::max(state.minHeight, kBarHeight);
  MoveWindow(hwnd, 0, client.bottom - height, client.right, height, TRUE);
}

LRESULT SetParts(HWND hwnd, StatusBarState& state, WPARAM count, const int* rights) {
  if (count == 0 || count > 256 || !rights) return FALSE;
  state.rights.assign(rights, rights + count);
  state.panes.resize(count);
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT GetRect(HWND hwnd, const StatusBarState& state, WPARAM index, RECT* rect) {
  if (!rect || index >= state.rights.size()) return FALSE;
  RECT client;
  GetClientRect(hwnd, &client);
  auto right = [&](size_t i) { return state.rights[i] < 0 ? static_cast<int>(client.right) : state.rights[i]; };
  const int left = index == 0 ? 0 : right(index - 1);
  SetRect(rect, left, 0, right(index), client.bottom);
  return TRUE;
}

bool IsOwnerDrawnPane(const Pane& pane) { return (pane.type & SBT_OWNERDRAW) != 0; }

// An owner-drawn pane answers its value instead of its length and type.
LRESULT TextResult(const Pane& pane) {
  return IsOwnerDrawnPane(pane) ? pane.data : MAKELONG(pane.text.size(), pane.type);
}

int PaneAtPoint(HWND hwnd, const StatusBarState& state, POINT point) {
  if (state.simple) return SB_SIMPLEID;
  for (size_t index = 0; index < state.rights.size(); ++index) {
    RECT rect;
    GetRect(hwnd, state, index, &rect);
    if (PtInRect(&rect, point)) return static_cast<int>(index);
  }
  return -1;
}

void NotifyMouse(HWND hwnd, const StatusBarState& state, UINT code, LPARAM lParam) {
  NMMOUSE notice{};
  notice.pt = PointOf(lParam);
  notice.dwItemSpec = static_cast<DWORD_PTR>(PaneAtPoint(hwnd, state, notice.pt));
  NotifyParent(hwnd, code, &notice.hdr);
}

std::optional<LRESULT> PaneMessage(HWND hwnd, StatusBarState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case SB_SETPARTS: return SetParts(hwnd, state, wParam, reinterpret_cast<const int*>(lParam));
    case SB_GETPARTS: {
      auto* out = reinterpret_cast<int*>(lParam);
      for (size_t i = 0; out && i < std::min<size_t>(wParam, state.rights.size()); ++i) out[i] = state.rights[i];
      return static_cast<LRESULT>(state.rights.size());
    }
    case SB_SETTEXT: {
      Pane* pane = PaneAt(state, wParam & 0xFF);
      if (!pane) return FALSE;
      pane->type = static_cast<WORD>(wParam & 0xFF00);
      // An owner-drawn pane is given a value, not a text to read.
      pane->data = IsOwnerDrawnPane(*pane) ? lParam : 0;
      pane->text = IsOwnerDrawnPane(*pane) ? std::u16string() : TextOf(reinterpret_cast<LPCTSTR>(lParam));
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    }
    case SB_GETTEXT: {
      Pane* pane = PaneAt(state, wParam & 0xFF);
      if (!pane) return 0;
      if (auto* out = reinterpret_cast<LPTSTR>(lParam); out && !IsOwnerDrawnPane(*pane)) {
        std::copy(pane->text.begin(), pane->text.end(), out);
        out[pane->text.size()] = 0;
      }
      return TextResult(*pane);
    }
    case SB_GETTEXTLENGTH: {
      Pane* pane = PaneAt(state, wParam & 0xFF);
      return pane ? TextResult(*pane) : 0;
    }
    case SB_GETRECT: return GetRect(hwnd, state, wParam, reinterpret_cast<RECT*>(lParam));
    case SB_SETICON: {
      Pane* pane = PaneAt(state, wParam);
      if (!pane) return FALSE;
      pane->icon = reinterpret_cast<HICON>(lParam);
      return TRUE;
    }
    case SB_GETICON: {
      Pane* pane = PaneAt(state, wParam);
      return pane ? reinterpret_cast<LRESULT>(pane->icon) : 0;
    }
    case SB_SETTIPTEXT: {
      Pane* pane = PaneAt(state, wParam);
      if (pane) pane->tip = TextOf(reinterpret_cast<LPCTSTR>(lParam));
      return 0;
    }
    case SB_GETTIPTEXT: {
      Pane* pane = PaneAt(state, LOWORD(wParam));
      if (pane) CopyText(pane->tip, reinterpret_cast<LPTSTR>(lParam), HIWORD(wParam));
      return 0;
    }
    default: return std::nullopt;
  }
}

bool HasOwnerDrawnPane(const StatusBarState& state) {
  if (state.simple) return IsOwnerDrawnPane(state.simplePane);
  return std::any_of(state.panes.begin(), state.panes.end(), IsOwnerDrawnPane);
}

// Status bars name no control type in the record.
void PaintOwnerDrawnPanes(HWND hwnd, StatusBarState& state, HDC hdc) {
  if (state.simple) {
    RECT client;
    GetClientRect(hwnd, &client);
    DrawOwnerItem(hwnd, 0, SB_SIMPLEID, 0, hdc, client, static_cast<ULONG_PTR>(state.simplePane.data));
    return;
  }
  for (size_t index = 0; index < state.panes.size(); ++index) {
    if (!IsOwnerDrawnPane(state.panes[index])) continue;
    RECT rect;
    GetRect(hwnd, state, index, &rect);
    DrawOwnerItem(hwnd, 0, static_cast<UINT>(index), 0, hdc, rect, static_cast<ULONG_PTR>(state.panes[index].data));
  }
}

}  // namespace

LRESULT StatusBarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = TrackControlState<StatusBarState>(hwnd, message);
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  if (auto result = state->font.Handle(hwnd, message, wParam, lParam)) return *result;
  if (auto result = PaneMessage(hwnd, *state, message, wParam, lParam)) return *result;
  switch (message) {
    case WM_CREATE:
      state->panes[0].text = TextOf(reinterpret_cast<const CREATESTRUCT*>(lParam)->lpszName);
      AlignStatusBar(hwnd, *state);
      return 0;
    case WM_SIZE:
      AlignStatusBar(hwnd, *state);
      return 0;
    case WM_SETTEXT:
      DefWindowProc(hwnd, message, wParam, lParam);
      state->panes[0].text = TextOf(reinterpret_cast<LPCTSTR>(lParam));
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    case SB_SIMPLE:
      state->simple = wParam != 0;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case SB_ISSIMPLE: return state->simple;
    case SB_SETMINHEIGHT:
      state->minHeight = static_cast<int>(wParam);
      return 0;
    case SB_GETBORDERS: {
      if (auto* out = reinterpret_cast<int*>(lParam)) std::copy(std::begin(kBorders), std::end(kBorders), out);
      return TRUE;
    }
    case WM_PAINT:
      if (!HasOwnerDrawnPane(*state)) return DefWindowProc(hwnd, message, wParam, lParam);
      PaintOwnerDrawn(hwnd, [&](HDC hdc) { PaintOwnerDrawnPanes(hwnd, *state, hdc); });
      return 0;
    case WM_LBUTTONUP: NotifyMouse(hwnd, *state, NM_CLICK, lParam); return 0;
    case WM_LBUTTONDBLCLK: NotifyMouse(hwnd, *state, NM_DBLCLK, lParam); return 0;
    case WM_RBUTTONUP: NotifyMouse(hwnd, *state, NM_RCLICK, lParam); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace win32
