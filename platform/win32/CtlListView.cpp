// The list view: items with sub-items, columns, item data, selection and
// focus states, check boxes (state images 1 and 2), sorting by callback.
// Every state change goes through LVN_ITEMCHANGING (which the parent may
// refuse) and LVN_ITEMCHANGED, whether a program or the user made it.
// The columns are mirrored in a header control (LVM_GETHEADER, id 0) whose
// notifications reach the list view's parent, with HDN_ITEMCLICK also told
// as LVN_COLUMNCLICK and a width dragged there taken as the column's.
// LVS_OWNERDATA makes a virtual list: LVM_SETITEMCOUNT gives the number of
// items and every text is asked of the parent. LVS_OWNERDRAWFIXED has the
// parent measure the rows and draw each visible item when painted.
#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "win32/CtlListView.h"
#include "win32/UserKeyboard.h"

namespace win32 {
namespace {

// Pixels allowed for one char16_t unit when a column is sized to its texts; FittingWidth is its
// one user here.
constexpr int kListViewCharWidth = 7;

// Starts from a zeroed notice, so a caller sets just the fields its code needs. For notices about
// no single item callers pass -1. lParam is filled only for an index that Valid accepts, otherwise
// it stays 0.
NMLISTVIEW ItemNotice(const ListViewState& state, int index) {
  NMLISTVIEW notice{};
  notice.iItem = index;
  if (state.Valid(static_cast<WPARAM>(index))) notice.lParam = state.items[index].param;
  return notice;
}

// Answers false when the parent refused the change.
bool ChangeState(HWND hwnd, ListViewState& state, int index, UINT value, UINT mask);

// Takes the flag from the items other than `keep`, going through ChangeState so that the parent
// hears of each one and may refuse. A refused item keeps its flag and the loop goes on. With keep
// at -1 no item is spared. Count() is read again on each pass because a parent's handler may add
// or delete items meanwhile.
void ClearOthers(HWND hwnd, ListViewState& state, int keep, UINT flag) {
  for (int other = 0; other < state.Count(); ++other)
    if (other != keep && (state.items[other].state & flag)) ChangeState(hwnd, state, other, 0, flag);
}

// Calls ClearOthers, which calls back here with value 0. Such a call gains no bits, so it never
// reaches ClearOthers itself and the recursion ends one level down. The index must be valid on
// entry.
bool ChangeState(HWND hwnd, ListViewState& state, int index, UINT value, UINT mask) {
  const UINT old = state.items[index].state;
  // Bits outside the mask keep their old value. Old state LVIS_FOCUSED (1) with value and mask
  // both LVIS_SELECTED (2) gives 3.
  const UINT wanted = (old & ~mask) | (value & mask);
  // A state that is already as asked counts as success and sends no notices, so setting it twice
  // tells the parent once.
  if (wanted == old) return true;
  NMLISTVIEW notice = ItemNotice(state, index);
  notice.uChanged = LVIF_STATE;
  notice.uOldState = old;
  notice.uNewState = wanted;
  // Asked before anything is touched: a refusal leaves this item and the others as they were.
  if (NotifyParent(hwnd, LVN_ITEMCHANGING, &notice.hdr)) return false;
  // One item has the focus; with LVS_SINGLESEL one is selected.
  if ((wanted & ~old) & LVIS_FOCUSED) ClearOthers(hwnd, state, index, LVIS_FOCUSED);
  // The others lose the flag before this item gains it, so the parent hears of the old item's loss
  // first.
  if (((wanted & ~old) & LVIS_SELECTED) && (StyleOf(hwnd) & LVS_SINGLESEL)) ClearOthers(hwnd, state, index, LVIS_SELECTED);
  // The parent's handlers ran in between and may have deleted items, so the index is checked again
  // before it is used.
  if (!state.Valid(static_cast<WPARAM>(index))) return false;
  state.items[index].state = wanted;
  InvalidateRect(hwnd, nullptr, FALSE);
  // Built anew after the change, so that lParam is what the item holds now, not what it held
  // before the handlers ran.
  notice = ItemNotice(state, index);
  notice.uChanged = LVIF_STATE;
  notice.uOldState = old;
  notice.uNewState = wanted;
  NotifyParent(hwnd, LVN_ITEMCHANGED, &notice.hdr);
  return true;
}

// For a single item the answer tells whether the parent let the change through. For all items it
// is TRUE even if some of them were refused.
LRESULT SetItemState(HWND hwnd, ListViewState& state, WPARAM index, const LVITEM* item) {
  if (!item) return FALSE;
  // The index arrives as an unsigned WPARAM. Cut to int, the "all items" value reads as -1 again.
  if (static_cast<int>(index) == -1) {
    for (int each = 0; each < state.Count(); ++each) ChangeState(hwnd, state, each, item->state, item->stateMask);
    return TRUE;
  }
  if (!state.Valid(index)) return FALSE;
  return ChangeState(hwnd, state, static_cast<int>(index), item->state, item->stateMask);
}

// One lasting empty string, so that StoredText can answer a reference without pointing at a
// temporary.
const std::u16string& EmptyText() {
  static const std::u16string empty;
  return empty;
}

// An item's texts reach only as far as the highest sub-item ever set, so a sub-item beyond them
// reads as empty. A negative sub-item turns into a huge size_t and reads as empty too.
const std::u16string& StoredText(const ListViewItem& item, int subItem) {
  return static_cast<size_t>(subItem) < item.texts.size() ? item.texts[subItem] : EmptyText();
}

bool IsVirtual(HWND hwnd) { return (StyleOf(hwnd) & LVS_OWNERDATA) != 0; }

// Text of a sub-item, asking the parent for LPSTR_TEXTCALLBACK items and for
// every item of a virtual list.
int GetListViewText(HWND hwnd, ListViewState& state, int index, int subItem, LPTSTR buffer, int capacity) {
  // The index must be valid; the callers check it before they come here.
  const ListViewItem& item = state.items[index];
  // In a list that is not virtual, just sub-item 0 can be left to the parent; the other sub-items
  // come from the stored texts.
  const bool ask = IsVirtual(hwnd) || (item.textCallback && subItem == 0);
  if (!ask) return CopyText(StoredText(item, subItem), buffer, capacity);
  NMLVDISPINFO info{};
  info.item.mask = LVIF_TEXT;
  info.item.iItem = index;
  info.item.iSubItem = subItem;
  info.item.pszText = buffer;
  info.item.cchTextMax = capacity;
  info.item.lParam = item.param;
  // Emptied first, so that a parent which doesn't answer leaves an empty text and not what the
  // buffer held before.
  if (buffer && capacity > 0) buffer[0] = 0;
  NotifyParent(hwnd, LVN_GETDISPINFO, &info.hdr);
  // The parent may answer in two ways: write into the buffer it was given, or point pszText at a
  // string of its own. The second has to be copied, since the caller looks at its own buffer.
  if (info.item.pszText != buffer) return CopyText(TextOf(info.item.pszText), buffer, capacity);
  return buffer ? static_cast<int>(std::char_traits<char16_t>::length(buffer)) : 0;
}

void SetListViewText(ListViewItem& item, int subItem, LPCTSTR text) {
  // LPSTR_TEXTCALLBACK is a marker in place of a pointer, so it is compared and not read as a
  // string. An ordinary text for sub-item 0 ends the callback again.
  if (subItem == 0) item.textCallback = text == LPSTR_TEXTCALLBACK;
  // Grows the texts up to this sub-item and fills the gap with empty ones: setting sub-item 3 on
  // an item with one text leaves four, of which 1 and 2 are empty.
  if (item.texts.size() <= static_cast<size_t>(subItem)) item.texts.resize(static_cast<size_t>(subItem) + 1);
  item.texts[subItem] = text == LPSTR_TEXTCALLBACK ? std::u16string() : TextOf(text);
}

// Walks to the first item that must come after the new text. Equal texts don't stop the walk, so a
// new item goes behind its equals: "b" put into a, b, c gets index 2. If both sort styles are set,
// descending wins. Items with a callback text compare as empty, as that is what they have stored.
int SortedPlace(HWND hwnd, const ListViewState& state, const std::u16string& text) {
  const DWORD style = StyleOf(hwnd);
  const bool descending = style & LVS_SORTDESCENDING;
  for (int index = 0; index < state.Count(); ++index) {
    const int order = CompareIgnoringCase(text, StoredText(state.items[index], 0));
    if (descending ? order > 0 : order < 0) return index;
  }
  return state.Count();
}

// Builds the item on its own, picks its place, puts it in and only then tells the parent. The
// answer is the index it really got, which may differ from the one asked for, or -1.
LRESULT InsertListViewItem(HWND hwnd, ListViewState& state, const LVITEM* request) {
  // A virtual list's items come from LVM_SETITEMCOUNT only.
  if (!request || request->iSubItem != 0 || IsVirtual(hwnd)) return -1;
  ListViewItem item;
  if (request->mask & LVIF_TEXT) SetListViewText(item, 0, request->pszText);
  if (request->mask & LVIF_IMAGE) item.image = request->iImage;
  if (request->mask & LVIF_PARAM) item.param = request->lParam;
  if (request->mask & LVIF_INDENT) item.indent = request->iIndent;
  if (request->mask & LVIF_STATE) item.state = request->state & request->stateMask;
  // Given only where the request brought no state image of its own, so an item inserted as checked
  // stays checked.
  if ((state.exStyle & LVS_EX_CHECKBOXES) && !(item.state & LVIS_STATEIMAGEMASK)) item.state |= kUncheckedStateImage;
  // Any index past the end appends, and a negative one goes to the front.
  int index = std::clamp(request->iItem, 0, state.Count());
  // A sort style overrules the index asked for.
  if (StyleOf(hwnd) & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) index = SortedPlace(hwnd, state, StoredText(item, 0));
  // The focus and selection given at insertion stay unique.
  const UINT claimed = item.state & (LVIS_FOCUSED | LVIS_SELECTED);
  // Held back here and given through ChangeState after the insertion. Storing them at once would
  // leave a second focused item, and the parent would hear nothing of the change.
  item.state &= ~claimed;
  state.items.insert(state.items.begin() + index, std::move(item));
  // Keeps the mark on the item it was on: with the mark at 3, an insertion at 3 moves it to 4. A
  // mark of -1 is below every index and stays.
  if (state.selectionMark >= index) ++state.selectionMark;
  NMLISTVIEW notice = ItemNotice(state, index);
  NotifyParent(hwnd, LVN_INSERTITEM, &notice.hdr);
  if (claimed) ChangeState(hwnd, state, index, claimed, claimed);
  InvalidateRect(hwnd, nullptr, TRUE);
  return index;
}

// Takes the item out without telling the parent; the callers do that beforehand. The index must be
// valid. The selection mark stays with its item: a mark at 5 becomes 4 when item 2 goes, and -1
// when item 5 itself goes.
void Remove(ListViewState& state, int index) {
  state.items.erase(state.items.begin() + index);
  if (state.selectionMark == index) state.selectionMark = -1;
  else if (state.selectionMark > index) --state.selectionMark;
}

LRESULT DeleteListViewItem(HWND hwnd, ListViewState& state, WPARAM index) {
  if (!state.Valid(index)) return FALSE;
  // Sent while the item is still there, so that the parent gets its lParam and can free what it
  // refers to.
  NMLISTVIEW notice = ItemNotice(state, static_cast<int>(index));
  NotifyParent(hwnd, LVN_DELETEITEM, &notice.hdr);
  // Checked again, since the parent's handler may have removed items itself.
  if (state.Valid(index)) Remove(state, static_cast<int>(index));
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT DeleteAllItems(HWND hwnd, ListViewState& state) {
  NMLISTVIEW notice = ItemNotice(state, -1);
  // A parent answering TRUE wants no LVN_DELETEITEM for each item.
  const bool quiet = NotifyParent(hwnd, LVN_DELETEALLITEMS, &notice.hdr) != 0;
  // Empties the list from the front, so each notice names index 0 and the parent tells the items
  // apart by lParam. Going through Remove also walks the selection mark down to -1: a mark at 2
  // becomes 1, then 0, then -1.
  while (!state.items.empty()) {
    if (!quiet) {
      NMLISTVIEW each = ItemNotice(state, 0);
      NotifyParent(hwnd, LVN_DELETEITEM, &each.hdr);
    }
    Remove(state, 0);
  }
  state.top = 0;
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

// Fills only the fields named in the mask. The text may be asked of the parent, while image,
// lParam, state and indent come from the stored item, whichever sub-item is named.
LRESULT GetListViewItem(HWND hwnd, ListViewState& state, LVITEM* request) {
  if (!request || !state.Valid(static_cast<WPARAM>(request->iItem))) return FALSE;
  const ListViewItem& item = state.items[request->iItem];
  if (request->mask & LVIF_TEXT)
    GetListViewText(hwnd, state, request->iItem, request->iSubItem, request->pszText, request->cchTextMax);
  if (request->mask & LVIF_IMAGE) request->iImage = item.image;
  if (request->mask & LVIF_PARAM) request->lParam = item.param;
  // Bits outside stateMask come back as 0, not as what the caller had there.
  if (request->mask & LVIF_STATE) request->state = item.state & request->stateMask;
  if (request->mask & LVIF_INDENT) request->iIndent = item.indent;
  return TRUE;
}

// Works in two steps, first the contents and then the state, each with its own pair of notices. A
// request that changes both can therefore send LVN_ITEMCHANGING twice.
LRESULT SetListViewItem(HWND hwnd, ListViewState& state, const LVITEM* request) {
  if (!request || !state.Valid(static_cast<WPARAM>(request->iItem))) return FALSE;
  const int index = request->iItem;
  // Sub-items have nothing but a text to set here; the other mask bits are ignored and no notices
  // are sent.
  if (request->iSubItem != 0) {
    if (request->mask & LVIF_TEXT) SetListViewText(state.items[index], request->iSubItem, request->pszText);
    InvalidateRect(hwnd, nullptr, FALSE);
    return TRUE;
  }
  const UINT changed = request->mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_INDENT);
  if (changed) {
    NMLISTVIEW notice = ItemNotice(state, index);
    notice.uChanged = changed;
    // A refusal ends the whole request: the state part below isn't tried either.
    if (NotifyParent(hwnd, LVN_ITEMCHANGING, &notice.hdr)) return FALSE;
    // Taken after the notice, because a handler that inserts or deletes items would leave an
    // earlier reference dangling.
    ListViewItem& item = state.items[index];
    if (changed & LVIF_TEXT) SetListViewText(item, 0, request->pszText);
    if (changed & LVIF_IMAGE) item.image = request->iImage;
    if (changed & LVIF_PARAM) item.param = request->lParam;
    if (changed & LVIF_INDENT) item.indent = request->iIndent;
    // Built again, since LVIF_PARAM may just have given the item a new lParam.
    notice = ItemNotice(state, index);
    notice.uChanged = changed;
    NotifyParent(hwnd, LVN_ITEMCHANGED, &notice.hdr);
    InvalidateRect(hwnd, nullptr, FALSE);
  }
  if (request->mask & LVIF_STATE) return ChangeState(hwnd, state, index, request->state, request->stateMask);
  return TRUE;
}

// The LVNI_ flags kept here have the same values as the LVIS_ state bits, so they can be tested
// against the state directly. All the wanted bits must be set. With none wanted the test holds for
// any item, which makes a plain walk through the list possible.
bool Matches(const ListViewItem& item, UINT flags) {
  const UINT wanted = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
  return (item.state & wanted) == wanted;
}

// Looks from the item after `start` in the direction of the flags; `start` itself is not tested. A
// start of -1 begins with the first item. The answer is -1 when the walk leaves the list.
LRESULT GetNextItem(HWND hwnd, const ListViewState& state, int start, UINT flags) {
  int step = 1;
  // Above and below are the neighbouring rows; in icon view, a row of cells.
  if (flags & LVNI_ABOVE) step = -1;
  if ((flags & (LVNI_ABOVE | LVNI_BELOW)) && ListViewKind(hwnd) == LVS_ICON) {
    RECT client;
    GetClientRect(hwnd, &client);
    // The number of cells in a row, with the sign of the direction kept: a client 300 wide and
    // cells 75 wide give a step of 4, or -4 for above. At least 1, since a step of 0 in a window
    // narrower than a cell would make the loop below endless.
    step *= std::max(1, static_cast<int>(client.right) / ListViewIconCell(state).width);
  }
  if (flags & LVNI_TOLEFT) step = -1;
  // A forward walk from -1 starts at 0 whatever the step. From item 2 with a step of 4 it tests 6,
  // 10 and so on, staying in the same column of icons.
  for (int index = start < 0 && step > 0 ? 0 : start + step; index >= 0 && index < state.Count(); index += step)
    if (Matches(state.items[index], flags)) return index;
  return -1;
}

// Sorts a list of indices first and moves the items afterwards. `compare` takes two old indices
// and answers below 0 when the first comes earlier. It must order the items consistently, as
// std::stable_sort requires; items it calls equal keep their order.
template <class Compare>
void ReorderListView(ListViewState& state, Compare compare) {
  std::vector<int> order(state.items.size());
  std::iota(order.begin(), order.end(), 0);
  // The items stay where they are while the callback runs, so it may look
  // them up by the indices it is given.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(a, b) < 0; });
  std::vector<ListViewItem> sorted;
  sorted.reserve(order.size());
  // The mark follows its item to the new place. It stays -1 if there was none.
  int mark = -1;
  for (int from : order) {
    if (from == state.selectionMark) mark = static_cast<int>(sorted.size());
    // The items are moved from only now, when the last compare has been made.
    sorted.push_back(std::move(state.items[from]));
  }
  state.items = std::move(sorted);
  state.selectionMark = mark;
}

// Both sorting messages end here. They differ in what the program's callback receives: the current
// indices, or the lParam values of the two items. A virtual list is refused, as its texts belong
// to the parent.
LRESULT SortItems(HWND hwnd, ListViewState& state, LPARAM sortParam, PFNLVCOMPARE compare, bool byIndex) {
  if (!compare || IsVirtual(hwnd)) return FALSE;
  if (byIndex) {
    ReorderListView(state, [&](int a, int b) { return compare(a, b, sortParam); });
  } else {
    ReorderListView(state, [&](int a, int b) { return compare(state.items[a].param, state.items[b].param, sortParam); });
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

// Searches from the item after `start`, so passing the last hit finds the next one and -1 searches
// from the top.
LRESULT FindListViewItem(const ListViewState& state, int start, const LVFINDINFO* find) {
  if (!find) return -1;
  const int count = state.Count();
  const int first = start + 1;
  // With 5 items and a start of 2, a search without wrapping takes 2 steps (3, 4) and one with
  // wrapping takes 5 (3, 4, 0, 1, 2), coming to the start item last. An empty list gives no steps,
  // so the remainder by count below isn't reached with a count of 0.
  const int steps = (find->flags & LVFI_WRAP) ? count : count - std::max(first, 0);
  for (int step = 0; step < steps; ++step) {
    const int index = (std::max(first, 0) + step) % count;
    const ListViewItem& item = state.items[index];
    // A search by lParam compares nothing else, and psz is not read for it.
    if (find->flags & LVFI_PARAM) {
      if (item.param == find->lParam) return index;
      continue;
    }
    // Texts are compared without regard to case and as stored, by sub-item 0; LVFI_PARTIAL is
    // content with a match at the beginning.
    const std::u16string wanted = TextOf(find->psz);
    const auto& text = StoredText(item, 0);
    if ((find->flags & LVFI_PARTIAL) ? StartsIgnoringCase(text, wanted) : EqualsIgnoringCase(text, wanted))
      return index;
  }
  return -1;
}

LRESULT SetExtendedStyle(HWND hwnd, ListViewState& state, WPARAM mask, LPARAM style) {
  const DWORD old = state.exStyle;
  // A mask of 0 means that all styles are replaced.
  const DWORD change = mask ? static_cast<DWORD>(mask) : 0xFFFFFFFF;
  // Only the styles in the mask change: old 0x20 with mask 4 and style 4 gives 0x24.
  state.exStyle = (old & ~change) | (static_cast<DWORD>(style) & change);
  // Turning check boxes on gives every item the unchecked state image.
  if ((state.exStyle & ~old) & LVS_EX_CHECKBOXES)
    for (auto& item : state.items)
      if (!(item.state & LVIS_STATEIMAGEMASK)) item.state |= kUncheckedStateImage;
  InvalidateRect(hwnd, nullptr, TRUE);
  return old;
}

// The distance between icons in the icon view; -1 in both halves goes back
// to the standard cell. Answers the distance before, as the cell was.
LRESULT SetIconSpacing(HWND hwnd, ListViewState& state, LPARAM spacing) {
  // Read before the spacing changes, since the answer is the distance that held until now.
  const IconCell old = ListViewIconCell(state);
  // Each half is read as a signed 16-bit number; otherwise -1 would arrive as 65535 and the return
  // to the standard cell would not be seen.
  const int cx = static_cast<short>(LOWORD(spacing));
  const int cy = static_cast<short>(HIWORD(spacing));
  state.iconSpacing = cx < 0 && cy < 0 ? SIZE{0, 0} : SIZE{cx, cy};
  InvalidateRect(hwnd, nullptr, TRUE);
  return MAKELONG(old.width, old.height);
}

// What the count means depends on the style: for an ordinary list it is a hint to set memory aside
// and adds no items, for a virtual one it is the number of items.
LRESULT SetItemCount(HWND hwnd, ListViewState& state, WPARAM count, LPARAM flags) {
  if (!IsVirtual(hwnd)) {
    state.items.reserve(count);
    return TRUE;
  }
  // Items that remain keep their state, and added ones start with the defaults. The parent gets no
  // LVN_INSERTITEM or LVN_DELETEITEM for them.
  state.items.resize(count);
  // A mark on an item that is now gone would point past the end.
  if (state.selectionMark >= static_cast<int>(count)) state.selectionMark = -1;
  // Keeps the top row inside the list: a top of 50 becomes 19 when the count falls to 20, and 0
  // when the list is emptied.
  if (!(flags & LVSICF_NOSCROLL)) state.top = std::min(state.top, std::max(static_cast<int>(count) - 1, 0));
  if (!(flags & LVSICF_NOINVALIDATEALL)) InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

// Columns; the header control mirrors each change.
void MirrorColumn(const ListViewState& state, UINT message, WPARAM index) {
  // There is no header until CreateHeader has run; the columns are then kept in the state alone.
  if (!state.header) return;
  HDITEM item{};
  // For a deletion the column has already left state.columns, so its index may name the next
  // column or none at all. The header needs just the index.
  if (message != HDM_DELETEITEM) {
    const ListViewColumn& column = state.columns[index];
    item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
    item.cxy = column.cx;
    // The header's structure wants a writable pointer. It points into the column's own string,
    // which outlasts the SendMessage call.
    item.pszText = const_cast<LPTSTR>(column.text.c_str());
    // The alignment bits have the same values for list columns and header items, so they carry
    // over as they are. HDF_STRING tells the header to show the text.
    item.fmt = (column.fmt & HDF_JUSTIFYMASK) | HDF_STRING;
  }
  SendMessage(state.header, message, index, reinterpret_cast<LPARAM>(&item));
}

// The header exists in every view and is merely hidden outside the report view, so a program can
// hold on to its handle while the view changes. SW_SHOWNA shows it without activating it.
void ShowHeader(HWND hwnd, const ListViewState& state) {
  if (!state.header) return;
  const bool shown = ListViewKind(hwnd) == LVS_REPORT && !(StyleOf(hwnd) & LVS_NOCOLUMNHEADER);
  ShowWindow(state.header, shown ? SW_SHOWNA : SW_HIDE);
}

void CreateHeader(HWND hwnd, ListViewState& state) {
  RECT client;
  GetClientRect(hwnd, &client);
  // Created without WS_VISIBLE, so nothing is seen until ShowHeader has looked at the view and the
  // style.
  state.header = CreateWindowEx(0, WC_HEADER, u"", WS_CHILD | HDS_BUTTONS, 0, 0, client.right, kListHeaderHeight,
                                hwnd, nullptr, nullptr, nullptr);
  ShowHeader(hwnd, state);
}

// What the header tells the list view goes on to its parent; a width the
// user dragged becomes the column's, and a click is a column click.
LRESULT OnHeaderNotice(HWND hwnd, ListViewState& state, NMHDR* notice) {
  auto* header = reinterpret_cast<NMHEADER*>(notice);
  const bool width = header->pitem && (header->pitem->mask & HDI_WIDTH);
  // Waits for HDN_ITEMCHANGED, when the width is settled. As an unsigned number a negative item
  // index is too large and is turned away as well.
  if (notice->code == HDN_ITEMCHANGED && width && static_cast<size_t>(header->iItem) < state.columns.size()) {
    state.columns[header->iItem].cx = header->pitem->cxy;
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  // Passed on as it came, so the parent sees the header as the sender. Its answer goes back to the
  // header, which lets the parent refuse what the header asks about.
  const LRESULT answer = SendMessage(GetParent(hwnd), WM_NOTIFY, notice->idFrom, reinterpret_cast<LPARAM>(notice));
  if (notice->code == HDN_ITEMCLICK) {
    // A column click concerns no item, so iItem is -1 and the column is in iSubItem.
    NMLISTVIEW click = ItemNotice(state, -1);
    click.iSubItem = header->iItem;
    NotifyParent(hwnd, LVN_COLUMNCLICK, &click.hdr);
  }
  return answer;
}

// Answers the index the column got, or -1 without a request. What the mask leaves out takes a
// default: the sub-item and the order are then the column's own position.
LRESULT InsertColumn(HWND hwnd, ListViewState& state, WPARAM index, const LVCOLUMN* request) {
  if (!request) return -1;
  // An index past the end appends: index 9 in a list of two columns becomes 2.
  const int at = std::min(static_cast<int>(index), static_cast<int>(state.columns.size()));
  ListViewColumn column;
  column.subItem = at;
  if (request->mask & LVCF_FMT) column.fmt = request->fmt;
  if (request->mask & LVCF_WIDTH) column.cx = request->cx;
  if (request->mask & LVCF_TEXT) column.text = TextOf(request->pszText);
  if (request->mask & LVCF_SUBITEM) column.subItem = request->iSubItem;
  if (request->mask & LVCF_IMAGE) column.image = request->iImage;
  column.order = (request->mask & LVCF_ORDER) ? request->iOrder : at;
  state.columns.insert(state.columns.begin() + at, std::move(column));
  // Only after the insertion, because MirrorColumn reads the column back from the state at this
  // index.
  MirrorColumn(state, HDM_INSERTITEM, static_cast<WPARAM>(at));
  InvalidateRect(hwnd, nullptr, TRUE);
  return at;
}

// Writes only the fields the mask names and leaves the rest of the caller's structure alone.
LRESULT GetColumn(const ListViewState& state, WPARAM index, LVCOLUMN* request) {
  if (!request || index >= state.columns.size()) return FALSE;
  const ListViewColumn& column = state.columns[index];
  if (request->mask & LVCF_FMT) request->fmt = column.fmt;
  if (request->mask & LVCF_WIDTH) request->cx = column.cx;
  if (request->mask & LVCF_TEXT) CopyText(column.text, request->pszText, request->cchTextMax);
  if (request->mask & LVCF_SUBITEM) request->iSubItem = column.subItem;
  if (request->mask & LVCF_IMAGE) request->iImage = column.image;
  if (request->mask & LVCF_ORDER) request->iOrder = column.order;
  return TRUE;
}

// Fields not named in the mask keep their values. The header still gets width, text and format
// together, read from the updated column.
LRESULT SetColumn(HWND hwnd, ListViewState& state, WPARAM index, const LVCOLUMN* request) {
  if (!request || index >= state.columns.size()) return FALSE;
  ListViewColumn& column = state.columns[index];
  if (request->mask & LVCF_FMT) column.fmt = request->fmt;
  if (request->mask & LVCF_WIDTH) column.cx = request->cx;
  if (request->mask & LVCF_TEXT) column.text = TextOf(request->pszText);
  if (request->mask & LVCF_SUBITEM) column.subItem = request->iSubItem;
  if (request->mask & LVCF_IMAGE) column.image = request->iImage;
  if (request->mask & LVCF_ORDER) column.order = request->iOrder;
  MirrorColumn(state, HDM_SETITEM, index);
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

// Without a font to measure, texts are counted at a fixed width per unit.
int FittingWidth(const ListViewState& state, size_t column, bool withHeader) {
  // The header's text counts only for LVSCW_AUTOSIZE_USEHEADER; LVSCW_AUTOSIZE looks at the items
  // alone.
  size_t longest = withHeader ? state.columns[column].text.size() : 0;
  for (const auto& item : state.items) longest = std::max(longest, StoredText(item, static_cast<int>(column)).size());
  // The longest text in units times the fixed width, plus 12 pixels: 10 units give 82, and a
  // column without texts gives 12.
  return static_cast<int>(longest) * kListViewCharWidth + 12;
}

// The last column sized to its header takes the width the others leave, as
// a report that ends at the list's right edge.
int RemainingWidth(HWND hwnd, const ListViewState& state, size_t column) {
  RECT client{};
  GetClientRect(hwnd, &client);
  // With a client 400 wide and other columns of 150 and 100, 150 is left. The result is negative
  // when the others already fill more than the client; the caller takes the larger of this and the
  // fitting width.
  int others = 0;
  for (size_t i = 0; i < state.columns.size(); ++i)
    if (i != column) others += state.columns[i].cx;
  return client.right - client.left - others;
}

// The width is the low word of lParam, signed, as MFC's MAKELPARAM(cx, 0)
// passes it: the automatic sizes are negative.
LRESULT SetColumnWidth(HWND hwnd, ListViewState& state, WPARAM index, LPARAM lParam) {
  if (index >= state.columns.size()) return FALSE;
  // Read as signed, so that the automatic sizes are seen as -1 and -2 and not as 65535 and 65534.
  const int asked = static_cast<short>(LOWORD(lParam));
  int width = asked;
  if (asked == LVSCW_AUTOSIZE || asked == LVSCW_AUTOSIZE_USEHEADER)
    width = FittingWidth(state, index, asked == LVSCW_AUTOSIZE_USEHEADER);
  // The remaining room can only widen the last column: a fitting width of 82 with 150 left gives
  // 150, and with 40 left it stays 82.
  if (asked == LVSCW_AUTOSIZE_USEHEADER && index + 1 == state.columns.size())
    width = std::max(width, RemainingWidth(hwnd, state, index));
  state.columns[index].cx = width;
  // Sent after the width is stored, since the header is given what the state holds.
  MirrorColumn(state, HDM_SETITEM, index);
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

// The user.
void NotifyActivate(HWND hwnd, UINT code, int index, POINT point, UINT keys) {
  // An index of -1 tells the parent that the click hit no item; the point and the keys are sent
  // all the same.
  NMITEMACTIVATE notice{};
  notice.iItem = index;
  notice.ptAction = point;
  notice.uKeyFlags = keys;
  NotifyParent(hwnd, code, &notice.hdr);
}

// Any image other than the checked one, none included, turns into the checked one. The change goes
// through ChangeState, so the parent may refuse it, and selection and focus are untouched by the
// mask.
void ToggleListViewCheck(HWND hwnd, ListViewState& state, int index) {
  const UINT image = state.items[index].state & LVIS_STATEIMAGEMASK;
  ChangeState(hwnd, state, index, image == kCheckedStateImage ? kUncheckedStateImage : kCheckedStateImage, LVIS_STATEIMAGEMASK);
}

// Selects and focuses the item; without `add` the others lose their
// selection.
void ListViewUserSelects(HWND hwnd, ListViewState& state, int index, bool add) {
  // Done before the index is looked at: a click beside the items comes with -1 and so clears the
  // whole selection.
  if (!add) ClearOthers(hwnd, state, index, LVIS_SELECTED);
  if (index < 0) return;
  // With Ctrl a selected item loses its selection, but it still takes the focus.
  const bool toggleOff = add && (state.items[index].state & LVIS_SELECTED);
  // Both bits go in one call, so the parent gets one pair of notices for the item and not two.
  ChangeState(hwnd, state, index, (toggleOff ? 0 : LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  state.selectionMark = index;
}

// Shift selects the run of items from the selection mark to the one
// clicked (Ctrl and Shift add the run to what is selected); the mark stays,
// so that the next Shift click makes its run from the same item.
void ListViewUserSelectsRun(HWND hwnd, ListViewState& state, int index, bool add) {
  // The mark may lie on either side: a mark at 5 and a click on 2 select the run from 2 to 5.
  const int first = std::min(state.selectionMark, index);
  const int last = std::max(state.selectionMark, index);
  for (int each = 0; each < state.Count(); ++each) {
    const bool inRun = each >= first && each <= last;
    // Items outside the run are unselected only without `add`. Those already as wanted send no
    // notices, as ChangeState returns early for them.
    if (inRun || !add) ChangeState(hwnd, state, each, inRun ? LVIS_SELECTED : 0, LVIS_SELECTED);
  }
  // The focus goes to the clicked end of the run, not to the mark.
  ChangeState(hwnd, state, index, LVIS_FOCUSED, LVIS_FOCUSED);
}

void OnListViewButtonPick(HWND hwnd, ListViewState& state, int index, UINT keys) {
  const bool multiple = !(StyleOf(hwnd) & LVS_SINGLESEL);
  // With LVS_SINGLESEL neither Ctrl nor Shift has an effect, and each click is a plain one.
  const bool add = (keys & MK_CONTROL) && multiple;
  // Shift needs a mark to start from; without a valid one the click selects the single item and
  // sets the mark. A click beside the items clears the selection, but with Ctrl held in a list of
  // several selections it does nothing.
  if (index >= 0 && multiple && (keys & MK_SHIFT) && state.Valid(static_cast<WPARAM>(state.selectionMark)))
    ListViewUserSelectsRun(hwnd, state, index, add);
  else if (index >= 0 || !add)
    ListViewUserSelects(hwnd, state, index, add);
}

// Serves left, right and double clicks, told apart by `code`, which is also the notice the parent
// gets at the end.
void OnListViewButtonDown(HWND hwnd, ListViewState& state, LPARAM lParam, UINT keys, UINT code) {
  SetFocus(hwnd);
  const POINT point = PointOf(lParam);
  // The strip the header covers belongs to the columns: a left click there becomes LVN_COLUMNCLICK
  // if it meets a column, and other clicks do nothing. No item is picked in either case.
  if (ListViewKind(hwnd) == LVS_REPORT && !(StyleOf(hwnd) & LVS_NOCOLUMNHEADER) && point.y < kListHeaderHeight) {
    if (code != NM_CLICK) return;
    NMLISTVIEW notice = ItemNotice(state, -1);
    notice.iSubItem = ListViewColumnAt(state, point.x);
    if (notice.iSubItem >= 0) NotifyParent(hwnd, LVN_COLUMNCLICK, &notice.hdr);
    return;
  }
  LVHITTESTINFO hit{};
  hit.pt = point;
  const int index = ListViewHitTest(hwnd, state, &hit);
  // A click on the check box toggles it and leaves the selection and the focus alone.
  if (code == NM_CLICK && index >= 0 && hit.flags == LVHT_ONITEMSTATEICON && (state.exStyle & LVS_EX_CHECKBOXES)) {
    ToggleListViewCheck(hwnd, state, index);
  } else if (code != NM_DBLCLK) {
    OnListViewButtonPick(hwnd, state, index, keys);
  }
  // Only a left press on an item can become a drag. Any other button press here calls off one that
  // was pending.
  state.pressedItem = code == NM_CLICK ? index : -1;
  state.pressedAt = point;
  // Sent last, so that the parent finds the new selection and check state in place when it asks.
  NotifyActivate(hwnd, code, index, point, keys);
}

// A mouse that moved far enough with the left button down from an item
// starts a drag: the parent hears LVN_BEGINDRAG and does the dragging.
void OnListViewMouseMove(HWND hwnd, ListViewState& state, LPARAM lParam, UINT keys) {
  // Moving without the left button calls off the drag too, which covers a button released outside
  // the window.
  if (state.pressedItem < 0 || !(keys & MK_LBUTTON)) {
    state.pressedItem = -1;
    return;
  }
  constexpr int kDragDistance = 4;
  const POINT point = PointOf(lParam);
  // Either direction is enough: 4 pixels sideways start a drag, while 3 sideways and 3 down don't.
  if (std::abs(point.x - state.pressedAt.x) < kDragDistance && std::abs(point.y - state.pressedAt.y) < kDragDistance)
    return;
  NMLISTVIEW notice = ItemNotice(state, state.pressedItem);
  // The place where the button went down, not where the mouse is now.
  notice.ptAction = state.pressedAt;
  // Cleared before the parent is told, so that mouse moves arriving while it handles the drag
  // don't start a second one.
  state.pressedItem = -1;
  NotifyParent(hwnd, LVN_BEGINDRAG, &notice.hdr);
}

int Focused(const ListViewState& state) {
  for (int index = 0; index < state.Count(); ++index)
    if (state.items[index].state & LVIS_FOCUSED) return index;
  return -1;
}

// The item a navigation key moves the focus to, from the focused one (none:
// the first); -1 for a key that moves nothing. Page Down goes to the last
// row shown, and from there a page on; Page Up likewise upwards.
int KeyTarget(HWND hwnd, const ListViewState& state, WPARAM key, int focused) {
  // The caller has made sure that the list isn't empty, so `last` is at least 0.
  const int last = state.Count() - 1;
  const int page = ListViewRowsPerPage(hwnd, state);
  const int firstShown = state.top, lastShown = std::min(state.top + page - 1, last);
  const int from = std::max(focused, 0);
  switch (key) {
    // Without a focused item (-1) both Up and Down give item 0. At either end the target is the
    // item already focused, not -1.
    case VK_UP: return std::max(focused - 1, 0);
    case VK_DOWN: return std::min(focused + 1, last);
    // With rows 10 to 17 shown and a page of 8, Page Up goes from 12 to 10 and from 10 to 2.
    case VK_PRIOR: return from > firstShown ? firstShown : std::max(from - page, 0);
    // With the same rows Page Down goes from 12 to 17 and from 17 to 25, or to the last item if
    // that comes sooner.
    case VK_NEXT: return from < lastShown ? lastShown : std::min(from + page, last);
    case VK_HOME: return 0;
    case VK_END: return last;
    default: return -1;
  }
}

// The high bit of GetKeyState says that the key is down; the low bit is the toggle state and is
// masked out.
bool KeyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// A navigation key as a Windows list takes it: alone it selects the item
// it moves to and only that one; with Shift the run from the selection
// mark to that item (with Ctrl as well, added to what is selected); with
// Ctrl alone it moves the focus and leaves the selection as it is.
void MoveByKey(HWND hwnd, ListViewState& state, int target, int focused) {
  // In a single-selection list Shift and Ctrl are ignored, so each navigation key selects the item
  // it goes to.
  const bool multiple = !(StyleOf(hwnd) & LVS_SINGLESEL);
  const bool shift = multiple && KeyDown(VK_SHIFT);
  const bool control = multiple && KeyDown(VK_CONTROL);
  if (shift) {
    // Without a mark the run starts where the focus was.
    if (!state.Valid(static_cast<WPARAM>(state.selectionMark))) state.selectionMark = std::max(focused, 0);
    ListViewUserSelectsRun(hwnd, state, target, control);
  } else if (control) {
    // The selection mark stays where it was, so a later Shift key still makes its run from there.
    ChangeState(hwnd, state, target, LVIS_FOCUSED, LVIS_FOCUSED);
  } else {
    ListViewUserSelects(hwnd, state, target, false);
  }
  // Last, so that the list scrolls to the item after its state has changed.
  EnsureListViewItemVisible(hwnd, state, target);
}

void SelectAllByKey(HWND hwnd, ListViewState& state) {
  // Selecting all makes no sense where one item can be selected; each selection would push out the
  // one before.
  if (StyleOf(hwnd) & LVS_SINGLESEL) return;
  // Neither the focus nor the selection mark moves.
  for (int each = 0; each < state.Count(); ++each) ChangeState(hwnd, state, each, LVIS_SELECTED, LVIS_SELECTED);
}

// Ctrl+Space turns the focused item's selection on or off and puts the mark there. Space alone
// works the check box, if the list has check boxes. Without a focused item nothing happens.
void OnListViewSpace(HWND hwnd, ListViewState& state, int focused) {
  if (focused < 0) return;
  if (!(StyleOf(hwnd) & LVS_SINGLESEL) && KeyDown(VK_CONTROL)) {
    ListViewUserSelects(hwnd, state, focused, true);
    return;
  }
  if (state.exStyle & LVS_EX_CHECKBOXES) ToggleListViewCheck(hwnd, state, focused);
}

void OnListViewKey(HWND hwnd, ListViewState& state, WPARAM key) {
  NMLVKEYDOWN notice{};
  notice.wVKey = static_cast<WORD>(key);
  // The parent hears the key first, even in an empty list. Its handler may change the items, so
  // the count and the focus are read after it.
  NotifyParent(hwnd, LVN_KEYDOWN, &notice.hdr);
  if (state.Count() == 0) return;
  const int focused = Focused(state);
  switch (key) {
    case VK_SPACE: OnListViewSpace(hwnd, state, focused); return;
    case VK_RETURN: NotifyParent(hwnd, NM_RETURN); return;
    case 'A':
      // The key code of a letter key is its capital letter, so Shift has to be tested separately.
      if (KeyDown(VK_CONTROL) && !KeyDown(VK_SHIFT)) SelectAllByKey(hwnd, state);
      return;
    default: break;
  }
  const int target = KeyTarget(hwnd, state, key, focused);
  if (target >= 0) MoveByKey(hwnd, state, target, focused);
}

int ListViewSelectedCount(const ListViewState& state) {
  return static_cast<int>(std::count_if(state.items.begin(), state.items.end(),
                                        [](const ListViewItem& item) { return item.state & LVIS_SELECTED; }));
}

// Answers nullopt for a message it doesn't know, which sends ListViewProcedure on to the next
// handler. An answer of 0 or FALSE is a result and ends the search.
std::optional<LRESULT> ListViewItemMessage(HWND hwnd, ListViewState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only a cast: lParam is an LVITEM for some of these messages and a flag word, a mark or another
  // structure for the rest, so it is read just in the cases it fits.
  auto* item = reinterpret_cast<LVITEM*>(lParam);
  switch (message) {
    case LVM_INSERTITEM: return InsertListViewItem(hwnd, state, item);
    case LVM_DELETEITEM: return DeleteListViewItem(hwnd, state, wParam);
    case LVM_DELETEALLITEMS: return DeleteAllItems(hwnd, state);
    case LVM_GETITEM: return GetListViewItem(hwnd, state, item);
    case LVM_SETITEM: return SetListViewItem(hwnd, state, item);
    case LVM_GETITEMCOUNT: return state.Count();
    case LVM_SETITEMCOUNT: return SetItemCount(hwnd, state, wParam, lParam);
    case LVM_GETITEMTEXT:
      if (!item || !state.Valid(wParam)) return 0;
      return GetListViewText(hwnd, state, static_cast<int>(wParam), item->iSubItem, item->pszText, item->cchTextMax);
    case LVM_SETITEMTEXT:
      if (!item || !state.Valid(wParam)) return FALSE;
      // The item's own text goes through SetListViewItem, so that the parent can refuse it and
      // hears of it. The texts of other sub-items are stored directly.
      if (item->iSubItem == 0) {
        LVITEM change{};
        change.mask = LVIF_TEXT;
        change.iItem = static_cast<int>(wParam);
        change.pszText = item->pszText;
        return SetListViewItem(hwnd, state, &change);
      }
      SetListViewText(state.items[wParam], item->iSubItem, item->pszText);
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    case LVM_SETITEMSTATE: return SetItemState(hwnd, state, wParam, item);
    // lParam is the mask of the bits asked for; an index out of range answers 0.
    case LVM_GETITEMSTATE: return state.Valid(wParam) ? state.items[wParam].state & static_cast<UINT>(lParam) : 0;
    case LVM_GETNEXTITEM: return GetNextItem(hwnd, state, static_cast<int>(wParam), LOWORD(lParam));
    case LVM_GETSELECTEDCOUNT: return ListViewSelectedCount(state);
    // The program's value for the callback comes in wParam and the callback itself in lParam.
    case LVM_SORTITEMS: return SortItems(hwnd, state, static_cast<LPARAM>(wParam), reinterpret_cast<PFNLVCOMPARE>(lParam), false);
    case LVM_SORTITEMSEX: return SortItems(hwnd, state, static_cast<LPARAM>(wParam), reinterpret_cast<PFNLVCOMPARE>(lParam), true);
    case LVM_FINDITEM: return FindListViewItem(state, static_cast<int>(wParam), reinterpret_cast<const LVFINDINFO*>(lParam));
    case LVM_GETSELECTIONMARK: return state.selectionMark;
    case LVM_SETSELECTIONMARK: {
      const int old = state.selectionMark;
      // Stored without a check; the code that makes a run from the mark tests it with Valid first.
      state.selectionMark = static_cast<int>(lParam);
      return old;
    }
    default: return std::nullopt;
  }
}

// The same pattern as for the items: nullopt for what isn't a column message.
std::optional<LRESULT> ColumnMessage(HWND hwnd, ListViewState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* column = reinterpret_cast<LVCOLUMN*>(lParam);
  switch (message) {
    case LVM_INSERTCOLUMN: return InsertColumn(hwnd, state, wParam, column);
    case LVM_GETCOLUMN: return GetColumn(state, wParam, column);
    case LVM_SETCOLUMN: return SetColumn(hwnd, state, wParam, column);
    case LVM_DELETECOLUMN:
      if (wParam >= state.columns.size()) return FALSE;
      // The column goes first, then the header's copy, then the items' texts.
      state.columns.erase(state.columns.begin() + static_cast<ptrdiff_t>(wParam));
      MirrorColumn(state, HDM_DELETEITEM, wParam);
      // Deleting column 1 turns the texts a, b, c into a, c, so the later texts keep in step with
      // the columns that moved down. Items whose texts end before this column are left alone.
      for (auto& item : state.items)
        if (wParam < item.texts.size()) item.texts.erase(item.texts.begin() + static_cast<ptrdiff_t>(wParam));
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case LVM_GETCOLUMNWIDTH: return wParam < state.columns.size() ? state.columns[wParam].cx : 0;
    case LVM_SETCOLUMNWIDTH: return SetColumnWidth(hwnd, state, wParam, lParam);
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(state.header);
    default: return std::nullopt;
  }
}

LRESULT SetView(HWND hwnd, WPARAM view) {
  // The view numbers up to LV_VIEW_LIST equal the LVS_ type bits, so they can be put into the
  // style as they are. The tile view has no such bits and is refused.
  if (view > LV_VIEW_LIST) return -1;
  // The style's change shows the view (WM_STYLECHANGED).
  SetWindowLongPtr(hwnd, GWL_STYLE, (StyleOf(hwnd) & ~LVS_TYPEMASK) | static_cast<DWORD>(view));
  return 1;
}

// Owner drawing holds for the report view alone; in the other views the style is ignored.
bool IsOwnerDrawnListView(HWND hwnd) { return ListViewKind(hwnd) == LVS_REPORT && (StyleOf(hwnd) & LVS_OWNERDRAWFIXED); }

// Each visible row, drawn by the parent.
void PaintListViewItems(HWND hwnd, const ListViewState& state, HDC hdc) {
  // One row more than a full page, for the row cut off at the bottom: from top 0 with 4 rows a
  // page, items 0 to 4 are drawn, if there are as many.
  const int last = std::min(state.Count(), state.top + ListViewRowsPerPage(hwnd, state) + 1);
  for (int index = state.top; index < last; ++index) {
    RECT rect;
    ListViewItemRect(hwnd, state, index, LVIR_BOUNDS, &rect);
    const ListViewItem& item = state.items[index];
    const UINT itemState =
        OwnerItemState(hwnd, (item.state & LVIS_SELECTED) != 0, (item.state & LVIS_FOCUSED) != 0);
    DrawOwnerItem(hwnd, ODT_LISTVIEW, static_cast<UINT>(index), itemState, hdc, rect,
                  static_cast<ULONG_PTR>(item.param));
  }
}

void OnCreate(HWND hwnd, ListViewState& state) {
  CreateHeader(hwnd, state);
  // The parent is asked for the row height once, at creation. It is kept at 1 or more, since
  // LVM_SCROLL divides by it.
  if (IsOwnerDrawnListView(hwnd))
    state.rowHeight = std::max(1, static_cast<int>(MeasureOwnerItem(hwnd, ODT_LISTVIEW, 0, 0, kListRowHeight)));
}

std::optional<LRESULT> ListViewMessage(HWND hwnd, ListViewState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* rect = reinterpret_cast<RECT*>(lParam);
  switch (message) {
    case LVM_GETITEMRECT:
      // The rectangle carries the question in: its left field says which part of the item is
      // wanted, and the answer then overwrites it.
      return rect && ListViewItemRect(hwnd, state, static_cast<int>(wParam), rect->left, rect);
    case LVM_GETSUBITEMRECT:
      // Here top is the sub-item and left the part wanted. Both are passed by value before the
      // rectangle is filled.
      return rect && ListViewSubItemRect(hwnd, state, static_cast<int>(wParam), rect->top, rect->left, rect);
    case LVM_GETITEMPOSITION: {
      RECT bounds;
      if (!ListViewItemRect(hwnd, state, static_cast<int>(wParam), LVIR_BOUNDS, &bounds)) return FALSE;
      *reinterpret_cast<POINT*>(lParam) = POINT{bounds.left, bounds.top};
      return TRUE;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST:
      return ListViewHitTest(hwnd, state, reinterpret_cast<LVHITTESTINFO*>(lParam));
    // The style's type bits have the same numbers as the LV_VIEW_ values for these views.
    case LVM_GETVIEW: return ListViewKind(hwnd);
    case LVM_SETVIEW: return SetView(hwnd, wParam);
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return state.exStyle;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: return SetExtendedStyle(hwnd, state, wParam, lParam);
    case LVM_GETTOPINDEX: return state.top;
    case LVM_GETCOUNTPERPAGE: return ListViewRowsPerPage(hwnd, state);
    case LVM_ENSUREVISIBLE:
      if (!state.Valid(wParam)) return FALSE;
      EnsureListViewItemVisible(hwnd, state, static_cast<int>(wParam));
      return TRUE;
    case LVM_SCROLL:
      // Rows scroll by whole rows: dy pixels, rounded toward zero, within
      // the first and the last full page; columns by dx pixels.
      state.left += static_cast<int>(wParam);
      // With rows 20 high, a dy of 50 scrolls 2 rows down, -50 scrolls 2 rows up and 15 scrolls
      // none.
      ScrollListViewRowsBy(hwnd, state, static_cast<int>(lParam) / state.rowHeight);
      return TRUE;
    case LVM_REDRAWITEMS:
    case LVM_UPDATE:
      // Redraws the whole list, whichever items were named.
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    // There are three image lists: normal, small and state.
    case LVM_GETIMAGELIST: return wParam < 3 ? reinterpret_cast<LRESULT>(state.images[wParam]) : 0;
    case LVM_SETIMAGELIST: {
      if (wParam >= 3) return 0;
      // The list set before is handed back to the caller; nothing is destroyed here.
      HIMAGELIST old = state.images[wParam];
      state.images[wParam] = reinterpret_cast<HIMAGELIST>(lParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case LVM_SETINSERTMARK: {
      const auto* mark = reinterpret_cast<const LVINSERTMARK*>(lParam);
      if (mark == nullptr) return FALSE;
      state.insertItem = mark->iItem;
      state.insertFlags = mark->dwFlags;
      return TRUE;
    }
    case LVM_GETINSERTMARK: {
      auto* mark = reinterpret_cast<LVINSERTMARK*>(lParam);
      if (mark == nullptr) return FALSE;
      mark->iItem = state.insertItem;
      mark->dwFlags = state.insertFlags;
      return TRUE;
    }
    case LVM_SETICONSPACING: return SetIconSpacing(hwnd, state, lParam);
    case LVM_GETBKCOLOR: return state.background;
    case LVM_SETBKCOLOR: state.background = static_cast<COLORREF>(lParam); return TRUE;
    case LVM_GETTEXTCOLOR: return state.text;
    case LVM_SETTEXTCOLOR: state.text = static_cast<COLORREF>(lParam); return TRUE;
    case LVM_GETTEXTBKCOLOR: return state.textBackground;
    case LVM_SETTEXTBKCOLOR: state.textBackground = static_cast<COLORREF>(lParam); return TRUE;
    default: return std::nullopt;
  }
}


// The messages after which the rows or columns to scroll through may have
// changed, or the room for them.
bool ChangesScrolling(UINT message) {
  switch (message) {
    case LVM_INSERTITEM: case LVM_DELETEITEM: case LVM_DELETEALLITEMS: case LVM_SETITEMCOUNT:
    case LVM_INSERTCOLUMN: case LVM_DELETECOLUMN: case LVM_SETCOLUMN: case LVM_SETCOLUMNWIDTH:
    // WM_NOTIFY is among them because a column edge dragged in the header changes the width to
    // scroll through.
    case LVM_SETVIEW: case LVM_SETIMAGELIST: case LVM_SETICONSPACING: case WM_SIZE: case WM_STYLECHANGED: case WM_NOTIFY:
      return true;
    default:
      return false;
  }
}

// Offers the message to the font, item, column and view handlers in turn; the first to answer ends
// it. What none of them takes is handled as a window message below.
LRESULT ListViewProcedure(HWND hwnd, ListViewState* state, UINT message, WPARAM wParam, LPARAM lParam) {
  if (auto result = state->font.Handle(hwnd, message, wParam, lParam)) return *result;
  if (auto result = ListViewItemMessage(hwnd, *state, message, wParam, lParam)) return *result;
  if (auto result = ColumnMessage(hwnd, *state, message, wParam, lParam)) return *result;
  if (auto result = ListViewMessage(hwnd, *state, message, wParam, lParam)) return *result;
  switch (message) {
    case WM_CREATE:
      OnCreate(hwnd, *state);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_VSCROLL:
    case WM_HSCROLL:
      ScrollListView(hwnd, *state, message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam),
                     static_cast<SHORT>(HIWORD(wParam)));
      return 0;
    // The product is taken before the division, so part of a notch still counts: a delta of -120
    // gives 3 rows down, and 40 gives 1 row up.
    case WM_MOUSEWHEEL:
      // Three rows a notch, as the system's wheel setting gives.
      ScrollListViewRowsBy(hwnd, *state, -3 * static_cast<SHORT>(HIWORD(wParam)) / WHEEL_DELTA);
      return 0;
    case WM_STYLECHANGED:
      // A view chosen through the style (report or icons) shows or hides
      // the header, and the rows are drawn anew in the view now chosen.
      if (wParam == static_cast<WPARAM>(GWL_STYLE)) {
        ShowHeader(hwnd, *state);
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_NOTIFY: {
      auto* notice = reinterpret_cast<NMHDR*>(lParam);
      // Notices from any window other than the header end here with 0 and aren't passed on.
      if (!notice || notice->hwndFrom != state->header) return 0;
      return OnHeaderNotice(hwnd, *state, notice);
    }
    case WM_PAINT:
      // Without owner drawing the painting is left to DefWindowProc.
      if (!IsOwnerDrawnListView(hwnd)) return DefWindowProc(hwnd, message, wParam, lParam);
      PaintOwnerDrawn(hwnd, [&](HDC hdc) { PaintListViewItems(hwnd, *state, hdc); });
      return 0;
    case WM_LBUTTONDOWN: OnListViewButtonDown(hwnd, *state, lParam, static_cast<UINT>(wParam), NM_CLICK); return 0;
    case WM_LBUTTONDBLCLK: OnListViewButtonDown(hwnd, *state, lParam, static_cast<UINT>(wParam), NM_DBLCLK); return 0;
    case WM_RBUTTONDOWN: OnListViewButtonDown(hwnd, *state, lParam, static_cast<UINT>(wParam), NM_RCLICK); return 0;
    case WM_MOUSEMOVE:
      OnListViewMouseMove(hwnd, *state, lParam, static_cast<UINT>(wParam));
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_LBUTTONUP:
      // A release ends the press, so a later move can't start a drag from it.
      state->pressedItem = -1;
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_KEYDOWN: OnListViewKey(hwnd, *state, wParam); return 0;
    // Tells a dialog to leave the arrow keys and characters to the list; otherwise the arrows
    // would move between the dialog's controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS: NotifyParent(hwnd, NM_SETFOCUS); return 0;
    case WM_KILLFOCUS: NotifyParent(hwnd, NM_KILLFOCUS); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

LRESULT ListViewWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = TrackControlState<ListViewState>(hwnd, message);
  // Without a state there is nothing for the handlers to work on, so the message gets the default
  // treatment.
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  // Kept until the end, because the scroll bars are brought up to date only after the message has
  // done its work.
  const LRESULT result = ListViewProcedure(hwnd, state, message, wParam, lParam);
  // A parent that destroyed the list on a notice has taken its state with it.
  if (ChangesScrolling(message) && ControlState<ListViewState>(hwnd) == state) UpdateListViewScrollBars(hwnd, *state);
  return result;
}

}  // namespace win32
