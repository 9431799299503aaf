// The combo box: a selection field over a list that drops down below it.
// The drop-down list is part of the control's own state: while it is down,
// its rows continue under the field in the control's client coordinates,
// so a click there picks an item as a click in the real list would.
// Owner-drawn combo boxes have their parent measure the field and the rows
// and draw the field and, while dropped, the visible rows; without
// CBS_HASSTRINGS their items are the values given to CB_ADDSTRING, kept as
// item data.
// The extended combo box is the same control whose items also carry
// images of an image list: one window plays both its parts, so it answers
// CBEM_GETCOMBOCONTROL with itself.
#include "win32/CtlStringList.h"

namespace win32 {
namespace {

// Holds until an owner-drawn control has its field measured or CB_SETITEMHEIGHT with -1 changes
// it.
constexpr int kFieldHeight = 20;
constexpr int kComboBoxItemHeight = 16;

// Everything one combo box remembers between messages. The text of the field is not here: it is
// the window's own text, kept by DefWindowProc, and has to be brought in step whenever the
// selection changes.
struct ComboBoxState {
  CtlStringList list;
  // Index of the chosen item, or -1 for none. Adding and deleting items must shift it so that it
  // stays on the same item.
  int current = -1;
  bool dropped = false;
  int itemHeight = kComboBoxItemHeight;
  int fieldHeight = kFieldHeight;
  // Index of the first row shown under the field while the list is down.
  int top = 0;
  // Longest text that typing may produce, in UTF-16 units; 0 means no limit.
  UINT limit = 0;
  // Start of the selection in the low word and its end in the high word, as CB_GETEDITSEL answers
  // it.
  DWORD editSelection = 0;
  ControlFont font;
  HIMAGELIST images = nullptr;  // the extended combo box's
};

// The two low style bits hold a number, not separate flags: CBS_DROPDOWNLIST is 3 and so contains
// the bits of CBS_SIMPLE (1) and CBS_DROPDOWN (2). Compare the result for equality and never test
// single bits.
DWORD KindOf(HWND hwnd) { return StyleOf(hwnd) & 0x3; }

bool IsOwnerDrawnComboBox(HWND hwnd) { return (StyleOf(hwnd) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }

bool ComboBoxKeepsStrings(HWND hwnd) { return !IsOwnerDrawnComboBox(hwnd) || (StyleOf(hwnd) & CBS_HASSTRINGS); }

// Built for each use, so a new item height or style reaches painting and hit testing together.
CtlStringList::Rows ComboBoxRowsOf(HWND hwnd, const ComboBoxState& state) {
  return CtlStringList::Rows{state.itemHeight, (StyleOf(hwnd) & CBS_OWNERDRAWVARIABLE) != 0};
}

void TellComboBoxItemDeleted(HWND hwnd, const ComboBoxState& state, int index) {
  const auto& item = state.list.At(static_cast<WPARAM>(index));
  // An owner-drawn control reports each item; an ordinary one reports only items that carry data,
  // since only those can leave the parent something to release. The item must still be in the
  // list, as its data is read here.
  if (IsOwnerDrawnComboBox(hwnd) || item.data) DeleteOwnerItem(hwnd, ODT_COMBOBOX, static_cast<UINT>(index), item.data);
}

// The field (itemID -1 when nothing is chosen) and, while dropped, the rows
// of the list under it, each drawn by the parent.
void PaintComboBoxItems(HWND hwnd, const ComboBoxState& state, HDC hdc) {
  RECT client;
  GetClientRect(hwnd, &client);
  const bool focused = GetFocus() == hwnd;
  // With nothing chosen the index is -1, which must not reach the list, so the field is drawn with
  // data 0.
  const ULONG_PTR fieldData = state.current >= 0 ? state.list.At(state.current).data : 0;
  DrawOwnerItem(hwnd, ODT_COMBOBOX, static_cast<UINT>(state.current),
                ODS_COMBOBOXEDIT | OwnerItemState(hwnd, focused, focused), hdc,
                RECT{0, 0, client.right, state.fieldHeight}, fieldData);
  if (!state.dropped) return;
  const auto rows = ComboBoxRowsOf(hwnd, state);
  for (int index = state.top; index < state.list.Count(); ++index) {
    // Offsets count from the top row, not from item 0. With a field of 20, rows of 16 and top at
    // 3, row 5 starts at 20 + 32 = 52 and ends at 68.
    const int top = state.fieldHeight + state.list.OffsetOf(state.top, index, rows);
    const RECT rect{0, top, client.right, top + state.list.HeightOf(index, rows)};
    DrawOwnerItem(hwnd, ODT_COMBOBOX, static_cast<UINT>(index), OwnerItemState(hwnd, index == state.current, false),
                  hdc, rect, state.list.At(index).data);
  }
}

// Asks the parent for the field's height, passing item -1, and for fixed rows also for one height
// shared by them all. Variable rows cannot be measured yet because the list is empty;
// AddComboBoxItem measures each one as it arrives.
void MeasureAtCreation(HWND hwnd, ComboBoxState& state) {
  if (!IsOwnerDrawnComboBox(hwnd)) return;
  state.fieldHeight = static_cast<int>(MeasureOwnerItem(hwnd, ODT_COMBOBOX, static_cast<UINT>(-1), 0, kFieldHeight));
  if (StyleOf(hwnd) & CBS_OWNERDRAWFIXED)
    state.itemHeight = static_cast<int>(MeasureOwnerItem(hwnd, ODT_COMBOBOX, 0, 0, state.itemHeight));
}
bool HasEdit(HWND hwnd) { return KindOf(hwnd) != CBS_DROPDOWNLIST; }

// Makes the field show the current item, or nothing when current is -1. Without strings there is
// no text to store, so only a repaint is asked for, and the parent draws the field from the item's
// data.
void SetFieldText(HWND hwnd, const ComboBoxState& state) {
  const std::u16string text = state.current >= 0 ? state.list.At(state.current).text : std::u16string();
  if (!ComboBoxKeepsStrings(hwnd)) {
    InvalidateRect(hwnd, nullptr, FALSE);
    return;
  }
  // Goes straight to DefWindowProc instead of sending the message, so this control's own
  // WM_SETTEXT handling is not entered again.
  DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  InvalidateRect(hwnd, nullptr, FALSE);
}

// Changes the selection without telling the parent. Programs selecting through messages come here
// directly, while a user's choice goes through ComboBoxUserSelects, which adds CBN_SELCHANGE.
void SelectComboBoxItem(HWND hwnd, ComboBoxState& state, int index) {
  state.current = index;
  SetFieldText(hwnd, state);
}

void Drop(HWND hwnd, ComboBoxState& state, bool down) {
  if (state.dropped == down) return;
  // Sent while dropped is still false, so a parent that fills the list on this notification does
  // so before the rows show. CBN_CLOSEUP, in contrast, follows the change of state.
  if (down) NotifyParentOfCommand(hwnd, CBN_DROPDOWN);
  state.dropped = down;
  InvalidateRect(hwnd, nullptr, TRUE);
  if (!down) NotifyParentOfCommand(hwnd, CBN_CLOSEUP);
}

// The user picked an item from the list or with a key.
void ComboBoxUserSelects(HWND hwnd, ComboBoxState& state, int index) {
  // Callers rely on this filter and may pass an index outside the list, as the keys do with an
  // empty one. Choosing the current item again is no change and sends nothing.
  if (index < 0 || index >= state.list.Count() || index == state.current) return;
  SelectComboBoxItem(hwnd, state, index);
  NotifyParentOfCommand(hwnd, CBN_SELCHANGE);
}

// Ends a dropped list with the user's verdict: CBN_SELENDOK or CBN_SELENDCANCEL comes first, then
// CBN_CLOSEUP from Drop. On a closed list it does nothing, so Enter and Escape may call it freely.
void CloseList(HWND hwnd, ComboBoxState& state, bool accepted) {
  if (!state.dropped) return;
  NotifyParentOfCommand(hwnd, accepted ? CBN_SELENDOK : CBN_SELENDCANCEL);
  Drop(hwnd, state, false);
}

void OnClick(HWND hwnd, ComboBoxState& state, POINT point) {
  SetFocus(hwnd);
  if (!state.dropped) {
    // While the list is closed only the field reacts; a click lower down just takes the focus.
    if (point.y < state.fieldHeight) Drop(hwnd, state, true);
    return;
  }
  const int index = state.list.ItemAt(state.top, point.y - state.fieldHeight, ComboBoxRowsOf(hwnd, state));
  const bool picked = index >= 0 && index < state.list.Count();
  // A click on the row already chosen sends no CBN_SELCHANGE but still closes the list as
  // accepted. A click on no item closes it as cancelled.
  if (picked) ComboBoxUserSelects(hwnd, state, index);
  CloseList(hwnd, state, picked);
}

// A closed drop-down covers only its field: the rest of its window, where
// the list shows when dropped, leaves the point to the controls beneath
// (the window is made as tall as the dropped list).
LRESULT ComboBoxHitTest(HWND hwnd, const ComboBoxState& state, POINT screen) {
  // Converted in a copy, because DefWindowProc below needs the point in screen coordinates.
  POINT local = screen;
  ScreenToClient(hwnd, &local);
  if (KindOf(hwnd) != CBS_SIMPLE && !state.dropped && local.y >= state.fieldHeight) return HTTRANSPARENT;
  return DefWindowProc(hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
}

void OnComboBoxKey(HWND hwnd, ComboBoxState& state, WPARAM key) {
  const int last = state.list.Count() - 1;
  switch (key) {
    case VK_F4: state.dropped ? CloseList(hwnd, state, true) : Drop(hwnd, state, true); return;
    case VK_RETURN: CloseList(hwnd, state, true); return;
    case VK_ESCAPE: CloseList(hwnd, state, false); return;
    // With nothing chosen, current - 1 is -2 and is raised to 0, so Up picks the first item. In an
    // empty list Down yields -1, which ComboBoxUserSelects ignores.
    case VK_UP: ComboBoxUserSelects(hwnd, state, std::max(state.current - 1, 0)); return;
    case VK_DOWN: ComboBoxUserSelects(hwnd, state, std::min(state.current + 1, last)); return;
    case VK_HOME: ComboBoxUserSelects(hwnd, state, 0); return;
    case VK_END: ComboBoxUserSelects(hwnd, state, last); return;
  }
}

// Typing: a drop-down list jumps to the next item starting with the
// character; an editable field takes the character as an edit would.
void OnChar(HWND hwnd, ComboBoxState& state, char16_t character) {
  if (!HasEdit(hwnd)) {
    // The search is given the current item as its start, so repeating a character can move on
    // through the items that share it. A failed search gives a negative index and changes nothing.
    ComboBoxUserSelects(hwnd, state, state.list.Find(state.current, std::u16string(1, character), false));
    return;
  }
  const int length = GetWindowTextLength(hwnd);
  // One unit more than the text, because GetWindowText also writes a terminator; the resize after
  // it drops that unit again.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  GetWindowText(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  if (character == VK_BACK) {
    if (text.empty()) return;
    text.pop_back();
  } else {
    // Control characters are swallowed, and a full field takes no more. Backspace was handled
    // above, so it works at the limit too.
    if (character < u' ' || (state.limit && text.size() >= state.limit)) return;
    text.push_back(character);
  }
  // Sent before the new text is stored, so a parent reading the field now still gets the old text;
  // at CBN_EDITCHANGE it gets the new one.
  NotifyParentOfCommand(hwnd, CBN_EDITUPDATE);
  DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  // Puts the caret behind the last character: three characters give 0x00030003, an empty selection
  // at 3.
  state.editSelection = MAKELONG(text.size(), text.size());
  NotifyParentOfCommand(hwnd, CBN_EDITCHANGE);
}

// Serves both adding and inserting. Only an append obeys CBS_SORT; an insertion keeps the index it
// was given. The answer is the place where the item ended up, or CB_ERR.
LRESULT AddComboBoxItem(HWND hwnd, ComboBoxState& state, int index, LPARAM lParam, bool append) {
  // An owner-drawn combo box without strings is given values, not texts.
  const bool strings = ComboBoxKeepsStrings(hwnd);
  std::u16string text = strings ? TextOf(reinterpret_cast<LPCTSTR>(lParam)) : std::u16string();
  const bool sorted = append && (StyleOf(hwnd) & CBS_SORT);
  // The list has no texts to sort by here, so the place is worked out from the values, and the
  // item is then inserted there instead of added.
  if (sorted && !strings)
    index = SortedOwnerPlace(hwnd, ODT_COMBOBOX, static_cast<ULONG_PTR>(lParam), state.list.Data());
  const int at = append && (strings || !sorted) ? state.list.Add(std::move(text), sorted)
                                                : state.list.Insert(index, std::move(text));
  if (at < 0) return CB_ERR;
  // Must precede the measuring below, which hands this value to the parent.
  if (!strings) state.list.At(at).data = static_cast<ULONG_PTR>(lParam);
  if (StyleOf(hwnd) & CBS_OWNERDRAWVARIABLE)
    state.list.At(at).height = static_cast<int>(
        MeasureOwnerItem(hwnd, ODT_COMBOBOX, static_cast<UINT>(at), state.list.At(at).data, state.itemHeight));
  // Keeps the selection on its item: with item 2 chosen, an insertion at 1 or at 2 makes it 3,
  // while one at 3 leaves it alone.
  if (state.current >= at) ++state.current;
  return at;
}

LRESULT DeleteComboBoxItem(HWND hwnd, ComboBoxState& state, WPARAM index) {
  if (!state.list.Valid(index)) return CB_ERR;
  // Told before the removal, while the index and the item's data are still valid.
  TellComboBoxItemDeleted(hwnd, state, static_cast<int>(index));
  if (!state.list.Remove(index)) return CB_ERR;
  const int removed = static_cast<int>(index);
  // Deleting the chosen item clears the selection and the field. Deleting an earlier one only
  // moves the index: with 4 chosen, removing 1 leaves 3.
  if (state.current == removed) SelectComboBoxItem(hwnd, state, -1);
  else if (state.current > removed) --state.current;
  return state.list.Count();
}

// An index outside the list, -1 included, clears the selection and answers CB_ERR even though the
// clearing was done.
LRESULT SetComboBoxCurSel(HWND hwnd, ComboBoxState& state, WPARAM index) {
  const int wanted = state.list.Valid(index) ? static_cast<int>(index) : -1;
  SelectComboBoxItem(hwnd, state, wanted);
  return wanted < 0 ? CB_ERR : wanted;
}

LRESULT FindComboBoxString(const ComboBoxState& state, WPARAM start, LPARAM text, bool exact) {
  const int found = state.list.Find(static_cast<int>(start), TextOf(reinterpret_cast<LPCTSTR>(text)), exact);
  return found < 0 ? CB_ERR : found;
}

// Handles the messages about items. An empty optional means that the message is not one of these,
// which is different from an answer of 0: CB_GETCURSEL gives 0 for the first item.
std::optional<LRESULT> ListMessage(HWND hwnd, ComboBoxState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case CB_ADDSTRING: return AddComboBoxItem(hwnd, state, -1, lParam, true);
    case CB_INSERTSTRING: return AddComboBoxItem(hwnd, state, static_cast<int>(wParam), lParam, false);
    case CB_DELETESTRING: return DeleteComboBoxItem(hwnd, state, wParam);
    case CB_RESETCONTENT:
      // Every item is reported before the list is emptied, since the notifications read their data
      // from it.
      for (int each = 0; each < state.list.Count(); ++each) TellComboBoxItemDeleted(hwnd, state, each);
      state.list.Clear();
      SelectComboBoxItem(hwnd, state, -1);
      return CB_OKAY;
    case CB_GETCOUNT: return state.list.Count();
    case CB_GETLBTEXT: return state.list.GetText(wParam, lParam);
    case CB_GETLBTEXTLEN:
      return state.list.Valid(wParam) ? static_cast<LRESULT>(state.list.At(wParam).text.size()) : CB_ERR;
    case CB_GETITEMDATA:
      return state.list.Valid(wParam) ? static_cast<LRESULT>(state.list.At(wParam).data) : CB_ERR;
    case CB_SETITEMDATA:
      if (!state.list.Valid(wParam)) return CB_ERR;
      state.list.At(wParam).data = static_cast<ULONG_PTR>(lParam);
      return CB_OKAY;
    case CB_FINDSTRING: return FindComboBoxString(state, wParam, lParam, false);
    case CB_FINDSTRINGEXACT: return FindComboBoxString(state, wParam, lParam, true);
    case CB_SELECTSTRING: {
      const LRESULT found = FindComboBoxString(state, wParam, lParam, false);
      if (found != CB_ERR) SelectComboBoxItem(hwnd, state, static_cast<int>(found));
      return found;
    }
    case CB_SETCURSEL: return SetComboBoxCurSel(hwnd, state, wParam);
    case CB_GETCURSEL: return state.current;
    default: return std::nullopt;
  }
}

std::optional<LRESULT> FieldMessage(HWND hwnd, ComboBoxState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Goes to Drop directly, so a program closing the list causes CBN_CLOSEUP but neither
    // CBN_SELENDOK nor CBN_SELENDCANCEL.
    case CB_SHOWDROPDOWN: Drop(hwnd, state, wParam != 0); return TRUE;
    case CB_GETDROPPEDSTATE: return state.dropped ? TRUE : FALSE;
    case CB_GETITEMHEIGHT:
      // Index -1 means the field. Otherwise a variable-height control answers for the row named,
      // and the rest share one height.
      if (static_cast<int>(wParam) == -1) return state.fieldHeight;
      if ((StyleOf(hwnd) & CBS_OWNERDRAWVARIABLE) && state.list.Valid(wParam)) return state.list.At(wParam).height;
      return state.itemHeight;
    case CB_SETITEMHEIGHT: {
      // Kept at 1 or more, so a request for 0 cannot produce rows without height.
      const int height = std::max<int>(1, static_cast<int>(lParam));
      if (static_cast<int>(wParam) == -1) state.fieldHeight = height;
      else if ((StyleOf(hwnd) & CBS_OWNERDRAWVARIABLE) && state.list.Valid(wParam)) state.list.At(wParam).height = height;
      else state.itemHeight = height;
      return CB_OKAY;
    }
    case CB_GETTOPINDEX: return state.top;
    case CB_SETTOPINDEX:
      if (!state.list.Valid(wParam)) return CB_ERR;
      state.top = static_cast<int>(wParam);
      return CB_OKAY;
    case CB_LIMITTEXT:
      if (!HasEdit(hwnd)) return FALSE;
      state.limit = static_cast<UINT>(wParam);
      return TRUE;
    case CB_GETEDITSEL:
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = LOWORD(state.editSelection);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = HIWORD(state.editSelection);
      return HasEdit(hwnd) ? static_cast<LRESULT>(state.editSelection) : CB_ERR;
    case CB_SETEDITSEL:
      if (!HasEdit(hwnd)) return CB_ERR;
      state.editSelection = static_cast<DWORD>(lParam);
      return TRUE;
    default: return std::nullopt;
  }
}

// An extended item's members that the mask names, from or into an item.
void SetExtendedItem(HWND hwnd, ComboBoxState& state, int index, const COMBOBOXEXITEM& from) {
  auto& item = state.list.At(static_cast<WPARAM>(index));
  if (from.mask & CBEIF_TEXT) item.text = TextOf(from.pszText);
  if (from.mask & CBEIF_IMAGE) item.image = from.iImage;
  if (from.mask & CBEIF_SELECTEDIMAGE) item.selectedImage = from.iSelectedImage;
  if (from.mask & CBEIF_INDENT) item.indent = from.iIndent;
  if (from.mask & CBEIF_LPARAM) item.data = static_cast<ULONG_PTR>(from.lParam);
  // The field holds a copy of the text, so changing the chosen item must refresh it as well.
  if (index == state.current) SetFieldText(hwnd, state);
  InvalidateRect(hwnd, nullptr, FALSE);
}

void GetExtendedItem(const ComboBoxState& state, int index, COMBOBOXEXITEM& into) {
  const auto& item = state.list.At(static_cast<WPARAM>(index));
  // Cut to cchTextMax with its terminator; a null buffer is left alone.
  if (into.mask & CBEIF_TEXT) CopyText(item.text, into.pszText, into.cchTextMax);
  if (into.mask & CBEIF_IMAGE) into.iImage = item.image;
  if (into.mask & CBEIF_SELECTEDIMAGE) into.iSelectedImage = item.selectedImage;
  if (into.mask & CBEIF_INDENT) into.iIndent = item.indent;
  if (into.mask & CBEIF_LPARAM) into.lParam = static_cast<LPARAM>(item.data);
}

std::optional<LRESULT> ExtendedMessage(HWND hwnd, ComboBoxState& state, UINT message, LPARAM lParam) {
  // Only a cast so far. lParam is an image list handle for CBEM_SETIMAGELIST and may be anything
  // for messages not handled here, so it must not be read before the case is known.
  auto* item = reinterpret_cast<COMBOBOXEXITEM*>(lParam);
  switch (message) {
    case CBEM_SETIMAGELIST: {
      const HIMAGELIST previous = state.images;
      // Only the handle is kept. The list it replaces goes back to the caller and is not destroyed
      // here.
      state.images = reinterpret_cast<HIMAGELIST>(lParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return reinterpret_cast<LRESULT>(previous);
    }
    case CBEM_GETIMAGELIST: return reinterpret_cast<LRESULT>(state.images);
    case CBEM_GETCOMBOCONTROL: return reinterpret_cast<LRESULT>(hwnd);
    case CBEM_GETEDITCONTROL: return 0;
    case CBEM_INSERTITEM: {
      if (!item) return -1;
      // Inserted with a null text first, which TextOf turns into an empty one; SetExtendedItem
      // then fills in the members named by the mask. The place returned is used from there on, not
      // the one requested.
      const LRESULT at = AddComboBoxItem(hwnd, state, static_cast<int>(item->iItem), 0, false);
      if (at < 0) return -1;
      SetExtendedItem(hwnd, state, static_cast<int>(at), *item);
      return at;
    }
    case CBEM_SETITEM:
      if (!item || !state.list.Valid(static_cast<WPARAM>(item->iItem))) return FALSE;
      SetExtendedItem(hwnd, state, static_cast<int>(item->iItem), *item);
      return TRUE;
    case CBEM_GETITEM:
      if (!item || !state.list.Valid(static_cast<WPARAM>(item->iItem))) return FALSE;
      GetExtendedItem(state, static_cast<int>(item->iItem), *item);
      return TRUE;
    default: return std::nullopt;
  }
}

}  // namespace

LRESULT ComboBoxExWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Offers the message to the extended handler once there is state to work on. Anything it leaves,
  // and any message arriving without state, goes to the ordinary procedure.
  if (auto* state = ControlState<ComboBoxState>(hwnd))
    if (auto result = ExtendedMessage(hwnd, *state, message, lParam)) return *result;
  return ComboBoxWindowProc(hwnd, message, wParam, lParam);
}

