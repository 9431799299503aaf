// The folders every test of this folder works in: a fresh application folder
// (the language library and the stand-in upgrade utilities in it, the
// process's current folder at start) and a fresh common application-data
// folder with the data root below it.
#pragma once

#include <filesystem>
#include <string>

#include "mfc/CString.h"

namespace testenv {

std::filesystem::path AppFolder();
std::filesystem::path DataRoot();
// The suite's backslash path of a native path.
CString SuitePath(const std::filesystem::path& path);
// A data-root path as the suite writes it.
CString DataPath(const char* relative);
// A fresh folder of the data root for one test (emptied when it exists).
std::filesystem::path FreshFolder(const std::string& name);
// Writes a file with the given bytes.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);

}  // namespace testenv
