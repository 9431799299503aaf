// The restore form of the client database dialog: archived clients brought
// back from the archive folder their rows name, or from another archive
// folder the user points at. A client's rows are added and it is marked
// active only once its files are back, its sessions' rows with them in one
// transaction, and its archive folder goes last: a restore that fails part
// way leaves it archived with its archive folder, and a repeated one adds
// nothing twice.
#include <functional>

#include "datafiles/BusyCursor.h"
#include "datafiles/ClientSessionDatabases.h"
#include "datafiles/ClientSessionTexts.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/FolderChoosers.h"
#include "datafiles/FolderEntries.h"
#include "datafiles/Folders.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionFolders.h"
#include "db/CADOException.h"
#include "db/ClientRecords.h"
#include "datafiles/ClientLayoutUpgrade.h"
#include "db/ProgramObjects.h"
#include "session/CSelectClient.h"
#include "session/IClientImportOwner.h"
#include "win32/FileApi.h"

namespace {

// Told when the active client's files, set aside for an archived client of
// its number, cannot go back into its folder after a failed restore.
constexpr int kTextFilesLeftAside = 51020;

void WarnRestore(HWND owner, const CString& text) { ShowAppMessage(owner, text, MB_OK | MB_ICONWARNING); }

CString TextWithId(int text, const CString& id) {
  CString message;
  message.Format(LoadLangString(text), id.GetString());
  return message;
}

void WarnWithId(HWND owner, int text, const CString& id) { WarnRestore(owner, TextWithId(text, id)); }

// Texts 2211 or 2306 with the client's number, then text 2217.
void WarnArchiveFolderMissing(HWND owner, int text, int id) {
  CString message;
  message.Format(LoadLangString(text), id);
  WarnRestore(owner, message + _T(" ") + LoadLangString(2217));
}

// An archived client folder's name is its client number; other folders of
// an archive are not clients.
bool IsClientNumber(const CString& name) {
  if (name.IsEmpty() || name.GetLength() > 9) return false;
  for (int i = 0; i < name.GetLength(); ++i)
    if (name[i] < _T('0') || name[i] > _T('9')) return false;
  return true;
}

CString RestoreClientCriteria(int id) {
  CString criteria;
  criteria.Format(_T("ClientID = %d"), id);
  return criteria;
}

// Appends the sessions of a per-client database to the client database
// under the client's number, in the caller's transaction; false after text
// 1422 when they cannot be read.
bool AppendArchivedSessions(HWND owner, CADODatabase& archive, CRecSessions& mainSessions, int id) {
  CRecSessions sessions(&archive);
  if (!CSelectClient::OpenSourceTable(sessions, true)) {
    CString text;
    text.Format(LoadLangString(1422), archive.GetFileName().GetString());
    WarnRestore(owner, text);
    return false;
  }
  if (!sessions.IsEOF()) CopySessionsToClientDb(&mainSessions, sessions, id, false, 0);
  sessions.Close();
  return true;
}

// The main recordsets read again after a rollback: they hold the rows they
// read when they opened, so a row the rollback took back would still show.
bool ReopenMainTables(CRecClients& mainClients, CRecSessions& mainSessions) {
  mainClients.Close();
  mainSessions.Close();
  return CADORecordset::OpenTableChecked(&mainClients, false) &&
         CADORecordset::OpenTableChecked(&mainSessions, false);
}

// A restore's row changes in one transaction of the client database: kept
// when they answer true, undone as a whole when they answer false or fail
// in the database. stop is set when the main tables cannot be read again.
bool WriteRestoredRows(HWND owner, CRecClients& mainClients, CRecSessions& mainSessions, bool& stop,
                       const std::function<bool()>& writes) {
  CADODatabase& clients = Program().m_dbClients;
  clients.BeginTrans();
  bool written = false;
  try {
    written = writes();
    if (written) clients.CommitTrans();
  } catch (CADOException* error) {
    error->Delete();
    written = false;
    ReportOutdatedDataFile(owner, _T("csdb.qzr"));
  }
  if (written) return true;
  try {
    clients.RollbackTrans();
  } catch (CADOException* error) {
    error->Delete();
  }
  if (!ReopenMainTables(mainClients, mainSessions)) stop = true;
  return false;
}

CString ClientsFolder() { return g_strDataRoot + _T("\\Clients"); }

CString ClientNumberText(int id) {
  CString text;
  text.Format(_T("%d"), id);
  return text;
}

// Where the files of a client whose number is in use wait until its row is
// written: a folder beside the client folders that no client number names.
CString WaitingFolderName(const CString& id) { return id + _T(".restoring"); }

// Removes a folder of the client folders, and no rows with it.
void RemoveClientsSubfolder(IClientImportOwner& owner, const CString& name) {
  owner.DeleteClientAndSessions(ClientsFolder(), name, nullptr, nullptr, false, false);
}

void RemoveWaitingFolder(IClientImportOwner& owner, const CString& id) {
  RemoveClientsSubfolder(owner, WaitingFolderName(id));
}

// The waiting files become the client's folder; copied over when a folder
// of the number stays from before. The waiting folder goes either way.
bool PlaceWaitingFiles(IClientImportOwner& owner, const CString& id, int newId) {
  const CString waiting = ClientsFolder() + _T("\\") + WaitingFolderName(id);
  const CString target = ClientFolderPath(newId);
  const bool placed = MoveFile(waiting, target) || owner.CopyClientSessionFolders(waiting, target, 0);
  RemoveWaitingFolder(owner, id);
  return placed;
}

// Where the active client's files wait while an archived client of its
// number takes its place (Yes to text 594), beside the client folders.
CString SetAsideFolderName(const CString& id) { return id + _T(".replaced"); }
CString SetAsideFolder(const CString& id) { return ClientsFolder() + _T("\\") + SetAsideFolderName(id); }

// Moved, never copied: a move undone leaves the files as they were.
bool SetActiveFilesAside(const CString& id) {
  const CString active = ClientFolderPath(_ttoi(id));
  return !IsExistingFolder(active) || MoveFile(active, SetAsideFolder(id));
}

// Undoes SetActiveFilesAside once whatever took the client's folder has
// gone; the archived client's files stay in its archive. Files that cannot
// go back stay where they were set aside, and the user is told where.
void PutActiveFilesBack(HWND hwnd, IClientImportOwner& owner, const CString& id) {
  RemoveClientsSubfolder(owner, id);
  const CString aside = SetAsideFolder(id), folder = ClientFolderPath(_ttoi(id));
  if (!IsExistingFolder(aside) || MoveFile(aside, folder)) return;
  WarnRestore(hwnd, FormatMessageText(LoadLangString(kTextFilesLeftAside), {id, folder, aside}));
}

// The sessions' rows of the per-client database copied into the client's
// folder, appended under its number; false after text 738 when the copy
// cannot be opened.
bool AppendCopiedSessions(HWND owner, const CString& id, int newId, CRecSessions& mainSessions) {
  CADODatabase copied;
  if (!OpenDataFile(copied, ClientFolderPath(newId) + _T("\\ClSn.dat"))) {
    WarnWithId(owner, 738, id);
    return false;
  }
  return AppendArchivedSessions(owner, copied, mainSessions, newId);
}

// The active client's sessions' rows, which the archived client's replace;
// its Clients row stays to take the archived client's columns. The owner
// removes a client's folder with its rows: named in the waiting folder,
// which never holds a client's folder, only the rows go.
bool DeleteActiveSessionRows(IClientImportOwner& owner, const CString& id, CRecClients& clients,
                             CRecSessions& sessions) {
  return owner.DeleteClientAndSessions(ClientsFolder() + _T("\\") + WaitingFolderName(id), id, &clients, &sessions,
                                       true, true);
}

}  // namespace

