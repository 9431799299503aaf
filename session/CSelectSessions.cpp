/*
 * Lists the current client's sessions under the script, channel set or favourite they were
 * recorded with, and hands the rows picked for a trend to the caller. FillSources fills the left
 * list; selecting a row there raises a notification that makes the source current and calls
 * FillSessions for the right list. OnOK then checks the selection and collects the session
 * numbers. The current channel set, script, favourite and session number are program-wide and
 * change while the dialog is open, so later steps depend on what was selected before. List rows
 * carry pointers into m_sources and m_sessions, which must not change while rows refer to them.
 */
#include "session/CSelectSessions.h"

#include "acquisition/AcquisitionValues.h"
#include "acquisition/ChannelSetInstance.h"
#include "datafiles/ClientSessionTexts.h"
#include "datafiles/ContentComponentChecks.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileQueries.h"
#include "datafiles/FileInfoReaders.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/Formatting.h"
#include "datafiles/Folders.h"
#include "datafiles/GlobalOptions.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionFolders.h"
#include "datafiles/SessionSettingsTemp.h"
#include "datafiles/SessionValues.h"
#include "db/CADOException.h"
#include "db/ChannelSetRecords.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"
#include "db/SettingsRecords.h"
#include "mfc/CDataExchange.h"
#include "review/CSelectChannelSet.h"
#include "review/CSelectProtocol.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr DWORD kSelectSessionsHelpContext = 64;

// Builds the layout in code, in dialog units. It has to be registered before DoModal looks the
// dialog up by IDD, so the constructor runs it.
void RegisterSelectSessionsTemplate() {
  using win32::DialogItemTemplate;
  using Dlg = CSelectSessions;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
  // LVS_SHOWSELALWAYS keeps the chosen source visibly marked while the user works in the session
  // list, and the other way round.
  constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS;
  win32::DialogTemplate dialog;
  dialog.cx = 675;
  dialog.cy = 275;
  // The order counts. The script button starts the radio group with WS_GROUP and the open-display
  // button follows it, which lets DDX_Radio number them 0 and 1. The source list takes a single
  // selection, the session list several. The review check box starts hidden and shares its place
  // with the trend-as label and text, so the two must not be shown together.
  dialog.items = {
      DialogItemTemplate{Dlg::kTypeGroupId, u"Button", u"", WS_VISIBLE | BS_GROUPBOX, 0, 7, 7, 661, 22},
      DialogItemTemplate{Dlg::kScriptTypeId, u"Button", u"", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON,
                         0, 132, 18, 200, 8},
      DialogItemTemplate{Dlg::kOpenDisplayTypeId, u"Button", u"", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 380, 18, 200, 8},
      DialogItemTemplate{Dlg::kNoteId, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 7, 34, 661, 8},
      DialogItemTemplate{Dlg::kSourceLabelId, u"Static", u"", kLabel, 0, 7, 48, 150, 8},
      DialogItemTemplate{Dlg::kSourceListId, WC_LISTVIEW, u"", kList | LVS_SINGLESEL, 0, 7, 59, 361, 170},
      DialogItemTemplate{Dlg::kSessionLabelId, u"Static", u"", kLabel, 0, 380, 48, 175, 8},
      DialogItemTemplate{Dlg::kSessionListId, WC_LISTVIEW, u"", kList, 0, 380, 59, 288, 170},
      DialogItemTemplate{Dlg::kTrendAsId, u"Button", u"", kButton, 0, 7, 236, 230, 14},
      DialogItemTemplate{Dlg::kTrendAsLabelId, u"Static", u"", kLabel, 0, 250, 239, 118, 8},
      DialogItemTemplate{Dlg::kTrendAsTextId, u"Static", u"", kLabel, 0, 380, 239, 190, 8},
      DialogItemTemplate{Dlg::kReviewFilesId, u"Button", u"", WS_TABSTOP | BS_AUTOCHECKBOX, 0, 260, 234, 400, 8},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 260, 254, 78, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 338, 254, 78, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(Dlg::IDD), std::move(dialog));
}

void WarnTrend(HWND owner, const CString& text) { ShowAppMessage(owner, text, MB_OK | MB_ICONWARNING); }

// Follows g_nCurrentSessionID, so the result changes with the session selected. Callers that
// rebuild settings from this folder need that number set first.
CString CurrentSessionFolderPath() { return ClientFolderPath(g_nCurrentClientID) + SessionFolderName(g_nCurrentSessionID); }

