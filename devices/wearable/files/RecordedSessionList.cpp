#include "devices/wearable/files/RecordedSessionList.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "win32/FileFind.h"
#include "win32/Path.h"

namespace QZR::Orvo::Files {

namespace {

constexpr size_t kNameUnits = 255;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool ReadSessionHeader(const std::u16string& path, OrvoSessionHeader* header) {
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(win32::NativePath(path).c_str(), "rb"));
  if (!file) return false;
  return std::fread(header, 1, sizeof *header, file.get()) == sizeof *header;
}

void RecordedSessionList::Begin(const std::u16string& folder) {
  active_ = true;
  folder_ = folder;
  AddMatches(folder + u"\\*.zsw");
  AddMatches(folder + u"\\*.zss");
}

void RecordedSessionList::AddMatches(const std::u16string& pattern) {
  WIN32_FIND_DATA found{};
  HANDLE search = FindFirstFile(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::u16string name(found.cFileName);
    if (name.size() > kNameUnits) continue;
    OrvoRecordedSessionEntry entry{};
    if (!ReadSessionHeader(folder_ + u"\\" + name, &entry.header)) continue;
    std::memcpy(entry.name, name.c_str(), (name.size() + 1) * sizeof(char16_t));
    entries_.push_back(entry);
  } while (FindNextFile(search, &found));
  FindClose(search);
}

void RecordedSessionList::End() {
  entries_.clear();
  active_ = false;
}

const OrvoRecordedSessionEntry* RecordedSessionList::Entry(uint32_t index) const {
  return active_ && index < entries_.size() ? &entries_[index] : nullptr;
}

}  // namespace QZR::Orvo::Files
