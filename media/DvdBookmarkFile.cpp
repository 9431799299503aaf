/*
 * Turns a resume position into text and back. Both directions rely on the same fixed order of
 * fields, so a change to one needs the matching change in the other. Parsing clears the result
 * first, turns away compound files by their leading bytes and otherwise accepts whatever lines
 * there are.
 */
#include "media/DvdBookmarkFile.h"

#include <charconv>

namespace qz {

namespace {

constexpr unsigned char kCompoundFileSignature[] = {0xD0, 0xCF, 0x11, 0xE0};

bool IsCompoundFile(std::string_view text) {
  if (text.size() < sizeof kCompoundFileSignature) return false;
  for (size_t i = 0; i < sizeof kCompoundFileSignature; ++i)
    if (static_cast<unsigned char>(text[i]) != kCompoundFileSignature[i]) return false;
  return true;
}

// A line's number, 0 when it holds none or one beyond 32 bits.
int32_t ParseNumber(std::string_view line) {
  int32_t value = 0;
  // Reading stops at the first character that is not part of the number: "12abc" gives 12, while a
  // leading blank or plus sign gives 0.
  const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
  (void)end;
  return error == std::errc() ? value : 0;
}

}  // namespace

std::string FormatDvdBookmark(const Dvd_bookmark& bookmark) {
  return bookmark.label + "\r\n" + std::to_string(bookmark.time_ms) + "\r\n" + std::to_string(bookmark.title) +
         "\r\n" + std::to_string(bookmark.chapter) + "\r\n" + std::to_string(bookmark.chapter_count);
}

bool ParseDvdBookmark(std::string_view text, Dvd_bookmark* bookmark) {
  *bookmark = Dvd_bookmark();
  if (IsCompoundFile(text)) return false;
  std::string_view lines[5];
  for (std::string_view& line : lines) {
    if (text.empty()) break;
    const size_t end = text.find('\n');
    line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // After the last line the rest becomes empty, so the loop ends and the lines not reached stay
    // empty.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  bookmark->label = std::string(lines[0]);
  bookmark->time_ms = ParseNumber(lines[1]);
  bookmark->title = ParseNumber(lines[2]);
  bookmark->chapter = ParseNumber(lines[3]);
  bookmark->chapter_count = ParseNumber(lines[4]);
  return true;
}

}  // namespace qz
