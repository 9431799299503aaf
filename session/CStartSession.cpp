/*
 * Lets the user pick a client and one of the client's earlier sessions, and ends with StartResult
 * telling which start command was chosen. Selections cascade: a client fills the session list, and
 * a session sets the current script or channel set in Program(), copies its script to the data
 * root and fills the screen list. The list handlers ignore notifications until OnInitDialog has
 * finished, so it makes the first selections by direct calls. Session rows hold pointers into
 * m_sessions, which ties the life of the rows to that vector. Start commands that reuse the
 * session must get through PrepareSessionStart before the dialog closes.
 */
#include "session/CStartSession.h"

#include <algorithm>

#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileQueries.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/FileInfoReaders.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/TextNumbers.h"
#include "dialogs/CShowPhysicalChannels.h"
#include "dialogs/DialogParts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/ProtocolDurations.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionValues.h"
#include "datafiles/ClientSessionTexts.h"
#include "db/CADOException.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "mfc/CDataExchange.h"
#include "datafiles/BusyCursor.h"
#include "review/CEditProtocol.h"
#include "datafiles/GlobalOptions.h"
#include "win32/DialogTemplate.h"
#include "win32/FileApi.h"

namespace {

constexpr DWORD kStartSessionHelpContext = 10;
constexpr int kTextNoScreens = 2765;
constexpr int kTextStartCannotCopy = 566;
constexpr int kTextCloseSearch = 2696;

void RegisterStartSessionTemplate() {
  using win32::DialogItemTemplate;
  // BS_PUSHBUTTON is zero, so the cancel button below can add BS_DEFPUSHBUTTON to this style with
  // a plain OR.
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
  // LVS_SHOWSELALWAYS keeps the chosen client and session highlighted while the focus is in
  // another list. The screen list alone goes without LVS_SINGLESEL.
  constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS;
  win32::DialogTemplate dialog;
  dialog.cx = 675;
  dialog.cy = 376;
  // The order of the items is also the tab order. The start buttons begin disabled: the new
  // session button waits for a client, the others for a session.
  dialog.items = {
      DialogItemTemplate{CStartSession::kInstructionId, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 7, 5, 661, 10},
      DialogItemTemplate{CStartSession::kClientLabelId, u"Static", u"", kLabel, 0, 7, 20, 58, 10},
      DialogItemTemplate{CStartSession::kAddClientId, u"Button", u"", kButton, 0, 66, 17, 82, 14},
      DialogItemTemplate{CStartSession::kClientSearchId, u"Button", u"", kButton, 0, 150, 17, 80, 14},
      DialogItemTemplate{CStartSession::kClientListId, WC_LISTVIEW, u"", kList | LVS_SINGLESEL, 0, 7, 34, 223, 150},
      DialogItemTemplate{CStartSession::kSessionLabelId, u"Static", u"", kLabel, 0, 240, 20, 100, 10},
      DialogItemTemplate{CStartSession::kSessionListId, WC_LISTVIEW, u"", kList | LVS_SINGLESEL, 0, 240, 34, 428, 150},
      DialogItemTemplate{CStartSession::kChannelSetLabelId, u"Static", u"", kLabel, 0, 7, 190, 200, 10},
      DialogItemTemplate{CStartSession::kChannelSetTextId, u"Static", u"", kLabel, 0, 210, 190, 458, 10},
      DialogItemTemplate{CStartSession::kScriptLabelId, u"Static", u"", kLabel, 0, 7, 202, 200, 10},
      DialogItemTemplate{CStartSession::kScriptTextId, u"Static", u"", kLabel, 0, 210, 202, 458, 10},
      DialogItemTemplate{CStartSession::kScreenLabelId, u"Static", u"", kLabel, 0, 7, 216, 100, 10},
      DialogItemTemplate{CStartSession::kPictureViewId, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0,
                         120, 215, 120, 10},
      DialogItemTemplate{CStartSession::kScreenListId, WC_LISTVIEW, u"", kList, 0, 7, 228, 540, 135},
      DialogItemTemplate{CStartSession::kStartId, u"Button", u"", kButton | WS_DISABLED, 0, 555, 228, 113, 16},
      DialogItemTemplate{CStartSession::kStartDefaultsId, u"Button", u"", kButton | WS_DISABLED, 0, 555, 248, 113, 16},
      DialogItemTemplate{CStartSession::kKeepSettingsId, u"Button", u"", kButton | BS_MULTILINE | WS_DISABLED, 0, 555,
                         268, 113, 30},
      DialogItemTemplate{CStartSession::kNewSessionId, u"Button", u"", kButton | WS_DISABLED, 0, 555, 302, 113, 16},
      DialogItemTemplate{CStartSession::kHardwareId, u"Button", u"", kButton | WS_DISABLED, 0, 555, 322, 113, 16},
      DialogItemTemplate{CStartSession::kEditScriptId, u"Button", u"", kButton | WS_DISABLED, 0, 555, 339, 113, 14},
      // Cancel is the default: Enter never ends the dialog as a start.
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 555, 356, 113, 16},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CStartSession::IDD), std::move(dialog));
}

