// The browser's Export Client(s): the chosen clients, each with its rows,
// its client folder and, when asked, the content its sessions need, carried
// into a folder of the user's choice holding "Clients.dat".
#include <functional>

#include "clients/CMainDatabaseDlg.h"
#include "clients/ClientDeletion.h"
#include "datafiles/BusyCursor.h"
#include "datafiles/CShowFileNamesPopup.h"
#include "datafiles/ClientSessionDatabases.h"
#include "datafiles/ClientSessionTexts.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/Folders.h"
#include "datafiles/FolderChoosers.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionFolders.h"
#include "db/CADOException.h"
#include "db/ClientRecords.h"
#include "datafiles/ClientLayoutUpgrade.h"
#include "db/ProgramObjects.h"
#include "dialogs/DialogParts.h"
#include "win32/FileApi.h"
#include "win32/WinError.h"

namespace {

constexpr int kScriptCopyOfSession = 3;
constexpr DWORD kBrowserHelpContext = 4;

// Asks the export question with its dependency box; nullopt for No, else
// whether the session content goes along.
std::optional<bool> AskExport(CWnd* owner, int count) {
  g_strMessage.Format(LoadLangString(588), count);
  CShowFileNamesPopup question(owner, CShowFileNamesPopup::kindCallersQuestion);
  question.m_nOption = 0;
  if (question.DoModal() != IDOK) return std::nullopt;
  return question.m_bDontShowAgain != FALSE;
}

// The copy of an export, once its folder is ready: the launcher and the
// browser are drawn at once (the folder chooser has just gone), the busy
// cursor shows while the copy runs, and the previous cursor is back before
// the closing message. copy answers false when it ended the export itself.
void RunExportCopy(CWnd& browser, const CString& folder, const std::function<bool()>& copy) {
  if (CWnd* launcher = browser.GetParent()) launcher->UpdateWindow();
  browser.UpdateWindow();
  bool copied = false;
  try {
    const CBusyCursor busy;
    copied = copy();
  } catch (CADOException* error) {
    error->Delete();
    ShowAppMessage(browser.m_hWnd, LoadLangString(1448), MB_OK | MB_ICONERROR);
    return;
  }
  if (copied) ShowAppMessage(browser.m_hWnd, LoadLangString(980) + ShownPath(folder), MB_OK | MB_ICONWARNING);
}

}  // namespace

