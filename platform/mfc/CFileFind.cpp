/*
 * Runs a Windows file search one entry ahead of the caller, so that FindNextFile can tell whether
 * more follows. FindFile puts the first match in next_; each successful or final step moves next_
 * into found_, which the getters read, and fetches another. Close drops both entries, the handle
 * and the root, and FindFile calls it first so that an object can be reused.
 */
#include "mfc/CFileFind.h"

#include <algorithm>

#include "mfc/CFile.h"
#include "win32/WinError.h"

CFileFind::~CFileFind() { Close(); }

void CFileFind::Close() {
  if (search_ != INVALID_HANDLE_VALUE) ::FindClose(search_);
  search_ = INVALID_HANDLE_VALUE;
  found_.reset();
  next_.reset();
  root_.Empty();
}

BOOL CFileFind::FindFile(LPCTSTR name, DWORD) {
  Close();
  const CString pattern = name != nullptr ? CString(name) : CString(u"*.*");
  next_ = std::make_unique<WIN32_FIND_DATA>();
  search_ = ::FindFirstFile(pattern, next_.get());
  if (search_ == INVALID_HANDLE_VALUE) {
    // The error is saved around Close, because the cleanup may change it before the caller asks.
    const DWORD error = GetLastError();
    Close();
    SetLastError(error);
    return FALSE;
  }
  const CString full = mfc::FullPath(pattern);
  // Cutting at the last separator drops the pattern: "C:\Data\*.txt" gives "C:\Data".
  root_ = full.Left(std::max(full.ReverseFind(u'\\'), full.ReverseFind(u'/')));
  // The root folder keeps its separator, so that joining a name gives "\name".
  if (root_.IsEmpty() && !full.IsEmpty()) root_ = full.Left(1);
  return TRUE;
}

BOOL CFileFind::FindNextFile() {
  // next_ is null both before a search and after its last match, so further calls answer FALSE and
  // keep the current file.
  if (!next_) return FALSE;
  if (!found_) found_ = std::make_unique<WIN32_FIND_DATA>();
  // The swap makes the entry read ahead current and reuses the old one's storage for the next
  // read.
  std::swap(found_, next_);
  if (::FindNextFile(search_, next_.get())) return TRUE;
  next_.reset();
  return FALSE;
}

CString CFileFind::GetFilePath() const {
  CString path = root_;
  if (!path.IsEmpty() && path.Right(1) != u"/" && path.Right(1) != u"\\") path += u'\\';
  return path + GetFileName();
}

CString CFileFind::GetFileName() const { return found_ ? CString(found_->cFileName) : CString(); }

CString CFileFind::GetFileTitle() const { return mfc::FileTitleOf(GetFileName()); }

ULONGLONG CFileFind::GetLength() const {
  if (!found_) return 0;
  return (static_cast<ULONGLONG>(found_->nFileSizeHigh) << 32) | found_->nFileSizeLow;
}

BOOL CFileFind::GetLastWriteTime(FILETIME* time) const {
  // On FALSE the caller's time is left untouched.
  if (!found_ || time == nullptr) return FALSE;
  *time = found_->ftLastWriteTime;
  return TRUE;
}

BOOL CFileFind::GetLastAccessTime(FILETIME* time) const {
  if (!found_ || time == nullptr) return FALSE;
  *time = found_->ftLastAccessTime;
  return TRUE;
}

BOOL CFileFind::GetCreationTime(FILETIME* time) const {
  if (!found_ || time == nullptr) return FALSE;
  *time = found_->ftCreationTime;
  return TRUE;
}

BOOL CFileFind::IsDots() const {
  const CString name = GetFileName();
  return IsDirectory() && (name == u"." || name == u"..");
}

// One shared bit is enough; the mask need not match in full.
BOOL CFileFind::MatchesMask(DWORD mask) const { return found_ && (found_->dwFileAttributes & mask) != 0; }
