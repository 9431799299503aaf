// The browser's deletions and the commands of its settings, options and
// tools menus.
#include "clients/CInactivitySetting.h"
#include "clients/CMainDatabaseDlg.h"
#include "clients/ClientDeletion.h"
#include "clients/OutsidePrograms.h"
#include "datafiles/ClientSessionTexts.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADOException.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "dialogs/CInputString.h"
#include "win32/FileApi.h"
#include "win32/FileFind.h"
#include "win32/Thread.h"
#include "win32/WinError.h"
#include "win32/UserMenu.h"

namespace {

// "<question>\n<text 942>" with the count, as a Yes/No box, No the default.
bool ConfirmPermanentDeletion(HWND owner, int question, int count) {
  // The number goes into the question before text 942 is joined on, so a percent sign in 942 is
  // never read as a format code. The question text itself has to hold one integer placeholder for
  // the count.
  CString text;
  text.Format(LoadLangString(question), count);
  text += _T("\n") + LoadLangString(942);
  return ShowAppMessage(owner, text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

// Client 12 and session 7 give "\Clients\12\Sess0007" under the data root. The session number is
// padded to at least four digits, the client number not at all.
CString SessionFolderPath(int clientId, int sessionNumber) {
  CString path;
  path.Format(_T("%s\\Clients\\%d\\Sess%04d"), static_cast<LPCTSTR>(g_strDataRoot), clientId, sessionNumber);
  return path;
}

// Deletes the folder's entries matching the pattern, files only.
void DeleteMatchingFiles(const CString& folder, const CString& pattern) {
  // The dot entries also match "*.*" and are passed over; the continue still runs the loop's
  // FindNextFile test. DeleteFile does not remove directories, so subfolders stay. Its result is
  // not checked here: OnDeleteSessions notices leftovers when RemoveDirectory refuses a folder
  // that is not empty.
  WIN32_FIND_DATA found{};
  const HANDLE search = FindFirstFile(folder + _T("\\") + pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const CString name(found.cFileName);
    if (name == _T(".") || name == _T("..")) continue;
    DeleteFile(folder + _T("\\") + name);
  } while (FindNextFile(search, &found));
  FindClose(search);
}

// The Settings row of the client database for writing; false (reported by
// the open) when the table cannot be opened.
template <class Change>
bool ChangeSettingsRow(Change&& change) {
  // The caller's change only sets fields of the first row; opening, Update and Close stay here. An
  // empty table is left as it is and still answers true, so false means only that the open failed.
  CRecSettings settings(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&settings, false)) return false;
  if (!settings.IsEOF()) {
    change(settings);
    settings.Update();
  }
  settings.Close();
  return true;
}

}  // namespace

void CMainDatabaseDlg::OnDeleteClients() {
  // Taken before anything is removed, because the selected count shrinks as rows go. It is both
  // the number in the question and the limit of the loop.
  const int count = int(m_listClients.GetSelectedCount());
  if (count == 0) {
    ShowWarningMessageId(m_hWnd, 164);
    return;
  }
  // A No skips the deletion but still reaches the end of the method, where the selection and the
  // session list are cleared.
  if (ConfirmPermanentDeletion(m_hWnd, 163, count)) {
    CRecClients clients(&Program().m_dbClients, true);
    CRecSessions sessions(&Program().m_dbClients);
    // The open has reported the file; the choice stays as it was.
    if (!CADORecordset::OpenTableChecked(&clients, false)) return;
    // Each pass handles one selected row, and failures count towards done too, so no more rows are
    // tried than the user confirmed.
    for (int done = 0, row = m_listClients.GetNextItem(-1, LVNI_SELECTED); done < count && row >= 0; ++done) {
      // The client's id is read as text from column 1 of the list, so moving that column would
      // break the deletion.
      const CString id = m_listClients.GetItemText(row, 1);
      if (::DeleteClientAndSessions(g_strDataRoot + _T("\\Clients"), id, &clients, &sessions, false, true, m_hWnd)) {
        m_listClients.DeleteItem(row);
        // Removing a row moves the later ones up by one. With rows 2 and 3 selected, deleting 2
        // puts the old 3 at 2, and searching after row 1 finds it. For row 0 the search starts
        // from -1, the top of the list.
        row = m_listClients.GetNextItem(row - 1, LVNI_SELECTED);
      } else {
        // The client is still listed, so the search goes on after its row; starting at row - 1
        // would find the same row again.
        row = m_listClients.GetNextItem(row, LVNI_SELECTED);
      }
    }
    clients.Close();
  }
  DeselectAll(m_listClients);
  // The sessions shown may belong to a client just deleted, and no client is selected any more, so
  // the list is emptied and the session commands are disabled.
  EmptySessionList();
  EnableButtons({kDeleteSessions, kDeleteVideo, kImportSessions, kExportSessions, kReplay, kReviewReport, kExportData,
                 kCompress, kSelectReport, kSessionNotes},
                false);
}

void CMainDatabaseDlg::OnDeleteSessions() {
  const int count = int(m_listSessions.GetSelectedCount());
  if (count == 0) {
    ShowWarningMessageId(m_hWnd, 170);
    return;
  }
  if (!ConfirmPermanentDeletion(m_hWnd, 169, count)) {
    DeselectAll(m_listSessions);
    return;
  }
  CString query;
  // Narrowing the rows to one client lets the loop below search by SessionID alone. The same query
  // serves the client's own copy.
  query.Format(_T("SELECT * FROM Sessions WHERE ClientID = %d"), m_nClientID);
  CRecSessions sessions(&Program().m_dbClients);
  try {
    sessions.Open(CADORecordset::openQuery, query, false);
  } catch (CADOException* e) {
    ReportOutdatedDataFile(m_hWnd, _T("csdb.qzr"));
    e->Delete();
    return;
  }
  if (sessions.IsEOF()) return;
  // The client's own copy of its session rows goes along when it can be
  // opened; the sessions are removed from the client database either way.
  CADODatabase clientDb;
  // Declared after clientDb, so it is destroyed before the database it refers to.
  CRecSessions clientSessions(&clientDb);
  CString clientDbPath;
  clientDbPath.Format(_T("%s\\Clients\\%d\\ClSn.dat"), static_cast<LPCTSTR>(g_strDataRoot), m_nClientID);
  if (FileExists(clientDbPath)) {
    if (!OpenDataFile(clientDb, clientDbPath)) ShowAppMessage(m_hWnd, LoadLangString(189) + _T("ClSn.dat"), MB_OK | MB_ICONWARNING);
    try {
      clientSessions.Open(CADORecordset::openQuery, query, false);
    } catch (CADOException* e) {
      CString text;
      text.Format(LoadLangString(1422), _T("ClSn.dat"));
      ShowAppMessage(m_hWnd, text, MB_OK | MB_ICONWARNING);
      e->Delete();
      clientDb.Close();
    }
  }
  for (int done = 0, row = m_listSessions.GetNextItem(-1, LVNI_SELECTED); done < count && row >= 0; ++done) {
    const auto& item = *reinterpret_cast<const SessionListItem*>(m_listSessions.GetItemData(row));
    // The number is copied into the member before the list row is deleted; item is not used after
    // that.
    m_nSessionID = item.sessionNumber;
    const CString folder = SessionFolderPath(m_nClientID, m_nSessionID);
    DeleteMatchingFiles(folder, _T("*.*"));
    // A folder that is already missing counts as removed, so its records can still be cleared. Any
    // other failure leaves the session in the database and in the list. GetLastError has to be
    // read directly after RemoveDirectory, before another call can change it.
    const bool removed = RemoveDirectory(folder) || GetLastError() == ERROR_FILE_NOT_FOUND;
    if (!removed) {
      row = m_listSessions.GetNextItem(row, LVNI_SELECTED);
      continue;
    }
    CString criteria;
    criteria.Format(_T("SessionID = %d"), m_nSessionID);
    // The list row goes only together with its database row. The next search then starts one row
    // back, as in OnDeleteClients, because the later rows have moved up.
    if (sessions.Find(criteria)) {
      sessions.Delete();
      m_listSessions.DeleteItem(row);
      if (clientSessions.IsOpen() && clientSessions.Find(criteria)) clientSessions.Delete();
      row = m_listSessions.GetNextItem(row - 1, LVNI_SELECTED);
    } else {
      row = m_listSessions.GetNextItem(row, LVNI_SELECTED);
    }
  }
  if (clientSessions.IsOpen()) clientSessions.Close();
  sessions.Close();
}

void CMainDatabaseDlg::OnDeleteVideoData() {
  const int count = int(m_listSessions.GetSelectedCount());
  if (count == 0) {
    ShowWarningMessageId(m_hWnd, 941);
    return;
  }
  if (!ConfirmPermanentDeletion(m_hWnd, 940, count)) {
    DeselectAll(m_listSessions);
    return;
  }
  // No list rows are removed here, so the walk can simply continue from the current row.
  for (int row = m_listSessions.GetNextItem(-1, LVNI_SELECTED); row >= 0;
       row = m_listSessions.GetNextItem(row, LVNI_SELECTED)) {
    const auto& item = *reinterpret_cast<const SessionListItem*>(m_listSessions.GetItemData(row));
    // A compressed session has its files packed in a cabinet, where deleting by file name cannot
    // reach them. The first one met ends the command.
    if (!item.notCompressed) {
      ShowWarningMessageId(m_hWnd, 919);
      return;
    }
    m_nSessionID = item.sessionNumber;
    DeleteMatchingFiles(SessionFolderPath(m_nClientID, m_nSessionID), _T("Camera*.*"));
  }
}

void CMainDatabaseDlg::OnSetInactivityPeriod() {
  CInactivitySetting dialog(nullptr);
  dialog.m_nPeriod = m_nInactivityPeriod;
  if (dialog.DoModal() != IDOK) return;
  m_nInactivityPeriod = dialog.m_nPeriod;
  // The column takes a short, so the low 16 bits are stored; 0 to 32767 pass unchanged. The client
  // list is refilled only when the table could be opened.
  if (ChangeSettingsRow([&](CRecSettings& row) { row.InactivityPeriod = short(m_nInactivityPeriod & 0xFFFF); }))
    FillClientList();
}

void CMainDatabaseDlg::OnConfidential() {
  // The flag is switched first because both the menu check mark and the value written to the row
  // are taken from it.
  g_bConfidential = !g_bConfidential;
  ::CheckMenuItem(::GetMenu(m_hWnd), kConfidentialCommand, g_bConfidential ? MF_CHECKED : MF_UNCHECKED);
  if (!ChangeSettingsRow([](CRecSettings& row) { row.Confidential = g_bConfidential; })) return;
  // Emptying the list drops the selection, so the commands that need a selected client are
  // disabled before the list is filled again.
  EmptyClientList();
  EnableButtons({kEditClient, kDeleteClients, kArchiveClients, kExportClients, kImportSessions}, false);
  FillClientList();
}

void CMainDatabaseDlg::OnClinicLabel() {
  CInputString dialog(this, CInputString::kTextMode, 255);
  dialog.m_strPrompt = LoadLangString(650);
  dialog.m_strText = m_strClinicLabel;
  if (dialog.DoModal() != IDOK) return;
  m_strClinicLabel = dialog.m_strText;
  ChangeSettingsRow([&](CRecSettings& row) { row.ClinicLabel = m_strClinicLabel; });
}

void CMainDatabaseDlg::OnChangeStartingClientId() {
  // Stays -1 when the seed cannot be read, so one test below covers both a failed read and an
  // unusable seed, and the command ends without a message.
  int seed = -1;
  try {
    seed = Program().m_dbClients.GetIdentitySeed(_T("Clients"), _T("ClientID"));
  } catch (CADOException* e) {
    e->Delete();
  }
  if (seed <= 0) return;
  // The present seed is handed over as the number for the minimum mode, since a lower start could
  // lead to ids that clients already have.
  CInputString dialog(this, CInputString::kMinimumIntegerMode, seed);
  if (dialog.DoModal() != IDOK) return;
  try {
    Program().m_dbClients.SetIdentitySeed(_T("Clients"), _T("ClientID"), _ttoi(dialog.m_strText));
  } catch (CADOException* e) {
    ReportOutdatedDataFile(m_hWnd, _T("csdb.qzr"));
    e->Delete();
  }
}

// The packager blocks the browser: it takes no input until the packager
// has ended and the settling moment after it has passed. It still handles
// its messages meanwhile: its windows reach the display only through them,
// so a thread that stopped handling them would leave the browser undrawn.
void CMainDatabaseDlg::OnStartPackagerProgram() {
  if (!RunProgramAndWait(g_strAppFolder + _T("\\prescription_packager.exe"), g_strAppFolder, INFINITE, m_hWnd))
    return;
  // The browser is painted at once, because Sleep holds this thread and no paint message is
  // handled until it ends.
  Invalidate(TRUE);
  UpdateWindow();
  Sleep(kSettleAfterOutsideProgramMs);
}
