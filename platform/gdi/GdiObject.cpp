#include "gdi/GdiObject.h"

#include <array>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace gdi {
namespace {

// How many deleted objects of one kind are kept: more than a paint makes.
constexpr size_t kKeptPerType = 64;

struct HandleTable {
  using Objects = std::unordered_map<const void*, std::shared_ptr<Object>>;
  std::mutex mutex;
  Objects objects;
  // Deleted reusable objects by type (OBJ_PEN ... OBJ_ENHMETAFILE), each
  // still in its table node, so that reviving one allocates nothing.
  std::array<std::vector<Objects::node_type>, 16> kept;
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
  HandleTable::Objects::node_type node;  // destroyed after the lock is released
  {
    std::lock_guard lock(table.mutex);
    auto found = table.objects.find(handle);
    if (found == table.objects.end() || found->second->IsStock()) return false;
    node = table.objects.extract(found);
  }
  // Held elsewhere (selected into a DC), it lives on there and is not kept.
  Object& object = *node.mapped();
  const DWORD type = object.Type();
  if (!object.Reusable() || node.mapped().use_count() != 1 || type >= table.kept.size()) return true;
  object.Park();
  std::lock_guard lock(table.mutex);
  auto& kept = table.kept[type];
  if (kept.size() < kKeptPerType) {
    kept.reserve(kKeptPerType);
    kept.push_back(std::move(node));
  }
  return true;
}

HGDIOBJ Revive(DWORD type, Renewal renew, void* context) {
  HandleTable& table = TheHandleTable();
  if (type >= table.kept.size()) return nullptr;
  HandleTable::Objects::node_type node;
  {
    std::lock_guard lock(table.mutex);
    auto& kept = table.kept[type];
    if (kept.empty()) return nullptr;
    node = std::move(kept.back());
    kept.pop_back();
  }
  // Renewing may look up stock objects, which takes the lock.
  renew(*node.mapped(), context);
  HGDIOBJ handle = const_cast<void*>(node.key());
  std::lock_guard lock(table.mutex);
  table.objects.insert(std::move(node));
  return handle;
}

}  // namespace gdi