// These return references into the program object: assigning through them changes the file in
// force for the whole program, not a copy held by the dialog.
CString& CurrentChannelSet() { return Program().m_strCurrentChannelSetFile; }
CString& CurrentScript() { return Program().m_strCurrentScriptFile; }

// "\n\n" and a tab-indented line per name.
CString NameLines(const CStringArray& names) {
  CString lines = _T("\n\n");
  for (int i = 0; i < names.GetSize(); ++i) lines += _T("\t") + names[i] + _T("\n");
  return lines;
}

// Reduces a difference to -1, 0 or 1 before it becomes an int. Dates differ in days, so two
// sessions an hour apart differ by about 0.04, which a plain conversion would cut to 0 and treat
// as equal.
int SessionsSign(double difference) { return difference < 0 ? -1 : difference > 0 ? 1 : 0; }

}  // namespace

BEGIN_MESSAGE_MAP(CSelectSessions, CReviewListDialog)
  ON_BN_CLICKED(CSelectSessions::kScriptTypeId, &CSelectSessions::OnScriptSessionType)
  ON_BN_CLICKED(CSelectSessions::kOpenDisplayTypeId, &CSelectSessions::OnOpenDisplaySessionType)
  ON_BN_CLICKED(CSelectSessions::kTrendAsId, &CSelectSessions::OnTrendAs)
  ON_NOTIFY(LVN_ITEMCHANGED, CSelectSessions::kSourceListId, &CSelectSessions::OnSourceItemChanged)
  ON_NOTIFY(LVN_ITEMCHANGED, CSelectSessions::kSessionListId, &CSelectSessions::OnSessionItemChanged)
  ON_NOTIFY(LVN_COLUMNCLICK, CSelectSessions::kSourceListId, &CSelectSessions::OnSourceColumnClick)
  ON_NOTIFY(LVN_COLUMNCLICK, CSelectSessions::kSessionListId, &CSelectSessions::OnSessionColumnClick)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CSelectSessions::CSelectSessions(CWnd* owner, bool homeTrainer)
    : CReviewListDialog(IDD, owner, kSelectSessionsHelpContext), m_bHomeTrainer(homeTrainer) {
  // A static local is initialised once, so the template is registered on the first construction
  // and not again for later dialogs.
  static const bool registered = (RegisterSelectSessionsTemplate(), true);
  (void)registered;
  // Raised again when another channel set is chosen for the trend and its settings are rebuilt;
  // OnCancel clears it.
  g_bWorkingSettingsChanged = false;
  // A new choice of sessions ends what an earlier review set froze.
  acq::Acquisition().m_values.settingsFrozen = false;
}

// The sessions were taken or the choice given up: later file checks are no
// longer part of it.
CSelectSessions::~CSelectSessions() { g_bSessionStartPending = false; }

void CSelectSessions::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kSourceListId, m_sourceList);
  DDX_Control(pDX, kSessionListId, m_sessionList);
  DDX_Control(pDX, kReviewFilesId, m_reviewFiles);
  // Ties m_nSessionType to the radio pair: 0 for scripts, 1 for open display. The member is
  // current only after UpdateData(TRUE), and a value set in code reaches the buttons only through
  // UpdateData(FALSE).
  DDX_Radio(pDX, kScriptTypeId, m_nSessionType);
}

