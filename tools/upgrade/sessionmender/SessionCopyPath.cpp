#include "SessionCopyPath.h"

#include "datafiles/SessionFolders.h"

namespace {

int LastSeparator(const CString& path, int before) {
  for (int i = before - 1; i >= 0; --i)
    if (path[i] == _T('\\') || path[i] == _T('/')) return i;
  return -1;
}

}  // namespace

bool IsSessionSettingsCopyPath(const CString& path) {
  if (path.GetLength() < 12) return false;
  return path.Mid(LastSeparator(path, path.GetLength()) + 1).CompareNoCase(_T("Settings.dat")) == 0;
}

int ClientIdOfFolderName(const CString& name) {
  int id = 0;
  for (int i = 0; i < name.GetLength() && name[i] >= _T('0') && name[i] <= _T('9'); ++i) {
    if (id > (0x7FFFFFFF - 9) / 10) break;
    id = id * 10 + (name[i] - _T('0'));
  }
  return id;
}

SessionCopyIds SessionCopyIdsOfPath(const CString& path) {
  const int file = LastSeparator(path, path.GetLength());
  if (file < 0) return {};
  const int session = LastSeparator(path, file);
  const CString sessionFolder = path.Mid(session + 1, file - session - 1);
  if (session < 0) return {0, SessionNumberOfFolderName(sessionFolder)};
  const int client = LastSeparator(path, session);
  return {ClientIdOfFolderName(path.Mid(client + 1, session - client - 1)), SessionNumberOfFolderName(sessionFolder)};
}

