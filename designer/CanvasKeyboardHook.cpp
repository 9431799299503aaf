#include "designer/CanvasKeyboardHook.h"

#include "designer/CEditor.h"
#include "instruments/CInstrument.h"
#include "instruments/ReviewState.h"
#include "win32/Hook.h"
#include "win32/UserKeyboard.h"
#include "win32/Window.h"

namespace panelsmith {
namespace {

// The hook of the thread and the canvas it serves.
struct ThreadHook {
  HHOOK hook = nullptr;
  CEditor* canvas = nullptr;
};

thread_local ThreadHook t_hook;

constexpr int kContextMenuInset = 10;
constexpr LPARAM kKeyReleased = LPARAM(1) << 31;

bool IsKeyHeld(int key) { return GetKeyState(key) < 0; }

// Whether the key goes to the canvas or a window inside it.
bool KeyGoesToCanvas(const CEditor& canvas) {
  const HWND focus = GetFocus();
  return focus && canvas.m_hWnd && (focus == canvas.m_hWnd || IsChild(canvas.m_hWnd, focus));
}

CInstrument* CurrentInstrumentOf(CEditor& canvas) {
  CInstrument* current = TheReviewState().currentInstrument;
  return current && current->m_screen == &canvas && current->m_hWnd ? current : nullptr;
}

bool MoveInstrument(CEditor& canvas, CInstrument& instrument, int dx, int dy) {
  CRect rect;
  instrument.GetWindowRect(&rect);
  canvas.ClientWindow()->ScreenToClient(&rect);
  rect.OffsetRect(dx, dy);
  instrument.MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
  canvas.StatusBar().ShowPosition(rect.left, rect.top);
  instrument.MarkModified();
  return true;
}

bool OpenInstrumentMenu(CInstrument& instrument) {
  CRect rect;
  instrument.GetWindowRect(&rect);
  instrument.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(instrument.m_hWnd),
                         MAKELPARAM(rect.left + kContextMenuInset, rect.top + kContextMenuInset));
  return true;
}

}  // namespace

void CanvasKeyboardHook::Install(CEditor* canvas) {
  if (t_hook.hook) return;
  t_hook.hook = SetWindowsHookEx(WH_KEYBOARD, HookProc, nullptr, GetCurrentThreadId());
  if (t_hook.hook) t_hook.canvas = canvas;
}

void CanvasKeyboardHook::Remove(CEditor* canvas) {
  if (!t_hook.hook || t_hook.canvas != canvas) return;
  UnhookWindowsHookEx(t_hook.hook);
  t_hook = ThreadHook{};
}

bool CanvasKeyboardHook::IsInstalled() { return t_hook.hook != nullptr; }

bool CanvasKeyboardHook::HandleKeyDown(CEditor& canvas, UINT key) {
  if (!canvas.m_designMode || !KeyGoesToCanvas(canvas)) return false;
  CInstrument* current = CurrentInstrumentOf(canvas);
  const bool control = IsKeyHeld(VK_CONTROL);
  if (control && key == 'V' && !current) return canvas.PasteInstrument();
  if (!current || !current->m_bReady) return false;
  if (control) {
    if (key != 'C') return false;
    canvas.SetCopiedInstrument(current);
    return true;
  }
  switch (key) {
    case VK_DELETE: current->DeleteAtDesignTime(); return true;
    case VK_LEFT: return MoveInstrument(canvas, *current, -1, 0);
    case VK_RIGHT: return MoveInstrument(canvas, *current, 1, 0);
    case VK_UP: return MoveInstrument(canvas, *current, 0, -1);
    case VK_DOWN: return MoveInstrument(canvas, *current, 0, 1);
    case VK_APPS: return OpenInstrumentMenu(*current);
    default: return false;
  }
}

LRESULT CALLBACK CanvasKeyboardHook::HookProc(int code, WPARAM wParam, LPARAM lParam) {
  const HHOOK hook = t_hook.hook;
  if (code == HC_ACTION && !(lParam & kKeyReleased) && t_hook.canvas &&
      HandleKeyDown(*t_hook.canvas, static_cast<UINT>(wParam)))
    return 1;
  return CallNextHookEx(hook, code, wParam, lParam);
}

}  // namespace panelsmith