bool CSelectClient::ChooseOtherArchiveFolder() {
  CRecSettings settings(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&settings, false)) return false;
  const CString folder = BrowseForFolder(m_hWnd, settings.IsEOF() ? CString() : settings.ArchivePath, 175);
  if (folder.IsEmpty()) {
    settings.Close();
    return false;
  }
  if (!settings.IsEOF()) {
    settings.Edit();
    settings.ArchivePath = folder;
    settings.Update();
  }
  settings.Close();
  const CBusyCursor busy;
  std::vector<ClientListEntry> entries;
  bool listed = true;
  ForEachFolderEntry(folder, [&](const CString& name, bool isFolder) {
    const CString ownDb = folder + _T("\\") + name + _T("\\ClSn.dat");
    if (!listed || !isFolder || !IsClientNumber(name) || !FileExists(ownDb)) return;
    CADODatabase archive;
    if (!OpenDataFile(archive, ownDb)) {
      WarnRestore(m_hWnd, LoadLangString(189) + _T("ClSn.dat"));
      listed = false;
      return;
    }
    CRecClients client(&archive, false);
    if (!OpenSourceTable(client, false)) {
      CString text;
      text.Format(LoadLangString(1422), _T("ClSn.emp"));
      WarnRestore(m_hWnd, text);
      listed = false;
      return;
    }
    const int id = _ttoi(name);
    ClientListEntry entry{id, CString(), CString(), folder};
    if (!client.IsEOF()) {
      entry.sortName = FormatClientName(g_bConfidential, client.FirstName, client.LastName);
      entry.clinicId = client.ClinicID;
      // The archived database follows its folder's name.
      if (client.ClientID != id) {
        client.Edit();
        client.ClientID = id;
        client.Update();
      }
    }
    client.Close();
    entries.push_back(entry);
  });
  m_clients.Replace(std::move(entries));
  return listed;
}