void WarnWithText(HWND owner, const CString& text) { ShowAppMessage(owner, text, MB_OK | MB_ICONWARNING); }

// Ignores case, as Windows file names do, so one file spelled in two ways counts once.
bool Among(const std::vector<CString>& names, const CString& name) {
  return std::any_of(names.begin(), names.end(), [&](const CString& each) { return each.CompareNoCase(name) == 0; });
}

// Turns a row's item data back into the entry it points to. The reference holds only as long as
// the vector that owns the entry is neither cleared nor grown.
template <class Entry>
const Entry& EntryOf(LPARAM data) {
  return *reinterpret_cast<const Entry*>(data);
}

// Compares instead of subtracting, since 60.2 - 60.5 cut to an int would be 0 and make the two
// look equal.
int CompareDoubles(double a, double b) { return a < b ? -1 : a > b ? 1 : 0; }

}  // namespace

BEGIN_MESSAGE_MAP(CStartSession, CReviewListDialog)
  ON_BN_CLICKED(CStartSession::kStartId, &CStartSession::OnStartAsSelected)
  ON_BN_CLICKED(CStartSession::kStartDefaultsId, &CStartSession::OnStartWithDefaults)
  ON_BN_CLICKED(CStartSession::kKeepSettingsId, &CStartSession::OnKeepSettingsSelectNew)
  ON_BN_CLICKED(CStartSession::kNewSessionId, &CStartSession::OnDefineNewSession)
  ON_BN_CLICKED(CStartSession::kPictureViewId, &CStartSession::OnPictureView)
  ON_BN_CLICKED(CStartSession::kClientSearchId, &CStartSession::OnClientSearch)
  ON_BN_CLICKED(CStartSession::kAddClientId, &CStartSession::OnAddNewClient)
  ON_BN_CLICKED(CStartSession::kEditScriptId, &CStartSession::OnEditScriptSettings)
  ON_BN_CLICKED(CStartSession::kHardwareId, &CStartSession::OnSensorConfiguration)
  ON_NOTIFY(LVN_ITEMCHANGED, CStartSession::kClientListId, &CStartSession::OnClientItemChanged)
  ON_NOTIFY(LVN_ITEMCHANGED, CStartSession::kSessionListId, &CStartSession::OnSessionItemChanged)
  ON_NOTIFY(LVN_COLUMNCLICK, CStartSession::kClientListId, &CStartSession::OnClientColumnClick)
  ON_NOTIFY(LVN_COLUMNCLICK, CStartSession::kSessionListId, &CStartSession::OnSessionColumnClick)
  ON_NOTIFY(LVN_COLUMNCLICK, CStartSession::kScreenListId, &CStartSession::OnScreenColumnClick)
  ON_NOTIFY(NM_DBLCLK, CStartSession::kClientListId, &CStartSession::OnClientDoubleClick)
  ON_NOTIFY(NM_DBLCLK, CStartSession::kSessionListId, &CStartSession::OnSessionDoubleClick)
  ON_MESSAGE(CStartSession::kComponentCheckDoneMessage, &CStartSession::OnComponentCheckDone)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CStartSession::CStartSession(CWnd* parent, bool openDisplay, int startMode)
    : CReviewListDialog(IDD, parent, kStartSessionHelpContext),
      StartMode(startMode),
      m_bOpenDisplay(openDisplay),
      m_screenList(ScreenListOptions()) {
  // Registers the template once per run, at the first construction, ahead of any window being
  // created from IDD.
  static const bool registered = (RegisterStartSessionTemplate(), true);
  (void)registered;
  // The screens and scripts it checks belong to a session about to start.
  g_bSessionStartPending = true;
}

