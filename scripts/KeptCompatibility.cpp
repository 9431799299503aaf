/*
 * Holds reference numbers and test verdicts in one process-wide store, and reduces files to a
 * length and a hash for comparison. Each function that touches the store takes its mutex for the
 * whole call.
 */
#include "scripts/KeptCompatibility.h"

#include <algorithm>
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
  // One buffer for every file: the selection reads hundreds in a row.
  thread_local std::vector<char> bytes;
  if (!win32::ReadWholeFile(path, FILE_SHARE_READ | FILE_SHARE_WRITE, bytes)) return {};
  return ContentOf(bytes);
}

FileContent ContentOf(std::span<const char> file) {
  // In pieces of 64 KiB, each hashed where it lies.
  constexpr size_t kPiece = 1 << 16;
  // An empty file is readable with length 0 and hash 0; only the flag tells it from an unreadable
  // one.
  FileContent content{true, 0, 0};
  for (size_t offset = 0; offset < file.size(); offset += kPiece) {
    const std::string_view piece(file.data() + offset, std::min(kPiece, file.size() - offset));
    content.length += piece.size();
    // The previous hash and the running length enter each round, so the order of the pieces
    // counts.
    content.hash = (content.hash ^ std::hash<std::string_view>{}(piece)) * 0x9E3779B97F4A7C15ull + content.length;
  }
  return content;
}

uint32_t ReferenceNumber(const std::string& reference) {
  Store& store = Kept();
  std::lock_guard lock(store.mutex);
  // The size before the insertion becomes the number: 0, then 1, and so on. References are never
  // erased, so no number is given twice.
  return store.references.try_emplace(reference, uint32_t(store.references.size())).first->second;
}

std::optional<KeptVerdict> FindKeptVerdict(const std::string& key) {
  Store& store = Kept();
  std::lock_guard lock(store.mutex);
  const auto kept = store.verdicts.find(key);
  if (kept == store.verdicts.end()) return std::nullopt;
  // Returns a copy, which stays valid after the lock is released.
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