bool CSelectClient::RestoreArchivedClients() {
  CRecSettings settings(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&settings, false)) return false;
  settings.Close();
  CRecClients mainClients(&Program().m_dbClients, true);
  CRecSessions mainSessions(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&mainClients, false)) return false;
  if (!CADORecordset::OpenTableChecked(&mainSessions, false)) return false;
  const CBusyCursor busy;
  const int passes = int(m_list.GetSelectedCount());
  for (int pass = 0; pass < passes; ++pass) {
    const int row = FirstSelectedRow();
    bool stop = false;
    if (row >= 0 && RestoreArchivedClient(row, mainClients, mainSessions, stop)) m_list.DeleteItem(row);
    if (stop) return false;
  }
  return true;
}

// Opens the per-client database of an archived client folder, its tables
// brought up to date and converted to the current format; false after a
// message when the client cannot be restored now. unopened is what the
// user is told when the file does not open at all.
bool CSelectClient::OpenArchivedDatabase(CADODatabase& database, const CString& clientFolder, const CString& id,
                                         const CString& unopened) {
  const CString path = clientFolder + _T("\\ClSn.dat");
  if (!OpenDataFile(database, path)) {
    WarnRestore(m_hWnd, unopened);
    return false;
  }
  if (!UpgradeClientLayout(database)) {
    WarnWithId(m_hWnd, 738, id);
    return false;
  }
  database.Close();
  if (!ConvertDatabaseToJet4(m_hWnd, clientFolder, _T("ClSn.dat"))) return false;
  if (OpenDataFile(database, path)) return true;
  WarnWithId(m_hWnd, 738, id);
  return false;
}

// One client back from the archive folder its row names; true when it was
// restored. stop asks the caller to end the restore.
bool CSelectClient::RestoreArchivedClient(int row, CRecClients& mainClients, CRecSessions& mainSessions, bool& stop) {
  const auto& entry = *reinterpret_cast<const ClientListEntry*>(m_list.GetItemData(row));
  const CString id = RowText(row, 1);
  if (entry.archivePath.IsEmpty()) {
    WarnArchiveFolderMissing(m_hWnd, 2211, entry.clientId);
    stop = true;
    return false;
  }
  const CString archived = entry.archivePath + _T("\\") + id;
  if (!IsExistingFolder(archived)) {
    WarnArchiveFolderMissing(m_hWnd, 2306, entry.clientId);
    stop = true;
    return false;
  }
  // The row names this folder: a file there that does not open is named
  // by its path.
  const CString unopened = LoadLangString(189) + archived + _T("\\ClSn.dat");
  if (!FileExists(archived + _T("\\ClSn.dat"))) {
    WarnRestore(m_hWnd, unopened);
    return false;
  }
  CADODatabase archive;
  if (!OpenArchivedDatabase(archive, archived, id, unopened)) return false;
  if (!mainClients.Find(RestoreClientCriteria(entry.clientId))) {
    WarnRestore(m_hWnd, LoadLangString(181));
    return false;
  }
  // The files first, then the client's sessions' rows and its row made
  // active in one transaction; the archive folder goes last.
  const CString folder = ClientFolderPath(entry.clientId);
  const bool folderBefore = IsExistingFolder(folder);
  const bool restored =
      m_pImportOwner->CopyClientSessionFolders(archived, folder, 0) &&
      WriteRestoredRows(m_hWnd, mainClients, mainSessions, stop, [&] {
        if (!AppendArchivedSessions(m_hWnd, archive, mainSessions, entry.clientId)) return false;
        mainClients.Edit();
        mainClients.Archived = FALSE;
        mainClients.ArchivePath = CString();
        return mainClients.Update();
      });
  archive.Close();
  if (!restored) {
    if (!folderBefore) RemoveClientsSubfolder(*m_pImportOwner, id);
    return false;
  }
  return m_pImportOwner->DeleteClientAndSessions(entry.archivePath, id, nullptr, nullptr, false, true);
}

