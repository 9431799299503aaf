// The table that turns the key index a sensor sends (field 9) into the key
// of its scrambler. The sensor maker's keys are a setting, not code: a text
// file of nine lines "index key" in hexadecimal, read once when the library
// loads. A missing or malformed file leaves the table empty; every index then
// selects key 0 and streams stay scrambled, but the library still works.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace QZR {

class ZentrKeyTable {
 public:
  static constexpr size_t kEntries = 9;
  static constexpr const char* kFileName = "WireluxKeys.txt";

  // Replaces the table with the file's; false (and an empty table) when the
  // file is missing or is not nine well-formed lines.
  bool Load(const std::filesystem::path& file);
  bool Parse(std::string_view text);
  void Clear() { count_ = 0; }
  bool Empty() const { return count_ == 0; }
  // The key of an index; 0 for an index that is not in the table.
  uint32_t KeyFor(uint16_t index) const;

  // The library's one table, filled when the library loads.
  static ZentrKeyTable& Library();

 private:
  struct Entry {
    uint16_t index;
    uint32_t key;
  };
  std::array<Entry, kEntries> entries_{};
  size_t count_ = 0;
};

}  // namespace QZR
