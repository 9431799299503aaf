#include "gdi/GdiObject.h"

#include <mutex>
#include <unordered_map>

namespace gdi {
namespace {

struct HandleTable {
  std::mutex mutex;
  std::unordered_map<const void*, std::shared_ptr<Object>> objects;
};

HandleTable& TheHandleTable() {
  static HandleTable* table = new HandleTable;  // outlives every static that may free handles
  return *table;
}

}  // namespace

HGDIOBJ Register(std::shared_ptr<Object> object) {
  if (!object) return nullptr;
  HandleTable& table = TheHandleTable();
  std::lock_guard lock(table.mutex);
  void* handle = object.get();
  table.objects.emplace(handle, std::move(object));
  return handle;
}

std::shared_ptr<Object> Lookup(const void* handle) {
  if (!handle) return nullptr;
  HandleTable& table = TheHandleTable();
  std::lock_guard lock(table.mutex);
  auto found = table.objects.find(handle);
  return found == table.objects.end() ? nullptr : found->second;
}

bool Unregister(const void* handle) {
  HandleTable& table = TheHandleTable();
  std::shared_ptr<Object> doomed;  // destroyed after the lock is released
  std::lock_guard lock(table.mutex);
  auto found = table.objects.find(handle);
  if (found == table.objects.end() || found->second->IsStock()) return false;
  doomed = std::move(found->second);
  table.objects.erase(found);
  return true;
}

}  // namespace gdi
