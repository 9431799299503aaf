// The tool bar: a row of buttons (push, check, check groups, drop-downs)
// and separators, whose width also makes room for a child control placed
// over it. A click on an enabled button sends WM_COMMAND with its command
// id; a drop-down button asks with TBN_DROPDOWN instead. Commands and
// notices from the bar's own child controls are passed on to its parent.
// A wrapable bar lays its items out in rows no wider than itself, so a
// narrow window keeps every button reachable; the controls standing on a
// separator move with it.
#include <string>
#include <utility>
#include <vector>

#include "win32/CtlInternal.h"

namespace win32 {
namespace {

constexpr int kDefaultSeparator = 8;
constexpr int kDropArrowWidth = 14;
// Added once to the bar's height, not once per row: two rows of 22 make a bar 50 high.
constexpr int kBarPadding = 6;

// The bar's own record of one item, filled from a TBBUTTON and turned back into one on request.
// For a separator, image holds the width in pixels instead of a picture index.
struct Button {
  int image = 0;
  int command = 0;
  BYTE state = 0;
  BYTE style = 0;
  DWORD_PTR data = 0;
  // Stored and handed back as it was given; the tool bar code here never reads text through it.
  INT_PTR string = 0;
  int width = 0;  // 0: the bar's button width
};

// What one bar keeps between messages. placed and rows are the results of the last Relayout, and
// placed runs parallel to buttons, so a change to the items must be followed by Relayout before a
// rect is read for hit testing or for the parent.
struct ToolBarState {
  std::vector<Button> buttons;
  SIZE buttonSize{24, 22};
  SIZE bitmapSize{16, 15};
  DWORD exStyle = 0;
  HIMAGELIST images = nullptr;
  HWND tooltips = nullptr;
  // Index of the button held down by the mouse, or -1. Buttons may be removed while it is held, so
  // the index is checked again on release.
  int pressed = -1;
  ControlFont font;
  std::vector<RECT> placed;  // each item's rect in the last layout
  int rows = 1;
  // WPARAM is unsigned, so a negative number cast to it is out of range too.
  bool Valid(WPARAM index) const { return index < buttons.size(); }
};

bool IsSeparatorButton(const Button& button) { return (button.style & TBSTYLE_SEP) != 0; }

// The first match wins when two buttons share a command id. Separators are skipped even if their
// id matches, so messages that name an item by command id cannot reach them.
int ButtonIndexOf(const ToolBarState& state, WPARAM command) {
  for (size_t index = 0; index < state.buttons.size(); ++index)
    if (!IsSeparatorButton(state.buttons[index]) && state.buttons[index].command == static_cast<int>(command))
      return static_cast<int>(index);
  return -1;
}

// The arrow is a separate strip of the button. It needs the drop-down style on the button and the
// extended style on the bar, and a whole drop-down never has one.
bool HasArrow(const ToolBarState& state, const Button& button) {
  return (button.style & BTNS_DROPDOWN) && (state.exStyle & TBSTYLE_EX_DRAWDDARROWS) && !(button.style & BTNS_WHOLEDROPDOWN);
}

// The one place that decides how wide an item is. With the default 24 pixel size, a plain button
// takes 24, one with an arrow 38, and a hidden item 0, so a hidden item keeps its index but takes
// no room.
int WidthOf(const ToolBarState& state, const Button& button) {
  if (button.state & TBSTATE_HIDDEN) return 0;
  if (IsSeparatorButton(button)) return button.image > 0 ? button.image : kDefaultSeparator;
  const int width = button.width ? button.width : static_cast<int>(state.buttonSize.cx);
  return width + (HasArrow(state, button) ? kDropArrowWidth : 0);
}

// Answers from the last layout without computing anew. On false the caller's rect is left
// untouched.
bool ToolBarItemRect(const ToolBarState& state, WPARAM index, RECT* rect) {
  if (!rect || !state.Valid(index) || index >= state.placed.size()) return false;
  *rect = state.placed[index];
  return true;
}

// A separator no wider than a button is only a gap, which a row does not
// start with.
bool IsGap(const ToolBarState& state, const Button& button) {
  // With 24 pixel buttons, a default separator of 8 is a gap, while one made 100 wide to hold a
  // combo box is not and may start a row at full width.
  return IsSeparatorButton(button) && WidthOf(state, button) <= state.buttonSize.cx;
}

// Items side by side; on a wrapable bar with a width, an item that would
// cross the right edge starts the next row (unless it is a row's first).
std::vector<RECT> LayOutItems(const ToolBarState& state, int wrapWidth, int* rows) {
  std::vector<RECT> rects;
  rects.reserve(state.buttons.size());
  const int height = state.buttonSize.cy;
  int left = 0, top = 0;
  *rows = 1;
  for (const Button& button : state.buttons) {
    int width = WidthOf(state, button);
    // Example with a wrap width of 60 and items of 24, 24, 8 and 24: the first three fill 0 to 56,
    // and the last would reach 80, so it starts row two at 0. The test width > 0 keeps hidden
    // items from opening a row, and left > 0 lets an item wider than the bar stand in a row
    // without an empty one before it.
    if (wrapWidth > 0 && width > 0 && left > 0 && left + width > wrapWidth) {
      left = 0;
      top += height;
      ++*rows;
    }
    // A gap that falls at the start of a later row shrinks to nothing. left then stays 0, so the
    // next button stands at the edge. On the first row top is 0 and a leading gap keeps its width.
    if (left == 0 && top > 0 && IsGap(state, button)) width = 0;
    RECT rect;
    SetRect(&rect, left, top, left + width, top + height);
    rects.push_back(rect);
    left += width;
  }
  return rects;
}

// Zero means one endless row. It comes from a bar without the wrapable style, and also from a bar
// whose client area has no width yet.
int WrapWidth(HWND hwnd) {
  if (!(StyleOf(hwnd) & TBSTYLE_WRAPABLE)) return 0;
  RECT client;
  GetClientRect(hwnd, &client);
  return client.right;
}

// The separator of the earlier layout that a child control stood on, or -1.
int SeparatorUnder(const ToolBarState& state, const std::vector<RECT>& earlier, POINT origin) {
  // The control's top left corner decides which separator it belongs to. PtInRect leaves out the
  // right and bottom edges, so a separator laid out with zero width holds no control.
  for (size_t i = 0; i < earlier.size() && i < state.buttons.size(); ++i)
    if (IsSeparatorButton(state.buttons[i]) && PtInRect(&earlier[i], origin)) return static_cast<int>(i);
  return -1;
}

// The controls placed over a separator keep their place on it when it
// moves; all moves are found before any is made, so none is moved twice.
void MoveSeparatorControls(HWND hwnd, const ToolBarState& state, const std::vector<RECT>& earlier) {
  struct Move {
    HWND child;
    RECT rect;
  };
  std::vector<Move> moves;
  // Walks the bar's direct children. A child whose corner stands on no separator is left where it
  // is.
  for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT rect;
    GetWindowRect(child, &rect);
    POINT origin{rect.left, rect.top};
    ScreenToClient(hwnd, &origin);
    const int index = SeparatorUnder(state, earlier, origin);
    if (index < 0 || static_cast<size_t>(index) >= state.placed.size()) continue;
    // The control is shifted by as much as its separator, so its offset on it and its size are
    // kept. If the separator goes from (48, 0) to (0, 22), a control at (50, 2) goes to (2, 24).
    const int dx = state.placed[index].left - earlier[index].left, dy = state.placed[index].top - earlier[index].top;
    if (dx == 0 && dy == 0) continue;
    moves.push_back({child, RECT{origin.x + dx, origin.y + dy, origin.x + dx + rect.right - rect.left,
                                 origin.y + dy + rect.bottom - rect.top}});
  }
  for (const Move& move : moves)
    MoveWindow(move.child, move.rect.left, move.rect.top, move.rect.right - move.rect.left,
               move.rect.bottom - move.rect.top, TRUE);
}

// The tips the bar's tool tip control keeps for its buttons (named by
// command id) follow the buttons to their new places.
void MoveButtonTips(HWND hwnd, const ToolBarState& state) {
  if (!state.tooltips) return;
  for (size_t i = 0; i < state.buttons.size() && i < state.placed.size(); ++i) {
    if (IsSeparatorButton(state.buttons[i])) continue;
    TTTOOLINFO tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = hwnd;
    // CtlToolTip.cpp finds a tool by window and id together and ignores an unknown pair, so
    // buttons without a registered tip need no check here.
    tool.uId = static_cast<UINT_PTR>(state.buttons[i].command);
    // A hidden button has an empty rect, which contains no point, so its tip cannot come up.
    tool.rect = state.placed[i];
    SendMessage(state.tooltips, TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

// Every change that can move an item lays the bar out again.
void Relayout(HWND hwnd, ToolBarState& state) {
  // The old rects are taken out before the new ones are computed, because moving the child
  // controls needs both.
  std::vector<RECT> earlier = std::move(state.placed);
  state.placed = LayOutItems(state, WrapWidth(hwnd), &state.rows);
  // Old and new rects are paired by index, which fits only while the number of items is the same.
  // After an insert or delete the pairs would name different items, so no control is moved.
  if (earlier.size() == state.placed.size()) MoveSeparatorControls(hwnd, state, earlier);
  MoveButtonTips(hwnd, state);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Finds separators as well as buttons, so a caller that wants a button must test the result.
// Hidden and collapsed items have empty rects and are passed over.
int ButtonAt(const ToolBarState& state, POINT point) {
  for (size_t index = 0; index < state.buttons.size(); ++index) {
    RECT rect;
    ToolBarItemRect(state, index, &rect);
    if (!IsRectEmpty(&rect) && PtInRect(&rect, point)) return static_cast<int>(index);
  }
  return -1;
}

// width stays 0, so a new button follows the bar's button size until TB_SETBUTTONINFO gives it a
// width of its own.
Button FromTbButton(const TBBUTTON& source) {
  Button button;
  button.image = source.iBitmap;
  button.command = source.idCommand;
  button.state = source.fsState;
  button.style = source.fsStyle;
  button.data = source.dwData;
  button.string = source.iString;
  return button;
}

// A width set for the single button is not carried over, as TBBUTTON has no field for it;
// TB_GETBUTTONINFO reports it.
TBBUTTON ToTbButton(const Button& button) {
  TBBUTTON out{};
  out.iBitmap = button.image;
  out.idCommand = button.command;
  out.fsState = button.state;
  out.fsStyle = button.style;
  out.dwData = button.data;
  out.iString = button.string;
  return out;
}

// The neighbours that share a check group with the button.
std::pair<size_t, size_t> ButtonGroupOf(const ToolBarState& state, size_t index) {
  // TBSTYLE_CHECKGROUP is made of two style bits, so both must be present; a plain check button
  // has just one of them and ends the group, as does a separator.
  auto inGroup = [&](size_t i) {
    const Button& button = state.buttons[i];
    return !IsSeparatorButton(button) && (button.style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP;
  };
  // The button at index itself is not tested; Check makes sure first that it is in a group. Both
  // ends of the result are inclusive: with group buttons at 0, 1, 3 and 4 and a separator at 2,
  // index 4 gives {3, 4}.
  size_t first = index;
  while (first > 0 && inGroup(first - 1)) --first;
  size_t last = index;
  while (last + 1 < state.buttons.size() && inGroup(last + 1)) ++last;
  return {first, last};
}

// Changes the flag and asks for a repaint but does not lay out. A caller that sets TBSTATE_HIDDEN
// must call Relayout itself, as FlagMessage does.
void SetFlag(HWND hwnd, Button& button, BYTE flag, bool on) {
  button.state = on ? (button.state | flag) : (button.state & ~flag);
  InvalidateRect(hwnd, nullptr, FALSE);
}

// Shared by clicks and TB_CHECKBUTTON, so both keep at most one button of a group checked when one
// is turned on. Turning a button off leaves its neighbours alone, so a program can leave a group
// with none checked.
void Check(HWND hwnd, ToolBarState& state, size_t index, bool on) {
  Button& button = state.buttons[index];
  if (on && (button.style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) {
    const auto [first, last] = ButtonGroupOf(state, index);
    // This clears the button itself as well; the SetFlag after the loop checks it again, so that
    // call has to come last.
    for (size_t other = first; other <= last; ++other) SetFlag(hwnd, state.buttons[other], TBSTATE_CHECKED, false);
  }
  SetFlag(hwnd, button, TBSTATE_CHECKED, on);
}

LRESULT AddButtons(HWND hwnd, ToolBarState& state, size_t at, WPARAM count, const TBBUTTON* buttons) {
  if (!buttons || at > state.buttons.size()) return FALSE;
  // Inserting at at + i keeps the caller's order. The layout runs once after the loop, not once
  // per button.
  for (WPARAM i = 0; i < count; ++i) state.buttons.insert(state.buttons.begin() + static_cast<ptrdiff_t>(at + i), FromTbButton(buttons[i]));
  Relayout(hwnd, state);
  return TRUE;
}

// With TBIF_BYINDEX the id is a position, otherwise a command id. Position is the way to reach a
// separator, for instance to change its width. A null info gives -1, so both callers may use the
// pointer once the index is valid.
int InfoIndex(const ToolBarState& state, WPARAM id, const TBBUTTONINFO* info) {
  if (!info) return -1;
  if (info->dwMask & TBIF_BYINDEX) return state.Valid(id) ? static_cast<int>(id) : -1;
  return ButtonIndexOf(state, id);
}

// Fills just the fields named in dwMask and returns the button's index, so 0 is a success and -1
// means not found.
LRESULT GetButtonInfo(const ToolBarState& state, WPARAM id, TBBUTTONINFO* info) {
  const int index = InfoIndex(state, id, info);
  if (index < 0) return -1;
  const Button& button = state.buttons[index];
  if (info->dwMask & TBIF_COMMAND) info->idCommand = button.command;
  if (info->dwMask & TBIF_IMAGE) info->iImage = button.image;
  if (info->dwMask & TBIF_STATE) info->fsState = button.state;
  if (info->dwMask & TBIF_STYLE) info->fsStyle = button.style;
  if (info->dwMask & TBIF_LPARAM) info->lParam = button.data;
  // This is the width as laid out: 38 for a default button with an arrow, and 0 for a hidden one.
  if (info->dwMask & TBIF_SIZE) info->cx = static_cast<WORD>(WidthOf(state, button));
  return index;
}

LRESULT SetButtonInfo(HWND hwnd, ToolBarState& state, WPARAM id, const TBBUTTONINFO* info) {
  const int index = InfoIndex(state, id, info);
  if (index < 0) return FALSE;
  Button& button = state.buttons[index];
  if (info->dwMask & TBIF_COMMAND) button.command = info->idCommand;
  if (info->dwMask & TBIF_IMAGE) button.image = info->iImage;
  if (info->dwMask & TBIF_STATE) button.state = info->fsState;
  if (info->dwMask & TBIF_STYLE) button.style = info->fsStyle;
  if (info->dwMask & TBIF_LPARAM) button.data = info->lParam;
  if (info->dwMask & TBIF_SIZE) {
    // The style was stored above, so an item that becomes a separator in the same call already
    // takes cx as its separator width. A cx of 0 brings back the default: 8 for a separator, the
    // bar's button size for a button.
    if (IsSeparatorButton(button)) button.image = info->cx;
    else button.width = info->cx;
  }
  Relayout(hwnd, state);
  return TRUE;
}

// A drop-down button asks the parent; answers whether the press should
// still count as a click.
bool DropDown(HWND hwnd, const ToolBarState& state, int index) {
  NMTOOLBAR notice{};
  notice.iItem = state.buttons[index].command;
  notice.tbButton = ToTbButton(state.buttons[index]);
  ToolBarItemRect(state, static_cast<WPARAM>(index), &notice.rcButton);
  // With any other answer the press ends in OnToolBarButtonDown: the button is not held down, the
  // mouse is not captured and no WM_COMMAND follows.
  return NotifyParent(hwnd, TBN_DROPDOWN, &notice.hdr) == TBDDRET_TREATPRESSED;
}

// Tests only the horizontal position, so the point must already be known to lie in the button. For
// a button from 0 to 38 the arrow begins at x = 24.
bool OnArrow(const ToolBarState& state, int index, POINT point) {
  RECT rect;
  ToolBarItemRect(state, static_cast<WPARAM>(index), &rect);
  return point.x >= rect.right - kDropArrowWidth;
}

void OnToolBarButtonDown(HWND hwnd, ToolBarState& state, POINT point) {
  const int index = ButtonAt(state, point);
  if (index < 0) return;
  Button& button = state.buttons[index];
  if (IsSeparatorButton(button) || !(button.state & TBSTATE_ENABLED)) return;
  // A whole drop-down asks wherever it is pressed, with or without the
  // drop-down style beside it.
  const bool dropDown = (button.style & (BTNS_DROPDOWN | BTNS_WHOLEDROPDOWN)) != 0;
  // With an arrow drawn, only a press on the arrow asks the parent and the rest of the button
  // works as a push button. With no arrow drawn, a press anywhere on the button asks.
  if (dropDown && (!HasArrow(state, button) || OnArrow(state, index, point))) {
    if (!DropDown(hwnd, state, index)) return;
  }
  state.pressed = index;
  SetFlag(hwnd, button, TBSTATE_PRESSED, true);
  // With the capture the release comes to the bar even if the pointer has left it, so the button
  // does not stay drawn as pressed.
  SetCapture(hwnd);
}

void OnToolBarButtonUp(HWND hwnd, ToolBarState& state, POINT point) {
  if (state.pressed < 0) return;
  // Cleared before anything is sent, so a button up that arrives while the parent handles
  // WM_COMMAND finds nothing pressed.
  const int index = std::exchange(state.pressed, -1);
  if (GetCapture() == hwnd) ReleaseCapture();
  if (!state.Valid(static_cast<WPARAM>(index))) return;
  Button& button = state.buttons[index];
  SetFlag(hwnd, button, TBSTATE_PRESSED, false);
  // Letting go outside the button cancels the click: the pressed look is already gone, and neither
  // the check state nor the parent hears of it.
  if (ButtonAt(state, point) != index) return;
  if (button.style & TBSTYLE_CHECK) {
    const bool grouped = (button.style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP;
    // A checked group button stays checked; another of the group takes over.
    Check(hwnd, state, static_cast<size_t>(index), grouped || !(button.state & TBSTATE_CHECKED));
  }
  // Sent after the check state has changed, so a parent that asks TB_ISBUTTONCHECKED in its
  // handler gets the new state.
  SendMessage(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(button.command, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
}

// Stretches the bar across its parent's top or bottom edge. Either of the two styles tested first
// leaves place and size to the program.
void AlignToolBar(HWND hwnd, const ToolBarState& state) {
  if (StyleOf(hwnd) & (CCS_NOPARENTALIGN | CCS_NORESIZE)) return;
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  RECT client;
  GetClientRect(parent, &client);
  const int height = state.rows * state.buttonSize.cy + kBarPadding;
  // CCS_BOTTOM shares its bits with CCS_TOP and CCS_NOMOVEY, so a plain nonzero test would also
  // take those for bottom.
  const bool bottom = (StyleOf(hwnd) & CCS_BOTTOM) == CCS_BOTTOM;
  // The height rests on state.rows, so a layout must come first. When this move brings a WM_SIZE,
  // the bar wraps at its new width and aligns again, which settles once the size stops changing.
  MoveWindow(hwnd, 0, bottom ? client.bottom - height : 0, client.right, height, TRUE);
}

// Messages that name a button by its command id and set or ask one flag.
std::optional<LRESULT> FlagMessage(HWND hwnd, ToolBarState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  static const std::pair<UINT, BYTE> kSetters[] = {{TB_ENABLEBUTTON, TBSTATE_ENABLED}, {TB_PRESSBUTTON, TBSTATE_PRESSED},
                                                   {TB_HIDEBUTTON, TBSTATE_HIDDEN}, {TB_INDETERMINATE, TBSTATE_INDETERMINATE},
                                                   {TB_MARKBUTTON, TBSTATE_MARKED}};
  static const std::pair<UINT, BYTE> kQueries[] = {
      {TB_ISBUTTONENABLED, TBSTATE_ENABLED}, {TB_ISBUTTONCHECKED, TBSTATE_CHECKED}, {TB_ISBUTTONPRESSED, TBSTATE_PRESSED},
      {TB_ISBUTTONHIDDEN, TBSTATE_HIDDEN}, {TB_ISBUTTONINDETERMINATE, TBSTATE_INDETERMINATE}};
  // An unknown command id gives FALSE here but -1 in the queries below, where 0 already means that
  // the flag is off.
  for (const auto& [code, flag] : kSetters) {
    if (message != code) continue;
    const int index = ButtonIndexOf(state, wParam);
    if (index < 0) return FALSE;
    SetFlag(hwnd, state.buttons[index], flag, LOWORD(lParam) != 0);
    // Of these flags only the hidden one changes an item's width; for the others the repaint from
    // SetFlag is enough.
    if (flag == TBSTATE_HIDDEN) Relayout(hwnd, state);
    return TRUE;
  }
  for (const auto& [code, flag] : kQueries) {
    if (message != code) continue;
    const int index = ButtonIndexOf(state, wParam);
    if (index < 0) return -1;
    return (state.buttons[index].state & flag) != 0;
  }
  // Kept out of the setter table because checking a group button must also uncheck its neighbours,
  // which Check does.
  if (message == TB_CHECKBUTTON) {
    const int index = ButtonIndexOf(state, wParam);
    if (index < 0) return FALSE;
    Check(hwnd, state, static_cast<size_t>(index), LOWORD(lParam) != 0);
    return TRUE;
  }
  // An empty result means the message is not handled here, as opposed to handled with result 0, so
  // ToolBarWindowProc goes on to the next handler.
  return std::nullopt;
}

std::optional<LRESULT> ButtonMessage(HWND hwnd, ToolBarState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Accepted but not stored: AddButtons steps through the caller's array by the size of TBBUTTON
    // as compiled here.
    case TB_BUTTONSTRUCTSIZE: return 0;
    case TB_ADDBUTTONS: return AddButtons(hwnd, state, state.buttons.size(), wParam, reinterpret_cast<const TBBUTTON*>(lParam));
    case TB_INSERTBUTTON:
      // An index past the end appends: 99 on a bar of three buttons becomes 3.
      return AddButtons(hwnd, state, std::min<size_t>(wParam, state.buttons.size()), 1, reinterpret_cast<const TBBUTTON*>(lParam));
    case TB_DELETEBUTTON:
      if (!state.Valid(wParam)) return FALSE;
      state.buttons.erase(state.buttons.begin() + static_cast<ptrdiff_t>(wParam));
      Relayout(hwnd, state);
      return TRUE;
    case TB_BUTTONCOUNT: return static_cast<LRESULT>(state.buttons.size());
    case TB_GETBUTTON:
      if (!state.Valid(wParam) || !lParam) return FALSE;
      *reinterpret_cast<TBBUTTON*>(lParam) = ToTbButton(state.buttons[wParam]);
      return TRUE;
    case TB_COMMANDTOINDEX: return ButtonIndexOf(state, wParam);
    case TB_SETSTATE: {
      const int index = ButtonIndexOf(state, wParam);
      if (index < 0) return FALSE;
      // Replaces all state bits at once, the hidden one among them, so the bar is laid out again
      // and not just repainted.
      state.buttons[index].state = static_cast<BYTE>(LOWORD(lParam));
      Relayout(hwnd, state);
      return TRUE;
    }
    case TB_GETSTATE: {
      const int index = ButtonIndexOf(state, wParam);
      return index < 0 ? -1 : state.buttons[index].state;
    }
    case TB_GETITEMRECT: return ToolBarItemRect(state, wParam, reinterpret_cast<RECT*>(lParam));
    case TB_GETRECT: {
      const int index = ButtonIndexOf(state, wParam);
      return index >= 0 && ToolBarItemRect(state, static_cast<WPARAM>(index), reinterpret_cast<RECT*>(lParam));
    }
    case TB_GETBUTTONINFO: return GetButtonInfo(state, wParam, reinterpret_cast<TBBUTTONINFO*>(lParam));
    case TB_SETBUTTONINFO: return SetButtonInfo(hwnd, state, wParam, reinterpret_cast<const TBBUTTONINFO*>(lParam));
    default: return std::nullopt;
  }
}

std::optional<LRESULT> BarMessage(HWND hwnd, ToolBarState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TB_SETBUTTONSIZE:
      state.buttonSize = SIZE{LOWORD(lParam), HIWORD(lParam)};
      Relayout(hwnd, state);
      return TRUE;
    case TB_GETBUTTONSIZE: return MAKELONG(state.buttonSize.cx, state.buttonSize.cy);
    // No new layout is needed, since item rects depend on the button size and not on the bitmap
    // size.
    case TB_SETBITMAPSIZE:
      state.bitmapSize = SIZE{LOWORD(lParam), HIWORD(lParam)};
      return TRUE;
    case TB_AUTOSIZE: AlignToolBar(hwnd, state); return 0;
    case TB_GETROWS: return state.rows;
    // Hands back the previous list. The bar just stores the handle and does not destroy the list
    // it replaces.
    case TB_SETIMAGELIST: return reinterpret_cast<LRESULT>(std::exchange(state.images, reinterpret_cast<HIMAGELIST>(lParam)));
    case TB_GETIMAGELIST: return reinterpret_cast<LRESULT>(state.images);
    case TB_SETTOOLTIPS: state.tooltips = reinterpret_cast<HWND>(wParam); return 0;
    case TB_GETTOOLTIPS: return reinterpret_cast<LRESULT>(state.tooltips);
    case TB_SETSTYLE:
      // The style must be set before the layout, because WrapWidth reads the wrapable bit from the
      // window.
      SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>(lParam));
      Relayout(hwnd, state);
      return 0;
    case TB_GETSTYLE: return StyleOf(hwnd);
    case TB_SETEXTENDEDSTYLE: {
      // Drop-down arrows change the buttons' widths.
      const DWORD previous = std::exchange(state.exStyle, static_cast<DWORD>(lParam));
      Relayout(hwnd, state);
      return previous;
    }
    case TB_GETEXTENDEDSTYLE: return state.exStyle;
    default: return std::nullopt;
  }
}

// The bar's tool tip control hears the mouse over the bar, so that a
// button's tip shows when the pointer rests on it.
void RelayToTips(HWND hwnd, const ToolBarState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!state.tooltips || message < WM_MOUSEFIRST || message > WM_MOUSELAST) return;
  // Time and screen position are left zero; the Relay function in CtlToolTip.cpp works from the
  // window, the message and the client point in lParam.
  MSG relayed{hwnd, message, wParam, lParam, 0, {}};
  SendMessage(state.tooltips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

}  // namespace

// The handlers are tried in turn and the first one with a result ends the message. Mouse messages
// they leave go to the tips before the bar acts on them, so a press takes the tip down before the
// parent is notified.
LRESULT ToolBarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = TrackControlState<ToolBarState>(hwnd, message);
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  if (auto result = state->font.Handle(hwnd, message, wParam, lParam)) return *result;
  if (auto result = FlagMessage(hwnd, *state, message, wParam, lParam)) return *result;
  if (auto result = ButtonMessage(hwnd, *state, message, wParam, lParam)) return *result;
  if (auto result = BarMessage(hwnd, *state, message, wParam, lParam)) return *result;
  RelayToTips(hwnd, *state, message, wParam, lParam);
  switch (message) {
    case WM_CREATE: AlignToolBar(hwnd, *state); return 0;
    case WM_SIZE:
      // The layout comes first, since AlignToolBar computes the height from the rows it found.
      Relayout(hwnd, *state);
      AlignToolBar(hwnd, *state);
      return 0;
    case WM_LBUTTONDOWN: OnToolBarButtonDown(hwnd, *state, PointOf(lParam)); return 0;
    case WM_LBUTTONUP: OnToolBarButtonUp(hwnd, *state, PointOf(lParam)); return 0;
    case WM_COMMAND:
    case WM_NOTIFY:
      // From a control placed on the bar: its owner is the bar's parent.
      return SendMessage(GetParent(hwnd), message, wParam, lParam);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace win32
