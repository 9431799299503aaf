// Private-profile (INI) files, read and written the way Windows does it.
//
// - Sections and keys match without case; the file keeps the case, order,
//   comments (';') and any other lines it has, and a rewrite touches only the
//   lines it changes.
// - Values come back trimmed of blanks; a value enclosed in a pair of double
//   (or single) quotes comes back without them.
// - A file starting with the UTF-16LE byte-order mark (FF FE) is read and
//   written as UTF-16LE; one starting with the UTF-8 mark as UTF-8; any other
//   file as ANSI (code page 1252, see CodePage.h). A file that Write...
//   creates is ANSI: to get a Unicode file, create it first holding just the
//   mark (and, if wanted, a first section header).
// - New lines end with CR LF. A new key goes after the last non-blank line of
//   its section; a new section goes at the end of the file, right after the
//   existing text.
// - A zero character in the file ends a line, like a line break (files made
//   by writing a header together with its string terminator).
// - File names may be Windows-style (see win32::NativePath); a bare name is
//   taken from the current directory rather than the Windows folder.
// - Every change rewrites the file through a temporary file in the same
//   folder and a rename, so a crash leaves either the old or the new file;
//   changes within this process are serialised, so concurrent writers from
//   several threads do not lose updates.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "win32/WinTypes.h"

// Null section: the section names; null key: the key names of the section;
// both as a list of null-terminated strings ending with an extra null. The
// answer counts the characters copied without the final null; a value that
// does not fit is cut to size - 1 characters, a list to size - 2. A missing
// key gives the default (trailing blanks removed) and ERROR_FILE_NOT_FOUND.
DWORD GetPrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, LPTSTR returned,
                              DWORD size, LPCTSTR fileName);

// The value's leading decimal number (optional sign; "0x" is not read as
// hex); the default when the key is missing or its value is empty.
UINT GetPrivateProfileInt(LPCTSTR section, LPCTSTR key, INT defaultValue, LPCTSTR fileName);

// Null value deletes the key, null key deletes the section. Creates the file
// (ANSI) and the section when missing.
BOOL WritePrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR value, LPCTSTR fileName);

// The section's lines as "key=value" strings (comments and blank lines left
// out), listed like GetPrivateProfileString's lists.
DWORD GetPrivateProfileSection(LPCTSTR section, LPTSTR returned, DWORD size, LPCTSTR fileName);

// Replaces the section's lines with the given list of "key=value" strings
// (null-terminated strings ending with an extra null); creates the section
// when missing. A null list deletes the section.
BOOL WritePrivateProfileSection(LPCTSTR section, LPCTSTR lines, LPCTSTR fileName);

DWORD GetPrivateProfileSectionNames(LPTSTR returned, DWORD size, LPCTSTR fileName);

// Binary data as upper-case hex digits followed by a one-byte checksum (the
// sum of the bytes). The read fails when the length or checksum differ.
BOOL WritePrivateProfileStruct(LPCTSTR section, LPCTSTR key, LPVOID data, UINT size, LPCTSTR fileName);
BOOL GetPrivateProfileStruct(LPCTSTR section, LPCTSTR key, LPVOID data, UINT size, LPCTSTR fileName);

namespace win32 {

// A whole file's bytes; null when it cannot be read, with errno telling why.
std::optional<std::string> ReadFileContent(const std::string& nativePath);

// Replaces a file's content with bytes through a temporary file in the same
// folder, flushed to disk before it is renamed over the file, so a crash
// leaves either the old content or the new. An existing file keeps its
// permissions. Sets the last error and answers false on failure. The registry
// store saves its hives the same way.
bool ReplaceFileContent(const std::string& nativePath, std::string_view bytes);

class IniDocument;

// A profile file read and decoded once, for a reader of many of its keys:
// each value is the one GetPrivateProfileString gives with that default,
// as the file was when it was read.
class ProfileReading {
 public:
  explicit ProfileReading(LPCTSTR fileName);
  ~ProfileReading();
  ProfileReading(const ProfileReading&) = delete;
  ProfileReading& operator=(const ProfileReading&) = delete;

  std::u16string Value(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue) const;

 private:
  std::unique_ptr<IniDocument> document_;  // null when the file cannot be read
};

}  // namespace win32
