// The tab control: a row of tabs, one current. A click or an arrow key on
// another tab asks the parent (TCN_SELCHANGING, which it may refuse) and
// then tells it (TCN_SELCHANGE); TCM_SETCURSEL changes silently.
#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "win32/CtlInternal.h"

namespace win32 {
namespace {

constexpr int kTabHeight = 20;
constexpr int kTabPadding = 12;
constexpr int kTabCharWidth = 7;
constexpr int kFrame = 2;

struct Tab {
  std::u16string text;
  int image = -1;
  LPARAM param = 0;
  DWORD state = 0;
};

struct TabState {
  std::vector<Tab> tabs;
  int current = -1;
  int focus = -1;
  HIMAGELIST images = nullptr;
  ControlFont font;
  bool Valid(WPARAM index) const { return index < tabs.size(); }
};

void ApplyTabItem(Tab& tab, const TCITEM& item) {
  if (item.mask & TCIF_TEXT) tab.text = TextOf(item.pszText);
  if (item.mask & TCIF_IMAGE) tab.image = item.iImage;
  if (item.mask & TCIF_PARAM) tab.param = item.lParam;
  if (item.mask & TCIF_STATE) tab.state = (tab.state & ~item.dwStateMask) | (item.dwState & item.dwStateMask);
}

LRESULT Insert(HWND hwnd, TabState& state, WPARAM index, const TCITEM* item) {
  if (!item) return -1;
  const int at = std::min(static_cast<int>(index), static_cast<int>(state.tabs.size()));
  Tab tab;
  ApplyTabItem(tab, *item);
  state.tabs.insert(state.tabs.begin() + at, std::move(tab));
  if (state.current >= at) ++state.current;
  if (state.current < 0) state.current = 0;  // the first tab becomes current
  InvalidateRect(hwnd, nullptr, TRUE);
  return at;
}

LRESULT Get(const TabState& state, WPARAM index, TCITEM* item) {
  if (!item || !state.Valid(index)) return FALSE;
  const Tab& tab = state.tabs[index];
  if (item->mask & TCIF_TEXT) CopyText(tab.text, item->pszText, item->cchTextMax);
  if (item->mask & TCIF_IMAGE) item->iImage = tab.image;
  if (item->mask & TCIF_PARAM) item->lParam = tab.param;
  if (item->mask & TCIF_STATE) item->dwState = tab.state & item->dwStateMask;
  return TRUE;
}

LRESULT Delete(HWND hwnd, TabState& state, WPARAM index) {
  if (!state.Valid(index)) return FALSE;
  state.tabs.erase(state.tabs.begin() + static_cast<ptrdiff_t>(index));
  const int removed = static_cast<int>(index);
  if (state.current > removed || state.current >= static_cast<int>(state.tabs.size())) --state.current;
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

// Tabs sit in one row from the left, each as wide as its text.
bool TabRect(const TabState& state, WPARAM index, RECT* rect) {
  if (!rect || !state.Valid(index)) return false;
  int left = 0;
  for (size_t i = 0; i < index; ++i) left += static_cast<int>(state.tabs[i].text.size()) * kTabCharWidth + kTabPadding;
  SetRect(rect, left, 0, left + static_cast<int>(state.tabs[index].text.size()) * kTabCharWidth + kTabPadding, kTabHeight);
  return true;
}

int TabAt(const TabState& state, POINT point) {
  for (size_t index = 0; index < state.tabs.size(); ++index) {
    RECT rect;
    TabRect(state, index, &rect);
    if (PtInRect(&rect, point)) return static_cast<int>(index);
  }
  return -1;
}

void TabUserSelects(HWND hwnd, TabState& state, int index) {
  if (index < 0 || index >= static_cast<int>(state.tabs.size()) || index == state.current) return;
  if (NotifyParent(hwnd, TCN_SELCHANGING)) return;
  state.current = state.focus = index;
  InvalidateRect(hwnd, nullptr, TRUE);
  NotifyParent(hwnd, TCN_SELCHANGE);
}

// The display area under the tabs, or the window rectangle around one.
void AdjustRect(BOOL larger, RECT* rect) {
  if (!rect) return;
  if (larger) {
    rect->top -= kTabHeight + kFrame;
    InflateRect(rect, kFrame, kFrame);
    rect->top += kFrame;
    return;
  }
  rect->top += kTabHeight;
  InflateRect(rect, -kFrame, -kFrame);
}

std::optional<LRESULT> TabItemMessage(HWND hwnd, TabState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TCM_INSERTITEM: return Insert(hwnd, state, wParam, reinterpret_cast<const TCITEM*>(lParam));
    case TCM_GETITEM: return Get(state, wParam, reinterpret_cast<TCITEM*>(lParam));
    case TCM_SETITEM: {
      const auto* item = reinterpret_cast<const TCITEM*>(lParam);
      if (!item || !state.Valid(wParam)) return FALSE;
      ApplyTabItem(state.tabs[wParam], *item);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case TCM_DELETEITEM: return Delete(hwnd, state, wParam);
    case TCM_DELETEALLITEMS:
      state.tabs.clear();
      state.current = state.focus = -1;
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case TCM_GETITEMCOUNT: return static_cast<LRESULT>(state.tabs.size());
    case TCM_GETCURSEL: return state.current;
    case TCM_SETCURSEL: {
      if (!state.Valid(wParam)) return -1;
      const int old = state.current;
      state.current = state.focus = static_cast<int>(wParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case TCM_GETCURFOCUS: return state.focus;
    case TCM_SETCURFOCUS:
      if (state.Valid(wParam)) state.focus = static_cast<int>(wParam);
      return 0;
    default: return std::nullopt;
  }
}

}  // namespace

LRESULT TabWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = TrackControlState<TabState>(hwnd, message);
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  if (auto result = state->font.Handle(hwnd, message, wParam, lParam)) return *result;
  if (auto result = TabItemMessage(hwnd, *state, message, wParam, lParam)) return *result;
  switch (message) {
    case TCM_GETITEMRECT: return TabRect(*state, wParam, reinterpret_cast<RECT*>(lParam));
    case TCM_HITTEST: {
      auto* hit = reinterpret_cast<TCHITTESTINFO*>(lParam);
      if (!hit) return -1;
      const int index = TabAt(*state, hit->pt);
      hit->flags = index < 0 ? TCHT_NOWHERE : TCHT_ONITEM;
      return index;
    }
    case TCM_ADJUSTRECT: AdjustRect(static_cast<BOOL>(wParam), reinterpret_cast<RECT*>(lParam)); return 0;
    case TCM_GETIMAGELIST: return reinterpret_cast<LRESULT>(state->images);
    case TCM_SETIMAGELIST:
      return reinterpret_cast<LRESULT>(std::exchange(state->images, reinterpret_cast<HIMAGELIST>(lParam)));
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      TabUserSelects(hwnd, *state, TabAt(*state, PointOf(lParam)));
      NotifyParent(hwnd, NM_CLICK);
      return 0;
    case WM_KEYDOWN: {
      NMHDR header{};
      NotifyParent(hwnd, TCN_KEYDOWN, &header);
      if (wParam == VK_LEFT) TabUserSelects(hwnd, *state, state->current - 1);
      if (wParam == VK_RIGHT) TabUserSelects(hwnd, *state, state->current + 1);
      return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace win32
