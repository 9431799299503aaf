#include "devices/wireless/ZentrKeyTable.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>

namespace QZR {
namespace {

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

template <typename T>
std::optional<T> Hex(std::string_view text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

bool ZentrKeyTable::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Clear();
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str());
}

bool ZentrKeyTable::Parse(std::string_view text) {
  Clear();
  std::array<Entry, kEntries> read{};
  size_t count = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.empty()) continue;
    const auto gap = line.find_first_of(" \t");
    if (gap == std::string_view::npos || count == kEntries) return false;
    const auto index = Hex<uint16_t>(line.substr(0, gap));
    const auto key = Hex<uint32_t>(Trim(line.substr(gap)));
    if (!index || !key) return false;
    read[count++] = {*index, *key};
  }
  if (count != kEntries) return false;
  entries_ = read;
  count_ = count;
  return true;
}

uint32_t ZentrKeyTable::KeyFor(uint16_t index) const {
  for (size_t i = 0; i < count_; ++i)
    if (entries_[i].index == index) return entries_[i].key;
  return 0;
}

ZentrKeyTable& ZentrKeyTable::Library() {
  static ZentrKeyTable table;
  return table;
}

}  // namespace QZR