LRESULT CMainDatabaseDlg::OnHelpInfo(WPARAM, LPARAM request) { return OpenHelpTopic(m_hWnd, request, kBrowserHelpContext); }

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
// table, the client database's Clients table opened for reading; an empty
// answer when the user gave up or the client database cannot be read. With
// upgrade, a file that was there already gets the current columns first.
CString CMainDatabaseDlg::PrepareExportFolder(CADODatabase& database, CRecClients& exported, CRecClients& clients,
                                              bool upgrade) {
  for (;;) {
    const CString folder = BrowseForFolder(m_hWnd, m_strExportFolder, 586);
    if (folder.IsEmpty()) return CString();
    SaveExportFolder(folder);
    for (;;) {
      const CString file = folder + _T("\\Clients.dat");
      const bool existed = FileExists(file);
      if (!CopyFile(g_strAppFolder + _T("\\ClSn.emp"), file, TRUE) && GetLastError() == ERROR_ACCESS_DENIED) {
        ShowAppMessage(m_hWnd, LoadLangString(425), MB_OK | MB_ICONERROR);
        break;  // choose again
      }
      if (!OpenDataFile(database, file)) {
        ShowAppMessage(m_hWnd, LoadLangString(189) + _T("Clients.dat"), MB_OK | MB_ICONWARNING);
        return CString();
      }
      // A failure bringing an older "Clients.dat" to the current columns
      // ends the export as any other database failure does.
      if (upgrade && existed && !UpgradeClientLayout(database)) {
        ShowAppMessage(m_hWnd, LoadLangString(1448), MB_OK | MB_ICONERROR);
        return CString();
      }
      // The client database is read first: an older "Clients.dat" is not
      // questioned for an export that cannot take place.
      if (!CADORecordset::OpenTableChecked(&clients, true)) return CString();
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
  CRecClients clients(&Program().m_dbClients, false);
  if (PrepareExportFolder(database, exported, clients, false).IsEmpty()) return;
  RunExportCopy(*this, m_strExportFolder, [&] {
    for (int row = m_listClients.GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = m_listClients.GetNextItem(row, LVNI_SELECTED)) {
      if (!ExportClient(m_listClients.GetItemText(row, 1), *withContent, clients, exported, database)) return false;
    }
    clients.Close();
    exported.Close();
    database.Close();
    return true;
  });
}

// A client the export holds already is taken out of it (folder and rows)
// after its question; false when the user declined or that failed.
bool CMainDatabaseDlg::ReplaceExportedClient(const CString& id, CRecClients& exported, CADODatabase& database) {
  CString criteria;
  criteria.Format(_T("ClientID = %d"), _ttoi(id));
  if (!exported.Find(criteria)) return true;
  CString question;
  question.Format(LoadLangString(955), static_cast<LPCTSTR>(id));
  if (ShowAppMessage(m_hWnd, question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return false;
  CRecSessions exportedSessions(&database);
  if (::DeleteClientAndSessions(m_strExportFolder, id, &exported, &exportedSessions, false, false, m_hWnd)) return true;
  CString text;
  text.Format(LoadLangString(1422), _T("ClSn.emp"));
  ShowAppMessage(m_hWnd, text, MB_OK | MB_ICONWARNING);
  return false;
}

// Appends the client's row, and its Sessions rows that the filter keeps, to
// the export's tables; false after the outdated-file report.
bool CMainDatabaseDlg::ExportClientRows(int clientId, const CString& sessionFilter, CRecClients& clients,
                                        CRecClients& exported, CADODatabase& database) {
  CString criteria;
  criteria.Format(_T("ClientID = %d"), clientId);
  if (clients.Find(criteria)) CopyClientRecord(exported, clients, false);
  CRecSessions target(&database);
  target.OpenTable(CADORecordset::openTable, false);
  CRecSessions sessions(&Program().m_dbClients);
  try {
    sessions.Open(CADORecordset::openQuery,
                  _T("SELECT * FROM Sessions WHERE ") + criteria + sessionFilter + _T(" ORDER BY SessionID ASC"), true);
  } catch (CADOException* error) {
    error->Delete();
    ReportOutdatedDataFile(m_hWnd, _T("csdb.qzr"));
    return false;
  }
  if (!sessions.IsEOF()) CopySessionsToClientDb(&target, sessions, clientId, false, 0);
  sessions.Close();
  target.Close();
  return true;
}

// One client carried into the export; false after the message that ends
// the command.
bool CMainDatabaseDlg::ExportClient(const CString& id, bool withContent, CRecClients& clients, CRecClients& exported,
                                    CADODatabase& database) {
  g_nCurrentClientID = _ttoi(id);
  if (!ReplaceExportedClient(id, exported, database)) return false;
  if (!CopyClientSessionFolders(g_strDataRoot + _T("\\Clients\\") + id, m_strExportFolder + _T("\\") + id,
                                withContent ? kCopyCollectingContent : kCopyPlain))
    return false;
  return ExportClientRows(g_nCurrentClientID, CString(), clients, exported, database);
}

void CMainDatabaseDlg::OnExportSessions() {
  const int count = int(m_listSessions.GetSelectedCount());
  if (count == 0) {
    ShowWarningMessageId(m_hWnd, 215);
    return;
  }
  int compressed = 0;
  for (int row = m_listSessions.GetNextItem(-1, LVNI_SELECTED); row >= 0;
       row = m_listSessions.GetNextItem(row, LVNI_SELECTED))
    compressed += reinterpret_cast<const SessionListItem*>(m_listSessions.GetItemData(row))->notCompressed ? 0 : 1;
  CString label;
  label.Format(_T("%s, %s: %d"), static_cast<LPCTSTR>(ClientDisplayName()), static_cast<LPCTSTR>(LoadLangString(108)),
               g_nCurrentClientID);
  g_strMessage = FormatMessageText(LoadLangString(753), {count, label});
  // The dependency box: hidden when every session is compressed, with a
  // note when some are (compressed sessions take none).
  CShowFileNamesPopup question(this, CShowFileNamesPopup::kindCallersQuestion);
  question.m_nOption = compressed == 0 ? 0 : compressed == count ? 2 : 1;
  if (question.DoModal() != IDOK) return;
  const bool withContent = question.m_bDontShowAgain != FALSE && compressed < count;
  CADODatabase database;
  CRecClients exported(&database, false);
  CRecClients clients(&Program().m_dbClients, false);
  if (PrepareExportFolder(database, exported, clients, true).IsEmpty()) return;
  RunExportCopy(*this, m_strExportFolder, [&] {
    CString id;
    id.Format(_T("%d"), g_nCurrentClientID);
    if (!ReplaceExportedClient(id, exported, database)) return false;
    const CString clientFolder = m_strExportFolder + _T("\\") + id;
    CreateDirectory(clientFolder, nullptr);
    CString filter;
    for (int row = m_listSessions.GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = m_listSessions.GetNextItem(row, LVNI_SELECTED)) {
      const auto& item = *reinterpret_cast<const SessionListItem*>(m_listSessions.GetItemData(row));
      m_nSessionID = g_nCurrentSessionID = item.sessionNumber;
      const CString target = clientFolder + SessionFolderName(m_nSessionID);
      if (!CopySessionFolderFiles(g_strDataRoot + _T("\\Clients\\") + id + SessionFolderName(m_nSessionID), target, m_hWnd))
        return false;
      if (withContent && item.notCompressed) {
        m_strDependencyRoot = target + _T("\\Dependences");
        m_nJobMode = kScriptCopyOfSession;
        CollectSessionDependencies();
      }
      CString number;
      number.Format(_T("%d"), m_nSessionID);
      filter += (filter.IsEmpty() ? _T(" AND (SessionID = ") : _T(" OR SessionID = ")) + number;
    }
    filter += _T(")");
    if (!ExportClientRows(g_nCurrentClientID, filter, clients, exported, database)) return false;
    clients.Close();
    exported.Close();
    database.Close();
    return true;
  });
}
