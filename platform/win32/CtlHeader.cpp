// The header control: a row of column titles with widths, as a list view in
// report view puts over its columns. A change of an item, by a program or by
// the user dragging a divider, goes through HDN_ITEMCHANGING (which the
// parent may refuse) and HDN_ITEMCHANGED; a click on an item tells the
// parent HDN_ITEMCLICK; a divider drag tells HDN_BEGINTRACK, HDN_TRACK and
// HDN_ENDTRACK before the width changes.
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "win32/CtlInternal.h"

namespace win32 {
namespace {

// Keeps the columns in a vector and turns messages and mouse input into edits of it.
// HeaderWindowProc finds the window's HeaderState and hands it to the helpers. A press runs the
// hit test and starts either a click or a divider drag; moves then change only the tentative
// trackWidth. The release ends the drag through SetHeaderItem, the path HDM_SETITEM takes too, so
// the parent can refuse either change. Pixel positions are summed from the widths whenever they
// are needed, so a width change needs no other update.
constexpr int kHeaderHeight = 20;
// A press this close to an item's right edge grabs the divider.
constexpr int kDividerGrip = 4;

struct HeaderItem {
  int width = 0;
  std::u16string text;
  int fmt = HDF_LEFT | HDF_STRING;
  LPARAM param = 0;
  int image = 0;
  int order = 0;
};

struct HeaderState {
  std::vector<HeaderItem> items;
  int tracking = -1;  // the item whose divider is dragged
  // Tentative width during a drag; the item's own width stays as it was until the release.
  int trackWidth = 0;
  // Item pressed on its body, waiting for the release that may make it a click; -1 otherwise.
  int pressed = -1;
  ControlFont font;

