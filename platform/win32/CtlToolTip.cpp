// The tooltip control: tools (a window, or a rectangle of one) with their
// texts. Mouse messages relayed to it (TTM_RELAYEVENT) make the tool under
// the mouse current; after the initial delay the tip shows (TTN_SHOW) with
// the tool's text, asked for with TTN_GETDISPINFO when the tool gave
// LPSTR_TEXTCALLBACK; leaving the tool or pressing a button pops it
// (TTN_POP), as does the end of the pop delay. The shown tip takes the size
// of its text and stands under the pointer.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "win32/CtlInternal.h"
#include "win32/DialogTemplate.h"
#include "win32/Message.h"
#include "win32/PaintHooks.h"
#include "win32/Timer.h"
#include "win32/UserCursor.h"
#include "win32/Window.h"

namespace win32 {
namespace {

// Neither timer is meant to repeat: Show stops the show timer as it starts, and Pop stops both.
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
constexpr int kDefaultInitial = 500;
// The text's margin inside the tip's outline, and how far under the
// pointer's hot spot the tip stands (below the arrow's shape).
constexpr SIZE kTipMargin{4, 2};
constexpr int kBelowPointer = 20;

// One registered tool. The text is a copy held here; after SetToolText, info.lpszText is either
// LPSTR_TEXTCALLBACK or null and no longer the caller's pointer.
struct Tool {
  TTTOOLINFO info{};
  std::u16string text;
};

struct ToolTipState {
  std::vector<Tool> tools;
  bool active = true;
  // Index of the tool under the mouse, or -1. It may be set while no tip is shown, during the
  // initial delay or after a click took the tip away.
  int current = -1;
  bool shown = false;
  // Indexed by the TTDT_ codes: automatic, reshow, autopop, initial. The defaults come to 500,
  // 100, 5000 and 500 milliseconds.
  int delays[4] = {kDefaultInitial, kDefaultInitial / 5, kDefaultInitial * 10, kDefaultInitial};
  // Zero or less means no limit, and the tip stays on one line.
  int maxWidth = -1;
  ControlFont font;
};

// A tool's identity is its window and id together; the rect, flags and text play no part.
bool Same(const TTTOOLINFO& a, const TTTOOLINFO& b) { return a.hwnd == b.hwnd && a.uId == b.uId; }

int FindTool(const ToolTipState& state, const TTTOOLINFO* info) {
  if (!info) return -1;
  for (size_t index = 0; index < state.tools.size(); ++index)
    if (Same(state.tools[index].info, *info)) return static_cast<int>(index);
  return -1;
}

// Call it after info has been overwritten, since it replaces the pointer copied with it. A null or
// a resource id passes IS_INTRESOURCE and leaves the text empty.
void SetToolText(Tool& tool, LPTSTR text) {
  tool.info.lpszText = text == LPSTR_TEXTCALLBACK ? LPSTR_TEXTCALLBACK : nullptr;
  tool.text = text == LPSTR_TEXTCALLBACK || IS_INTRESOURCE(text) ? std::u16string() : TextOf(text);
}

// The window and the client point a relayed mouse message is about.
bool ToolContains(const Tool& tool, HWND window, POINT point) {
  // For a whole-window tool uId is the window handle itself, and the rect is not looked at.
  if (tool.info.uFlags & TTF_IDISHWND) return reinterpret_cast<HWND>(tool.info.uId) == window;
  return tool.info.hwnd == window && PtInRect(&tool.info.rect, point);
}

// A callback tool is asked each time its text is needed and the answer is not kept, so the text
// may differ from one showing to the next.
std::u16string TextFor(HWND hwnd, Tool& tool) {
  if (tool.info.lpszText != LPSTR_TEXTCALLBACK) return tool.text;
  NMTTDISPINFO info{};
  // lpszText starts out at the structure's own buffer, so the owner can either write into szText
  // or point lpszText at a string of its own.
  info.lpszText = info.szText;
  info.uFlags = tool.info.uFlags;
  info.lParam = tool.info.lParam;
  info.hdr.hwndFrom = hwnd;
  info.hdr.idFrom = tool.info.uId;
  info.hdr.code = TTN_GETDISPINFO;
  // The tool's window (or, for a whole-window tool, its owner) supplies it.
  SendMessage(tool.info.hwnd, WM_NOTIFY, tool.info.uId, reinterpret_cast<LPARAM>(&info));
  return IS_INTRESOURCE(info.lpszText) ? std::u16string() : TextOf(info.lpszText);
}

void NotifyOwner(HWND hwnd, const Tool& tool, UINT code) {
  NMHDR header{hwnd, tool.info.uId, code};
  SendMessage(tool.info.hwnd, WM_NOTIFY, tool.info.uId, reinterpret_cast<LPARAM>(&header));
}

// The timers are stopped even when nothing is shown, which also cancels a tip still waiting for
// its delay. current is left as it is, so callers that change it must pop first, or TTN_POP would
// go to the wrong tool.
void Pop(HWND hwnd, ToolTipState& state) {
  KillTimer(hwnd, kShowTimer);
  KillTimer(hwnd, kPopTimer);
  if (!state.shown) return;
  state.shown = false;
  ShowWindow(hwnd, SW_HIDE);
  if (state.current >= 0) NotifyOwner(hwnd, state.tools[state.current], TTN_POP);
}

// The text on one line in the tip's font, or as wide as the widest tip
// allows with its lines below one another; an estimate from the dialog
// font's average character where no drawing layer measures.
SIZE TipSize(HWND hwnd, const ToolTipState& state, const std::u16string& text) {
  const PaintHooks* hooks = InstalledPaintHooks();
  SIZE size{};
  if (hooks && hooks->measureText) {
    size = hooks->measureText(hwnd, text);
  } else {
    const SIZE average = DialogBaseUnitsOf(8);
    size = SIZE{average.cx * static_cast<LONG>(text.size()), average.cy};
  }
  if (state.maxWidth > 0 && size.cx > state.maxWidth) {
    // Rounds up: a text 250 wide with a limit of 100 gives (250 + 99) / 100 = 3 lines. With the
    // margins the tip is then 108 wide.
    const LONG lines = (size.cx + state.maxWidth - 1) / state.maxWidth;
    size = SIZE{state.maxWidth, size.cy * lines};
  }
  return SIZE{size.cx + 2 * kTipMargin.cx, size.cy + 2 * kTipMargin.cy};
}

// Under the pointer, kept on the screen.
void PlaceTip(HWND hwnd, const ToolTipState& state, const std::u16string& text) {
  const SIZE size = TipSize(hwnd, state, text);
  POINT pointer{};
  GetCursorPos(&pointer);
  // The outer max wins, so a tip wider than the screen starts at 0 and runs off the right side.
  const int x = std::max(0, std::min<int>(pointer.x, GetSystemMetrics(SM_CXSCREEN) - size.cx));
  int y = pointer.y + kBelowPointer;
  // Near the bottom the tip flips above the pointer. On a screen 600 high, with the pointer at 570
  // and a tip 20 high, 590 + 20 is too low, so it stands at 550.
  if (y + size.cy > GetSystemMetrics(SM_CYSCREEN)) y = std::max<int>(0, pointer.y - size.cy);
  SetWindowPos(hwnd, HWND_TOPMOST, x, y, size.cx, size.cy, SWP_NOACTIVATE);
}

// Runs when the delay ends, on TTM_POPUP, and again on a shown tip whose text or look must be
// renewed.
void Show(HWND hwnd, ToolTipState& state) {
  KillTimer(hwnd, kShowTimer);
  if (state.current < 0 || !state.active) return;
  Tool& tool = state.tools[state.current];
  const std::u16string text = TextFor(hwnd, tool);
  if (text.empty()) return;
  SetWindowText(hwnd, text.c_str());
  PlaceTip(hwnd, state, text);
  // Sent once the tip has its text and place but before it is made visible, so an owner that moves
  // the window in its handler does so unseen.
  NotifyOwner(hwnd, tool, TTN_SHOW);
  state.shown = true;
  ShowWindow(hwnd, SW_SHOWNA);
  // Setting a running timer again restarts it, so a renewed tip gets its full time.
  SetTimer(hwnd, kPopTimer, static_cast<UINT>(state.delays[TTDT_AUTOPOP]), nullptr);
}

void Relay(HWND hwnd, ToolTipState& state, const MSG* msg) {
  if (!msg || !state.active) return;
  if (msg->message != WM_MOUSEMOVE) {
    // The range covers down, up and double-click of the left, right and middle buttons; the wheel
    // lies above it and leaves the tip alone.
    if (msg->message >= WM_LBUTTONDOWN && msg->message <= WM_MBUTTONDBLCLK) Pop(hwnd, state);
    return;
  }
  const POINT point = PointOf(msg->lParam);
  int under = -1;
  // Where tools overlap, the one added first wins.
  for (size_t index = 0; index < state.tools.size() && under < 0; ++index)
    if (ToolContains(state.tools[index], msg->hwnd, point)) under = static_cast<int>(index);
  // Moving about inside one tool does not restart the delay. After a click or the end of the pop
  // delay, the tip comes back only once the mouse has left the tool and entered again.
  if (under == state.current) return;
  Pop(hwnd, state);
  state.current = under;
  if (under >= 0) SetTimer(hwnd, kShowTimer, static_cast<UINT>(state.delays[TTDT_INITIAL]), nullptr);
}

LRESULT AddTool(ToolTipState& state, const TTTOOLINFO* info) {
  if (!info || FindTool(state, info) >= 0) return FALSE;
  Tool tool;
  tool.info = *info;
  SetToolText(tool, info->lpszText);
  state.tools.push_back(std::move(tool));
  return TRUE;
}

void DeleteTool(HWND hwnd, ToolTipState& state, const TTTOOLINFO* info) {
  const int index = FindTool(state, info);
  if (index < 0) return;
  if (index == state.current) {
    // Must come before the erase, because TTN_POP is sent with the data of the tool being removed.
    Pop(hwnd, state);
    state.current = -1;
  } else if (index < state.current) {
    // Erasing an earlier tool shifts the rest down: with current at 3, deleting tool 1 makes it 2.
    --state.current;
  }
  state.tools.erase(state.tools.begin() + index);
}

LRESULT GetToolInfo(const ToolTipState& state, TTTOOLINFO* info) {
  const int index = FindTool(state, info);
  if (index < 0) return FALSE;
  // Saved first, because the assignment below overwrites the whole structure, the caller's buffer
  // pointer included.
  LPTSTR buffer = info->lpszText;
  const Tool& tool = state.tools[index];
  *info = tool.info;
  if (tool.info.lpszText == LPSTR_TEXTCALLBACK) return TRUE;
  info->lpszText = buffer;
  // The whole text is copied, so the caller's buffer must have room for its length plus one. A
  // null buffer asks for the other fields alone.
  if (buffer) CopyText(tool.text, buffer, static_cast<int>(tool.text.size()) + 1);
  return TRUE;
}

std::optional<LRESULT> ToolMessage(HWND hwnd, ToolTipState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* info = reinterpret_cast<TTTOOLINFO*>(lParam);
  switch (message) {
    case TTM_ADDTOOL: return AddTool(state, info);
    case TTM_DELTOOL: DeleteTool(hwnd, state, info); return 0;
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(state.tools.size());
    case TTM_GETTOOLINFO: return GetToolInfo(state, info);
    case TTM_SETTOOLINFO: {
      const int index = FindTool(state, info);
      if (index < 0) return 0;
      state.tools[index].info = *info;
      SetToolText(state.tools[index], info->lpszText);
      return 0;
    }
    case TTM_NEWTOOLRECT: {
      const int index = FindTool(state, info);
      if (index >= 0) state.tools[index].info.rect = info->rect;
      return 0;
    }
    case TTM_UPDATETIPTEXT: {
      const int index = FindTool(state, info);
      if (index < 0) return 0;
      SetToolText(state.tools[index], info->lpszText);
      // Show measures and places the tip again, since the new text may need another size.
      if (index == state.current && state.shown) Show(hwnd, state);
      return 0;
    }
    case TTM_GETTEXT: {
      const int index = FindTool(state, info);
      if (index < 0 || !info->lpszText) return 0;
      // A wParam of 0 stands for a buffer of 80 characters.
      CopyText(TextFor(hwnd, state.tools[index]), info->lpszText, wParam ? static_cast<int>(wParam) : 80);
      return 0;
    }
    case TTM_HITTEST: {
      auto* hit = reinterpret_cast<TTHITTESTINFO*>(lParam);
      if (!hit) return FALSE;
      // Looks at the tools alone: it works while the control is inactive and does not change the
      // current tool.
      for (const Tool& tool : state.tools)
        if (ToolContains(tool, hit->hwnd, hit->pt)) {
          hit->ti = tool.info;
          return TRUE;
        }
      return FALSE;
    }
    default: return std::nullopt;
  }
}

}  // namespace

LRESULT ToolTipWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = TrackControlState<ToolTipState>(hwnd, message);
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  if (auto result = state->font.Handle(hwnd, message, wParam, lParam)) return *result;
  if (auto result = ToolMessage(hwnd, *state, message, wParam, lParam)) return *result;
  switch (message) {
    case TTM_RELAYEVENT: Relay(hwnd, *state, reinterpret_cast<const MSG*>(lParam)); return 0;
    case TTM_ACTIVATE:
      state->active = wParam != 0;
      if (!state->active) Pop(hwnd, *state);
      return 0;
    case TTM_POPUP: Show(hwnd, *state); return 0;
    case TTM_POP: Pop(hwnd, *state); return 0;
    case TTM_UPDATE:
      if (state->shown) Show(hwnd, *state);
      return 0;
    case TTM_SETDELAYTIME:
      // One number sets all three delays: 300 gives 300 initial, 60 reshow and 3000 autopop. A
      // negative number restores the default of 500 and what follows from it.
      if (wParam == TTDT_AUTOMATIC) {
        const int initial = lParam < 0 ? kDefaultInitial : static_cast<int>(lParam);
        state->delays[TTDT_INITIAL] = initial;
        state->delays[TTDT_RESHOW] = initial / 5;
        state->delays[TTDT_AUTOPOP] = initial * 10;
      } else if (wParam < 4) {
        state->delays[wParam] = static_cast<int>(lParam);
      }
      return 0;
    case TTM_GETDELAYTIME: return wParam < 4 ? state->delays[wParam] : 0;
    case TTM_SETMAXTIPWIDTH: return std::exchange(state->maxWidth, static_cast<int>(lParam));
    case TTM_GETMAXTIPWIDTH: return state->maxWidth;
    case WM_TIMER:
      if (wParam == kShowTimer) Show(hwnd, *state);
      if (wParam == kPopTimer) Pop(hwnd, *state);
      return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace win32
