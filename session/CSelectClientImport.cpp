// The import forms of the client database dialog: the clients of an export
// folder ("Clients.dat" and a folder per client) brought in with their
// sessions, or the sessions of one exported client added to the current
// client. The list and the imports read a working copy of the folder's
// database, "Clients.imp" in the data root; deleting clients from the
// source works on the folder's own "Clients.dat".
#include "datafiles/BusyCursor.h"
#include "datafiles/ClientSessionDatabases.h"
#include "datafiles/ClientSessionTexts.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/FolderChoosers.h"
#include "datafiles/FolderEntries.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionFolders.h"
#include "datafiles/SessionMessages.h"
#include "db/CADOException.h"
#include "db/ClientRecords.h"
#include "datafiles/ClientLayoutUpgrade.h"
#include "db/ProgramObjects.h"
#include "dialogs/DialogItems.h"
#include "session/CSelectClient.h"
#include "session/IClientImportOwner.h"
#include "win32/FileApi.h"
#include "win32/WinError.h"

namespace {

void WarnImport(HWND owner, const CString& text) { ShowAppMessage(owner, text, MB_OK | MB_ICONWARNING); }

// Text 1422 naming the per-client template: what every failed query on an
// exported database reports.
void WarnTemplateMismatch(HWND owner) {
  CString text;
  text.Format(LoadLangString(1422), _T("ClSn.emp"));
  WarnImport(owner, text);
}

bool AskImport(HWND owner, const CString& question) {
  return ShowAppMessage(owner, question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

CString ImportClientCriteria(const CString& id) { return _T("ClientID = ") + id; }

CString IdText(int id) {
  CString text;
  text.Format(_T("%d"), id);
  return text;
}

// The sessions of one client of an exported database; false after a
// database failure.
bool OpenClientSessions(CRecSessions& sessions, const CString& id, bool ordered) {
  CString query = _T("SELECT * FROM Sessions WHERE ClientID = ") + id;
  if (ordered) query += _T(" ORDER BY SessionID ASC");
  try {
    return sessions.Open(CADORecordset::openQuery, query, false);
  } catch (CADOException* error) {
    error->Delete();
    return false;
  }
}

// How many sessions the client folder of an export holds, and how many of
// them carry the content they depend on.
struct DependenceCount {
  int sessions = 0;
  int withDependences = 0;
};

void CountSessionDependences(const CString& clientFolder, DependenceCount& count) {
  ForEachFolderEntry(clientFolder, [&](const CString& session, bool isFolder) {
    if (!isFolder) return;
    ++count.sessions;
    bool found = false;
    ForEachFolderEntry(clientFolder + _T("\\") + session, [&](const CString& entry, bool entryIsFolder) {
      found = found || (entryIsFolder && entry.CompareNoCase(_T("Dependences")) == 0);
    });
    if (found) ++count.withDependences;
  });
}

}  // namespace

bool CSelectClient::OpenImportSource() {
  const CString folder = BrowseForFolderChecked(m_hWnd, m_strFolder, 587);
  if (folder.IsEmpty()) return false;
  m_strFolder = folder;
  const CString copy = g_strDataRoot + _T("\\Clients.imp");
  if (!::CopyFile(folder + _T("\\Clients.dat"), copy, FALSE)) {
    WarnImport(m_hWnd, LoadLangString(566));
    return false;
  }
  // A read-only export gives a copy the imports can write.
  ::SetFileAttributes(copy, FILE_ATTRIBUTE_NORMAL);
  return true;
}

// Opens an exported client database and brings its tables up to date;
// false after text 189 with the name shown, also when the tables cannot be
// brought up to date.
bool CSelectClient::OpenSourceDatabase(CADODatabase& database, const CString& path, const TCHAR* shownName) {
  if (OpenDataFile(database, path) && UpgradeClientLayout(database)) return true;
  WarnImport(m_hWnd, LoadLangString(189) + shownName);
  return false;
}

void CSelectClient::CheckSessionDependences() {
  DependenceCount count;
  for (int row : SelectedRows(m_list)) CountSessionDependences(m_strFolder + _T("\\") + RowText(row, 1), count);
  CString text = LoadLangString(2510);
  if (count.withDependences == 0) {
    m_btnInstallDependences.SetCheck(BST_UNCHECKED);
    m_btnInstallDependences.EnableWindow(FALSE);
  } else {
    m_btnInstallDependences.EnableWindow(TRUE);
    if (count.withDependences < count.sessions) text += _T(" ") + LoadLangString(2507);
  }
  m_btnInstallDependences.SetWindowText(text);
}

// Button 1023 of the import forms: the chosen clients leave the export
// folder, its folders and its "Clients.dat" (not the working copy).
void CSelectClient::DeleteSourceClients() {
  const int count = int(m_list.GetSelectedCount());
  if (count == 0) {
    WarnImport(m_hWnd, LoadLangString(164));
    return;
  }
  CString question;
  question.Format(LoadLangString(163), count);
  if (!AskImport(m_hWnd, question)) return;
  CADODatabase source;
  if (!OpenSourceDatabase(source, m_strFolder + _T("\\Clients.dat"), _T("Clients.dat"))) return;
  CRecClients sourceClients(&source, false);
  if (!CADORecordset::OpenTableChecked(&sourceClients, false)) return;
  for (int pass = 0; pass < count; ++pass) {
    const int row = FirstSelectedRow();
    if (row < 0) break;
    const CString id = RowText(row, 1);
    CRecSessions sessions(&source);
    if (!OpenClientSessions(sessions, id, true)) {
      WarnTemplateMismatch(m_hWnd);
      break;
    }
    if (m_pImportOwner->DeleteClientAndSessions(m_strFolder, id, &sourceClients, &sessions, false, false))
      m_list.DeleteItem(row);
    else
      WarnTemplateMismatch(m_hWnd);
  }
  sourceClients.Close();
}

void CSelectClient::ImportSelectedClients() {
  CRecClients mainClients(&Program().m_dbClients, true);
  if (!CADORecordset::OpenTableChecked(&mainClients, false)) return;
  CRecSessions mainSessions(&Program().m_dbClients);
  CADODatabase source;
  if (!OpenSourceDatabase(source, g_strDataRoot + _T("\\Clients.imp"), _T("Clients.imp"))) return;
  CRecClients sourceClients(&source, false);
  if (!CADORecordset::OpenTableChecked(&sourceClients, false)) return;
  const CBusyCursor busy;
  for (int row : SelectedRows(m_list))
    if (!ImportClient(RowText(row, 1), mainClients, mainSessions, source, sourceClients)) break;
  mainClients.Close();
  sourceClients.Close();
}

// The id an imported client gets: its own when no client has it or the
// user lets it replace the client that has it, else a new one the database
// numbers. The current row of mainClients is then the client's. False
// when the import stops; newId 0 when this client is passed over.
bool CSelectClient::TakeSourceId(const CString& sourceId, CRecClients& mainClients, CRecSessions& mainSessions,
                                 int& newId) {
  newId = 0;
  if (mainClients.Find(ImportClientCriteria(sourceId))) {
    CString question;
    question.Format(LoadLangString(594), sourceId.GetString());
    if (AskImport(m_hWnd, question)) {
      if (!m_pImportOwner->DeleteClientAndSessions(g_strDataRoot + _T("\\Clients"), sourceId, &mainClients,
                                                   &mainSessions, true, true))
        return false;
      // The replaced client's folder must be gone, or the import would
      // mix its files with the imported ones.
      const CString folder = g_strDataRoot + _T("\\Clients\\") + sourceId;
      if (IsExistingFolder(folder)) {
        ShowSessionWarningFormatted(m_hWnd, 595, folder);
        return true;
      }
      newId = _ttoi(sourceId);
      EnsureFolderExists(ClientFolderPath(newId));
      ::DeleteFile(ClientFolderPath(newId) + _T("\\ClientSession.tmp"));
      return mainClients.Find(ImportClientCriteria(sourceId));
    }
  }
  mainClients.AddNew();
  mainClients.Update();
  mainClients.MoveLast();
  newId = mainClients.ClientID;
  EnsureFolderExists(ClientFolderPath(newId));
  return true;
}

// One client of the export with its folder and sessions; false when the
// whole import stops.
bool CSelectClient::ImportClient(const CString& sourceId, CRecClients& mainClients, CRecSessions& mainSessions,
                                 CADODatabase& source, CRecClients& sourceClients) {
  int newId = 0;
  if (!TakeSourceId(sourceId, mainClients, mainSessions, newId)) return false;
  if (newId == 0) return true;
  const CString clientFolder = ClientFolderPath(newId);
  const CString temporary = clientFolder + _T("\\ClientSession.tmp");
  const CString clientTemplate = g_strAppFolder + _T("\\ClSn.emp");
  if (!::CopyFile(clientTemplate, temporary, FALSE)) {
    ReportFileCopyError(GetLastError(), clientTemplate);
    return false;
  }
  CADODatabase ownDatabase;
  CRecClients ownClients(&ownDatabase, false);
  const bool ownOpen = OpenDataFile(ownDatabase, temporary) && OpenSourceTable(ownClients, false);
  if (!ownOpen) WarnTemplateMismatch(m_hWnd);
  const bool withDependences = m_btnInstallDependences.GetCheck() == BST_CHECKED;
  if (!m_pImportOwner->CopyClientSessionFolders(m_strFolder + _T("\\") + sourceId, clientFolder,
                                                withDependences ? 2 : 0))
    return false;
  if (sourceClients.Find(ImportClientCriteria(sourceId)) && mainClients.Find(ImportClientCriteria(IdText(newId))))
    CopyClientFields(mainClients, sourceClients);
  if (ownOpen && mainClients.Find(ImportClientCriteria(IdText(newId)))) CopyClientRecord(ownClients, mainClients, false);
  ownClients.Close();
  ownDatabase.Close();
  if (!::MoveFileEx(temporary, clientFolder + _T("\\ClSn.dat"), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    WarnImport(m_hWnd, LoadLangString(2747));
  if (!CADORecordset::OpenTableChecked(&mainSessions, false)) return false;
  CRecSessions sourceSessions(&source);
  if (!OpenClientSessions(sourceSessions, sourceId, true)) {
    WarnTemplateMismatch(m_hWnd);
    mainSessions.Close();
    return false;
  }
  if (!sourceSessions.IsEOF()) {
    // The client's rows go into the client database in one transaction.
    WriteInOneTransaction(Program().m_dbClients,
                          [&] { CopySessionsToClientDb(&mainSessions, sourceSessions, newId, false, 0); });
    if (ownOpen) CopySessionsToClientDb(nullptr, sourceSessions, newId, true, 0);
  }
  if (m_btnDeleteAfterImport.GetCheck() == BST_CHECKED) DeleteImportedSource(sourceId, source, &sourceClients);
  sourceSessions.Close();
  mainSessions.Close();
  return true;
}

// After an import with "delete after import": the client leaves the export
// folder (its folder, its rows of the working copy) and its "Clients.dat".
void CSelectClient::DeleteImportedSource(const CString& sourceId, CADODatabase& source, CRecClients* sourceClients) {
  CRecSessions sessions(&source);
  if (!OpenClientSessions(sessions, sourceId, true) ||
      !m_pImportOwner->DeleteClientAndSessions(m_strFolder, sourceId, sourceClients, &sessions, false, false))
    WarnTemplateMismatch(m_hWnd);
  RemoveClientFromSource(m_strFolder, sourceId);
}

void CSelectClient::ImportClientSessions() {
  const int row = FirstSelectedRow();
  const CString sourceId = RowText(row, 1);
  if (_ttoi(sourceId) != g_nCurrentClientID && !ConfirmSessionsOfOtherClient(row)) return;
  CRecClients mainClients(&Program().m_dbClients, true);
  if (!CADORecordset::OpenTableChecked(&mainClients, false)) return;
  CADODatabase source;
  if (!OpenSourceDatabase(source, g_strDataRoot + _T("\\Clients.imp"), _T("Clients.imp"))) return;
  CRecSessions sourceSessions(&source);
  if (!OpenClientSessions(sourceSessions, sourceId, false)) {
    WarnTemplateMismatch(m_hWnd);
    return;
  }
  if (sourceSessions.IsEOF()) {
    WarnImport(m_hWnd, LoadLangString(949));
    return;
  }
  const CBusyCursor busy;
  if (!mainClients.Find(ImportClientCriteria(IdText(g_nCurrentClientID)))) return;
  g_nCurrentSessionID = GetLastSessionNumber(g_nCurrentClientID);
  CRecSessions mainSessions(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&mainSessions, false)) return;
  const CString sourceFolder = m_strFolder + _T("\\") + sourceId;
  const bool withDependences = m_btnInstallDependences.GetCheck() == BST_CHECKED;
  for (sourceSessions.MoveFirst(); !sourceSessions.IsEOF(); sourceSessions.MoveNext()) {
    ++g_nCurrentSessionID;
    const CString oldFolder = sourceFolder + SessionFolderName(sourceSessions.SessionID);
    if (!CopySessionFolderFiles(oldFolder, ClientFolderPath(g_nCurrentClientID) + SessionFolderName(g_nCurrentSessionID),
                                m_hWnd))
      return;
    if (withDependences) m_pImportOwner->InstallDependencyFolder(oldFolder + _T("\\Dependences"));
    mainSessions.AddNew();
    CopySessionColumns(mainSessions, sourceSessions);
    mainSessions.ClientID = g_nCurrentClientID;
    mainSessions.SessionID = g_nCurrentSessionID;
    mainSessions.Update();
    CopySessionsToClientDb(nullptr, mainSessions, g_nCurrentClientID, true, g_nCurrentSessionID);
  }
  mainClients.Edit();
  mainClients.LastSessionID = g_nCurrentSessionID;
  mainClients.Update();
  mainClients.Close();
  if (m_btnDeleteAfterImport.GetCheck() == BST_CHECKED) {
    if (!UpgradeClientLayout(source)) {
      WarnImport(m_hWnd, LoadLangString(189) + _T("Clients.imp"));
      return;
    }
    CRecClients sourceClients(&source, false);
    if (!CADORecordset::OpenTableChecked(&sourceClients, false)) return;
    sourceSessions.Close();
    DeleteImportedSource(sourceId, source, &sourceClients);
    sourceClients.Close();
  }
}

// Text 948 when the chosen exported client is not the current client.
bool CSelectClient::ConfirmSessionsOfOtherClient(int row) {
  const CString clinic = RowText(row, 2);
  const CString name = RowText(row, 0);
  const CString source = clinic.IsEmpty() ? name : clinic + _T(" - ") + name;
  const CString question = FormatInserts(LoadLangString(948), {source, RowText(row, 1), ClientDisplayName(),
                                                               IdText(g_nCurrentClientID)});
  return AskImport(m_hWnd, question);
}

void CSelectClient::RemoveClientFromSource(const CString& folder, const CString& sourceId) {
  const CString path = folder + _T("\\Clients.dat");
  long clientRows = 0;
  {
    CADODatabase database;
    if (!OpenDataFile(database, path)) {
      WarnImport(m_hWnd, LoadLangString(189) + _T("Clients.dat"));
      return;
    }
    CRecClients clients(&database, true);
    CRecSessions sessions(&database);
    if (!OpenSourceTable(clients, false) || !OpenClientSessions(sessions, sourceId, false)) {
      ReportOutdatedDataFile(m_hWnd, _T("Clients.dat"));
      return;
    }
    clientRows = clients.GetRecordCount();
    if (clientRows > 1) {
      if (clients.Find(ImportClientCriteria(sourceId))) clients.Delete();
      for (sessions.MoveFirst(); !sessions.IsEOF(); sessions.MoveNext()) sessions.Delete();
    }
    sessions.Close();
    clients.Close();
  }
  if (clientRows <= 1) ::DeleteFile(path);
}
