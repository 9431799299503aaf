// Paths between the tests' folders and the tool's texts.
#pragma once

#include <filesystem>
#include <string>

#include "mfc/CString.h"
#include "win32/Utf.h"

namespace orvotest {

inline CString PathText(const std::filesystem::path& path) { return CString(win32::FromUtf8(path.string()).c_str()); }

// The tool joins a folder and a name with a backslash, as Windows paths do;
// the file functions take either separator.
inline std::filesystem::path LocalPath(const CString& path) {
  std::string utf8 = win32::ToUtf8(path.GetString());
  for (char& ch : utf8) {
    if (ch == '\\') ch = '/';
  }
  return std::filesystem::path(utf8);
}

}  // namespace orvotest
