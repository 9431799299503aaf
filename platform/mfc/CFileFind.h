// Walks the files that match a pattern, with MFC's protocol: FindFile
// starts the search, and each FindNextFile makes the next match current. A
// FindNextFile that answers FALSE has still made the LAST match current, so
// a loop must process the file after the call whatever it answers:
//
//   BOOL more = finder.FindFile(u"C:\\Data\\*.txt");
//   while (more) {
//     more = finder.FindNextFile();
//     Use(finder.GetFilePath());
//   }
#pragma once

#include <memory>

#include "mfc/CObject.h"
#include "mfc/CString.h"
#include "win32/FileFind.h"
#include "win32/WinTypes.h"

class CFileFind : public CObject {
 public:
  CFileFind() = default;
  ~CFileFind() override;
  CFileFind(const CFileFind&) = delete;
  CFileFind& operator=(const CFileFind&) = delete;

  // FALSE when nothing matches (GetLastError tells why). A null pattern
  // means "*.*" in the current folder.
  virtual BOOL FindFile(LPCTSTR name = nullptr, DWORD unused = 0);
  virtual BOOL FindNextFile();
  void Close();

  // The folder searched (full path, no trailing separator) and, for the
  // current file, its full path, its name and its name without extension.
  CString GetRoot() const { return root_; }
  CString GetFilePath() const;
  virtual CString GetFileName() const;
  virtual CString GetFileTitle() const;

  ULONGLONG GetLength() const;
  BOOL GetLastWriteTime(FILETIME* time) const;
  BOOL GetLastAccessTime(FILETIME* time) const;
  BOOL GetCreationTime(FILETIME* time) const;

  // "." or "..", which a search of "*" lists in every folder but the root.
  BOOL IsDots() const;
  BOOL MatchesMask(DWORD mask) const;
  BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
  BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
  BOOL IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
  BOOL IsSystem() const { return MatchesMask(FILE_ATTRIBUTE_SYSTEM); }
  BOOL IsArchived() const { return MatchesMask(FILE_ATTRIBUTE_ARCHIVE); }
  BOOL IsNormal() const { return MatchesMask(FILE_ATTRIBUTE_NORMAL); }
  BOOL IsTemporary() const { return MatchesMask(FILE_ATTRIBUTE_TEMPORARY); }

 private:
  // Until the first FindNextFile there is no current file: the questions
  // about it answer empty, 0 or FALSE.
  HANDLE search_ = INVALID_HANDLE_VALUE;
  std::unique_ptr<WIN32_FIND_DATA> found_;
  std::unique_ptr<WIN32_FIND_DATA> next_;
  CString root_;
};