LRESULT ComboBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = TrackControlState<ComboBoxState>(hwnd, message);
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  // The handlers are asked in turn, and the first that returns a value ends the search; what they
  // all pass over reaches the switch.
  if (auto result = state->font.Handle(hwnd, message, wParam, lParam)) return *result;
  if (auto result = ListMessage(hwnd, *state, message, wParam, lParam)) return *result;
  if (auto result = FieldMessage(hwnd, *state, message, wParam, lParam)) return *result;
  switch (message) {
    case WM_CREATE:
      MeasureAtCreation(hwnd, *state);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT:
      if (!IsOwnerDrawnComboBox(hwnd)) return DefWindowProc(hwnd, message, wParam, lParam);
      PaintOwnerDrawn(hwnd, [&](HDC hdc) { PaintComboBoxItems(hwnd, *state, hdc); });
      return 0;
    case WM_LBUTTONDOWN: OnClick(hwnd, *state, PointOf(lParam)); return 0;
    case WM_LBUTTONDBLCLK:
      // Only the simple kind reports double clicks. In the others the second press of a fast pair
      // is dropped, so it does not act as another click on the field.
      if (KindOf(hwnd) == CBS_SIMPLE) NotifyParentOfCommand(hwnd, CBN_DBLCLK);
      return 0;
    case WM_KEYDOWN: OnComboBoxKey(hwnd, *state, wParam); return 0;
    case WM_CHAR: OnChar(hwnd, *state, static_cast<char16_t>(wParam)); return 0;
    case WM_NCHITTEST: return ComboBoxHitTest(hwnd, *state, PointOf(lParam));
    // While the list is down the control claims every key, so that in a dialog Enter and Escape
    // close the list instead of pressing the default or cancel button.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (state->dropped ? DLGC_WANTMESSAGE : 0);
    case WM_SETTEXT: {
      // A text set from outside shows at once, as the field's edit redraws
      // itself on Windows.
      const LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return result;
    }
    case WM_SETFOCUS: NotifyParentOfCommand(hwnd, CBN_SETFOCUS); return 0;
    case WM_KILLFOCUS:
      // Losing the focus closes an open list as cancelled, so the parent hears CBN_SELENDCANCEL
      // and CBN_CLOSEUP before CBN_KILLFOCUS.
      CloseList(hwnd, *state, false);
      NotifyParentOfCommand(hwnd, CBN_KILLFOCUS);
      return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace win32