BOOL CSelectSessions::OnInitDialog() {
  // The base call comes first because it runs the data exchange that attaches the list members to
  // their controls; the column calls below need them attached.
  CReviewListDialog::OnInitDialog();
  LoadTexts();
  // With the current names emptied, FillSources finds nothing to preselect, so the dialog opens
  // with no source chosen and no sessions listed.
  CurrentScript().Empty();
  CurrentChannelSet().Empty();
  g_strCurrentFavourite.Empty();
  GetDlgItem(kTrendAsId)->EnableWindow(FALSE);
  GetDlgItem(kTrendAsTextId)->ShowWindow(SW_HIDE);
  GetDlgItem(kTrendAsLabelId)->ShowWindow(SW_HIDE);
  // When file names are not to be shown, column 1 gets width 0 instead of being left out, because
  // FillSources finds the row to preselect by that column's text. The widths add up to 520 either
  // way.
  const bool names = GlobalOptions.ShowFileNames != 0;
  PrepareList(m_sourceList);
  m_sourceList.InsertColumn(0, LoadLangString(1025), LVCFMT_LEFT, names ? 260 : 520);
  m_sourceList.InsertColumn(1, LoadLangString(186), LVCFMT_LEFT, names ? 260 : 0);
  PrepareList(m_sessionList);
  m_sessionList.InsertColumn(0, LoadLangString(549), LVCFMT_LEFT, 133);
  m_sessionList.InsertColumn(1, LoadLangString(168), LVCFMT_LEFT, 75);
  m_sessionList.InsertColumn(2, LoadLangString(1025), LVCFMT_LEFT, 203);
  // Puts the type set by the caller on the radio buttons. It must precede the open-display branch
  // below, whose handler reads the type back from the buttons.
  UpdateData(FALSE);
  if (m_bHomeTrainer) {
    if (!FillSources(Source::favourites)) EndDialog(IDCANCEL);
  } else if (m_nSessionType == 1) {
    OnOpenDisplaySessionType();
  } else if (!FillSources(Source::scripts)) {
    EndDialog(IDCANCEL);
  }
  return TRUE;
}

// Runs at the start and after each change of type, since the source label and the trend-as button
// are worded by m_nSessionType.
void CSelectSessions::LoadTexts() {
  SetWindowText(LoadLangString(373));
  SetDlgItemText(kSessionLabelId, LoadLangString(159));
  SetDlgItemText(kNoteId, LoadLangString(916));
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
  if (m_bHomeTrainer) {
    // The home trainer has no choice of type and no trend-as: the type comes from the favourite,
    // and the review check box takes the place of the trend-as controls.
    for (int id : {kTypeGroupId, kScriptTypeId, kOpenDisplayTypeId, kTrendAsId})
      GetDlgItem(id)->ShowWindow(SW_HIDE);
    SetDlgItemText(kSourceLabelId, LoadLangString(2221) + _T(":"));
    m_reviewFiles.SetWindowText(LoadLangString(2358));
    m_reviewFiles.ShowWindow(SW_SHOW);
    return;
  }
  SetDlgItemText(kTypeGroupId, LoadLangString(559));
  SetDlgItemText(kScriptTypeId, LoadLangString(560));
  SetDlgItemText(kOpenDisplayTypeId, LoadLangString(561));
  SetDlgItemText(kTrendAsLabelId, LoadLangString(962));
  SetDlgItemText(kSourceLabelId, LoadLangString(m_nSessionType == 0 ? 353 : 369) + _T(":"));
  SetDlgItemText(kTrendAsId, LoadLangString(m_nSessionType == 0 ? 2027 : 750));
}

void CSelectSessions::OnScriptSessionType() { ChangeSessionType(); }
void CSelectSessions::OnOpenDisplaySessionType() { ChangeSessionType(); }

void CSelectSessions::ChangeSessionType() {
  // Must come first: the texts and the choice of source below both go by m_nSessionType, which
  // still holds the old type until the buttons are read.
  UpdateData(TRUE);
  LoadTexts();
  GetDlgItem(kTrendAsId)->EnableWindow(FALSE);
  GetDlgItem(kTrendAsTextId)->ShowWindow(SW_HIDE);
  GetDlgItem(kTrendAsLabelId)->ShowWindow(SW_HIDE);
  EmptySessions();
  FillSources(m_nSessionType == 0 ? Source::scripts : Source::openDisplay);
}

void CSelectSessions::EmptySessions() {
  // Rows go before the vector, as each row's item data points at an element of it.
  m_sessionList.DeleteAllItems();
  m_sessions.clear();
}