CStartSession::~CStartSession() = default;

// Static because the constructor calls it in its initialiser list, before the members declared
// after m_screenList exist; it reads only a global option.
CScreenPreviewList::Options CStartSession::ScreenListOptions() {
  const bool names = GlobalOptions.ShowFileNames != 0;
  CScreenPreviewList::Options options;
  // Each pair is a text id and a width. With file names hidden the second column shrinks to 0 and
  // the first takes over its 120, so 82 + 120 = 202 and the total width stays the same.
  options.columns = {{1025, names ? 82 : 202}, {186, names ? 120 : 0}, {756, 90}, {2046, 70}};
  options.categoryColumn = true;
  options.admitScriptScreens = true;
  options.unreadableNamedScreenTold = false;
  options.missingNamedScreenStopsFill = true;
  options.batchReportPerFill = true;
  return options;
}

void CStartSession::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kClientListId, m_clientList);
  DDX_Control(pDX, kSessionListId, m_sessionList);
  DDX_Control(pDX, kScreenListId, m_screens);
}

// This member hides the free function of the same name, which is why the call below needs the
// leading "::".
void CStartSession::SetDialogTexts() {
  SetWindowText(LoadLangString(564));
  ::SetDialogTexts(*this, {
      {kInstructionId, 558}, {kClientLabelId, 158}, {kClientSearchId, 2688}, {kSessionLabelId, 159},
      {kScreenLabelId, 197}, {kPictureViewId, 959}, {kStartId, 915},         {kStartDefaultsId, 874},
      {kNewSessionId, 873},  {kHardwareId, 2616},   {kAddClientId, 2005},    {IDCANCEL, kTextCancel},
  });
  SetDlgItemText(kChannelSetLabelId, LoadLangString(2029) + _T(":"));
  // The line feed splits the caption over two lines, which the button's BS_MULTILINE style allows.
  SetDlgItemText(kKeepSettingsId, LoadLangString(2045) + _T("\n") + LoadLangString(m_bOpenDisplay ? 185 : 563));
  // An open display session has no script, so the script controls are hidden and the texts below
  // aren't needed.
  if (m_bOpenDisplay) {
    for (int id : {kScriptLabelId, kScriptTextId, kEditScriptId}) GetDlgItem(id)->ShowWindow(SW_HIDE);
    return;
  }
  SetDlgItemText(kScriptLabelId, LoadLangString(2028) + _T(":"));
  SetDlgItemText(kEditScriptId, LoadLangString(744));
}

// The base call comes first because its data exchange attaches the list controls used from here
// on. m_bInitialised is set near the end, so the item notifications sent while the lists fill are
// ignored.
BOOL CStartSession::OnInitDialog() {
  CReviewListDialog::OnInitDialog();
  SetDialogTexts();
  SubclassList(m_clientList);
  PrepareList(m_sessionList);
  m_clients.Setup(m_clientList, 98, 56, 86);
  // Text id and width of each column. The order must match the SetItemText calls in
  // FillSessionList and the cases in CompareSessionEntries.
  const std::pair<int, int> sessionColumns[] = {{549, 133}, {m_bOpenDisplay ? 187 : 167, 131}, {168, 75}, {1025, 68}};
  for (int i = 0; i < 4; ++i)
    m_sessionList.InsertColumn(i, LoadLangString(sessionColumns[i].first), LVCFMT_LEFT, sessionColumns[i].second);
  // Without a client list there is nothing to choose from, so the dialog ends as cancelled.
  if (!FillClientList()) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  OnClientSelected();
  m_screenList.Setup(this, m_screens);
  SubclassList(m_screens);
  // In mode 2 FillSessionList highlights the session chosen before, but the notification is still
  // ignored, hence the direct call. StartMode must stay 2 until that call returns: it keeps
  // OnSessionSelected from copying the session's script over the working one. Resetting it to 0
  // afterwards makes later picks copy as usual.
  if (StartMode > 0 && FillSessionList() && StartMode == 2) OnSessionSelected();
  StartMode = 0;
  if (m_startTip.Create(this)) m_startTip.AddTool(GetDlgItem(kStartId), LoadLangString(2044));
  m_bInitialised = true;
  return TRUE;
}