bool CSelectClient::RestoreFromOtherFolder() {
  CRecSettings settings(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&settings, false)) return false;
  const CString folder = settings.IsEOF() ? CString() : settings.ArchivePath;
  settings.Close();
  CRecClients mainClients(&Program().m_dbClients, true);
  CRecSessions mainSessions(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&mainClients, false)) return false;
  if (!CADORecordset::OpenTableChecked(&mainSessions, false)) return false;
  const CBusyCursor busy;
  const int passes = int(m_list.GetSelectedCount());
  for (int pass = 0; pass < passes; ++pass) {
    const int row = FirstSelectedRow();
    bool stop = false;
    if (row >= 0 && RestoreOtherClient(row, folder, mainClients, mainSessions, stop)) m_list.DeleteItem(row);
    if (stop) return false;
  }
  return true;
}

// The client row a client of another archive folder comes back under: its
// own archived row made active, or a new row. newId is its number then.
bool CSelectClient::AddArchivedClientRow(const CString& id, CADODatabase& archive, CRecClients& mainClients,
                                         int& newId, bool& stop) {
  const int archivedId = _ttoi(id);
  newId = archivedId;
  if (mainClients.Find(RestoreClientCriteria(archivedId)) && mainClients.Archived) {
    mainClients.Edit();
    mainClients.Archived = FALSE;
    mainClients.ArchivePath = CString();
    return mainClients.Update();
  }
  CRecClients archiveClients(&archive, false);
  if (!OpenSourceTable(archiveClients, true)) return false;
  if (mainClients.Find(RestoreClientCriteria(archivedId))) {
    CopyClientRecord(mainClients, archiveClients, true);
    mainClients.MoveLast();
    newId = mainClients.ClientID;
  } else {
    CRecClients keyed(&Program().m_dbClients, false);
    if (!CADORecordset::OpenTableChecked(&keyed, false)) {
      stop = true;
      return false;
    }
    CopyClientRecord(keyed, archiveClients, false);
    keyed.Close();
  }
  archiveClients.Close();
  return true;
}

// The active client's row takes the archived client's columns and its
// sessions' rows go, in the caller's transaction.
bool CSelectClient::ReplaceActiveClientRows(const CString& id, CADODatabase& archive, CRecClients& mainClients,
                                            CRecSessions& mainSessions) {
  CRecClients archiveClients(&archive, false);
  if (!OpenSourceTable(archiveClients, true)) return false;
  return DeleteActiveSessionRows(*m_pImportOwner, id, mainClients, mainSessions) &&
         CADORecordset::OpenTableChecked(&mainSessions, false) &&
         mainClients.Find(RestoreClientCriteria(_ttoi(id))) && CopyClientFields(mainClients, archiveClients);
}

