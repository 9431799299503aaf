/*
 * Keeps one cursor state for the whole process, guarded by a mutex. A handle is either a standard
 * shape's number or the address of a registered resource's entry; LoadCursor hands them out,
 * SetCursor stores one unchecked, and ShownCursorShape turns it back into a standard shape. A
 * resource must be registered before it can be loaded. Change notices go out after the mutex is
 * released, so their receiver can ask for the shape without deadlocking.
 */
#include "win32/UserCursor.h"

#include <map>
#include <mutex>

#include "win32/DisplayHooks.h"

namespace win32 {
namespace {

// The resource number of the busy cursor the program asks for by number.
constexpr UINT_PTR kProgramBusyCursor = 3049;

// A registered cursor resource: its handle is the address of its entry.
struct ResourceCursor {
  UINT_PTR shape = 0;
};

struct CursorState {
  std::mutex mutex;
  HCURSOR current = reinterpret_cast<HCURSOR>(IDC_ARROW);
  int showCount = 0;
  // Handles point at these entries, so the container must never move them; a map keeps them in
  // place as others are added.
  std::map<UINT, ResourceCursor> resources;
};

CursorState& CursorStateOf() {
  static CursorState state;
  return state;
}

bool IsStandard(UINT_PTR id) {
  for (LPCTSTR known : {IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE,
                        IDC_SIZENS, IDC_SIZEALL, IDC_NO, IDC_HAND, IDC_APPSTARTING})
    if (reinterpret_cast<UINT_PTR>(known) == id) return true;
  return false;
}

void TellCursorChanged() { NotifyCursorChanged(); }

}  // namespace

UINT_PTR ShownCursorShape() {
  CursorState& state = CursorStateOf();
  std::lock_guard lock(state.mutex);
  if (state.showCount < 0 || !state.current) return 0;
  const auto id = reinterpret_cast<UINT_PTR>(state.current);
  if (IsStandard(id)) return id;
  // The handle is only compared with entry addresses, never dereferenced, so an unknown one falls
  // through to the arrow.
  for (const auto& [number, resource] : state.resources)
    if (reinterpret_cast<HCURSOR>(const_cast<ResourceCursor*>(&resource)) == state.current) return resource.shape;
  return reinterpret_cast<UINT_PTR>(IDC_ARROW);
}

void RegisterCursorResource(UINT id, LPCTSTR standardShape) {
  CursorState& state = CursorStateOf();
  std::lock_guard lock(state.mutex);
  // Registering a number again changes the shape in place, and handles already loaded stay valid.
  state.resources[id].shape = reinterpret_cast<UINT_PTR>(standardShape);
}

}  // namespace win32

HCURSOR LoadCursor(HINSTANCE instance, LPCTSTR name) {
  const auto id = reinterpret_cast<UINT_PTR>(name);
  if (!IS_INTRESOURCE(name)) return nullptr;
  // Tested before the registered resources, so an entry under this number is never reached.
  if (instance && id == win32::kProgramBusyCursor) return reinterpret_cast<HCURSOR>(IDC_WAIT);
  if (!instance) return win32::IsStandard(id) ? reinterpret_cast<HCURSOR>(id) : nullptr;
  win32::CursorState& state = win32::CursorStateOf();
  std::lock_guard lock(state.mutex);
  const auto it = state.resources.find(static_cast<UINT>(id));
  return it == state.resources.end() ? nullptr : reinterpret_cast<HCURSOR>(&it->second);
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old;
  {
    std::lock_guard lock(win32::CursorStateOf().mutex);
    old = win32::CursorStateOf().current;
    if (old == cursor) return old;
    win32::CursorStateOf().current = cursor;
  }
  win32::TellCursorChanged();
  return old;
}

HCURSOR GetCursor() {
  std::lock_guard lock(win32::CursorStateOf().mutex);
  return win32::CursorStateOf().current;
}

int ShowCursor(BOOL show) {
  int count;
  {
    std::lock_guard lock(win32::CursorStateOf().mutex);
    // From 0, two hides give -2, and it takes two shows to bring the cursor back.
    count = win32::CursorStateOf().showCount += show ? 1 : -1;
  }
  win32::TellCursorChanged();
  return count;
}
