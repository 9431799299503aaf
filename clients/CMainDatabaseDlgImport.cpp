// The browser's Import Client(s), Import Session(s) and Restore Client(s):
// the client database dialog does the work in its import and restore forms
// with the browser's folder operations, and the browser refreshes after.
#include "clients/CMainDatabaseDlg.h"
#include "clients/ClientDeletion.h"
#include "session/CSelectClient.h"

bool CMainDatabaseDlg::DeleteClientAndSessions(const CString& clientsFolder, const CString& clientId,
                                               CRecClients* clients, CRecSessions* sessions, bool keepClientRow,
                                               bool report) {
  return ::DeleteClientAndSessions(clientsFolder, clientId, clients, sessions, keepClientRow, report, m_hWnd);
}

void CMainDatabaseDlg::OnImportClients() {
  CSelectClient import(CSelectClient::kImportClients, this);
  import.m_strFolder = m_strExportFolder;
  if (import.DoModal() != IDOK) return;
  EmptyClientList();
  EmptySessionList();
  FillClientList();
  SaveExportFolder(import.m_strFolder);
}

void CMainDatabaseDlg::OnImportSessions() {
  CSelectClient import(CSelectClient::kImportSessions, this);
  import.m_strFolder = m_strExportFolder;
  if (import.DoModal() == IDCANCEL) return;
  UpdateClientSelection();
  SaveExportFolder(import.m_strFolder);
}

void CMainDatabaseDlg::OnRestoreClients() {
  CSelectClient restore(CSelectClient::kRestoreArchived, this);
  if (restore.DoModal() != IDOK) return;
  EmptyClientList();
  EmptySessionList();
  FillClientList();
}
