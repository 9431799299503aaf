#include "clients/ClientDeletion.h"

#include "datafiles/DataFileCheck.h"
#include "datafiles/Folders.h"
#include "db/CADOException.h"
#include "db/ClientRecords.h"
#include "win32/FileApi.h"

bool RemoveFolderTree(const CString& folder) {
  if (!IsExistingFolder(folder)) return true;
  EmptyFolder(folder);
  return RemoveDirectory(folder) != FALSE;
}

bool DeleteClientAndSessions(const CString& clientsFolder, const CString& clientId, CRecClients* clients,
                             CRecSessions* sessions, bool keepClientRow, bool report, HWND owner) {
  const bool folderGone = RemoveFolderTree(clientsFolder + _T("\\") + clientId);
  if (clients == nullptr || sessions == nullptr) return true;
  if (!folderGone) return true;
  if (!keepClientRow && clients->Find(_T("ClientID = ") + clientId)) clients->Delete();
  if (sessions->IsOpen()) sessions->Close();
  try {
    sessions->Open(CADORecordset::openQuery, _T("SELECT * FROM Sessions WHERE ClientID = ") + clientId, false);
  } catch (CADOException* e) {
    if (report) ReportOutdatedDataFile(owner, _T("csdb.qzr"));
    e->Delete();
    return false;
  }
  while (!sessions->IsEOF()) {
    sessions->Delete();
    sessions->MoveNext();
  }
  sessions->Close();
  return true;
}