// The scripts, channel sets or favourites the client's sessions were
// recorded with, each once; false only when the sessions cannot be read.
bool CSelectSessions::FillSources(Source source) {
  const CFillingFileList filling;
  m_sourceList.DeleteAllItems();
  m_sources.clear();
  CString query;
  query.Format(_T("SELECT * FROM Sessions WHERE ClientID = %d"), g_nCurrentClientID);
  // The three kinds are told apart by the session record: the open-session flag separates scripts
  // from open display, while favourites are the sessions with a prescription number above 0,
  // whichever type they are.
  query += source == Source::scripts       ? _T(" AND OpenSession = FALSE ORDER BY SessionID ASC")
           : source == Source::openDisplay ? _T(" AND OpenSession = TRUE ORDER BY SessionID ASC")
                                           : _T(" AND PrescriptionID > 0 ORDER BY SessionID ASC");
  CRecSessions sessions(&Program().m_dbClients);
  try {
    sessions.Open(CADORecordset::openQuery, query, true);
  } catch (CADOException* error) {
    error->Delete();
    ReportOutdatedDataFile(m_hWnd, _T("csdb.qzr"));
    return false;
  }
  // Names are gathered over the whole loop and reported in one message, so a file used by many
  // sessions does not raise a box for each.
  CStringArray missing, unreadable;
  for (; !sessions.IsEOF(); sessions.MoveNext()) {
    SourceItem item;
    item.fileName = source == Source::favourites ? sessions.FavouriteFileName : sessions.FileName;
    bool readable = false;
    if (source == Source::scripts) {
      CollectScriptComponents(item.fileName, 0, unreadable, missing);
      readable = GetScriptDescription(item.description, item.fileName, m_hWnd, false);
    } else if (source == Source::openDisplay) {
      // An id of 0 counts the channel set as missing and -1 as unreadable.
      const int id = GetChannelSetId(item.fileName);
      if (id == 0) AddUniqueNoCase(item.fileName, missing);
      if (id == -1) AddUniqueNoCase(item.fileName, unreadable);
      readable = GetChannelSetDescription(item.description, item.fileName, m_hWnd, false);
    } else {
      CheckFavouriteComponents(item.fileName, m_hWnd, 0, unreadable, missing);
      TFavouriteFileInfo info;
      readable = ReadFavouriteFileInfo(info, g_strDataRoot + _T("\\Presets\\") + item.fileName, false);
      item.description = info.Description;
      item.sessionType = info.OpenSession != 0 ? 1 : 0;
    }
    // A source whose description cannot be read gets no row, so its sessions cannot be chosen
    // here.
    if (!readable) continue;
    bool listed = false;
    // File names are compared without regard to case, so five sessions recorded with "A.dat" and
    // "a.DAT" give one row.
    for (const SourceItem& other : m_sources) listed = listed || other.fileName.CompareNoCase(item.fileName) == 0;
    if (!listed) m_sources.push_back(item);
  }
  sessions.Close();
  if (missing.GetSize() > 0 || unreadable.GetSize() > 0) {
    CString message;
    if (missing.GetSize() > 0) message = LoadLangString(6331) + NameLines(missing);
    if (unreadable.GetSize() > 0)
      message += (message.IsEmpty() ? CString() : CString(_T("\n\n"))) + LoadLangString(189) + NameLines(unreadable);
    WarnTrend(m_hWnd, message);
  }
  // Rows are inserted in a second pass because adding to the vector can move its elements, which
  // would leave pointers already stored in rows dangling.
  for (size_t i = 0; i < m_sources.size(); ++i) {
    const int row = m_sourceList.InsertItem(int(i), m_sources[i].description);
    m_sourceList.SetItemText(row, 1, m_sources[i].fileName);
    m_sourceList.SetItemData(row, reinterpret_cast<DWORD_PTR>(&m_sources[i]));
  }
  m_sourceSort.Reset();
  SortSources(0);
  const CString& preselected = source == Source::scripts       ? CurrentScript()
                               : source == Source::openDisplay ? CurrentChannelSet()
                                                               : g_strCurrentFavourite;
  // The row is looked up after sorting, as its position no longer matches its index in m_sources.
  // Selecting it raises the same notification as a click, which fills the session list.
  for (int row = 0; row < m_sourceList.GetItemCount(); ++row) {
    if (preselected.IsEmpty() || m_sourceList.GetItemText(row, 1).CompareNoCase(preselected) != 0) continue;
    m_sourceList.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    m_sourceList.EnsureVisible(row, FALSE);
    break;
  }
  return true;
}

