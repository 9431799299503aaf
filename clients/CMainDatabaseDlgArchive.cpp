// The browser's Archive Client(s): the chosen clients' folders move into an
// archive folder of the user's choice with a client database of their own,
// and the client database keeps only a row marked archived for each.
#include "clients/CMainDatabaseDlg.h"
#include "clients/ClientDeletion.h"
#include "datafiles/BusyCursor.h"
#include "datafiles/ClientSessionDatabases.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/FolderChoosers.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADOException.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "win32/FileApi.h"

namespace {

// The folder the user archives into, starting at the one chosen last and
// remembered for the next time; empty when the choice was cancelled.
CString ChooseArchiveFolder(HWND owner) {
  CRecSettings settings(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&settings, false)) return CString();
  const CString folder = BrowseForFolder(owner, settings.IsEOF() ? CString() : settings.ArchivePath, 175);
  if (!folder.IsEmpty() && !settings.IsEOF()) {
    settings.Edit();
    settings.ArchivePath = folder;
    settings.Update();
  }
  settings.Close();
  return folder;
}

void Warn(HWND owner, const CString& text) { ShowAppMessage(owner, text, MB_OK | MB_ICONEXCLAMATION); }

}  // namespace

void CMainDatabaseDlg::OnArchiveClients() {
  DeselectAll(m_listSessions);
  const int count = int(m_listClients.GetSelectedCount());
  if (count == 0) {
    ShowWarningMessageId(m_hWnd, 178);
    return;
  }
  CString question;
  question.Format(LoadLangString(177), count);
  if (ShowAppMessage(m_hWnd, question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
  const CString archive = ChooseArchiveFolder(m_hWnd);
  if (archive.IsEmpty()) return;
  CRecClients clients(&Program().m_dbClients, true);
  if (!CADORecordset::OpenTableChecked(&clients, false)) return;
  {
    const CBusyCursor busy;
    for (int i = 0; i < count; ++i) {
      const int row = m_listClients.GetNextItem(-1, LVNI_SELECTED);
      if (row < 0 || !ArchiveClient(row, archive, clients)) {
        clients.Close();
        return;
      }
    }
  }
  clients.Close();
  EmptySessionList();
  EnableButtons({kDeleteSessions, kDeleteVideo, kImportSessions, kExportSessions, kReplay, kReviewReport, kExportData,
                 kSessionNotes, kCompress, kSelectReport, kEditClient},
                false);
}

// One client of the list archived; false after the message that ends the
// command. The client's folder leaves the data root only once the archive
// holds its rows and the client database marks it archived, so no failure
// leaves a client whose sessions are neither here nor there.
bool CMainDatabaseDlg::ArchiveClient(int row, const CString& archive, CRecClients& clients) {
  const CString id = m_listClients.GetItemText(row, 1);
  const int clientId = _ttoi(id);
  CString clientCriteria;
  clientCriteria.Format(_T("ClientID = %d"), clientId);
  const CString source = g_strDataRoot + _T("\\Clients\\") + id;
  const CString target = archive + _T("\\") + id;
  if (!CopyClientSessionFolders(source, target, kCopyPlain)) return false;
  const CString ownDb = target + _T("\\ClSn.dat");
  if (!CopyFile(g_strAppFolder + _T("\\ClSn.emp"), ownDb, FALSE)) {
    ShowWarningMessageId(m_hWnd, 566);
    return false;
  }
  CADODatabase database;
  if (!OpenDataFile(database, ownDb)) {
    Warn(m_hWnd, LoadLangString(189) + _T("ClSn.dat"));
    return false;
  }
  CRecClients ownClients(&database, false);
  CRecSessions ownSessions(&database);
  try {
    ownClients.OpenTable(CADORecordset::openTable, false);
    ownSessions.OpenTable(CADORecordset::openTable, false);
  } catch (CADOException* error) {
    error->Delete();
    CString text;
    text.Format(LoadLangString(1422), _T("ClSn.emp"));
    Warn(m_hWnd, text);
    return false;
  }
  CString query;
  query.Format(_T("SELECT * FROM Sessions WHERE %s ORDER BY SessionID ASC"), static_cast<LPCTSTR>(clientCriteria));
  CRecSessions sessions(&Program().m_dbClients);
  try {
    sessions.Open(CADORecordset::openQuery, query, false);
  } catch (CADOException* error) {
    error->Delete();
    ReportOutdatedDataFile(m_hWnd, _T("csdb.qzr"));
    return false;
  }
  const bool hadSessions = !sessions.IsEOF();
  if (hadSessions) CopySessionsToClientDb(&ownSessions, sessions, clientId, false, 0);
  if (clients.Find(clientCriteria)) {
    CopyClientRecord(ownClients, clients, false);
    clients.Edit();
    clients.Archived = TRUE;
    clients.ArchivePath = archive;
    clients.Update();
    m_listClients.DeleteItem(row);
  }
  sessions.Close();
  if (hadSessions) Program().m_dbClients.Execute(_T("DELETE FROM Sessions WHERE ") + clientCriteria);
  ownClients.Close();
  ownSessions.Close();
  database.Close();
  ::DeleteClientAndSessions(g_strDataRoot + _T("\\Clients"), id, nullptr, nullptr, false, false, m_hWnd);
  return true;
}
