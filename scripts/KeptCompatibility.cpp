#include "scripts/KeptCompatibility.h"

#include <functional>
#include <map>
#include <mutex>
#include <string_view>

#include "win32/FileApi.h"

namespace compatibility {
namespace {

struct Store {
  std::mutex mutex;
  std::map<std::string, uint32_t> references;
  std::map<std::string, KeptVerdict> verdicts;
};

Store& Kept() {
  static Store store;
  return store;
}

}  // namespace

FileContent ContentOf(const CString& path) {
  const HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  // One buffer for every file: the selection reads hundreds in a row.
  thread_local std::vector<char> buffer(1 << 16);
  FileContent content{true, 0, 0};
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file, buffer.data(), DWORD(buffer.size()), &read, nullptr)) {
      content.readable = false;
      break;
    }
    if (read == 0) break;
    content.length += read;
    const uint64_t piece = std::hash<std::string_view>{}(std::string_view(buffer.data(), read));
    content.hash = (content.hash ^ piece) * 0x9E3779B97F4A7C15ull + content.length;
  }
  CloseHandle(file);
  return content.readable ? content : FileContent{};
}

uint32_t ReferenceNumber(const std::string& reference) {
  Store& store = Kept();
  std::lock_guard lock(store.mutex);
  return store.references.try_emplace(reference, uint32_t(store.references.size())).first->second;
}

std::optional<KeptVerdict> FindKeptVerdict(const std::string& key) {
  Store& store = Kept();
  std::lock_guard lock(store.mutex);
  const auto kept = store.verdicts.find(key);
  if (kept == store.verdicts.end()) return std::nullopt;
  return kept->second;
}

void KeepVerdict(const std::string& key, KeptVerdict verdict) {
  Store& store = Kept();
  std::lock_guard lock(store.mutex);
  store.verdicts.insert_or_assign(key, std::move(verdict));
}

void ForgetKeptVerdicts() {
  Store& store = Kept();
  std::lock_guard lock(store.mutex);
  store.verdicts.clear();
}

}  // namespace compatibility