// Moving from one row to another brings two kinds of notification: the old row losing its state,
// which empties everything, and the new row being selected, which fills it again. Both lead here,
// so each branch must leave the dialog consistent by itself.
void CSelectSessions::OnSourceItemChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto& change = *reinterpret_cast<const NMLISTVIEW*>(header);
  if (change.uNewState & LVIS_SELECTED) {
    const int row = m_sourceList.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return;
    const auto& item = *reinterpret_cast<const SourceItem*>(m_sourceList.GetItemData(row));
    // Settings prepared for the previous source do not hold for the new one.
    m_bSettingsPrepared = false;
    if (m_bHomeTrainer) {
      m_nSessionType = item.sessionType;
      // The radio buttons are hidden here but still have to carry the favourite's type: OnOK reads
      // them back and would otherwise overwrite it with the old value.
      UpdateData(FALSE);
      g_strCurrentFavourite = item.fileName;
      FillSessions(Source::favourites);
      return;
    }
    if (m_nSessionType == 1) {
      CurrentChannelSet() = item.fileName;
      // An open-display source needs its working settings built at once. If that fails, the
      // earlier channel set becomes current again and the session list is not refilled.
      if (!CreateSessionSettingsTemp(m_hWnd, CString())) {
        CurrentChannelSet() = m_strChannelSet;
        return;
      }
      FillSessions(Source::openDisplay);
    } else {
      CurrentScript() = item.fileName;
      m_strScript = item.fileName;
      // A script brings its own channel set, which this call puts in the current name. Without one
      // the session list is not refilled.
      if (!GetScriptChannelSet(CurrentChannelSet(), CurrentScript(), m_hWnd, true)) return;
      FillSessions(Source::scripts);
    }
    // Remembers the channel set last accepted; the trend-as choices compare against it and fall
    // back to it.
    m_strChannelSet = CurrentChannelSet();
    GetDlgItem(kTrendAsId)->EnableWindow(!RecordedSettingsInUse());
    GetDlgItem(kTrendAsTextId)->ShowWindow(SW_HIDE);
    GetDlgItem(kTrendAsLabelId)->ShowWindow(SW_HIDE);
    UpdateData(FALSE);
  } else if (change.uNewState == 0 && change.uOldState != 0) {
    EmptySessions();
    GetDlgItem(kTrendAsId)->EnableWindow(FALSE);
    CurrentChannelSet().Empty();
    CurrentScript().Empty();
    GetDlgItem(kTrendAsTextId)->ShowWindow(SW_HIDE);
    GetDlgItem(kTrendAsLabelId)->ShowWindow(SW_HIDE);
  }
}

// The sessions recorded with the chosen source, not compressed and, for
// script sessions, without jumps; the current session follows the rows.
bool CSelectSessions::FillSessions(Source source) {
  const CFillingFileList filling;
  EmptySessions();
  CString query;
  query.Format(_T("SELECT * FROM Sessions WHERE ClientID = %d"), g_nCurrentClientID);
  if (source == Source::favourites)
    query += _T(" AND PrescriptionID > 0 AND FavouriteFileName = ") + QuoteSqlText(g_strCurrentFavourite);
  else
    query += _T(" AND FileName = ") + QuoteSqlText(source == Source::scripts ? CurrentScript() : CurrentChannelSet());
  query += _T(" ORDER BY SessionID ASC ");
  CRecSessions rows(&Program().m_dbClients);
  try {
    rows.Open(CADORecordset::openQuery, query, true);
  } catch (CADOException* error) {
    error->Delete();
    ReportOutdatedDataFile(m_hWnd, _T("csdb.qzr"));
    return false;
  }
  // A favourite can stand for either type, so its sessions are checked for jumps only when the
  // favourite is a script one.
  const bool jumpCheck = source == Source::scripts || (source == Source::favourites && m_nSessionType == 0);
  for (; !rows.IsEOF(); rows.MoveNext()) {
    const CString folder = ClientFolderPath(g_nCurrentClientID) + SessionFolderName(rows.SessionID);
    // A cabinet file in the session's folder, named like the folder, marks the session as
    // compressed.
    if (FileExists(folder + SessionFolderName(rows.SessionID) + _T(".cab"))) continue;
    // This can show a message box for a session it leaves out, so filling the list may stop for
    // the user several times.
    if (jumpCheck && SessionRecordedWithJumps(folder, rows.DateTime)) continue;
    m_sessions.push_back({rows.DateTime, rows.Duration, rows.Description, rows.SessionID});
    // The rows come in ascending order, so the last one accepted stays current: of sessions 4, 7
    // and 9, with 9 left out, it is 7. That gives the trend-as choices a session folder before the
    // user selects a row. If no row is accepted, the earlier number stays.
    if (source != Source::favourites) g_nCurrentSessionID = rows.SessionID;
  }
  rows.Close();
  for (size_t i = 0; i < m_sessions.size(); ++i) {
    const SessionItem& item = m_sessions[i];
    const int row = m_sessionList.InsertItem(int(i), item.dateTime.Format());
    m_sessionList.SetItemText(row, 1, FormatSecondsHMS(item.duration));
    m_sessionList.SetItemText(row, 2, item.description);
    m_sessionList.SetItemData(row, reinterpret_cast<DWORD_PTR>(&item));
  }
  m_sessionSort.Reset();
  SortSessions(0);
  return true;
}

