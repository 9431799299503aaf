// Bringing one home-trainer client's sessions in: the client of the client
// database it stands for is found (by number, by names and birth date, or
// chosen from a list) and its sessions are added to that client with new
// numbers.
#include "clients/CMainDatabaseDlg.h"
#include "datafiles/BusyCursor.h"
#include "datafiles/ClientSessionDatabases.h"
#include "datafiles/ClientSessionTexts.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/HomeTrainerPersonal.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionFolders.h"
#include "db/CADOException.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "mfc/COleDateTime.h"
#include "session/CSelectClient.h"

namespace {

bool SameName(const CString& stored, const CString& wanted) { return stored.CompareNoCase(wanted) == 0; }

// " AND column = name" as a quoted literal, so a quote in the name cannot
// change the query; a missing name in the row counts as an empty one.
CString NameEquals(const TCHAR* column, const CString& name) {
  CString condition;
  if (name.IsEmpty())
    condition.Format(_T(" AND (%s IS NULL OR %s = '')"), column, column);
  else
    condition.Format(_T(" AND %s = %s"), column, static_cast<LPCTSTR>(QuoteSqlText(name)));
  return condition;
}

// Opens a query of non-archived clients; false after the outdated report.
bool OpenClients(HWND owner, CRecClients& clients, const CString& condition) {
  try {
    clients.Open(CADORecordset::openQuery, _T("SELECT * FROM Clients WHERE Archived = FALSE") + condition, true);
    return true;
  } catch (CADOException* error) {
    error->Delete();
    ReportOutdatedDataFile(owner, _T("csdb.qzr"));
    return false;
  }
}

}  // namespace

