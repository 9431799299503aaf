// A language library: a string table looked up by number. The main
// program's library and the upgrade utilities' are both built from this
// source, each with its own table.
//
// The table's text file is assembled into the library as it stands and read
// once, on the first lookup, into a sorted table of UTF-16 texts. The
// library is self-contained (no platform layer linked in), so loading it
// twice into a process never duplicates anyone's state.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "win32/VersionResource.h"

// The library's language; Spanish of Spain unless the build names another.
#ifndef AURELON_LANG_ID
#define AURELON_LANG_ID 0x0C0A
#endif

#define AURELON_LANG_EXPORT extern "C" __attribute__((visibility("default")))

asm(".pushsection .rodata\n"
    ".balign 16\n"
    "aurelon_lang_table_begin:\n"
    ".incbin \"" AURELON_LANG_TABLE "\"\n"
    "aurelon_lang_table_end:\n"
    ".popsection\n");
extern "C" const char aurelon_lang_table_begin[];
extern "C" const char aurelon_lang_table_end[];

namespace {

using Entry = std::pair<uint32_t, std::u16string>;

// Appends one code point as UTF-16.
void AppendCodePoint(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
    return;
  }
  cp -= 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

// UTF-8 to UTF-16; the table is ours and valid, so a broken sequence only
// has to stay harmless (it becomes U+FFFD).
std::u16string Utf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 4;
    if (extra == 4 || i + extra >= text.size() + (extra == 0)) {
      out.push_back(u'\xFFFD');
      ++i;
      continue;
    }
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (size_t k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    AppendCodePoint(out, cp);
    i += extra + 1;
  }
  return out;
}

// "\n", "\t" and "\\" stand for a line break, a tab and a backslash; any
// other backslash is kept as written.
std::string Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out.push_back(text[i]);
      continue;
    }
    const char next = text[i + 1];
    if (next == 'n') out.push_back('\n');
    else if (next == 't') out.push_back('\t');
    else if (next == '\\') out.push_back('\\');
    else {
      out.push_back('\\');
      continue;
    }
    ++i;
  }
  return out;
}

std::vector<Entry> ParseTable(std::string_view table) {
  std::vector<Entry> entries;
  while (!table.empty()) {
    const size_t end = table.find('\n');
    std::string_view line = table.substr(0, end);
    table = end == std::string_view::npos ? std::string_view() : table.substr(end + 1);
    const size_t tab = line.find('\t');
    if (line.empty() || line.front() == '#' || tab == std::string_view::npos) continue;
    uint32_t number = 0;
    for (char c : line.substr(0, tab)) number = number * 10 + static_cast<uint32_t>(c - '0');
    entries.emplace_back(number, Utf16(Unescape(line.substr(tab + 1))));
  }
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.first < b.first; });
  return entries;
}

const std::vector<Entry>& Table() {
  static const std::vector<Entry> table =
      ParseTable(std::string_view(aurelon_lang_table_begin, aurelon_lang_table_end - aurelon_lang_table_begin));
  return table;
}

}  // namespace

// The text of a number: its length, with *text pointing at it (valid for the
// life of the library), or -1 when the table has no such number.
AURELON_LANG_EXPORT int AurelonLangString(uint32_t number, const char16_t** text) {
  const auto& table = Table();
  const auto it = std::lower_bound(table.begin(), table.end(), number,
                                   [](const Entry& e, uint32_t n) { return e.first < n; });
  if (it == table.end() || it->first != number) return -1;
  *text = it->second.c_str();
  return static_cast<int>(it->second.size());
}

// Whether the table holds any number of a block of sixteen (block b holds
// the numbers (b - 1) * 16 to b * 16 - 1), as string resources are grouped.
AURELON_LANG_EXPORT int AurelonLangBlockExists(uint32_t block) {
  if (block == 0) return 0;
  const uint32_t first = (block - 1) * 16;
  const auto& table = Table();
  const auto it = std::lower_bound(table.begin(), table.end(), first,
                                   [](const Entry& e, uint32_t n) { return e.first < n; });
  return it != table.end() && it->first < first + 16;
}

// The library's version and language (Unicode texts; the main program's
// library is Spanish of Spain, the upgrade utilities' English), read from
// the file as Windows reads a version resource.
WIN32_VERSION_RESOURCE(AURELON_VERSION_MAJOR, AURELON_VERSION_MINOR, AURELON_VERSION_PATCH, AURELON_VERSION_BUILD,
                       AURELON_LANG_ID, 1200, win32::kFileTypeDll);