// A script session recorded with jumps cannot be trended: text 307. A
// session whose script copy cannot be read is left out too.
bool CSelectSessions::SessionRecordedWithJumps(const CString& folder, const COleDateTime& date) {
  // True means "leave the session out", so failures to open the file or its table return true as
  // well. A single transition record is enough to count as a jump.
  CADODatabase protocol;
  if (!OpenDataFile(protocol, folder + _T("\\Protocol.dat"))) {
    WarnTrend(m_hWnd, LoadLangString(189) + folder + _T("\\Protocol.dat"));
    return true;
  }
  CRecTransition transitions(&protocol);
  if (!CADORecordset::OpenTableChecked(&transitions, true)) return true;
  const bool jumped = !transitions.IsEOF();
  transitions.Close();
  if (jumped) {
    CString text;
    const CString when = date.Format(VAR_DATEVALUEONLY) + _T(" ") + date.Format(VAR_TIMEVALUEONLY);
    text.Format(LoadLangString(307), when.GetString());
    WarnTrend(m_hWnd, text);
  }
  return jumped;
}

void CSelectSessions::OnSessionItemChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  if (!(reinterpret_cast<const NMLISTVIEW*>(header)->uNewState & LVIS_SELECTED)) return;
  // Finds the first selected row in the list, not the one just clicked: with row 2 selected and
  // row 5 added, the session of row 2 stays current. OnOK settles the final one.
  const int row = m_sessionList.GetNextItem(-1, LVNI_SELECTED);
  if (row >= 0) g_nCurrentSessionID = reinterpret_cast<const SessionItem*>(m_sessionList.GetItemData(row))->sessionNumber;
}

void CSelectSessions::OnTrendAs() {
  if (m_nSessionType == 1)
    ChooseTrendChannelSet();
  else
    ChooseTrendScript();
}

// Call this once the new choice has been accepted: besides showing the name it sets
// m_bSettingsPrepared, which tells the caller to keep the working settings.
void CSelectSessions::ShowTrendAs(const CString& name) {
  SetDlgItemText(kTrendAsTextId, name);
  GetDlgItem(kTrendAsTextId)->ShowWindow(SW_SHOW);
  GetDlgItem(kTrendAsLabelId)->ShowWindow(SW_SHOW);
  m_bSettingsPrepared = true;
  UpdateData(FALSE);
}

void CSelectSessions::ChooseTrendChannelSet() {
  CSelectChannelSet chooser(0, this, 0);
  // Cancelling, choosing nothing or choosing the channel set already in use changes nothing.
  if (chooser.DoModal() != IDOK || chooser.m_strSelectedFile.IsEmpty() ||
      chooser.m_strSelectedFile.CompareNoCase(m_strChannelSet) == 0)
    return;
  // The name is made current before the rebuild, which is given only the window and the session
  // folder. A failed rebuild puts the old name back.
  CurrentChannelSet() = chooser.m_strSelectedFile;
  if (!CreateSessionSettingsTemp(m_hWnd, CurrentSessionFolderPath())) {
    CurrentChannelSet() = m_strChannelSet;
    return;
  }
  g_bWorkingSettingsChanged = true;
  m_strChannelSet = CurrentChannelSet();
  ShowTrendAs(m_strChannelSet);
}

