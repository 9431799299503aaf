/*
 * Readies the disk for a new recording. PrepareNewSessionFolder finds or makes the client's
 * folder, takes the next number from the folders already there while bringing the database row
 * into line, and then creates the folder of that number or of a higher one. A step that fails ends
 * the run, and the user is told by a message box.
 */
#include "session/SessionFolderPreparation.h"

#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionFolders.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "session/DeleteSessionFolder.h"
#include "win32/FileApi.h"

namespace {

// INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would pass
// for a folder.
bool IsFolder(const CString& path) {
  const DWORD attributes = GetFileAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Exists(const CString& path) { return GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES; }

// The number after the client's highest session folder; the client row
// takes that highest number when it kept another. 0 after text 363.
int NextNumberOfExistingClient(HWND owner, int clientId) {
  CRecClients client(&Program().m_dbClients, false);
  CString sql;
  sql.Format(_T("SELECT * FROM Clients WHERE ClientID = %d"), clientId);
  if (!OpenRecordQuery(client, sql, false) || client.GetRecordCount() == 0) {
    ShowAppMessage(owner, LoadLangString(363), MB_OK | MB_ICONERROR);
    return 0;
  }
  const int highest = GetLastSessionNumber(clientId);
  // The folders outrank the row: with 5 in the row and 7 on disk, the row becomes 7 and the answer
  // is 8.
  if (highest != client.LastSessionID) {
    client.Edit();
    client.LastSessionID = highest;
    client.Update();
  }
  client.Close();
  return highest + 1;
}

}  // namespace

int CreateFreeSessionFolder(const CString& clientFolder, int number, CString& folder) {
  // With work in 7 and 8 and nothing at 9, a start at 7 answers 9.
  for (;; ++number) {
    folder = clientFolder + SessionFolderName(number);
    if (!Exists(folder)) break;
    if (IsFolder(folder) && SessionFolderHoldsWork(folder)) continue;
    if (IsFolder(folder))
      DeleteSessionFolder(folder);
    else
      DeleteFile(folder);
    break;
  }
  // A leftover that could not be deleted is still there, so CreateDirectory fails and the answer
  // is 0.
  return CreateDirectory(folder, nullptr) ? number : 0;
}

bool PrepareNewSessionFolder(HWND owner, int clientId, CString& folder, int& number) {
  const CString clients = g_strDataRoot + _T("\\Clients");
  if (!IsFolder(clients)) CreateDirectory(clients, nullptr);
  const CString clientFolder = clients + ClientFolderName(clientId);
  int next = 1;
  if (IsFolder(clientFolder)) {
    next = NextNumberOfExistingClient(owner, clientId);
    if (next == 0) return false;
  } else {
    if (Exists(clientFolder)) DeleteFile(clientFolder);
    if (!CreateDirectory(clientFolder, nullptr)) {
      ShowAppMessage(owner, LoadLangString(719), MB_OK | MB_ICONWARNING);
      return false;
    }
  }
  // CreateFreeSessionFolder writes its folder argument even when it fails, so a local keeps the
  // caller's values untouched until success.
  CString made;
  const int taken = CreateFreeSessionFolder(clientFolder, next, made);
  if (taken == 0) {
    ShowAppMessage(owner, LoadLangString(719), MB_OK | MB_ICONWARNING);
    return false;
  }
  folder = made;
  number = taken;
  return true;
}
