// The DVD resume position in its text form: five lines ending in carriage
// return and line feed (none after the last): the disc's volume label, the
// play time in milliseconds, the title (0 is the disc's menu), the chapter
// from 1 and the title's chapter count. The label ties the position to one
// disc.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qz {

struct Dvd_bookmark {
  std::string label;
  int64_t time_ms = 0;
  int title = 0;
  int chapter = 0;
  int chapter_count = 0;
};

// The file's five lines.
std::string FormatDvdBookmark(const Dvd_bookmark& bookmark);
// What a file's text holds; a missing line leaves its field 0, and the time
// is read as a 32-bit number (0 beyond). False for a text that is not of this
// form: the structured-storage file another engine leaves under the same
// name.
bool ParseDvdBookmark(std::string_view text, Dvd_bookmark* bookmark);
}  // namespace qz