void CSelectSessions::ChooseTrendScript() {
  CSelectProtocol chooser(this, CSelectProtocol::kStoredSessionMode, 0);
  chooser.m_strSelectedScript = m_strScript;
  // Puts back the last accepted pair. m_strChannelSet and m_strScript are updated only at the end,
  // after everything has succeeded, so they stay valid for this.
  const auto restore = [this] {
    CurrentChannelSet() = m_strChannelSet;
    CurrentScript() = m_strScript;
  };
  if (chooser.DoModal() != IDOK) {
    restore();
    return;
  }
  const CString chosen = chooser.m_strSelectedScript;
  if (chosen.IsEmpty() || chosen.CompareNoCase(m_strScript) == 0) return;
  CurrentScript() = chosen;
  // The channel set is not assigned here; the one current after the chooser has closed is compared
  // with the accepted one. Another script with the same channel set needs no rebuild of the
  // settings.
  if (m_strChannelSet.CompareNoCase(CurrentChannelSet()) != 0) {
    if (!CreateSessionSettingsTemp(m_hWnd, CurrentSessionFolderPath())) {
      restore();
      return;
    }
    g_bWorkingSettingsChanged = true;
  }
  m_strChannelSet = CurrentChannelSet();
  m_strScript = CurrentScript();
  ShowTrendAs(m_strScript);
}

// Refusals over the number of selected sessions, and a favourite that cannot be prepared, leave
// the dialog open for another try. A channel set without statistics or a missing source selection
// ends it with IDCANCEL.
void CSelectSessions::OnOK() {
  UpdateData(TRUE);
  const int count = int(m_sessionList.GetSelectedCount());
  if (m_nSessionType == 0 && count == 0) {
    WarnTrend(m_hWnd, LoadLangString(390));
    return;
  }
  // A script trend takes one session or more, an open-display trend at least two. The upper limit
  // is inclusive: 100 sessions pass, 101 are refused.
  if (m_nSessionType == 1 && count < 2) {
    WarnTrend(m_hWnd, LoadLangString(416));
    return;
  }
  if (count > kMostSessions) {
    CString text;
    text.Format(LoadLangString(391), kMostSessions);
    WarnTrend(m_hWnd, text);
    return;
  }
  // The chosen sessions' files may be of an earlier version: the first one
  // asks before anything is upgraded.
  g_bSessionStartPending = true;
  // Must precede the statistics check, which opens the current channel set: for the home trainer
  // that name is taken from the favourite here.
  if (m_bHomeTrainer && !PrepareFavouriteFiles()) return;
  if (!ChannelSetHasStatistics()) {
    EndDialog(IDCANCEL);
    return;
  }
  if (m_sourceList.GetNextItem(-1, LVNI_SELECTED) < 0) {
    WarnTrend(m_hWnd, LoadLangString(m_nSessionType == 0 ? 195 : 769));
    EndDialog(IDCANCEL);
    return;
  }
  // The chosen sessions in list order; the current one is the latest
  // recorded (of equal dates the first listed).
  m_selectedSessions.clear();
  COleDateTime latest;
  for (int row = m_sessionList.GetNextItem(-1, LVNI_SELECTED); row >= 0;
       row = m_sessionList.GetNextItem(row, LVNI_SELECTED)) {
    const auto& item = *reinterpret_cast<const SessionItem*>(m_sessionList.GetItemData(row));
    // The empty test accepts the first row whatever its date, so the number is added only after
    // the comparison. Rows with session 3 at day 45000.5 and sessions 8 and 5 both at day 45002.0
    // give the list 3, 8, 5 and make 8 current, because an equal date does not replace it.
    if (m_selectedSessions.empty() || double(item.dateTime) > double(latest)) {
      latest = item.dateTime;
      g_nCurrentSessionID = item.sessionNumber;
    }
    m_selectedSessions.push_back(item.sessionNumber);
  }
  EndDialog(IDOK);
}

void CSelectSessions::OnCancel() {
  g_bWorkingSettingsChanged = false;
  EndDialog(IDCANCEL);
}

