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

constexpr LPARAM kKeyReleased = LPARAM(1) << 31;

// Whether the key goes to the canvas or a window inside it.
bool KeyGoesToCanvas(const CEditor& canvas) {
  const HWND focus = GetFocus();
  return focus && canvas.m_hWnd && (focus == canvas.m_hWnd || IsChild(canvas.m_hWnd, focus));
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
  // An instrument of another screen is not this canvas's to edit.
  const CInstrument* current = TheReviewState().currentInstrument;
  if (current && current->m_screen != &canvas) return false;
  return canvas.HandleDesignKey(key);
}

LRESULT CALLBACK CanvasKeyboardHook::HookProc(int code, WPARAM wParam, LPARAM lParam) {
  const HHOOK hook = t_hook.hook;
  if (code == HC_ACTION && !(lParam & kKeyReleased) && t_hook.canvas &&
      HandleKeyDown(*t_hook.canvas, static_cast<UINT>(wParam)))
    return 1;
  return CallNextHookEx(hook, code, wParam, lParam);
}

}  // namespace panelsmith
