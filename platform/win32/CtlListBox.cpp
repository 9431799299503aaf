// The list box: single, multiple and extended selection, item data, sorted
// insertion; LBN_ notifications (with LBS_NOTIFY) for what the user does.
// Owner-drawn list boxes have their parent measure their rows (once for
// LBS_OWNERDRAWFIXED, per item for LBS_OWNERDRAWVARIABLE) and draw each
// visible item when painted; without LBS_HASSTRINGS their items are the
// values given to LB_ADDSTRING, kept as item data.
#include <algorithm>

#include "win32/CtlStringList.h"

namespace win32 {
namespace {

// Runs a list box over a CtlStringList, which holds each item's text, data, height and selected
// flag, while ListBoxState adds the caret, the scroll position and the row height.
// ListBoxWindowProc sends item and selection messages to two dispatchers and handles input,
// painting and geometry itself. Which field holds the selection depends on the style: the per-item
// flags for multiple and extended list boxes, current for single ones. Mouse and keyboard
// selection meet in ListBoxUserSelects, whose answer decides whether the parent hears
// LBN_SELCHANGE; selection by message sends no such notification.
constexpr int kListBoxItemHeight = 16;

struct ListBoxState {
  CtlStringList list;
  int current = -1;  // the selection (single) or the caret (multiple)
  // Set by user selection in an extended list box and by LB_SETANCHORINDEX; -1 while unset.
  int anchor = -1;
  // Index of the first row shown, not a pixel offset.
  int top = 0;
  // Height of every row, except under LBS_OWNERDRAWVARIABLE, where each item has its own and this
  // is the default offered when the parent measures.
  int itemHeight = kListBoxItemHeight;
  ControlFont font;
};

bool IsMultiple(HWND hwnd) { return (StyleOf(hwnd) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

bool IsOwnerDrawnListBox(HWND hwnd) { return (StyleOf(hwnd) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }

// Packs the row height and whether items carry their own heights, which the list needs to turn
// rows into pixels and back.
CtlStringList::Rows ListBoxRowsOf(HWND hwnd, const ListBoxState& state) {
  return CtlStringList::Rows{state.itemHeight, (StyleOf(hwnd) & LBS_OWNERDRAWVARIABLE) != 0};
}

// The parent hears of an item that goes when it draws the items or gave
// them data.
void TellListBoxItemDeleted(HWND hwnd, const ListBoxState& state, int index) {
  // The item must still be in the list, since its index and data go to the parent; callers
  // therefore tell first and remove after.
  const auto& item = state.list.At(static_cast<WPARAM>(index));
  if (IsOwnerDrawnListBox(hwnd) || item.data) DeleteOwnerItem(hwnd, ODT_LISTBOX, static_cast<UINT>(index), item.data);
}

bool ListBoxKeepsStrings(HWND hwnd) {
  const DWORD style = StyleOf(hwnd);
  // Only an owner-drawn list box without LBS_HASSTRINGS keeps none; its lParam values are then
  // data and must not be read as text pointers.
  return !(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (style & LBS_HASSTRINGS);
}

void NotifyIfAsked(HWND hwnd, WORD code) {
  if (StyleOf(hwnd) & LBS_NOTIFY) NotifyParentOfCommand(hwnd, code);
}

// The wheel scrolls three rows a notch, never past the last full page.
void Wheel(HWND hwnd, ListBoxState& state, WPARAM wParam) {
  constexpr int kRowsPerNotch = 3;
  RECT client{};
  GetClientRect(hwnd, &client);
  // Both lower bounds matter: the inner one avoids dividing by zero, the outer one keeps a page at
  // one row or more. A client 100 high with rows of 16 gives 6, so 20 items scroll to top 14 at
  // most.
  const int page = std::max(1, static_cast<int>(client.bottom) / std::max(1, state.itemHeight));
  const int last = std::max(0, state.list.Count() - page);
  // Turning the wheel up gives a positive delta and must lower the top index: 120 gives -3 rows,
  // -120 gives 3.
  const int rows = -GET_WHEEL_DELTA_WPARAM(wParam) * kRowsPerNotch / WHEEL_DELTA;
  const int top = std::clamp(state.top + rows, 0, last);
  if (top == state.top) return;
  state.top = top;
  InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT AddListBoxItem(HWND hwnd, ListBoxState& state, int index, LPARAM lParam, bool append) {
  const bool strings = ListBoxKeepsStrings(hwnd);
  std::u16string text = strings ? TextOf(reinterpret_cast<LPCTSTR>(lParam)) : std::u16string();
  const bool sorted = append && (StyleOf(hwnd) & LBS_SORT);
  // Without strings the list has no text to sort by, so the parent picks the place by comparing
  // data. The new item is not in the list yet while it does.
  if (sorted && !strings)
    index = SortedOwnerPlace(hwnd, ODT_LISTBOX, static_cast<ULONG_PTR>(lParam), state.list.Data());
  // Add covers plain appending and sorting by text. An item the parent placed, or one from
  // LB_INSERTSTRING, goes in at its index.
  const int at = append && (strings || !sorted) ? state.list.Add(std::move(text), sorted)
                                                : state.list.Insert(index, std::move(text));
  if (at < 0) return LB_ERR;
  // Stored before measuring, because the parent is given this data to work out the height.
  if (!strings) state.list.At(at).data = static_cast<ULONG_PTR>(lParam);
  if (StyleOf(hwnd) & LBS_OWNERDRAWVARIABLE)
    state.list.At(at).height = static_cast<int>(
        MeasureOwnerItem(hwnd, ODT_LISTBOX, static_cast<UINT>(at), state.list.At(at).data, state.itemHeight));
  // Keeps a single selection on the same item: with 3 selected, an insertion at 3 or before makes
  // it 4, one at 4 leaves it.
  if (!IsMultiple(hwnd) && state.current >= at) ++state.current;
  InvalidateRect(hwnd, nullptr, TRUE);
  return at;
}

LRESULT DeleteListBoxItem(HWND hwnd, ListBoxState& state, WPARAM index) {
  if (!state.list.Valid(index)) return LB_ERR;
  TellListBoxItemDeleted(hwnd, state, static_cast<int>(index));
  if (!state.list.Remove(index)) return LB_ERR;
  const int removed = static_cast<int>(index);
  // Removing the current item leaves none current; removing an earlier one moves the index down
  // with its item, so 5 becomes 4 when 3 goes.
  if (state.current == removed) state.current = -1;
  else if (state.current > removed) --state.current;
  InvalidateRect(hwnd, nullptr, TRUE);
  return state.list.Count();
}

void SelectSingle(HWND hwnd, ListBoxState& state, int index) {
  if (state.current == index) return;
  state.current = index;
  InvalidateRect(hwnd, nullptr, FALSE);
}

void SetSelected(ListBoxState& state, int first, int last, bool selected) {
  // The ends may come in either order and may lie outside the list. With 4 items, 6 to 2 becomes 2
  // to 6 and reaches items 2 and 3.
  if (first > last) std::swap(first, last);
  for (int i = std::max(first, 0); i <= last && i < state.list.Count(); ++i) state.list.At(i).selected = selected;
}

int ListBoxSelectedCount(const ListBoxState& state) {
  int count = 0;
  for (const auto& item : state.list.Items()) count += item.selected ? 1 : 0;
  return count;
}

LRESULT GetSelectedItems(const ListBoxState& state, WPARAM capacity, LPARAM buffer) {
  auto* out = reinterpret_cast<int*>(buffer);
  int count = 0;
  // Stops at the caller's capacity, so the buffer is not overrun; indices come out in ascending
  // order. With 1, 4 and 6 selected and room for two, it writes 1 and 4.
  for (int i = 0; i < state.list.Count() && count < static_cast<int>(capacity); ++i)
    if (state.list.At(i).selected) out[count++] = i;
  return count;
}

void ListBoxItemRect(HWND hwnd, const ListBoxState& state, int index, RECT* rect) {
  RECT client;
  GetClientRect(hwnd, &client);
  const auto rows = ListBoxRowsOf(hwnd, state);
  const int top = state.list.OffsetOf(state.top, index, rows);
  // Index 0 of an empty list is allowed by LB_GETITEMRECT, and no item can give a height then, so
  // the default is used.
  const int height = state.list.Valid(static_cast<WPARAM>(index)) ? state.list.HeightOf(index, rows) : state.itemHeight;
  SetRect(rect, 0, top, client.right, top + height);
}

int ItemFromPoint(HWND hwnd, const ListBoxState& state, POINT point) {
  return state.list.ItemAt(state.top, point.y, ListBoxRowsOf(hwnd, state));
}

bool IsSelected(HWND hwnd, const ListBoxState& state, int index) {
  // The flags count only in multiple and extended list boxes; a single one compares with current.
  return IsMultiple(hwnd) ? state.list.At(static_cast<WPARAM>(index)).selected : index == state.current;
}

// Each visible item, drawn by the parent.
void PaintListBoxItems(HWND hwnd, const ListBoxState& state, HDC hdc) {
  RECT client;
  GetClientRect(hwnd, &client);
  for (int index = state.top; index < state.list.Count(); ++index) {
    RECT rect;
    ListBoxItemRect(hwnd, state, index, &rect);
    // A row that starts inside the client is drawn even when it is cut off; the first one starting
    // at or below the bottom ends the loop.
    if (rect.top >= client.bottom) break;
    // In a multiple-selection list box the selected row and the caret row can differ, so they are
    // passed separately.
    const UINT itemState = OwnerItemState(hwnd, IsSelected(hwnd, state, index), index == state.current);
    DrawOwnerItem(hwnd, ODT_LISTBOX, static_cast<UINT>(index), itemState, hdc, rect,
                  state.list.At(static_cast<WPARAM>(index)).data);
  }
}

LRESULT ResetContent(HWND hwnd, ListBoxState& state) {
  // Every item is announced while the list is still whole; Clear comes after.
  for (int index = 0; index < state.list.Count(); ++index) TellListBoxItemDeleted(hwnd, state, index);
  state.list.Clear();
  state.current = state.anchor = -1;
  state.top = 0;
  InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

LRESULT SetItemHeight(HWND hwnd, ListBoxState& state, WPARAM index, LPARAM lParam) {
  const int height = LOWORD(lParam);
  // Heights from 1 to 255 are accepted.
  if (height == 0 || height > 255) return LB_ERR;
  // With variable rows the index names the one item to change; otherwise it is ignored and all
  // rows change.
  if (StyleOf(hwnd) & LBS_OWNERDRAWVARIABLE) {
    if (!state.list.Valid(index)) return LB_ERR;
    state.list.At(index).height = height;
  } else {
    state.itemHeight = height;
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  return LB_OKAY;
}

// What a click or a key does to the selection; answers whether it changed.
bool ListBoxUserSelects(HWND hwnd, ListBoxState& state, int index, bool toggle) {
  // Rejects the -1 of a click that met no item and of a caret not set yet, so callers need not
  // check.
  if (index < 0 || index >= state.list.Count()) return false;
  const DWORD style = StyleOf(hwnd);
  if (style & LBS_NOSEL) return false;
  // Tested before LBS_EXTENDEDSEL, so a list box with both styles behaves as multiple. Each call
  // flips the item, whatever toggle says.
  if (style & LBS_MULTIPLESEL) {
    state.list.At(index).selected = !state.list.At(index).selected;
    state.current = index;
    return true;
  }
  if (style & LBS_EXTENDEDSEL) {
    // Without toggle the other items are cleared first and this one ends selected; with it only
    // this item flips. If 1 and 3 are selected, a plain click on 3 leaves 3, a Ctrl click leaves
    // 1.
    if (!toggle) SetSelected(state, 0, state.list.Count() - 1, false);
    state.list.At(index).selected = toggle ? !state.list.At(index).selected : true;
    state.current = state.anchor = index;
    return true;
  }
  // Choosing the selected item again is no change, so no LBN_SELCHANGE follows.
  if (state.current == index) return false;
  SelectSingle(hwnd, state, index);
  return true;
}

// With nothing current, Up and Down both lead to item 0. In an empty list last is -1, and the 0
// that Up or Home gives is turned away by ListBoxUserSelects.
int KeyTarget(const ListBoxState& state, WPARAM key) {
  const int last = state.list.Count() - 1;
  switch (key) {
    case VK_UP: return std::max(state.current - 1, 0);
    case VK_DOWN: return std::min(state.current + 1, last);
    case VK_HOME: return 0;
    case VK_END: return last;
    default: return -1;
  }
}

void OnListBoxKey(HWND hwnd, ListBoxState& state, WPARAM key) {
  const int target = KeyTarget(state, key);
  // Space has no target of its own and acts on the caret item, so it must get past this test.
  if (target < 0 && key != VK_SPACE) return;
  if (key == VK_SPACE) {
    if ((StyleOf(hwnd) & LBS_MULTIPLESEL) && ListBoxUserSelects(hwnd, state, state.current, true)) NotifyIfAsked(hwnd, LBN_SELCHANGE);
    return;
  }
  if (ListBoxUserSelects(hwnd, state, target, false)) NotifyIfAsked(hwnd, LBN_SELCHANGE);
}

LRESULT SetSel(HWND hwnd, ListBoxState& state, WPARAM select, LPARAM index) {
  if (!IsMultiple(hwnd)) return LB_ERR;
  // Index -1 means all items and leaves the caret alone; a single index also moves the caret
  // there.
  if (index == -1) {
    SetSelected(state, 0, state.list.Count() - 1, select != 0);
  } else {
    if (!state.list.Valid(static_cast<WPARAM>(index))) return LB_ERR;
    state.list.At(static_cast<WPARAM>(index)).selected = select != 0;
    state.current = static_cast<int>(index);
  }
  InvalidateRect(hwnd, nullptr, FALSE);
  return LB_OKAY;
}

LRESULT GetSel(HWND hwnd, const ListBoxState& state, WPARAM index) {
  if (!state.list.Valid(index)) return LB_ERR;
  return IsMultiple(hwnd) ? state.list.At(index).selected : static_cast<int>(index) == state.current;
}

LRESULT SetListBoxCurSel(HWND hwnd, ListBoxState& state, WPARAM index) {
  if (IsMultiple(hwnd)) {
    // In the multiple kinds only the caret moves; the selected flags stay.
    if (!state.list.Valid(index)) return LB_ERR;
    state.current = static_cast<int>(index);
    return LB_OKAY;
  }
  // An index the list does not hold clears the selection, and the answer is then LB_ERR even
  // though the clearing was done.
  const int wanted = state.list.Valid(index) ? static_cast<int>(index) : -1;
  SelectSingle(hwnd, state, wanted);
  return wanted < 0 ? LB_ERR : wanted;
}

LRESULT SelectString(HWND hwnd, ListBoxState& state, WPARAM start, LPARAM text) {
  const int found = state.list.Find(static_cast<int>(start), TextOf(reinterpret_cast<LPCTSTR>(text)), false);
  if (found < 0) return LB_ERR;
  // In the multiple kinds the match is added to what is selected already; in a single list box it
  // replaces the selection.
  if (IsMultiple(hwnd)) SetSel(hwnd, state, TRUE, found);
  else SelectSingle(hwnd, state, found);
  return found;
}

LRESULT ListBoxItemMessage(HWND hwnd, ListBoxState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LB_ADDSTRING: return AddListBoxItem(hwnd, state, -1, lParam, true);
    case LB_INSERTSTRING: return AddListBoxItem(hwnd, state, static_cast<int>(wParam), lParam, false);
    case LB_DELETESTRING: return DeleteListBoxItem(hwnd, state, wParam);
    case LB_RESETCONTENT: return ResetContent(hwnd, state);
    case LB_GETCOUNT: return state.list.Count();
    case LB_GETTEXT: return state.list.GetText(wParam, lParam);
    case LB_GETTEXTLEN:
      return state.list.Valid(wParam) ? static_cast<LRESULT>(state.list.At(wParam).text.size()) : LB_ERR;
    case LB_GETITEMDATA:
      return state.list.Valid(wParam) ? static_cast<LRESULT>(state.list.At(wParam).data) : LB_ERR;
    case LB_SETITEMDATA:
      if (!state.list.Valid(wParam)) return LB_ERR;
      state.list.At(wParam).data = static_cast<ULONG_PTR>(lParam);
      return LB_OKAY;
    case LB_FINDSTRING:
    // The two messages differ only in the flag given to Find: whole text or not.
    case LB_FINDSTRINGEXACT: {
      const int found = state.list.Find(static_cast<int>(wParam), TextOf(reinterpret_cast<LPCTSTR>(lParam)),
                                        message == LB_FINDSTRINGEXACT);
      return found < 0 ? LB_ERR : found;
    }
    case LB_SELECTSTRING: return SelectString(hwnd, state, wParam, lParam);
    default: return LB_ERR;
  }
}

LRESULT SelectionMessage(HWND hwnd, ListBoxState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LB_SETCURSEL: return SetListBoxCurSel(hwnd, state, wParam);
    case LB_GETCURSEL:  // the caret, for the multiple-selection kinds
      return state.current;
    case LB_SETSEL: return SetSel(hwnd, state, wParam, lParam);
    case LB_GETSEL: return GetSel(hwnd, state, wParam);
    case LB_GETSELCOUNT: return IsMultiple(hwnd) ? ListBoxSelectedCount(state) : LB_ERR;
    case LB_GETSELITEMS: return IsMultiple(hwnd) ? GetSelectedItems(state, wParam, lParam) : LB_ERR;
    case LB_SELITEMRANGE:
      if (!IsMultiple(hwnd)) return LB_ERR;
      SetSelected(state, LOWORD(lParam), HIWORD(lParam), wParam != 0);
      return LB_OKAY;
    case LB_SELITEMRANGEEX:
      if (!IsMultiple(hwnd)) return LB_ERR;
      // The order of the ends carries the meaning: 2 and 5 select items 2 to 5, while 5 and 2
      // deselect the same items, since SetSelected sorts the ends. Equal ends select the one item.
      SetSelected(state, static_cast<int>(wParam), static_cast<int>(lParam), static_cast<int>(wParam) <= lParam);
      return LB_OKAY;
    case LB_SETCARETINDEX:
      if (!state.list.Valid(wParam)) return LB_ERR;
      state.current = static_cast<int>(wParam);
      return LB_OKAY;
    // Unlike LB_GETCURSEL, answers 0 instead of -1 when no item is current.
    case LB_GETCARETINDEX: return state.current < 0 ? 0 : state.current;
    case LB_SETANCHORINDEX:
      state.anchor = static_cast<int>(wParam);
      return LB_OKAY;
    case LB_GETANCHORINDEX: return state.anchor;
    default: return LB_ERR;
  }
}

}  // namespace

LRESULT ListBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = TrackControlState<ListBoxState>(hwnd, message);
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  if (auto result = state->font.Handle(hwnd, message, wParam, lParam)) return *result;
  switch (message) {
    // These two groups repeat the cases of the dispatchers they call. A new message needs a case
    // in both places: missing here it goes to DefWindowProc, missing there it answers LB_ERR.
    case LB_ADDSTRING: case LB_INSERTSTRING: case LB_DELETESTRING: case LB_RESETCONTENT:
    case LB_GETCOUNT: case LB_GETTEXT: case LB_GETTEXTLEN: case LB_GETITEMDATA: case LB_SETITEMDATA:
    case LB_FINDSTRING: case LB_FINDSTRINGEXACT: case LB_SELECTSTRING:
      return ListBoxItemMessage(hwnd, *state, message, wParam, lParam);
    case LB_SETCURSEL: case LB_GETCURSEL: case LB_SETSEL: case LB_GETSEL: case LB_GETSELCOUNT:
    case LB_GETSELITEMS: case LB_SELITEMRANGE: case LB_SELITEMRANGEEX: case LB_SETCARETINDEX:
    case LB_GETCARETINDEX: case LB_SETANCHORINDEX: case LB_GETANCHORINDEX:
      return SelectionMessage(hwnd, *state, message, wParam, lParam);
    case LB_GETTOPINDEX: return state->top;
    case LB_SETTOPINDEX:
      // Index 0 is accepted even when the list is empty.
      if (!state->list.Valid(wParam) && wParam != 0) return LB_ERR;
      state->top = static_cast<int>(wParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return LB_OKAY;
    case LB_GETITEMHEIGHT:
      if ((StyleOf(hwnd) & LBS_OWNERDRAWVARIABLE) && state->list.Valid(wParam))
        return state->list.HeightOf(static_cast<int>(wParam), ListBoxRowsOf(hwnd, *state));
      return state->itemHeight;
    case LB_SETITEMHEIGHT: return SetItemHeight(hwnd, *state, wParam, lParam);
    case LB_GETITEMRECT:
      if (!state->list.Valid(wParam) && !(wParam == 0 && state->list.Count() == 0)) return LB_ERR;
      ListBoxItemRect(hwnd, *state, static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
      return LB_OKAY;
    case LB_ITEMFROMPOINT: {
      const int index = ItemFromPoint(hwnd, *state, PointOf(lParam));
      // A miss answers the last index with 1 in the high word: (4, 1) with five items, (0, 1) with
      // none.
      return index < 0 ? MAKELRESULT(std::max(state->list.Count() - 1, 0), 1) : MAKELRESULT(index, 0);
    }
    case WM_LBUTTONDOWN:
      // Focus comes first, so the parent hears LBN_SETFOCUS before LBN_SELCHANGE.
      SetFocus(hwnd);
      if (ListBoxUserSelects(hwnd, *state, ItemFromPoint(hwnd, *state, PointOf(lParam)), (wParam & MK_CONTROL) != 0))
        NotifyIfAsked(hwnd, LBN_SELCHANGE);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (ItemFromPoint(hwnd, *state, PointOf(lParam)) >= 0) NotifyIfAsked(hwnd, LBN_DBLCLK);
      return 0;
    case WM_KEYDOWN:
      OnListBoxKey(hwnd, *state, wParam);
      return 0;
    case WM_MOUSEWHEEL:
      Wheel(hwnd, *state, wParam);
      return 0;
    case WM_CREATE:
      // Fixed rows are measured once, before there are items, so item and data are 0;
      // LB_SETITEMHEIGHT can change the height later.
      if (StyleOf(hwnd) & LBS_OWNERDRAWFIXED)
        state->itemHeight = static_cast<int>(MeasureOwnerItem(hwnd, ODT_LISTBOX, 0, 0, state->itemHeight));
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT:
      if (!IsOwnerDrawnListBox(hwnd)) return DefWindowProc(hwnd, message, wParam, lParam);
      PaintOwnerDrawn(hwnd, [&](HDC hdc) { PaintListBoxItems(hwnd, *state, hdc); });
      return 0;
    // Asks a dialog to leave the arrow keys to the list box instead of moving the focus with them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS: NotifyIfAsked(hwnd, LBN_SETFOCUS); return 0;
    case WM_KILLFOCUS: NotifyIfAsked(hwnd, LBN_KILLFOCUS); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace win32