// The home trainer's favourite names the channel set and script the trend
// uses: its review-mode files when asked for, else the session's own.
bool CSelectSessions::PrepareFavouriteFiles() {
  CADODatabase favourite;
  if (!OpenDataFile(favourite, g_strDataRoot + _T("\\Presets\\") + g_strCurrentFavourite)) {
    WarnTrend(m_hWnd, LoadLangString(189) + g_strCurrentFavourite);
    return false;
  }
  CRecPresetInfo info(&favourite, false);
  try {
    info.OpenTable(CADORecordset::openTable, true);
  } catch (CADOException* error) {
    error->Delete();
    favourite.Close();
    ReportOutdatedDataFile(m_hWnd, g_strCurrentFavourite);
    return false;
  }
  // The names are read from a single record, so a favourite with none or with several is refused.
  if (info.GetRecordCount() != 1) {
    favourite.Close();
    WarnTrend(m_hWnd, LoadLangString(583));
    return false;
  }
  // The check box is ignored for an open-display favourite while ODMultiSetting is on; the
  // session's own channel set is used then.
  const bool reviewFiles =
      m_reviewFiles.GetCheck() == BST_CHECKED && !(m_nSessionType != 0 && GlobalOptions.ODMultiSetting != 0);
  CurrentChannelSet() = reviewFiles ? info.RRChannelSetFileName : info.ODChannelSetFileName;
  // An open-display favourite leaves the current script as it is.
  if (m_nSessionType == 0) CurrentScript() = reviewFiles ? info.ReviewScriptFileName : info.ScriptFileName;
  info.Close();
  favourite.Close();
  if (!reviewFiles) return true;
  // The folder is that of the first selected row, since OnOK moves to the latest session only
  // later. On failure the box is unchecked, so pressing OK again goes on with the session's own
  // files.
  if (!CreateSessionSettingsTemp(m_hWnd, CurrentSessionFolderPath())) {
    m_reviewFiles.SetCheck(BST_UNCHECKED);
    return false;
  }
  m_bSettingsPrepared = true;
  return true;
}

// The channel set in force has virtual channels to compute statistics
// with; else text 364.
bool CSelectSessions::ChannelSetHasStatistics() {
  // Only the presence of a record is tested, not its content. A file or table that cannot be
  // opened also gives false, and OnOK then closes the dialog.
  CADODatabase set;
  if (!OpenDataFile(set, g_strDataRoot + _T("\\Channels\\") + CurrentChannelSet())) {
    WarnTrend(m_hWnd, LoadLangString(189) + CurrentChannelSet());
    return false;
  }
  CRecVirtChan channels(&set);
  if (!CADORecordset::OpenTableChecked(&channels, true)) return false;
  const bool any = !channels.IsEOF();
  channels.Close();
  if (!any) WarnTrend(m_hWnd, LoadLangString(364));
  return any;
}

void CSelectSessions::OnSourceColumnClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  SortSources(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
}

void CSelectSessions::OnSessionColumnClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  SortSessions(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
}

void CSelectSessions::SortSources(int column) {
  // The list passes each row's item data to the comparison, not its index, and the packed column
  // and direction as the third value. Sorting moves rows only; m_sources keeps its order.
  m_sourceList.SortItems(&CSelectSessions::CompareSources, m_sourceSort.Click(column).Pack());
}

void CSelectSessions::SortSessions(int column) {
  m_sessionList.SortItems(&CSelectSessions::CompareSessions, m_sessionSort.Click(column).Pack());
}

int CALLBACK CSelectSessions::CompareSources(LPARAM first, LPARAM second, LPARAM order) {
  const auto& a = *reinterpret_cast<const SourceItem*>(first);
  const auto& b = *reinterpret_cast<const SourceItem*>(second);
  const SortOrder sort = SortOrder::Unpack(order);
  const int result = sort.column == 0   ? CompareListTexts(a.description, b.description)
                     : sort.column == 1 ? CompareListTexts(a.fileName, b.fileName)
                                        : 0;
  // The direction is applied by turning the sign, so equal rows stay equal both ways. A column not
  // handled above gives 0.
  return sort.ascending ? result : -result;
}

int CALLBACK CSelectSessions::CompareSessions(LPARAM first, LPARAM second, LPARAM order) {
  const auto& a = *reinterpret_cast<const SessionItem*>(first);
  const auto& b = *reinterpret_cast<const SessionItem*>(second);
  const SortOrder sort = SortOrder::Unpack(order);
  int result = 0;
  // Dates are compared only when both are valid; otherwise the two rows count as equal.
  if (sort.column == 0 && a.dateTime.GetStatus() == COleDateTime::valid && b.dateTime.GetStatus() == COleDateTime::valid)
    result = SessionsSign(double(a.dateTime) - double(b.dateTime));
  else if (sort.column == 1)
    result = SessionsSign(a.duration - b.duration);
  else if (sort.column == 2)
    result = CompareListTexts(a.description, b.description);
  return sort.ascending ? result : -result;
}

// Only the list that scrolls is drawn anew.
void CSelectSessions::OnVScroll(UINT, UINT, CScrollBar* bar) {
  RepaintScrolledList(bar, {&m_sessionList}, m_sourceList);
}
