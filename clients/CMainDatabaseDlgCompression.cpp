// The browser's Compress / Uncompress command: the chosen sessions' files
// packed into one cabinet per session folder, or unpacked from it, with
// their Sessions rows (and the client's own copy) following.
#include "clients/CMainDatabaseDlg.h"
#include "datafiles/BusyCursor.h"
#include "datafiles/CProgressDialog.h"
#include "datafiles/ClientSessionDatabases.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionFolders.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "library/CCabinetArchive.h"
#include "library/CCabinetExtractor.h"
#include "session/CSaveSession.h"
#include "win32/FileApi.h"

namespace {

// What differs between the two ways; everything else is one walk.
struct Conversion {
  bool compress;
  int nothingText;   // no session of the kind selected
  int questionText;  // "... %d session(s)?"
  int progressText;
  int failureText;   // "The session %s could not ...:"
};
constexpr Conversion kCompression{true, 881, 884, 888, 453};
constexpr Conversion kUncompression{false, 882, 885, 889, 454};

// Packs or unpacks one session folder; false after the cabinet class's
// error was shown.
bool ConvertFolder(HWND owner, const Conversion& how, const CString& folder, int sessionNumber, HWND progress) {
  CString errorText;
  if (how.compress) {
    CCabinetArchive archive(folder + _T("\\*.*"));
    if (archive.Compress(progress)) return true;
    errorText = archive.GetErrorText();
  } else {
    CCabinetExtractor extractor(folder + _T("\\") + SessionCabName(folder), folder);
    if (extractor.Extract(progress)) return true;
    errorText = extractor.GetErrorText();
  }
  CString session, text;
  session.Format(_T("Sess%04d"), sessionNumber);
  text.Format(LoadLangString(how.failureText), static_cast<LPCTSTR>(session));
  ShowAppMessage(owner, text + _T(" ") + errorText, MB_OK | MB_ICONSTOP);
  return false;
}

}  // namespace

void CMainDatabaseDlg::OnCompressUncompress() {
  CSaveSession choice(3, this);
  if (choice.DoModal() != IDOK) return;
  if (choice.m_bFirstChoice)
    UncompressSessions();
  else
    CompressSessions();
}

void CMainDatabaseDlg::CompressSessions() { ConvertSelectedSessions(kCompression.compress); }

void CMainDatabaseDlg::UncompressSessions() { ConvertSelectedSessions(kUncompression.compress); }

// A request to choose other sessions, and an unreadable Sessions table,
// leave the choice as it is for the user to mend; a No or a finished run
// clears it.
void CMainDatabaseDlg::ConvertSelectedSessions(bool compress) {
  const Conversion& how = compress ? kCompression : kUncompression;
  const int selected = int(m_listSessions.GetSelectedCount());
  int full = 0, packed = 0;
  for (int row = m_listSessions.GetNextItem(-1, LVNI_SELECTED); row >= 0;
       row = m_listSessions.GetNextItem(row, LVNI_SELECTED)) {
    const auto& item = *reinterpret_cast<const SessionListItem*>(m_listSessions.GetItemData(row));
    m_nSessionID = item.sessionNumber;
    ++(item.notCompressed ? full : packed);
  }
  const int targets = compress ? full : packed;
  if (selected == 0 || targets == 0) {
    ShowWarningMessageId(m_hWnd, how.nothingText);
    return;
  }
  CString question;
  if ((compress ? packed : full) > 0) question = FormatMessageText(LoadLangString(883), {packed, full});
  CString count;
  count.Format(LoadLangString(how.questionText), targets);
  if (ShowAppMessage(m_hWnd, question + count, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
    DeselectAll(m_listSessions);
    return;
  }

  CRecSessions sessions(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&sessions, false)) return;
  {
    const CBusyCursor busy;
    CProgressDialog progress(100, LoadLangString(how.progressText) + _T("\n") + LoadLangString(2299), this);
    progress.Create();
    int position = 0;
    for (int row = m_listSessions.GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = m_listSessions.GetNextItem(row, LVNI_SELECTED)) {
      ++position;
      const auto& item = *reinterpret_cast<const SessionListItem*>(m_listSessions.GetItemData(row));
      if (item.notCompressed != compress) continue;
      progress.SetCounterText(FormatMessageText(LoadLangString(2297), {position, selected}));
      ConvertSessionRow(row, compress, sessions, progress.m_hWnd);
    }
    progress.DestroyWindow();
  }
  sessions.Close();
  ShowWarningMessageId(m_hWnd, 2298);
  DeselectAll(m_listSessions);
}

// One session of the list packed or unpacked, its rows and its list row
// following.
void CMainDatabaseDlg::ConvertSessionRow(int row, bool compress, CRecSessions& sessions, HWND progress) {
  const Conversion& how = compress ? kCompression : kUncompression;
  auto& item = *reinterpret_cast<SessionListItem*>(m_listSessions.GetItemData(row));
  m_nSessionID = item.sessionNumber;
  const CString folder = g_strDataRoot + _T("\\Clients") + ClientFolderName(m_nClientID) + SessionFolderName(m_nSessionID);
  if (!ConvertFolder(m_hWnd, how, folder, m_nSessionID, progress)) return;
  CString criteria;
  criteria.Format(_T("ClientID = %d AND SessionID = %d"), m_nClientID, m_nSessionID);
  if (!sessions.Find(criteria)) {
    ShowWarningMessageId(m_hWnd, 583);
    return;
  }
  sessions.Edit();
  sessions.FullSaving = !compress;
  sessions.Update();
  CopySessionsToClientDb(nullptr, sessions, m_nClientID, true, m_nSessionID);
  item.notCompressed = !compress;
  item.status = compress ? LoadLangString(2141) : CString();
  m_listSessions.SetItemText(row, 5, item.status);
  if (compress)
    DeleteNonCabFiles(folder);
  else
    DeleteFile(folder + _T("\\") + SessionCabName(folder));
}