  bool Valid(WPARAM index) const { return index < items.size(); }
  // Sums the widths before the item: widths 50, 60 and 40 put item 2 at 110.
  int Left(int index) const {
    int left = 0;
    for (int i = 0; i < index; ++i) left += items[i].width;
    return left;
  }
};

// The item's fields as HDITEM, for the notifications.
HDITEM DescribeHeaderItem(const HeaderItem& item, UINT mask) {
  HDITEM described{};
  // The mask only tells the receiver which fields to read; the fields below are filled whatever it
  // says.
  described.mask = mask;
  described.cxy = item.width;
  // Points into the item's own string, so the result must not be used after the item goes or its
  // text changes.
  described.pszText = const_cast<LPTSTR>(item.text.c_str());
  described.cchTextMax = static_cast<int>(item.text.size());
  described.fmt = item.fmt;
  described.lParam = item.param;
  described.iImage = item.image;
  described.iOrder = item.order;
  return described;
}

LRESULT Notify(HWND hwnd, UINT code, int index, HDITEM* item, int button = 0) {
  NMHEADER notice{};
  notice.iItem = index;
  notice.iButton = button;
  notice.pitem = item;
  // hdr is the first member of NMHEADER, so the parent can cast the NMHDR pointer it receives back
  // to the whole notice.
  return NotifyParent(hwnd, code, &notice.hdr);
}

void ApplyHeaderItem(HeaderItem& item, const HDITEM& request) {
  if (request.mask & HDI_WIDTH) item.width = request.cxy;
  if (request.mask & HDI_TEXT) item.text = TextOf(request.pszText);
  if (request.mask & HDI_FORMAT) item.fmt = request.fmt;
  if (request.mask & HDI_LPARAM) item.param = request.lParam;
  if (request.mask & HDI_IMAGE) item.image = request.iImage;
  if (request.mask & HDI_ORDER) item.order = request.iOrder;
}

LRESULT InsertHeaderItem(HWND hwnd, HeaderState& state, WPARAM index, const HDITEM* request) {
  if (!request) return -1;
  // An index past the end appends: 9 with three items becomes 3.
  const int at = std::min(static_cast<int>(index), static_cast<int>(state.items.size()));
  HeaderItem item;
  // Set before the request is applied, so an order given with HDI_ORDER replaces this default.
  item.order = at;
  ApplyHeaderItem(item, *request);
  state.items.insert(state.items.begin() + at, std::move(item));
  InvalidateRect(hwnd, nullptr, TRUE);
  return at;
}

LRESULT SetHeaderItem(HWND hwnd, HeaderState& state, WPARAM index, const HDITEM* request) {
  if (!request || !state.Valid(index)) return FALSE;
  const int at = static_cast<int>(index);
  // The parent gets a copy, so fields it writes during HDN_ITEMCHANGING do not reach the item; the
  // request itself is applied below.
  HDITEM changing = *request;
  if (Notify(hwnd, HDN_ITEMCHANGING, at, &changing)) return FALSE;
  // The parent's handler may have deleted items meanwhile, so the index is checked again before it
  // is used.
  if (!state.Valid(index)) return FALSE;
  ApplyHeaderItem(state.items[index], *request);
  InvalidateRect(hwnd, nullptr, TRUE);
  HDITEM changed = DescribeHeaderItem(state.items[index], request->mask);
  Notify(hwnd, HDN_ITEMCHANGED, at, &changed);
  return TRUE;
}

// Writes only the fields the caller's mask names; for HDI_TEXT the caller supplies the buffer in
// pszText and its size in cchTextMax.
LRESULT GetHeaderItem(const HeaderState& state, WPARAM index, HDITEM* request) {
  if (!request || !state.Valid(index)) return FALSE;
  const HeaderItem& item = state.items[index];
  if (request->mask & HDI_WIDTH) request->cxy = item.width;
  if (request->mask & HDI_TEXT) CopyText(item.text, request->pszText, request->cchTextMax);
  if (request->mask & HDI_FORMAT) request->fmt = item.fmt;
  if (request->mask & HDI_LPARAM) request->lParam = item.param;
  if (request->mask & HDI_IMAGE) request->iImage = item.image;
  if (request->mask & HDI_ORDER) request->iOrder = item.order;
  return TRUE;
}

int HeaderHitTest(HWND hwnd, const HeaderState& state, HDHITTESTINFO* info) {
  info->flags = HHT_NOWHERE;
  info->iItem = -1;
  RECT client;
  GetClientRect(hwnd, &client);
  if (info->pt.y < 0 || info->pt.y >= client.bottom) return -1;
  int left = 0;
  for (int index = 0; index < static_cast<int>(state.items.size()); ++index) {
    const int right = left + state.items[index].width;
    // The divider is tested before the body, so it wins near an edge. With widths 50 and 60, x
    // from 46 to 54 is item 0's divider, 45 is item 0's body and 55 is item 1's.
    if (std::abs(info->pt.x - right) <= kDividerGrip) {
      info->flags = HHT_ONDIVIDER;
      info->iItem = index;
      return index;
    }
    if (info->pt.x >= left && info->pt.x < right) {
      info->flags = HHT_ONHEADER;
      info->iItem = index;
    }
    left = right;
  }
  return info->iItem;
}

void OnHeaderButtonDown(HWND hwnd, HeaderState& state, POINT point) {
  HDHITTESTINFO hit{point, 0, -1};
  HeaderHitTest(hwnd, state, &hit);
  if (hit.iItem < 0) return;
  // Capture brings the moves and the release here even when the pointer leaves the header.
  SetCapture(hwnd);
  if (hit.flags != HHT_ONDIVIDER) {
    state.pressed = hit.iItem;
    return;
  }
  HDITEM item = DescribeHeaderItem(state.items[hit.iItem], HDI_WIDTH);
  // A nonzero answer refuses the drag: tracking stays -1, so later moves do nothing and the
  // release only gives the capture back.
  if (Notify(hwnd, HDN_BEGINTRACK, hit.iItem, &item)) return;
  state.tracking = hit.iItem;
  state.trackWidth = state.items[hit.iItem].width;
}

void OnHeaderMouseMove(HWND hwnd, HeaderState& state, POINT point) {
  if (state.tracking < 0) return;
  // The width runs from the item's left edge to the pointer, never below 0: for an item starting
  // at 50, x 130 gives 80 and x 30 gives 0.
  state.trackWidth = std::max(0, static_cast<int>(point.x) - state.Left(state.tracking));
  HDITEM item = DescribeHeaderItem(state.items[state.tracking], HDI_WIDTH);
  item.cxy = state.trackWidth;
  Notify(hwnd, HDN_TRACK, state.tracking, &item);
}

void OnHeaderButtonUp(HWND hwnd, HeaderState& state, POINT point) {
  if (GetCapture() == hwnd) ReleaseCapture();
  if (state.tracking >= 0) {
    const int index = state.tracking;
    // Takes the release point into trackWidth, with one last HDN_TRACK; it must run while tracking
    // is still set.
    OnHeaderMouseMove(hwnd, state, point);
    state.tracking = -1;
    HDITEM item = DescribeHeaderItem(state.items[index], HDI_WIDTH);
    item.cxy = state.trackWidth;
    Notify(hwnd, HDN_ENDTRACK, index, &item);
    // The HDITEM that went out with HDN_ENDTRACK is used again here. Its mask is HDI_WIDTH, so
    // nothing but the width changes, and HDN_ITEMCHANGING can still refuse it.
    SetHeaderItem(hwnd, state, static_cast<WPARAM>(index), &item);
    return;
  }
  const int pressed = std::exchange(state.pressed, -1);
  HDHITTESTINFO hit{point, 0, -1};
  // The hit test answers the same index for an item's body and its divider, so the flags are
  // checked too: a release on the divider is no click.
  if (pressed >= 0 && HeaderHitTest(hwnd, state, &hit) == pressed && hit.flags == HHT_ONHEADER)
    Notify(hwnd, HDN_ITEMCLICK, pressed, nullptr);
}

LRESULT Layout(HWND hwnd, HDLAYOUT* layout) {
  if (!layout || !layout->prc || !layout->pwpos) return FALSE;
  RECT& area = *layout->prc;
  // A hidden header takes no height and leaves the area whole. Otherwise an area from 0 to 200
  // gives the header the top 20 and keeps 20 to 200.
  const int height = (StyleOf(hwnd) & HDS_HIDDEN) ? 0 : kHeaderHeight;
  *layout->pwpos = WINDOWPOS{hwnd, nullptr, area.left, area.top, area.right - area.left, height, 0};
  area.top += height;
  return TRUE;
}

}  // namespace

LRESULT HeaderWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = TrackControlState<HeaderState>(hwnd, message);
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  // The font member sees each message first; the switch runs only for those it leaves unanswered.
  if (auto result = state->font.Handle(hwnd, message, wParam, lParam)) return *result;
  // Meaningful only for the item messages; the other cases read lParam in their own way.
  auto* item = reinterpret_cast<HDITEM*>(lParam);
  switch (message) {
    case HDM_GETITEMCOUNT: return static_cast<LRESULT>(state->items.size());
    case HDM_INSERTITEM: return InsertHeaderItem(hwnd, *state, wParam, item);
    case HDM_DELETEITEM:
      if (!state->Valid(wParam)) return FALSE;
      state->items.erase(state->items.begin() + static_cast<ptrdiff_t>(wParam));
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case HDM_GETITEM: return GetHeaderItem(*state, wParam, item);
    case HDM_SETITEM: return SetHeaderItem(hwnd, *state, wParam, item);
    case HDM_GETITEMRECT: {
      if (!state->Valid(wParam) || !lParam) return FALSE;
      RECT client;
      GetClientRect(hwnd, &client);
      const int left = state->Left(static_cast<int>(wParam));
      *reinterpret_cast<RECT*>(lParam) = RECT{left, 0, left + state->items[wParam].width, client.bottom};
      return TRUE;
    }
    case HDM_HITTEST: return lParam ? HeaderHitTest(hwnd, *state, reinterpret_cast<HDHITTESTINFO*>(lParam)) : -1;
    case HDM_LAYOUT: return Layout(hwnd, reinterpret_cast<HDLAYOUT*>(lParam));
    case WM_LBUTTONDOWN: OnHeaderButtonDown(hwnd, *state, PointOf(lParam)); return 0;
    case WM_MOUSEMOVE: OnHeaderMouseMove(hwnd, *state, PointOf(lParam)); return 0;
    case WM_LBUTTONUP: OnHeaderButtonUp(hwnd, *state, PointOf(lParam)); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace win32
