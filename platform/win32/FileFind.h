// Searching a folder: FindFirstFile / FindNextFile / FindClose.
//
// The folder part of the pattern is resolved like any path (either
// separator, any case); the name part is matched without case against the
// folder's entries, '*' and '?' with the DOS rules of MatchWildcard (Path.h).
// Entries come sorted by name, "." and ".." first when the pattern matches
// them (they are never listed for the root folder). The results are a
// snapshot taken by FindFirstFile.
#pragma once

#include "win32/FileApi.h"
#include "win32/WinTypes.h"

struct WIN32_FIND_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  TCHAR cFileName[MAX_PATH];
  // There are no short names here: always empty.
  TCHAR cAlternateFileName[14];
};
using WIN32_FIND_DATAW = WIN32_FIND_DATA;
using LPWIN32_FIND_DATA = WIN32_FIND_DATA*;
using PWIN32_FIND_DATA = WIN32_FIND_DATA*;

// INVALID_HANDLE_VALUE when nothing matches (ERROR_FILE_NOT_FOUND) or the
// folder doesn't exist (ERROR_PATH_NOT_FOUND).
HANDLE FindFirstFile(LPCTSTR fileName, LPWIN32_FIND_DATA findFileData);
// FALSE with ERROR_NO_MORE_FILES after the last match.
BOOL FindNextFile(HANDLE findFile, LPWIN32_FIND_DATA findFileData);
BOOL FindClose(HANDLE findFile);

#define FindFirstFileW FindFirstFile
#define FindNextFileW FindNextFile
