#include "win32/KernelObject.h"

#include <condition_variable>
#include <unordered_map>

#include "win32/WinError.h"

namespace win32 {
namespace {

struct HandleTable {
  std::mutex mutex;
  std::unordered_map<HANDLE, std::shared_ptr<KernelObject>> objects;
  uintptr_t next = 0x1000;
};

HandleTable& HandleTableOf() {
  static HandleTable table;
  return table;
}

}  // namespace

HANDLE NewHandle(std::shared_ptr<KernelObject> object) {
  auto& table = HandleTableOf();
  std::lock_guard lock(table.mutex);
  // Handle values are multiples of four, as on Windows, and never reused
  // within a run, so a stale handle can't reach a newer object.
  table.next += 4;
  const auto handle = reinterpret_cast<HANDLE>(table.next);
  table.objects.emplace(handle, std::move(object));
  return handle;
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle) {
  auto& table = HandleTableOf();
  std::lock_guard lock(table.mutex);
  const auto it = table.objects.find(handle);
  if (it == table.objects.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return it->second;
}

void SetLastErrorInvalidHandle() { SetLastError(ERROR_INVALID_HANDLE); }

std::shared_ptr<KernelObject> RemoveHandle(HANDLE handle) {
  auto& table = HandleTableOf();
  std::lock_guard lock(table.mutex);
  const auto it = table.objects.find(handle);
  if (it == table.objects.end()) return nullptr;
  auto object = std::move(it->second);
  table.objects.erase(it);
  return object;
}

}  // namespace win32

BOOL CloseHandle(HANDLE handle) {
  // The object is destroyed outside the table lock: its destructor may close
  // other handles or join a thread.
  auto object = win32::RemoveHandle(handle);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  object.reset();
  return TRUE;
}

BOOL DuplicateHandle(HANDLE, HANDLE source, HANDLE, LPHANDLE target, DWORD, BOOL, DWORD options) {
  auto object = win32::LookupHandle(source);
  if (!object || !target) {
    if (object) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *target = win32::NewHandle(object);
  if (options & DUPLICATE_CLOSE_SOURCE) CloseHandle(source);
  return TRUE;
}