BOOL CStartSession::PreTranslateMessage(MSG* pMsg) {
  // The window handle stays null if the tip couldn't be created, and then nothing is relayed.
  if (m_startTip.m_hWnd != nullptr && pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST)
    m_startTip.RelayEvent(pMsg);
  return CReviewListDialog::PreTranslateMessage(pMsg);
}

// The lists only describe the files they name: an outdated one met while
// they fill is reported (each kind once), never upgraded on the way.
bool CStartSession::FillClientList() {
  const CFillingFileList filling;
  return m_clients.Fill(m_hWnd, _T("SELECT * FROM Clients WHERE Archived = False"));
}

// The script editor's button is only ever disabled here. OnSessionSelected enables it, once it has
// made the session's script the current one.
void CStartSession::EnableStartButtons(bool enable) {
  for (int id : {kStartDefaultsId, kStartId, kKeepSettingsId, kHardwareId}) GetDlgItem(id)->EnableWindow(enable);
  if (!enable) GetDlgItem(kEditScriptId)->EnableWindow(FALSE);
}

// The rows go before the entries, because each row's item data points into m_sessions.
void CStartSession::ClearSessions() {
  m_sessionList.DeleteAllItems();
  m_sessions.clear();
  EnableStartButtons(false);
  m_nSelectedSessionRow = -1;
}

// Returns true only if exactly one client is selected and its sessions could be listed. The choice
// is also stored in g_nCurrentClientID, outside the dialog.
bool CStartSession::OnClientSelected() {
  m_nSelectedSessionRow = -1;
  if (m_clientList.GetSelectedCount() != 1) {
    ClearSessions();
    GetDlgItem(kNewSessionId)->EnableWindow(FALSE);
    return false;
  }
  const int row = m_clientList.GetNextItem(-1, LVNI_SELECTED);
  // The client's number is read back from the text of column 1, so that column must go on holding
  // the bare number.
  m_nSelectedClient = _ttoi(m_clientList.GetItemText(row, 1));
  g_nCurrentClientID = m_nSelectedClient;
  GetDlgItem(kNewSessionId)->EnableWindow(TRUE);
  return FillSessionList();
}