// On Yes to text 594 the archived client, whose files wait beside the
// client folders, takes the number of the active client: the active
// client's files are set aside, the waiting ones take their place, and only
// then do the rows change, the archived sessions' rows with them, in one
// transaction. Whatever fails on the way puts the active client's files
// back and leaves its rows as they were; the archive keeps the archived
// client's files. The active client's files go last.
bool CSelectClient::ReplaceActiveClient(const CString& id, CADODatabase& archive, CRecClients& mainClients,
                                        CRecSessions& mainSessions, bool& stop) {
  IClientImportOwner& owner = *m_pImportOwner;
  if (!SetActiveFilesAside(id)) {
    RemoveWaitingFolder(owner, id);
    return false;
  }
  const int number = _ttoi(id);
  const bool replaced = PlaceWaitingFiles(owner, id, number) &&
                        WriteRestoredRows(m_hWnd, mainClients, mainSessions, stop, [&] {
                          return ReplaceActiveClientRows(id, archive, mainClients, mainSessions) &&
                                 AppendCopiedSessions(m_hWnd, id, number, mainSessions);
                        });
  if (!replaced) {
    PutActiveFilesBack(m_hWnd, owner, id);
    stop = true;
    return false;
  }
  RemoveClientsSubfolder(owner, SetAsideFolderName(id));
  return true;
}

// A client of another archive folder under its archived row or a new one:
// the row, its files (waiting beside the client folders when its number is
// in use) in the client's folder and its sessions' rows, all or nothing. A
// failure takes back the rows and the files copied for it; the archive
// keeps them (the caller removes what is left of the copy).
bool CSelectClient::AddOtherClient(const CString& id, CADODatabase& archive, CRecClients& mainClients,
                                   CRecSessions& mainSessions, bool numberInUse, bool& stop) {
  int newId = _ttoi(id);
  bool placing = false, folderBefore = false;
  const bool added = WriteRestoredRows(m_hWnd, mainClients, mainSessions, stop, [&] {
    if (!AddArchivedClientRow(id, archive, mainClients, newId, stop)) return false;
    if (numberInUse) {
      placing = true;
      folderBefore = IsExistingFolder(ClientFolderPath(newId));
      if (!PlaceWaitingFiles(*m_pImportOwner, id, newId)) {
        stop = true;
        return false;
      }
    }
    return AppendCopiedSessions(m_hWnd, id, newId, mainSessions);
  });
  if (!added && placing && !folderBefore) RemoveClientsSubfolder(*m_pImportOwner, ClientNumberText(newId));
  return added;
}

// One client back from another archive folder; true when it was restored.
bool CSelectClient::RestoreOtherClient(int row, const CString& folder, CRecClients& mainClients,
                                       CRecSessions& mainSessions, bool& stop) {
  const CString id = RowText(row, 1);
  const CString archived = folder + _T("\\") + id;
  CADODatabase archive;
  if (!OpenArchivedDatabase(archive, archived, id, TextWithId(738, id))) return false;
  // The files come back first: a copy that fails leaves the client
  // archived and adds or changes no row. When the number is in use the
  // files wait beside the client folders: on No the client's new number is
  // known only once its row is written, and on Yes the active client gives
  // way only once they are in its place.
  const int archivedId = _ttoi(id);
  const bool clientExists = mainClients.Find(RestoreClientCriteria(archivedId));
  const bool targetFree = !clientExists || mainClients.Archived;
  // Asked before anything changes: on Yes the active client gives way.
  bool replaceActive = false;
  if (!targetFree) {
    CString question;
    question.Format(LoadLangString(594), id.GetString());
    replaceActive = ShowAppMessage(m_hWnd, question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
  }
  const CString copyTarget =
      targetFree ? ClientFolderPath(archivedId) : ClientsFolder() + _T("\\") + WaitingFolderName(id);
  const bool folderBefore = IsExistingFolder(copyTarget);
  // What was copied goes again when the client is not restored; a folder
  // that was there before stays as it is.
  const auto dropCopiedFiles = [&] {
    if (!targetFree)
      RemoveWaitingFolder(*m_pImportOwner, id);
    else if (!folderBefore)
      RemoveClientsSubfolder(*m_pImportOwner, id);
    return false;
  };
  if (!m_pImportOwner->CopyClientSessionFolders(archived, copyTarget, 0)) return dropCopiedFiles();
  if (replaceActive) {
    if (!ReplaceActiveClient(id, archive, mainClients, mainSessions, stop)) return false;
  } else if (!AddOtherClient(id, archive, mainClients, mainSessions, !targetFree, stop)) {
    return dropCopiedFiles();
  }
  // The archive goes last, once the client is whole in the data root.
  archive.Close();
  return m_pImportOwner->DeleteClientAndSessions(folder, id, nullptr, nullptr, false, true);
}
