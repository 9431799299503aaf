#include "win32/Hook.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "win32/Thread.h"
#include "win32/WinError.h"

namespace win32 {
namespace {

struct Hook {
  HHOOK handle;
  int kind;
  HOOKPROC proc;
  DWORD threadId;  // 0: every thread
};

struct HookTable {
  std::mutex mutex;
  std::vector<Hook> hooks;  // oldest first
  uintptr_t next = 0x20000;
};

// Never destroyed: a user-interface thread that is still ending when the
// process exits takes its hooks out after the static objects are gone.
HookTable& Hooks() {
  static HookTable& table = *new HookTable;
  return table;
}

// The chain that a hook of `kind` on the calling thread runs through: the
// thread's hooks newest first, then the process-wide ones newest first.
std::vector<Hook> ChainOf(int kind) {
  const DWORD thread = GetCurrentThreadId();
  auto& table = Hooks();
  std::lock_guard lock(table.mutex);
  std::vector<Hook> chain;
  for (auto it = table.hooks.rbegin(); it != table.hooks.rend(); ++it)
    if (it->kind == kind && it->threadId == thread) chain.push_back(*it);
  for (auto it = table.hooks.rbegin(); it != table.hooks.rend(); ++it)
    if (it->kind == kind && it->threadId == 0) chain.push_back(*it);
  return chain;
}

// The hooks the calling thread is running, innermost last. A hook hands
// the event on to the hook after the one running, whatever handle it
// passes to CallNextHookEx: Windows ignores that argument, and hooks that
// pass none are common.
thread_local std::vector<HHOOK> running;

LRESULT RunHook(const Hook& hook, int code, WPARAM wParam, LPARAM lParam) {
  running.push_back(hook.handle);
  const LRESULT result = hook.proc(code, wParam, lParam);
  running.pop_back();
  return result;
}

bool IsKnownKind(int kind) {
  return kind == WH_KEYBOARD || kind == WH_MOUSE || kind == WH_GETMESSAGE || kind == WH_MSGFILTER ||
         kind == WH_CBT;
}

}  // namespace

LRESULT CallHooks(int kind, int code, WPARAM wParam, LPARAM lParam) {
  const auto chain = ChainOf(kind);
  if (chain.empty()) return 0;
  return RunHook(chain.front(), code, wParam, lParam);
}

}  // namespace win32

HHOOK SetWindowsHookEx(int kind, HOOKPROC proc, HINSTANCE, DWORD threadId) {
  if (!proc || !win32::IsKnownKind(kind)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto& table = win32::Hooks();
  std::lock_guard lock(table.mutex);
  table.next += 4;
  const auto handle = reinterpret_cast<HHOOK>(table.next);
  table.hooks.push_back(win32::Hook{handle, kind, proc, threadId});
  return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  auto& table = win32::Hooks();
  std::lock_guard lock(table.mutex);
  const auto removed = std::erase_if(table.hooks, [&](const win32::Hook& entry) { return entry.handle == hook; });
  if (!removed) SetLastError(ERROR_INVALID_HOOK_HANDLE);
  return removed ? TRUE : FALSE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  if (!win32::running.empty()) hook = win32::running.back();
  int kind = 0;
  {
    auto& table = win32::Hooks();
    std::lock_guard lock(table.mutex);
    const auto it = std::find_if(table.hooks.begin(), table.hooks.end(),
                                 [&](const win32::Hook& entry) { return entry.handle == hook; });
    if (it == table.hooks.end()) return 0;
    kind = it->kind;
  }
  const auto chain = win32::ChainOf(kind);
  auto it = std::find_if(chain.begin(), chain.end(), [&](const win32::Hook& entry) { return entry.handle == hook; });
  if (it == chain.end() || ++it == chain.end()) return 0;
  return win32::RunHook(*it, code, wParam, lParam);
}

BOOL CallMsgFilter(LPMSG msg, int code) {
  if (!msg) return FALSE;
  return win32::CallHooks(WH_MSGFILTER, code, 0, reinterpret_cast<LPARAM>(msg)) ? TRUE : FALSE;
}