// Reads the client's sessions into m_sessions, then builds the rows from them. Returns false if
// the query fails or a script's channel set can't be read; in the second case the sessions read so
// far are still listed.
bool CStartSession::FillSessionList() {
  const CFillingFileList filling;
  CBusyCursor busy;
  // Drawing is off while the rows are built. Each way out has to turn it on again, or the list
  // would stop repainting.
  m_sessionList.SendMessage(WM_SETREDRAW, FALSE);
  ClearSessions();
  CString sql;
  sql.Format(_T("SELECT * FROM Sessions WHERE FullSaving = TRUE AND ClientID = %d AND OpenSession = %s"),
             m_nSelectedClient, m_bOpenDisplay ? _T("TRUE") : _T("FALSE"));
  CRecSessions sessions(&Program().m_dbClients);
  bool opened = false;
  // Open can fail by returning false or by throwing. Both leave opened false, and the exception,
  // caught by pointer, has to be freed with Delete.
  try {
    opened = sessions.Open(CADORecordset::openQuery, sql, true);
  } catch (CADOException* error) {
    error->Delete();
  }
  if (!opened) {
    ReportOutdatedDataFile(m_hWnd, _T("csdb.qzr"));
    m_sessionList.SendMessage(WM_SETREDRAW, TRUE);
    return false;
  }
  // Every unreadable file is named once, however many sessions name it.
  std::vector<CString> missing;
  auto missingFile = [&missing](const CString& name) {
    if (!Among(missing, name)) missing.push_back(name);
  };
  bool complete = true;
  // A session whose file can't be described is noted as missing but still gets its row. Only a
  // failing GetScriptChannelSet clears complete, which drops that session and ends the loop.
  for (; !sessions.IsEOF() && complete; sessions.MoveNext()) {
    SessionEntry entry{sessions.SessionID, sessions.DateTime, sessions.FileName, CString(), CString(), CString(),
                       sessions.Duration, sessions.Description};
    if (m_bOpenDisplay) {
      // FileName is a channel set for an open display session and a script otherwise, where the
      // channel set has to be looked up through the script.
      if (!GetChannelSetDescription(entry.description, entry.fileName, m_hWnd, false)) missingFile(entry.fileName);
    } else if (GetScriptDescription(entry.description, entry.fileName, m_hWnd, false)) {
      complete = GetScriptChannelSet(entry.channelSet, entry.fileName, m_hWnd, false);
      if (complete && !GetChannelSetDescription(entry.channelSetDescription, entry.channelSet, m_hWnd, false))
        missingFile(entry.channelSet);
    } else {
      missingFile(entry.fileName);
    }
    if (complete) m_sessions.push_back(entry);
  }
  sessions.Close();
  // Rows are added only after m_sessions has its final size. A push_back can move the entries,
  // which would leave addresses already stored in rows dangling.
  for (size_t i = 0; i < m_sessions.size(); ++i) {
    const SessionEntry& entry = m_sessions[i];
    const int row = m_sessionList.InsertItem(int(i), entry.dateTime.Format(0, LOCALE_USER_DEFAULT));
    m_sessionList.SetItemText(row, 1, entry.description);
    m_sessionList.SetItemText(row, 2, FormatSecondsHMS(entry.duration));
    m_sessionList.SetItemText(row, 3, entry.sessionDescription);
    m_sessionList.SetItemData(row, reinterpret_cast<DWORD_PTR>(&entry));
  }
  // One message lists all the missing names, instead of one box for each session.
  if (!missing.empty()) {
    CString text = LoadLangString(kTextCannotOpen) + _T("\n");
    for (const CString& name : missing) text += name + _T("\n");
    WarnWithText(m_hWnd, text);
  }
  // Resetting first makes each fill start from the same order, by date, whatever column was
  // clicked for the previous client.
  m_sessionSort.Reset();
  SortSessionList(0);
  m_sessionList.SendMessage(WM_SETREDRAW, TRUE);
  // Runs after the sort, since sorting moves the rows. If the session isn't in the list, nothing
  // is selected.
  if (StartMode == 2) {
    for (int row = 0; row < m_sessionList.GetItemCount(); ++row) {
      if (EntryOf<SessionEntry>(LPARAM(m_sessionList.GetItemData(row))).sessionId != g_nCurrentSessionID) continue;
      m_sessionList.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
      m_sessionList.EnsureVisible(row, FALSE);
    }
  }
  return complete;
}

// Client 12 and session 7 give "Clients\12\Sess0007" under the data root. Both selection members
// must be set before the call.
CString CStartSession::SessionFolder() const {
  CString folder;
  folder.Format(_T("%s\\Clients\\%d\\Sess%04d"), g_strDataRoot.GetString(), m_nSelectedClient, m_nSelectedSession);
  return folder;
}

