/*
 * Decides which client database to open and keeps a backup to fall back on. OpenClientDatabase
 * looks at which of the two files exist and at the state of the main one, then opens it, copies
 * the program folder's template or restores the backup. BackUpClientDatabase refreshes that
 * backup, but only from a main file that passes the same check. Failures are told in a message
 * over the owner window.
 */
#include "session/ClientDatabaseFiles.h"

#include "ado/Sqlite.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADODatabase.h"
#include "win32/FileApi.h"
#include "win32/Path.h"
#include "win32/Time.h"
#include "win32/WinError.h"

namespace {

// Given to ShowCopyError when the integrity check refuses the file, as no system call has failed
// then and GetLastError has nothing to tell.
constexpr DWORD kErrorFileCorrupt = 1392;

// Text 634 with the error number, and an optional note behind it.
void ShowCopyError(HWND owner, DWORD error, LPCTSTR note = _T("")) {
  g_strMessage.Format(LoadLangString(634).GetString(), static_cast<int>(error));
  ShowAppMessage(owner, g_strMessage + note, MB_OK | MB_ICONWARNING);
}

void ShowCannotOpen(HWND owner) { ShowAppMessage(owner, LoadLangString(201), MB_OK | MB_ICONWARNING); }

ado::DatabaseFileState StateOf(const CString& path) {
  return ado::CheckDatabaseFile(win32::NativePath(path.GetString()));
}

bool OpenOrReport(CADODatabase& database, const CString& path, HWND owner) {
  if (OpenDataFile(database, path)) return true;
  ShowCannotOpen(owner);
  return false;
}

bool SetDamagedFileAside(const CString& path, HWND owner) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  if (MoveFileEx(path, DamagedDatabaseName(path, now), MOVEFILE_WRITE_THROUGH)) return true;
  ShowCopyError(owner, GetLastError());
  return false;
}

// Called only when the backup exists, with the main file missing or damaged. A damaged file is
// renamed first; the copy refuses to overwrite, so without the rename it would fail.
bool RestoreFromBackup(CADODatabase& database, const CString& main, const CString& backup, HWND owner) {
  ShowAppMessage(owner, LoadLangString(712), MB_OK | MB_ICONWARNING);
  if (FileExists(main) && !SetDamagedFileAside(main, owner)) return false;
  if (!CopyFile(backup, main, TRUE)) {
    ShowCopyError(owner, GetLastError());
    return false;
  }
  return OpenOrReport(database, main, owner);
}

}  // namespace

CString DamagedDatabaseName(const CString& path, const SYSTEMTIME& when) {
  const int dot = path.ReverseFind(_T('.'));
  const int slash = path.ReverseFind(_T('\\'));
  // A dot counts only behind the last backslash: in "C:\data.d\csdb" the dot is at 7 and the
  // backslash at 9, so the stamp goes at the end.
  const bool hasExtension = dot > slash;
  CString stamp;
  stamp.Format(_T("-damaged-%04d%02d%02d-%02d%02d%02d"), when.wYear, when.wMonth, when.wDay, when.wHour, when.wMinute,
               when.wSecond);
  return hasExtension ? path.Left(dot) + stamp + path.Mid(dot) : path + stamp;
}

bool OpenClientDatabase(CADODatabase& database, HWND owner) {
  const CString main = DataRootFile(_T("csdb.qzr"));
  const CString backup = DataRootFile(_T("Clients\\BackupMain.qzr"));
  const bool hasMain = FileExists(main);
  const bool hasBackup = FileExists(backup);
  if (!hasMain && !hasBackup) {
    if (!CopyFile(g_strAppFolder + _T("\\Main.emp"), main, TRUE)) {
      ShowCopyError(owner, GetLastError());
      return false;
    }
    return OpenOrReport(database, main, owner);
  }
  if (hasMain) {
    // Only a file that is no database any more is replaced by the backup: a
    // locked or otherwise unopenable database still holds everything since
    // the last exit.
    const ado::DatabaseFileState state = IsFileLocked(main) ? ado::DatabaseFileState::Locked : StateOf(main);
    if (state == ado::DatabaseFileState::Locked) {
      ShowCannotOpen(owner);
      return false;
    }
    if (state == ado::DatabaseFileState::Sound) return OpenOrReport(database, main, owner);
    // Damaged, and nothing to restore from: the file stays where it is.
    if (!hasBackup) {
      ShowCannotOpen(owner);
      return false;
    }
  }
  // Both ways here have a backup: main is missing, or it is damaged and the test above found one.
  return RestoreFromBackup(database, main, backup, owner);
}

void BackUpClientDatabase(HWND owner) {
  if (!IsExistingFolder(DataRootFile(_T("Clients")))) return;
  const CString main = DataRootFile(_T("csdb.qzr"));
  const CString backup = DataRootFile(_T("Clients\\BackupMain.qzr"));
  if (StateOf(main) != ado::DatabaseFileState::Sound) {
    ShowCopyError(owner, kErrorFileCorrupt);
    return;
  }
  // The temporary file lies beside the backup, so the move is a rename within one folder; until it
  // succeeds the old backup is untouched.
  const CString temporary = backup + _T(".tmp");
  if (CopyFile(main, temporary, FALSE) &&
      MoveFileEx(temporary, backup, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return;
  }
  // Kept before DeleteFile, which can change the last error.
  const DWORD error = GetLastError();
  DeleteFile(temporary);
  ShowCopyError(owner, error);
}

bool EnsureCalibrationFile(HWND owner) {
  const CString user = DataRootFile(_T("qzrsenscal_user_calibrations.xml"));
  if (FileExists(user)) return true;
  const CString old = DataRootFile(_T("qzrsenscal.xml"));
  if (FileExists(old)) {
    if (MoveFileEx(old, user, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    DeleteFile(old);
  }
  // TRUE refuses to overwrite, so a user file that appeared since the check above is kept.
  if (CopyFile(g_strAppFolder + _T("\\qzrsenscal_user_data.xml"), user, TRUE)) return true;
  ShowCopyError(owner, GetLastError(), _T(" (qzrsenscal_user_data.xml)"));
  return false;
}
