#include "win32/OpenDatabases.h"

#include <sys/stat.h>

#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace win32 {
namespace {

using DatabaseFileId = std::pair<dev_t, ino_t>;

struct Registration {
  int count = 0;
  // Remembered so that a file that vanished behind our back (another
  // process) can still be unregistered.
  std::string path;
};

struct DatabaseRegistry {
  std::mutex mutex;
  std::map<DatabaseFileId, Registration> files;
};

// Never destroyed: databases held by other static objects close after the
// static destructors have run, and must still find the registry intact.
DatabaseRegistry& TheDatabaseRegistry() {
  static DatabaseRegistry* const registry = new DatabaseRegistry;
  return *registry;
}

std::optional<DatabaseFileId> DatabaseIdOf(const std::string& nativePath) {
  struct stat st;
  if (stat(nativePath.c_str(), &st) != 0) return std::nullopt;
  return DatabaseFileId{st.st_dev, st.st_ino};
}

}  // namespace

bool RegisterOpenDatabase(const std::string& nativePath) {
  const auto id = DatabaseIdOf(nativePath);
  if (!id) return false;
  auto& registry = TheDatabaseRegistry();
  std::lock_guard lock(registry.mutex);
  auto& registration = registry.files[*id];
  ++registration.count;
  registration.path = nativePath;
  return true;
}

void UnregisterOpenDatabase(const std::string& nativePath) {
  const auto id = DatabaseIdOf(nativePath);
  auto& registry = TheDatabaseRegistry();
  std::lock_guard lock(registry.mutex);
  auto it = id ? registry.files.find(*id) : registry.files.end();
  if (it == registry.files.end()) {
    for (it = registry.files.begin(); it != registry.files.end(); ++it) {
      if (it->second.path == nativePath) break;
    }
  }
  if (it == registry.files.end()) return;
  if (--it->second.count == 0) registry.files.erase(it);
}

bool IsOpenDatabase(const std::string& nativePath) {
  const auto id = DatabaseIdOf(nativePath);
  if (!id) return false;
  auto& registry = TheDatabaseRegistry();
  std::lock_guard lock(registry.mutex);
  return registry.files.count(*id) != 0;
}

}  // namespace win32