// Makes the selected session the current one and loads what a start needs from it. The start
// buttons depend on the selection alone, while the return value tells whether everything could be
// loaded.
bool CStartSession::OnSessionSelected() {
  if (m_sessionList.GetSelectedCount() != 1) {
    EnableStartButtons(false);
    m_nSelectedSessionRow = -1;
    return false;
  }
  EnableStartButtons(true);
  // Stored before the slower work below, so that further notifications for the same row are
  // recognised and skipped in OnSessionItemChanged.
  m_nSelectedSessionRow = m_sessionList.GetNextItem(-1, LVNI_SELECTED);
  const SessionEntry& entry = EntryOf<SessionEntry>(LPARAM(m_sessionList.GetItemData(m_nSelectedSessionRow)));
  m_nSelectedSession = entry.sessionId;
  g_nCurrentSessionID = m_nSelectedSession;
  SessionLength = entry.duration;
  m_screenNames.clear();
  // The record is read again because the list entries don't carry the screen file names.
  CRecSessions session(&Program().m_dbClients);
  CString sql;
  sql.Format(_T("SELECT * FROM Sessions WHERE ClientID = %d AND SessionID = %d"), m_nSelectedClient,
             m_nSelectedSession);
  bool opened = false;
  try {
    // A query that opens but finds no row is treated like one that failed.
    opened = session.Open(CADORecordset::openQuery, sql, true) && !session.IsEOF();
  } catch (CADOException* error) {
    error->Delete();
  }
  if (!opened) {
    ReportOutdatedDataFile(m_hWnd, _T("csdb.qzr"));
    return false;
  }
  if (m_bOpenDisplay) {
    Program().m_strCurrentChannelSetFile = session.FileName;
    const CString slots[] = {session.Screen1FileName, session.Screen2FileName, session.Screen3FileName,
                             session.Screen4FileName, session.Screen5FileName};
    // m_strScreenSlots keeps each screen at its place, gaps included, while m_screenNames closes
    // the gaps. Slots "A", "", "C", "", "" give the names A and C and a count of 2.
    for (int i = 0; i < kScreenSlots; ++i) {
      m_strScreenSlots[size_t(i)] = slots[i];
      if (!slots[i].IsEmpty()) m_screenNames.push_back(slots[i]);
    }
    m_nScreenCount = int(m_screenNames.size());
    // Text 873 is also the caption of the new session button, so the warning names the button to
    // use instead.
    if (m_nScreenCount == 0) {
      CString text;
      text.Format(LoadLangString(kTextNoScreens), LoadLangString(873).GetString());
      WarnWithText(m_hWnd, text);
      return false;
    }
  } else if (StartMode < 2) {
    Program().m_strCurrentScriptFile = session.FileName;
    GetDlgItem(kEditScriptId)->EnableWindow(TRUE);
    if (!CopySessionScript()) return false;
  }
  session.Close();
  if (m_bOpenDisplay) {
    SetDlgItemText(kChannelSetTextId, entry.description);
  } else {
    SetDlgItemText(kScriptTextId, entry.description);
    CString channelSet;
    // The channel set comes from the script file, as the session record names only the script.
    if (!GetScriptChannelSet(channelSet, Program().m_strCurrentScriptFile, m_hWnd, true)) return false;
    Program().m_strCurrentChannelSetFile = channelSet;
    if (!LoadScriptSessionScreens()) return false;
    SetDlgItemText(kChannelSetTextId, entry.channelSetDescription);
  }
  TChannelSetFileInfo info;
  // If the channel set can't be read, the encoder count keeps its former value and the selection
  // still succeeds.
  if (ReadChannelSetFileInfo(info, g_strDataRoot + _T("\\Channels\\") + Program().m_strCurrentChannelSetFile, false)) {
    acq::SetSessionEncoderCount(info.NumberOfEncoders);
  }
  FillScreenList();
  return true;
}

// The session's own copy of its script becomes the working script.
bool CStartSession::CopySessionScript() {
  // FALSE lets the copy replace the working script of an earlier selection. The source folder
  // follows from m_nSelectedSession, which has to be set by now.
  if (!CopyFile(SessionFolder() + _T("\\Protocol.dat"), g_strDataRoot + _T("\\Protocol.dat"), FALSE)) {
    WarnWithText(m_hWnd, LoadLangString(kTextStartCannotCopy));
    return false;
  }
  return ValidateEarlyEndingSteps(m_hWnd);
}

// Moving from row 2 to row 5 sends one change for each: row 2 ends with no state and clears the
// sessions, then row 5 arrives selected and fills them. Changes that involve no state have both
// values zero and do nothing.
void CStartSession::OnClientItemChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  if (!m_bInitialised) return;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  if (change->uNewState & LVIS_SELECTED) {
    OnClientSelected();
  } else if (change->uNewState == 0 && change->uOldState != 0) {
    ClearSessions();
    GetDlgItem(kNewSessionId)->EnableWindow(FALSE);
  }
}

void CStartSession::OnSessionItemChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  if (!m_bInitialised) return;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  // A further change to the row already loaded, such as gaining the focus, must not load the
  // session and copy its script again.
  if (change->uNewState != 0 && change->iItem == m_nSelectedSessionRow) return;
  if ((change->uNewState & LVIS_SELECTED) && change->iItem != m_nSelectedSessionRow) {
    OnSessionSelected();
  } else if (change->uNewState == 0 && change->uOldState != 0) {
    // Forgetting the row lets the same session be picked again: after row 3 is left, 3 differs
    // from -1 and OnSessionSelected runs.
    m_screenList.Clear(false);
    EnableStartButtons(false);
    m_nSelectedSessionRow = -1;
  }
}

