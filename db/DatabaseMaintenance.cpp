#include "db/DatabaseMaintenance.h"

#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "ado/Database.h"
#include "win32/FileApi.h"
#include "win32/HResult.h"
#include "win32/Path.h"

namespace {

const TCHAR* const kTemporaryNames[] = {
    _T("\\MainSettingsTemp.mdb"), _T("\\ClientsTemp.mdb"), _T("\\ChannelSetTemp.mdb"), _T("\\ScreenTemp.mdb"),
    _T("\\ScriptTemp.mdb"),       _T("\\SessionSettingsTemp.mdb"), _T("\\SessionScriptTemp.mdb"),
    _T("\\PresetTemp.mdb")};

constexpr int kMoveAttempts = 10;
constexpr auto kMovePause = std::chrono::milliseconds(50);

bool FileExists(LPCTSTR path) { return GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES; }

// The compacted file takes the permissions of the file it replaces, so
// whoever could open the database still can.
void KeepPermissions(LPCTSTR from, LPCTSTR to) {
  struct stat info {};
  if (::stat(win32::NativePath(from).c_str(), &info) == 0)
    ::chmod(win32::NativePath(to).c_str(), info.st_mode & 07777);
}

}  // namespace

HRESULT JetCompactDatabase(LPCTSTR source, LPCTSTR destination) {
  if (!source || !destination) return E_POINTER;
  return ado::CompactDatabase(source, destination);
}

bool CompactDatabaseFile(LPCTSTR databasePath, LPCTSTR folder, int kind) {
  if (kind < 0 || kind > 7) return false;
  const CString temporary = CString(folder) + kTemporaryNames[kind];
  if (FileExists(temporary) && !DeleteFile(temporary)) return false;
  if (FAILED(JetCompactDatabase(databasePath, temporary))) {
    DeleteFile(temporary);
    return false;
  }
  KeepPermissions(databasePath, temporary);
  bool moved = false;
  for (int attempt = 0; attempt < kMoveAttempts && !moved; ++attempt) {
    moved = MoveFileEx(temporary, databasePath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    if (!moved) std::this_thread::sleep_for(kMovePause);
  }
  DeleteFile(temporary);
  return moved;
}

int GetJetEngineType(LPCTSTR path, bool& needsConversion) {
  if (!path) return 0;
  return ado::GetEngineType(path, needsConversion);
}

bool IsJet4DatabaseFile(LPCTSTR path) {
  bool needsConversion = false;
  return GetJetEngineType(path, needsConversion) == 5 && !needsConversion;
}