// The client matched, or chosen; 0 when none.
int CMainDatabaseDlg::MatchHomeTrainerClient(const HomeTrainerClient& client) {
  const THomeTrainerPersonal& personal = client.personal;
  {
    CRecClients byNumber(&Program().m_dbClients, false);
    CString condition;
    condition.Format(_T(" AND ClientID = %d"), client.number);
    if (!OpenClients(m_hWnd, byNumber, condition)) return 0;
    const bool one = !byNumber.IsEOF() && byNumber.GetRecordCount() == 1;
    if (one && SameName(byNumber.FirstName, personal.firstName) && SameName(byNumber.LastName, personal.lastName) &&
        double(byNumber.BirthDate) == personal.birthDate)
      return client.number;
  }
  CRecClients byName(&Program().m_dbClients, false);
  const CString condition = NameEquals(_T("FirstName"), personal.firstName) + NameEquals(_T("LastName"), personal.lastName);
  if (!OpenClients(m_hWnd, byName, condition)) return 0;
  int sameBirth = 0, target = 0;
  for (; !byName.IsEOF(); byName.MoveNext()) {
    if (double(byName.BirthDate) != personal.birthDate) continue;
    ++sameBirth;
    target = byName.ClientID;
  }
  if (sameBirth == 1) {
    const CString question = FormatMessageText(LoadLangString(2360), {client.number, personal.lastName, personal.firstName,
                                                                      client.birthDateText, target});
    if (ShowAppMessage(m_hWnd, question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) return target;
    // Not that client: the user picks among those with the same names.
  }
  CRecClients all(&Program().m_dbClients, false);
  CRecClients* candidates = &byName;
  if (sameBirth == 0) {
    if (!OpenClients(m_hWnd, all, CString())) return 0;
    candidates = &all;
  } else {
    byName.MoveFirst();
  }
  CSelectClient choice(CSelectClient::kChooseFromList, this);
  choice.m_pCandidates = candidates;
  choice.m_strPrompt = FormatMessageText(LoadLangString(2361), {personal.lastName, personal.firstName,
                                                                client.birthDateText, client.number});
  return choice.DoModal() == IDOK ? g_nCurrentClientID : 0;
}

bool CMainDatabaseDlg::ImportHomeTrainerClient(const CString& trainerFolder, const CString& clientFolder) {
  HomeTrainerClient client;
  client.number = _ttoi(clientFolder);
  if (!ReadHomeTrainerPersonal(trainerFolder + _T("\\") + clientFolder + _T("\\Personal.dat"), client.personal)) {
    ShowWarningMessageId(m_hWnd, 2363);
    return false;
  }
  client.birthDateText = COleDateTime(client.personal.birthDate).Format(VAR_DATEVALUEONLY, LOCALE_USER_DEFAULT);
  const int target = MatchHomeTrainerClient(client);
  if (target == 0) return false;
  CRecClients clients(&Program().m_dbClients, false);
  if (!CADORecordset::OpenTableChecked(&clients, false)) return false;

  const CString trainerDb = trainerFolder + _T("\\Clients.dat");
  CADODatabase trainer;
  if (!OpenDataFile(trainer, trainerDb)) {
    ShowAppMessage(m_hWnd, LoadLangString(189) + trainerDb, MB_OK | MB_ICONWARNING);
    return false;
  }
  // Read only: the trainer's drive keeps what it holds until the user lets
  // the report clean it.
  CRecSessions trainerSessions(&trainer);
  CString query;
  query.Format(_T("SELECT * FROM Sessions WHERE ClientID = %d"), client.number);
  try {
    trainerSessions.Open(CADORecordset::openQuery, query, true);
  } catch (CADOException* error) {
    error->Delete();
    ShowAppMessage(m_hWnd, LoadLangString(189) + trainerDb, MB_OK | MB_ICONWARNING);
    return false;
  }
  if (trainerSessions.IsEOF()) return true;
  CRecSessions sessions(&Program().m_dbClients);
  if (!OpenImportTarget(target, clients, sessions)) return false;
  // Busy from the first copied session until the import is answered.
  const CBusyCursor busy;
  if (!ImportHomeTrainerSessions(trainerFolder + _T("\\") + clientFolder, target, clients, sessions, trainerSessions))
    return false;
  // A trainer database whose prescriptions cannot be read is of a layout
  // this version does not know; the sessions brought in stay, but the
  // caller stops before the next client.
  CRecClients trainerClients(&trainer, false);
  if (!CADORecordset::OpenTableChecked(&trainerClients, true)) return false;
  UpdateClientSelection();
  return true;
}

// The target client's row found, the numbering started from its last
// session folder, and the client database's Sessions table opened for the
// new rows; false when the row is gone or the table cannot be opened.
bool CMainDatabaseDlg::OpenImportTarget(int target, CRecClients& clients, CRecSessions& sessions) {
  CString criteria;
  criteria.Format(_T("ClientID = %d"), target);
  if (!clients.Find(criteria)) return false;
  g_nCurrentSessionID = GetLastSessionNumber(target);
  return CADORecordset::OpenTableChecked(&sessions, false);
}

// Every session of the trainer's query copied to the target client with the
// next numbers; the target's last session number follows only when all of
// them came in.
bool CMainDatabaseDlg::ImportHomeTrainerSessions(const CString& trainerClientFolder, int target, CRecClients& clients,
                                                 CRecSessions& sessions, CRecSessions& trainerSessions) {
  const CString clientRoot = g_strDataRoot + _T("\\Clients") + ClientFolderName(target);
  while (!trainerSessions.IsEOF()) {
    ++g_nCurrentSessionID;
    if (!CopySessionFolderFiles(trainerClientFolder + SessionFolderName(trainerSessions.SessionID),
                                clientRoot + SessionFolderName(g_nCurrentSessionID), m_hWnd))
      return false;
    sessions.AddNew();
    sessions.ClientID = target;
    sessions.SessionID = g_nCurrentSessionID;
    for (auto [to, from] : {std::pair{&sessions.FileName, &trainerSessions.FileName},
                            {&sessions.CPTCode, &trainerSessions.CPTCode},
                            {&sessions.Description, &trainerSessions.Description},
                            {&sessions.Screen1FileName, &trainerSessions.Screen1FileName},
                            {&sessions.Screen2FileName, &trainerSessions.Screen2FileName},
                            {&sessions.Screen3FileName, &trainerSessions.Screen3FileName},
                            {&sessions.Screen4FileName, &trainerSessions.Screen4FileName},
                            {&sessions.Screen5FileName, &trainerSessions.Screen5FileName},
                            {&sessions.Notes, &trainerSessions.Notes},
                            {&sessions.FavouriteFileName, &trainerSessions.FavouriteFileName}})
      *to = *from;
    sessions.DateTime = trainerSessions.DateTime;
    sessions.Duration = trainerSessions.Duration;
    sessions.FullSaving = trainerSessions.FullSaving;
    sessions.OpenSession = trainerSessions.OpenSession;
    sessions.FavouriteBased = trainerSessions.FavouriteBased;
    sessions.PrescriptionID = trainerSessions.PrescriptionID;
    sessions.IsReported = trainerSessions.IsReported;
    sessions.Update();
    CopySessionsToClientDb(nullptr, sessions, target, true, g_nCurrentSessionID);
    trainerSessions.MoveNext();
  }
  clients.Edit();
  clients.LastSessionID = g_nCurrentSessionID;
  clients.Update();
  return true;
}
