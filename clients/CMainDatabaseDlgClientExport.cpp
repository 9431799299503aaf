// The browser's Export Client(s): the chosen clients, each with its rows,
// its client folder and, when asked, the content its sessions need, carried
// into a folder of the user's choice holding "Clients.dat".
#include "clients/CMainDatabaseDlg.h"
#include "clients/ClientDeletion.h"
#include "datafiles/BusyCursor.h"
#include "datafiles/CShowFileNamesPopup.h"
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
#include "win32/WinError.h"

namespace {

constexpr int kScriptCopyOfSession = 3;

// Asks the export question with its dependency box; nullopt for No, else
// whether the session content goes along.
std::optional<bool> AskExport(CWnd* owner, int count) {
  g_strMessage.Format(LoadLangString(588), count);
  CShowFileNamesPopup question(owner, CShowFileNamesPopup::kindCallersQuestion);
  question.m_nOption = 0;
  if (question.DoModal() != IDOK) return std::nullopt;
  return question.m_bDontShowAgain != FALSE;
}

}  // namespace

void CMainDatabaseDlg::SaveExportFolder(const CString& folder) {
  m_strExportFolder = folder;
  CRecSettings settings(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&settings, false)) return;
  if (!settings.IsEOF()) {
    settings.Edit();
    settings.ExportClientPath = folder;
    settings.Update();
  }
  settings.Close();
}

// The export folder chosen and its "Clients.dat" opened with its Clients
// table; an empty answer when the user gave up.
CString CMainDatabaseDlg::PrepareClientExportFolder(CADODatabase& database, CRecClients& exported) {
  for (;;) {
    const CString folder = BrowseForFolder(m_hWnd, m_strExportFolder, 586);
    if (folder.IsEmpty()) return CString();
    SaveExportFolder(folder);
    for (;;) {
      const CString file = folder + _T("\\Clients.dat");
      if (!CopyFile(g_strAppFolder + _T("\\ClSn.emp"), file, TRUE) && GetLastError() == ERROR_ACCESS_DENIED) {
        ShowAppMessage(m_hWnd, LoadLangString(425), MB_OK | MB_ICONERROR);
        break;  // choose again
      }
      if (!OpenDataFile(database, file)) {
        ShowAppMessage(m_hWnd, LoadLangString(189) + _T("Clients.dat"), MB_OK | MB_ICONWARNING);
        return CString();
      }
      try {
        exported.OpenTable(CADORecordset::openTable, false);
        return folder;
      } catch (CADOException* error) {
        error->Delete();
        database.Close();
      }
      if (ShowAppMessage(m_hWnd, LoadLangString(2484), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) break;
      if (!CleanExportFolder(folder, false)) break;
    }
  }
}

void CMainDatabaseDlg::OnExportClients() {
  DeselectAll(m_listSessions);
  const int count = int(m_listClients.GetSelectedCount());
  if (count == 0) {
    ShowWarningMessageId(m_hWnd, 215);
    return;
  }
  const std::optional<bool> withContent = AskExport(this, count);
  if (!withContent) return;
  if (*withContent) m_nJobMode = kScriptCopyOfSession;
  CADODatabase database;
  CRecClients exported(&database, false);
  if (PrepareClientExportFolder(database, exported).IsEmpty()) return;
  CRecClients clients(&Program().m_dbClients, false);
  if (!CADORecordset::OpenTableChecked(&clients, true)) return;
  const CBusyCursor busy;
  try {
    for (int row = m_listClients.GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = m_listClients.GetNextItem(row, LVNI_SELECTED)) {
      if (!ExportClient(m_listClients.GetItemText(row, 1), *withContent, clients, exported, database)) return;
    }
  } catch (CADOException* error) {
    error->Delete();
    ShowAppMessage(m_hWnd, LoadLangString(1448), MB_OK | MB_ICONERROR);
    return;
  }
  clients.Close();
  exported.Close();
  database.Close();
  ShowAppMessage(m_hWnd, LoadLangString(980) + m_strExportFolder, MB_OK | MB_ICONWARNING);
}

// One client carried into the export; false after the message that ends
// the command.
bool CMainDatabaseDlg::ExportClient(const CString& id, bool withContent, CRecClients& clients, CRecClients& exported,
                                    CADODatabase& database) {
  g_nCurrentClientID = _ttoi(id);
  CString criteria;
  criteria.Format(_T("ClientID = %d"), g_nCurrentClientID);
  if (exported.Find(criteria)) {
    CString question;
    question.Format(LoadLangString(955), static_cast<LPCTSTR>(id));
    if (ShowAppMessage(m_hWnd, question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return false;
    CRecSessions exportedSessions(&database);
    if (!DeleteClientAndSessions(m_strExportFolder, id, &exported, &exportedSessions, false, false, m_hWnd)) {
      CString text;
      text.Format(LoadLangString(1422), _T("ClSn.emp"));
      ShowAppMessage(m_hWnd, text, MB_OK | MB_ICONWARNING);
      return false;
    }
  }
  if (!CopyClientSessionFolders(g_strDataRoot + _T("\\Clients\\") + id, m_strExportFolder + _T("\\") + id,
                                withContent ? kCopyCollectingContent : kCopyPlain))
    return false;
  if (clients.Find(criteria)) CopyClientRecord(exported, clients, false);
  CRecSessions target(&database);
  target.OpenTable(CADORecordset::openTable, false);
  CRecSessions sessions(&Program().m_dbClients);
  try {
    sessions.Open(CADORecordset::openQuery, _T("SELECT * FROM Sessions WHERE ") + criteria + _T(" ORDER BY SessionID ASC"), true);
  } catch (CADOException* error) {
    error->Delete();
    ReportOutdatedDataFile(m_hWnd, _T("csdb.qzr"));
    return false;
  }
  if (!sessions.IsEOF()) CopySessionsToClientDb(&target, sessions, g_nCurrentClientID, false, 0);
  sessions.Close();
  target.Close();
  return true;
}
