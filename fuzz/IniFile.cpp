// Private-profile (INI) files: every section, key and value of any file.
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "win32/Path.h"
#include "win32/Profile.h"

namespace {

// The strings of a null-separated list.
std::vector<std::u16string> Split(const std::vector<char16_t>& list) {
  std::vector<std::u16string> names;
  // The walk stops at the first empty string, so the list must end with one: "ab", null, "c",
  // null, null moves from 0 to 3 to 5 and gives two names. A list that starts with a null gives
  // none.
  for (const char16_t* at = list.data(); *at; at += names.back().size() + 1) names.emplace_back(at);
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string file = win32::WindowsPath(fuzz::WriteScratchFile("input.ini", data, size));
  std::vector<char16_t> sections(4096);
  // A null section name asks for the names of the sections, and a null key below asks for the keys
  // of one section.
  GetPrivateProfileString(nullptr, nullptr, u"", sections.data(), static_cast<DWORD>(sections.size()), file.c_str());
  for (const std::u16string& section : Split(sections)) {
    std::vector<char16_t> keys(4096);
    GetPrivateProfileString(section.c_str(), nullptr, u"", keys.data(), static_cast<DWORD>(keys.size()), file.c_str());
    for (const std::u16string& key : Split(keys)) {
      char16_t value[64];
      GetPrivateProfileString(section.c_str(), key.c_str(), u"default", value, 64, file.c_str());
      // Reads the same key again as a number, with -1 as the default.
      GetPrivateProfileInt(section.c_str(), key.c_str(), -1, file.c_str());
    }
    std::vector<char16_t> lines(4096);
    GetPrivateProfileSection(section.c_str(), lines.data(), static_cast<DWORD>(lines.size()), file.c_str());
  }
  return 0;
}
