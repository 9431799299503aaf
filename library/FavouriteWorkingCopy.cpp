#include "library/FavouriteWorkingCopy.h"

#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/FileInfoReaders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "db/DatabaseMaintenance.h"
#include "db/SettingsRecords.h"
#include "mfc/Exceptions.h"
#include "win32/FileApi.h"

namespace {

// The compaction kind whose temporary file favourites use.
constexpr int kFavouriteCompactionKind = 7;
const TCHAR kWorkingCopyName[] = _T("PresetTemp.fvr");

void Warn(HWND owner, const CString& text) { ShowAppMessage(owner, text, MB_OK | MB_ICONWARNING); }

void WarnNoNewFile(HWND owner) { Warn(owner, LoadLangString(262)); }

// While a favourite is being prepared the user is given the working copy's
// whole path; the save names the working copy alone.
void WarnUnreadableWorkingCopy(HWND owner) { Warn(owner, LoadLangString(189) + FavouriteWorkingCopyPath()); }

bool OpenWorkingCopy(HWND owner, CADODatabase& database) {
  if (OpenDataFile(database, FavouriteWorkingCopyPath())) return true;
  Warn(owner, LoadLangString(189) + kWorkingCopyName);
  return false;
}

bool CopyOverWorkingCopy(HWND owner, const CString& source) {
  if (::CopyFile(source, FavouriteWorkingCopyPath(), FALSE)) return true;
  WarnNoNewFile(owner);
  return false;
}

// Copies the finished working copy next to the favourite and renames it
// over it: the favourite is either the former file or the new one whole.
bool ReplaceFavourite(const CString& fileName) {
  const CString target = FavouriteFilePath(fileName);
  const CString temporary = target + _T(".saving");
  if (!::CopyFile(FavouriteWorkingCopyPath(), temporary, FALSE)) return false;
  if (::MoveFileEx(temporary, target, MOVEFILE_REPLACE_EXISTING)) return true;
  ::DeleteFile(temporary);
  return false;
}

}  // namespace

CString FavouriteWorkingCopyPath() { return g_strDataRoot + _T("\\") + kWorkingCopyName; }
CString FavouritesFolder() { return g_strDataRoot + _T("\\Presets"); }
CString FavouriteFilePath(const CString& fileName) { return FavouritesFolder() + _T("\\") + fileName; }

bool EnsureFavouritesFolder() {
  const DWORD attributes = ::GetFileAttributes(FavouritesFolder());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
  return ::CreateDirectory(FavouritesFolder(), nullptr) != FALSE;
}

bool CopyNewWorkingCopy(HWND owner) { return CopyOverWorkingCopy(owner, g_strAppFolder + _T("\\Presets.emp")); }

bool AddNewFavouriteRow(HWND owner, bool openDisplay) {
  // The installation's empty favourite is opened as it is: the data-file
  // check would take a favourite without its information row for one of an
  // earlier version.
  CADODatabase database;
  if (!database.Open(FavouriteWorkingCopyPath())) {
    WarnUnreadableWorkingCopy(owner);
    return false;
  }
  // The database numbers the row: the key column is left unwritten.
  CRecPresetInfo info(&database, true);
  if (!CADORecordset::OpenTableChecked(&info, false)) return false;
  info.AddNew();
  info.OpenSession = openDisplay ? 1 : 0;
  const bool stored = info.Update();
  info.Close();
  return stored;
}

bool MakeEditingCopy(HWND owner, const CString& fileName, bool& openDisplay) {
  if (!CopyOverWorkingCopy(owner, FavouriteFilePath(fileName))) return false;
  TFavouriteFileInfo info;
  if (!ReadFavouriteFileInfo(info, FavouriteWorkingCopyPath(), false)) {
    WarnUnreadableWorkingCopy(owner);
    return false;
  }
  openDisplay = info.OpenSession == 1;
  return true;
}

bool SaveWorkingCopy(HWND owner, const TFavouriteSave& save) {
  TFavouriteFileInfo trailer;
  {
    CADODatabase database;
    if (!OpenWorkingCopy(owner, database)) return false;
    CRecPresetInfo info(&database, false);
    if (!CADORecordset::OpenTableChecked(&info, false)) return false;
    info.Edit();
    // The suite name stays as the save dialog stored it.
    info.Category = save.category;
    info.Description = save.description;
    info.DateModified = save.dateModified;
    const bool stored = info.Update();
    trailer.FromRecord(info);
    info.Close();
    if (!stored) return false;
  }
  const CString working = FavouriteWorkingCopyPath();
  const bool jet4 = IsJet4DatabaseFile(working);
  // A failed compaction leaves the file as it was, still a whole favourite.
  CompactDatabaseFile(working, g_strDataRoot, kFavouriteCompactionKind);
  bool appended = false;
  try {
    appended = WriteFavouriteTrailer(trailer, working, jet4);
  } catch (CFileException* failure) {
    failure->Delete();
  }
  if (!appended || !ReplaceFavourite(save.fileName)) {
    WarnNoNewFile(owner);
    return false;
  }
  return true;
}
