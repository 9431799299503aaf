// The session files of one folder with their headers: raw ".zsw" files
// first, then RMS ".zss" files, each kind in the folder's order. Files that
// cannot be read whole, and names longer than an entry holds, are left out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devices/wearable/api/OrvoApi.h"

namespace QZR::Orvo::Files {

// The first 292 bytes of a file; false when it cannot be opened or is
// shorter (header then holds what was read).
bool ReadSessionHeader(const std::u16string& path, OrvoSessionHeader* header);

class RecordedSessionList {
 public:
  // Appends the folder's files; the list is not emptied first.
  void Begin(const std::u16string& folder);
  void End();
  uint32_t Count() const { return active_ ? static_cast<uint32_t>(entries_.size()) : 0; }
  // The entry at index while the list is active; null otherwise.
  const OrvoRecordedSessionEntry* Entry(uint32_t index) const;

 private:
  void AddMatches(const std::u16string& pattern);

  std::u16string folder_;
  bool active_ = false;
  std::vector<OrvoRecordedSessionEntry> entries_;
};

}  // namespace QZR::Orvo::Files
