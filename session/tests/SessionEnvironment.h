// The folders the launcher tests work in: one application folder for the
// run (the language library, the database templates, the calibration
// template and the background picture linked into it, the process's
// current folder from the start) and a fresh common application-data
// folder, with its data root, for every test.
#pragma once

#include <filesystem>
#include <string>

#include "mfc/CString.h"
#include "win32/Responder.h"

namespace sessiontest {

std::filesystem::path AppFolder();
// The data root of the current test (made by FreshDataRoot).
std::filesystem::path DataRoot();
// A new, empty common application-data folder for the test; the program's
// data-root text follows it. The locale is set as given ("es_ES.UTF-8").
void FreshDataRoot(const std::string& locale = "es_ES.UTF-8");
CString SuitePath(const std::filesystem::path& path);

void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);
// A client database "csdb.qzr" in the data root, made from its template with
// one client row, opened as the program's client database.
void OpenClientDatabaseWith(int clientId, const CString& lastName);

// UTF-16 little-endian bytes of an ASCII text.
std::string Utf16(const std::string& text);

}  // namespace sessiontest
