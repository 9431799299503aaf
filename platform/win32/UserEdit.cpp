// The edit control: its text, selection, limit and typing. The text itself
// is the window text.
#include <algorithm>
#include <string>

#include "win32/CtlInternal.h"
#include "win32/PaintHooks.h"
#include "win32/UserClipboard.h"
#include "win32/UserControl.h"
#include "win32/UserKeyboard.h"

namespace win32 {
namespace {

// Counted in UTF-16 units; it holds until EM_LIMITTEXT sets another.
constexpr UINT kDefaultLimit = 30000;
// The gap the edit keeps between its text and its left and right edges
// until it is given other margins.
constexpr WORD kDefaultMargin = 2;

// What the control keeps besides the text. The text is read afresh with TextOf for each operation
// and written back whole, so no copy here can go stale.
struct EditState {
  // selStart never exceeds selEnd, and when the two are equal there is only a caret. PressKey
  // takes selEnd as the caret it moves from.
  UINT selStart = 0;
  UINT selEnd = 0;
  // Set by ReplaceSelection, cleared when WM_SETTEXT replaces the whole text, and written directly
  // by EM_SETMODIFY.
  bool modified = false;
  // Binds ReplaceSelection alone: text set with WM_SETTEXT may be longer, and lowering the limit
  // cuts nothing already there.
  UINT limit = kDefaultLimit;
  WORD leftMargin = kDefaultMargin;
  WORD rightMargin = kDefaultMargin;
  ControlFont font;
};

// Asks DefWindowProc directly, so the request does not pass through EditWindowProc again. The
// extra unit makes room for the terminating null, and the final resize drops it, as WM_GETTEXT
// answers the length without it.
std::u16string TextOf(HWND hwnd) {
  std::u16string text(static_cast<size_t>(DefWindowProc(hwnd, WM_GETTEXTLENGTH, 0, 0)) + 1, u'\0');
  text.resize(static_cast<size_t>(DefWindowProc(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

// Goes past the control's own WM_SETTEXT handling on purpose: SetEditText would move the caret to
// 0 and clear the modified flag after each typed character.
void StoreEditText(HWND hwnd, const std::u16string& text) {
  DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  InvalidateRect(hwnd, nullptr, TRUE);
}

// EN_UPDATE goes out before EN_CHANGE. Callers store the text and selection first, so a parent
// that queries the edit from its handler sees the new state.
void NotifyChange(HWND hwnd) {
  NotifyParentOfCommand(hwnd, EN_UPDATE);
  NotifyParentOfCommand(hwnd, EN_CHANGE);
}

// Clamps both ends to the text and puts them in order. With a text of 5 units, (0, -1) selects 0
// to 5, (4, 1) selects 1 to 4, and (9, 9) puts the caret at 5.
void SelectEditText(EditState& state, const std::u16string& text, int start, int end) {
  const auto size = static_cast<int>(text.size());
  if (start < 0) {
    // A negative start removes the selection and leaves the caret where it was.
    state.selStart = state.selEnd;
    return;
  }
  if (end < 0 || end > size) end = size;
  start = std::min(start, size);
  state.selStart = static_cast<UINT>(std::min(start, end));
  state.selEnd = static_cast<UINT>(std::max(start, end));
}

// Replaces the selection with `insert` as typing would: cut to the limit,
// case-folded and filtered by the styles. Answers whether the text changed.
bool ReplaceSelection(HWND hwnd, EditState& state, std::u16string insert) {
  // ES_READONLY is not looked at here. The user's editing paths test it before they call, while
  // EM_REPLACESEL lets a program change a read-only edit.
  const DWORD style = StyleOf(hwnd);
  // Only the ASCII letters are folded, by the distance of 32 between the two cases; other letters
  // pass unchanged.
  if (style & ES_UPPERCASE) std::transform(insert.begin(), insert.end(), insert.begin(), [](char16_t c) { return c >= u'a' && c <= u'z' ? c - 32 : c; });
  if (style & ES_LOWERCASE) std::transform(insert.begin(), insert.end(), insert.begin(), [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + 32 : c; });
  std::u16string text = TextOf(hwnd);
  const UINT start = std::min<UINT>(state.selStart, static_cast<UINT>(text.size()));
  const UINT end = std::min<UINT>(state.selEnd, static_cast<UINT>(text.size()));
  // The selected text is about to go, so it does not count against the limit. With a limit of 10,
  // a text of 8 and 3 selected, 5 remain and 5 may come in. The inner min keeps the unsigned
  // subtraction from wrapping when the text is already over the limit.
  const size_t room = state.limit - std::min<size_t>(state.limit, text.size() - (end - start));
  if (insert.size() > room) {
    insert.resize(room);
    NotifyParentOfCommand(hwnd, EN_MAXTEXT);
  }
  // Nothing to insert and nothing to remove. An empty insert over a real selection goes on, which
  // is how deleting works.
  if (insert.empty() && start == end) return false;
  text.replace(start, end - start, insert);
  // The caret lands behind the inserted text.
  state.selStart = state.selEnd = start + static_cast<UINT>(insert.size());
  state.modified = true;
  StoreEditText(hwnd, text);
  return true;
}

// Puts the selection on the clipboard as text (never a password's).
bool CopySelection(HWND hwnd, const EditState& state) {
  // CutSelection relies on this false: it deletes nothing that did not reach the clipboard.
  if (state.selStart == state.selEnd || (StyleOf(hwnd) & ES_PASSWORD)) return false;
  const std::u16string text = TextOf(hwnd);
  const UINT start = std::min<UINT>(state.selStart, static_cast<UINT>(text.size()));
  const UINT end = std::min<UINT>(state.selEnd, static_cast<UINT>(text.size()));
  HGLOBAL block = GlobalText(std::u16string_view(text).substr(start, end - start));
  // Until SetClipboardData takes the block it belongs to this function, so it has to be freed when
  // the clipboard cannot be opened.
  if (!block || !OpenClipboard(hwnd)) {
    GlobalFree(block);
    return false;
  }
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
  return true;
}

void CutSelection(HWND hwnd, EditState& state) {
  // The copy comes first, and the text is removed only once it has succeeded.
  if ((StyleOf(hwnd) & ES_READONLY) || !CopySelection(hwnd, state)) return;
  if (ReplaceSelection(hwnd, state, u"")) NotifyChange(hwnd);
}

// Replaces the selection with the clipboard's text; a single-line edit
// takes its first line.
void Paste(HWND hwnd, EditState& state) {
  if ((StyleOf(hwnd) & ES_READONLY) || !OpenClipboard(hwnd)) return;
  // The text is taken into a string while the clipboard is open, as the handle belongs to the
  // clipboard and must not be used after closing it.
  std::u16string text = TextOfGlobal(GetClipboardData(CF_UNICODETEXT));
  CloseClipboard();
  // "one\r\ntwo" becomes "one". Without a line break find_first_of gives npos and substr keeps
  // everything.
  if (!(StyleOf(hwnd) & ES_MULTILINE)) text = text.substr(0, text.find_first_of(u"\r\n"));
  if (ReplaceSelection(hwnd, state, std::move(text))) NotifyChange(hwnd);
}

// The control characters Ctrl+C, Ctrl+V and Ctrl+X type.
constexpr char16_t kCopyCharacter = 0x03;
constexpr char16_t kPasteCharacter = 0x16;
constexpr char16_t kCutCharacter = 0x18;

// Copying is handled before the ES_READONLY test, so it works in a read-only edit; Paste and
// CutSelection make that test themselves.
void TypeCharacter(HWND hwnd, EditState& state, char16_t character) {
  if (character == kCopyCharacter) {
    CopySelection(hwnd, state);
    return;
  }
  if (character == kPasteCharacter) return Paste(hwnd, state);
  if (character == kCutCharacter) return CutSelection(hwnd, state);
  const DWORD style = StyleOf(hwnd);
  if (style & ES_READONLY) return;
  bool changed = false;
  if (character == u'\b') {
    // With only a caret, Backspace selects the unit before it and lets ReplaceSelection remove it:
    // a caret at 3 becomes the selection 2 to 3. At 0 the selection stays empty and nothing
    // changes.
    if (state.selStart == state.selEnd && state.selStart > 0) --state.selStart;
    changed = ReplaceSelection(hwnd, state, u"");
  } else if (character == u'\r') {
    if ((style & ES_MULTILINE) && (style & ES_WANTRETURN)) changed = ReplaceSelection(hwnd, state, u"\r\n");
  } else if (character >= u' ') {
    if ((style & ES_NUMBER) && (character < u'0' || character > u'9')) return;
    changed = ReplaceSelection(hwnd, state, std::u16string(1, character));
  }
  if (changed) NotifyChange(hwnd);
}

// Handles the keys that type no character. The movement keys step from selEnd and collapse the
// selection to the new caret.
void PressKey(HWND hwnd, EditState& state, WPARAM key) {
  const auto size = static_cast<UINT>(TextOf(hwnd).size());
  UINT caret = state.selEnd;
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  switch (key) {
    case VK_INSERT:
      // Ctrl+Insert copies, Shift+Insert pastes.
      if (shift) return Paste(hwnd, state);
      if (GetKeyState(VK_CONTROL) & 0x8000) CopySelection(hwnd, state);
      return;
    case VK_DELETE:
      if (shift) return CutSelection(hwnd, state);
      if (StyleOf(hwnd) & ES_READONLY) return;
      // Delete mirrors Backspace by taking in the unit after the caret; at the end of the text
      // there is none.
      if (state.selStart == state.selEnd && state.selEnd < size) ++state.selEnd;
      if (ReplaceSelection(hwnd, state, u"")) NotifyChange(hwnd);
      return;
    case VK_LEFT:
      caret = caret > 0 ? caret - 1 : 0;
      break;
    case VK_RIGHT:
      caret = std::min(caret + 1, size);
      break;
    case VK_HOME:
      caret = 0;
      break;
    case VK_END:
      caret = size;
      break;
    default:
      return;
  }
  state.selStart = state.selEnd = caret;
}

// The pointers, either of which may be null, receive full 32-bit positions. The packed result has
// 16 bits for each, so a position of 70000 is answered as 65535 instead of wrapping to 4464.
LRESULT GetSelection(const EditState& state, WPARAM startOut, LPARAM endOut) {
  if (startOut) *reinterpret_cast<DWORD*>(startOut) = state.selStart;
  if (endOut) *reinterpret_cast<DWORD*>(endOut) = state.selEnd;
  return MAKELONG(std::min<UINT>(state.selStart, 0xFFFF), std::min<UINT>(state.selEnd, 0xFFFF));
}

// Counts line breaks in the text, not lines wrapped on screen. An empty text has one line.
LRESULT LineCount(HWND hwnd) {
  const auto text = TextOf(hwnd);
  return 1 + std::count(text.begin(), text.end(), u'\n');
}

// The length of the line that holds a character (the first line for -1).
LRESULT LineLength(HWND hwnd, WPARAM index) {
  const auto text = TextOf(hwnd);
  const size_t at = index == static_cast<WPARAM>(-1) ? 0 : std::min<size_t>(index, text.size());
  // The search starts before the character, so an index on a line feed belongs to the line it
  // ends. For "ab\r\ncde" and index 5 it finds the line feed at 3, the line starts at 4 and its
  // length is 3. Index 1 gives 2, as the carriage return is not counted.
  const size_t begin = text.rfind(u'\n', at == 0 ? 0 : at - 1);
  const size_t start = begin == std::u16string::npos || at == 0 ? 0 : begin + 1;
  size_t end = text.find(u'\n', start);
  if (end == std::u16string::npos) end = text.size();
  if (end > start && text[end - 1] == u'\r') --end;
  return static_cast<LRESULT>(end - start);
}

// The character under a client point and its line, as the drawing layer
// lays the text out; without one, the end of the text.
LRESULT CharFromPos(HWND hwnd, LPARAM at) {
  const PaintHooks* hooks = InstalledPaintHooks();
  if (!hooks || !hooks->editCharFromPos) return MAKELONG(TextOf(hwnd).size(), LineCount(hwnd) - 1);
  const POINT found = hooks->editCharFromPos(hwnd, POINT{GET_X_LPARAM(at), GET_Y_LPARAM(at)});
  return MAKELONG(found.x, found.y);
}

LRESULT SetEditText(HWND hwnd, EditState& state, LPARAM text) {
  const LRESULT result = DefWindowProc(hwnd, WM_SETTEXT, 0, text);
  // Selection and flag are reset before the parent is told, so its EN_CHANGE handler finds an
  // unmodified edit with the caret at 0.
  state.selStart = state.selEnd = 0;
  state.modified = false;
  InvalidateRect(hwnd, nullptr, TRUE);
  // Setting the text tells the parent, except of a multi-line edit.
  if (!(StyleOf(hwnd) & ES_MULTILINE)) NotifyChange(hwnd);
  return result;
}

// Sets the margins the flags name; asking for the font's margins gives
// both the default ones.
void SetMargins(HWND hwnd, EditState& state, WPARAM which, LPARAM margins) {
  // Compared as a whole value and before the flags, because EC_USEFONTINFO has both margin bits
  // set as well.
  if (which == EC_USEFONTINFO) {
    state.leftMargin = state.rightMargin = kDefaultMargin;
  } else {
    if (which & EC_LEFTMARGIN) state.leftMargin = LOWORD(margins);
    if (which & EC_RIGHTMARGIN) state.rightMargin = HIWORD(margins);
  }
  InvalidateRect(hwnd, nullptr, TRUE);
}

}  // namespace

LRESULT EditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = TrackControlState<EditState>(hwnd, message);
  // Without state the message gets the default handling.
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  // The font messages are answered here, before the switch.
  if (auto result = state->font.Handle(hwnd, message, wParam, lParam)) return *result;
  switch (message) {
    case WM_SETTEXT:
      return SetEditText(hwnd, *state, lParam);
    case WM_CHAR:
      TypeCharacter(hwnd, *state, static_cast<char16_t>(wParam));
      return 0;
    case WM_KEYDOWN:
      PressKey(hwnd, *state, wParam);
      return 0;
    case WM_COPY:
      CopySelection(hwnd, *state);
      return 0;
    case WM_CUT:
      CutSelection(hwnd, *state);
      return 0;
    case WM_PASTE:
      Paste(hwnd, *state);
      return 0;
    case WM_CLEAR:
      if (!(StyleOf(hwnd) & ES_READONLY) && ReplaceSelection(hwnd, *state, u"")) NotifyChange(hwnd);
      return 0;
    case EM_GETSEL:
      return GetSelection(*state, wParam, lParam);
    case EM_SETSEL:
      // The casts to int bring back the -1 that SelectEditText tests for.
      SelectEditText(*state, TextOf(hwnd), static_cast<int>(wParam), static_cast<int>(lParam));
      return 0;
    case EM_REPLACESEL:
      if (ReplaceSelection(hwnd, *state, lParam ? reinterpret_cast<LPCTSTR>(lParam) : u"")) NotifyChange(hwnd);
      return 0;
    case EM_GETMODIFY:
      return state->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      state->modified = wParam != 0;
      return 0;
    case EM_LIMITTEXT:
      // Zero asks for the largest limit rather than for no text at all.
      state->limit = wParam ? static_cast<UINT>(wParam) : 0x7FFFFFFE;
      return 0;
    case EM_GETLIMITTEXT:
      return state->limit;
    case EM_SETREADONLY: {
      const LONG_PTR style = GetWindowLongPtr(hwnd, GWL_STYLE);
      // The style bit is the one record of being read-only, so the next StyleOf check sees the
      // change.
      SetWindowLongPtr(hwnd, GWL_STYLE, wParam ? (style | ES_READONLY) : (style & ~ES_READONLY));
      return TRUE;
    }
    case EM_GETLINECOUNT:
      return LineCount(hwnd);
    case EM_CHARFROMPOS:
      return CharFromPos(hwnd, lParam);
    case EM_SCROLLCARET:
      return TRUE;  // the text shows from its start: the caret is always in view
    case EM_LINELENGTH:
      return LineLength(hwnd, wParam);
    case EM_SETMARGINS:
      SetMargins(hwnd, *state, wParam, lParam);
      return 0;
    case EM_GETMARGINS:
      return MAKELONG(state->leftMargin, state->rightMargin);
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS |
             ((StyleOf(hwnd) & ES_MULTILINE) ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS:
      NotifyParentOfCommand(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      NotifyParentOfCommand(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace win32