void CStartSession::OnClientDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  // A double click on the empty part of the list leaves no selection and is ignored.
  if (m_clientList.GetSelectedCount() == 1) OnDefineNewSession();
}

void CStartSession::OnSessionDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  if (m_sessionList.GetSelectedCount() == 1) OnStartAsSelected();
}

// The result is stored before the dialog closes, for the launcher to read afterwards. Cancelling
// leaves StartResult at 0.
void CStartSession::EndWith(int result) {
  StartResult = result;
  CDialog::OnOK();
}

// The search check comes first, so nothing is prepared while a client search is under way. If the
// preparation fails the dialog stays open for another choice. The first argument, false, takes
// over the session's saved settings.
void CStartSession::OnStartAsSelected() {
  if (!m_clients.RefuseWhileSearching(m_hWnd) && PrepareSessionStart(false, true)) EndWith(kStartAsSelected);
}

// Passing true makes BuildSessionSettings create fresh settings instead of copying the session's
// "Settings.dat".
void CStartSession::OnStartWithDefaults() {
  if (!m_clients.RefuseWhileSearching(m_hWnd) && PrepareSessionStart(true, true)) EndWith(kStartWithDefaults);
}

// Without the check the screens' needs aren't gathered, so the members describing them stay at the
// zero or false that PrepareSessionStart sets.
void CStartSession::OnKeepSettingsSelectNew() {
  if (!m_clients.RefuseWhileSearching(m_hWnd) && PrepareSessionStart(false, false)) EndWith(kSelectNew);
}

// Prepares nothing, since no earlier session is used; a selected client is enough.
void CStartSession::OnDefineNewSession() {
  if (!m_clients.RefuseWhileSearching(m_hWnd)) EndWith(kDefineNewSession);
}

void CStartSession::OnClientSearch() { m_clients.OpenSearch(this, CClientSearch::kOwnerStartSession); }

// The added client's row is selected, which lists its (no) sessions.
void CStartSession::OnAddNewClient() { m_clients.AddNewClient(); }

// The selected session's script is the working copy by now: the editor
// adjusts what the new session will run.
void CStartSession::OnEditScriptSettings() {
  // Edits made here also reach the start: for a script session, PrepareSessionStart recalculates
  // the durations from the working "Protocol.dat".
  CEditProtocol editor;
  editor.DoModal();
}

// The selected session made its channel set the current one.
void CStartSession::OnSensorConfiguration() {
  CShowPhysicalChannels view(this);
  view.DoModal();
}

void CStartSession::OnClientColumnClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  m_clients.Sort(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
}

void CStartSession::OnSessionColumnClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  SortSessionList(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
}

void CStartSession::OnScreenColumnClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  m_screenList.Sort(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
}

void CStartSession::OnPictureView() { m_screenList.OnPictureList(); }

void CStartSession::SortSessionList(int column) {
  // The comparison function is static and can't see the sort state, so column and direction travel
  // packed in the one value SortItems passes on.
  m_sessionList.SortItems(&CStartSession::CompareSessionEntries, m_sessionSort.Click(column).Pack());
}

// SortItems passes the rows' item data, not their indexes, so both values are entry pointers.
// Dates and durations are compared as stored values rather than as the text shown. An unknown
// column counts as equal.
int CALLBACK CStartSession::CompareSessionEntries(LPARAM first, LPARAM second, LPARAM sortData) {
  const SessionEntry& a = EntryOf<SessionEntry>(first);
  const SessionEntry& b = EntryOf<SessionEntry>(second);
  const SortOrder order = SortOrder::Unpack(sortData);
  int result = 0;
  switch (order.column) {
    case 0: result = CompareListDates(a.dateTime, b.dateTime); break;
    case 1: result = CompareListTexts(a.description, b.description); break;
    case 2: result = CompareDoubles(a.duration, b.duration); break;
    case 3: result = CompareListTexts(a.sessionDescription, b.sessionDescription); break;
    default: break;
  }
  // Durations 90 and 300 give -1, so 90 comes first; descending order turns that into 1 and puts
  // 300 first.
  return order.ascending ? result : -result;
}

// Only the list that scrolls is drawn anew.
void CStartSession::OnVScroll(UINT, UINT, CScrollBar* bar) {
  RepaintScrolledList(bar, {&m_clientList, &m_sessionList}, m_screens);
}
