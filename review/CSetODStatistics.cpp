/*
 * Lets the user pick statistics from a channel set and stores them as the recording or review set
 * in ODStatistics. FillChannelList reads the channel set file and selects the rows found in the
 * stored set. OnOK collects the selection with ChosenStatistics and passes it to WriteSet, for one
 * temporary file or, through WriteSessions, for that file and the session settings as well.
 * Channel, item and kind travel between filling and reading inside each row's label and item data,
 * so both sides must change together. The mode decides which file is used, whether an empty choice
 * is accepted and what follows the writing.
 */
#include "review/CSetODStatistics.h"

#include <map>
#include <utility>

#include "datafiles/ChannelLabels.h"
#include "datafiles/ChannelSetQueries.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/TextNumbers.h"
#include "db/ChannelSetRecords.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "db/SettingsRecords.h"
#include "dialogs/DialogParts.h"
#include "mfc/CDataExchange.h"
#include "datafiles/BusyCursor.h"
#include "review/CTrendGraphColor.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr DWORD kSetODStatisticsHelpContext = 46;
constexpr int kTextNoODStatistics = 364;
constexpr int kTextNoneChosenContinue = 646;
constexpr int kTextChooseStatistics = 846;
constexpr int kTextTooMany = 700;
constexpr int kDescriptionUnits = 80;
constexpr int kFavouriteMode = 4;
constexpr int kZScoreAlgorithm = 57;
constexpr int kBandsAlgorithm = 82;
constexpr int kInputKindAlgorithm = 96;

void RegisterSetODStatisticsTemplate() {
  using win32::DialogItemTemplate;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  constexpr DWORD kRadio = WS_VISIBLE | BS_AUTORADIOBUTTON;
  win32::DialogTemplate dialog;
  dialog.cx = 375;
  dialog.cy = 290;
  // The two radio buttons form one group: it starts at the WS_GROUP of kShowAllId and ends at the
  // WS_GROUP of the check box. DDX_Radio counts through this group, so their order here gives
  // m_nListOption its meaning. The list lacks LVS_SINGLESEL, so several rows can be selected, and
  // LVS_SHOWSELALWAYS keeps them visible when the focus moves to a button.
  dialog.items = {
      DialogItemTemplate{CSetODStatistics::kPromptId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 7, 361, 18},
      DialogItemTemplate{CSetODStatistics::kOptionsGroupId, u"Button", u"", WS_VISIBLE | BS_GROUPBOX, 0, 7, 28, 361,
                         40},
      DialogItemTemplate{CSetODStatistics::kShowAllId, u"Button", u"", kRadio | WS_TABSTOP | WS_GROUP, 0, 15, 40, 340,
                         10},
      DialogItemTemplate{CSetODStatistics::kMarkedOnlyId, u"Button", u"", kRadio, 0, 15, 53, 340, 10},
      DialogItemTemplate{CSetODStatistics::kArrayItemsId, u"Button", u"",
                         WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 0, 7, 74, 361, 10},
      DialogItemTemplate{CSetODStatistics::kListId, WC_LISTVIEW, u"",
                         WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
                         WS_EX_CLIENTEDGE, 7, 88, 361, 172},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 124, 268, 58, 16},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 192, 268, 58, 16},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSetODStatistics::IDD), std::move(dialog));
}

// One table holds both sets, told apart by the Review flag. Deleting through this query therefore
// leaves the other set alone.
CString SetQuery(bool review) {
  return CString(_T("SELECT * FROM ODStatistics WHERE Review = ")) + (review ? _T("TRUE") : _T("FALSE"));
}

// The session number is padded to four digits: session 7 of client 12 gives
// Clients\12\Sess0007\Settings.dat below the data root.
CString SessionSettingsPath(int session) {
  CString path;
  path.Format(_T("%s\\Clients\\%d\\Sess%04d\\Settings.dat"), g_strDataRoot.GetString(), g_nCurrentClientID, session);
  return path;
}

// An array channel's item kind and count; kind 0 when it has no items.
struct TItemKind {
  int kind = 0;
  int count = 0;
};

}  // namespace

BEGIN_MESSAGE_MAP(CSetODStatistics, CReviewListDialog)
  ON_BN_CLICKED(CSetODStatistics::kShowAllId, &CSetODStatistics::OnShowAll)
  ON_BN_CLICKED(CSetODStatistics::kMarkedOnlyId, &CSetODStatistics::OnMarkedOnly)
  ON_BN_CLICKED(CSetODStatistics::kArrayItemsId, &CSetODStatistics::OnIncludeArrayItems)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CSetODStatistics::CSetODStatistics(CWnd* parent, int mode, BOOL review)
    : CReviewListDialog(IDD, parent, kSetODStatisticsHelpContext), m_nMode(mode), m_bReview(review) {
  // The static initializer registers the template once, at the first construction, and so before
  // any DoModal needs it.
  static const bool registered = (RegisterSetODStatisticsTemplate(), true);
  (void)registered;
}

void CSetODStatistics::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kListId, m_list);
  // 0 is the show-all button, 1 the marked-only button.
  DDX_Radio(pDX, kShowAllId, m_nListOption);
  DDX_Control(pDX, kArrayItemsId, m_checkArrayItems);
}

CString CSetODStatistics::SettingsFileName() const {
  return m_nMode == kFavouriteMode ? _T("PresetTemp.fvr") : _T("SettingsTemp.dat");
}

void CSetODStatistics::InitControls() {
  SetWindowText(LoadLangString(644));
  const int prompt = m_nMode == kFavouriteMode ? (m_bReview ? 2608 : 2607) : 645;
  SetDialogTexts(*this, {{kPromptId, prompt}, {kOptionsGroupId, 968}, {kShowAllId, 2673},
                                       {kMarkedOnlyId, 967}, {kArrayItemsId, 2478}, {IDOK, 1002},
                                       {IDCANCEL, 1003}});
  // The stored options must be in the members before OnInitDialog calls UpdateData(FALSE), which
  // sets the radio buttons from m_nListOption. When the table cannot be opened, the members keep
  // the values they had.
  CRecSettings settings(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&settings, true)) return;
  m_nListOption = settings.ShowAll == 1 ? 0 : 1;
  m_bIncludeArrayItems = settings.IncludeArrayItems ? 1 : 0;
  m_checkArrayItems.SetCheck(m_bIncludeArrayItems);
  settings.Close();
}

BOOL CSetODStatistics::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches m_list and m_checkArrayItems to their
  // controls; nothing may use them earlier.
  CDialog::OnInitDialog();
  InitControls();
  PrepareList(m_list);
  m_list.InsertColumn(0, LoadLangString(349), LVCFMT_LEFT, 60);
  m_list.InsertColumn(1, LoadLangString(1025), LVCFMT_LEFT, 460);
  UpdateData(FALSE);
  if (!FillChannelList()) EndDialog(IDCANCEL);
  return TRUE;
}

// Rebuilds the list from the files, so rows selected but not yet confirmed with OK fall back to
// the stored marks. False comes after a message: OnInitDialog then ends the dialog, while the
// option handlers ignore it and leave the dialog open.
bool CSetODStatistics::FillChannelList() {
  CBusyCursor busy;
  m_list.DeleteAllItems();
  const CString setName = Program().m_strCurrentChannelSetFile;
  CADODatabase channels;
  if (!OpenDataFile(channels, g_strDataRoot + _T("\\Channels\\") + setName)) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + setName, MB_OK | MB_ICONWARNING);
    return false;
  }
  const CString settingsPath = g_strDataRoot + _T("\\") + SettingsFileName();
  CADODatabase settings;
  if (!OpenDataFile(settings, settingsPath)) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + settingsPath, MB_OK | MB_ICONWARNING);
    return false;
  }
  // The marks come from the set being edited, or from the recording set
  // when the opener asks for it.
  CRecODStatistics marks(&settings, false);
  CRecVCSettings sessionAveraging(&settings);
  CRecAlgSettings favouriteAveraging(&channels);
  try {
    marks.Open(CADORecordset::openQuery, SetQuery(m_bReview && !m_bMarkFromRecordingSet), true);
    // The averaging factors, which give the item count of some array channels, come from the
    // channel set for a favourite and from the settings file otherwise. Only the table opened here
    // may be searched later in averagingFactor.
    if (m_nMode == kFavouriteMode) favouriteAveraging.OpenTable(CADORecordset::openTable, true);
    else sessionAveraging.OpenTable(CADORecordset::openTable, true);
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, m_nMode == kFavouriteMode ? _T("PresetTemp.fvr") : _T("Settings.dat"));
    return false;
  }
  // The parentheses matter because AND binds tighter than OR in SQL: without them the marked-only
  // condition would apply to OutputType 5 alone, and unmarked channels of OutputType 0 would be
  // listed too.
  const CString filter = m_bIncludeArrayItems ? _T("(OutputType = 0 OR OutputType = 5)") : _T("OutputType = 0");
  const CString marked = m_nListOption == 1 ? _T(" AND StatisticalChannel = TRUE") : _T("");
  CRecVirtChan all(&channels);
  CRecVirtChan listed(&channels);
  CRecVirtChan arrays(&channels);
  try {
    all.OpenTable(CADORecordset::openTable, true);
    listed.Open(CADORecordset::openQuery,
                _T("SELECT * FROM VirtualChannels WHERE ") + filter + marked + _T(" ORDER BY VChannelNumber ASC "), true);
    // Array channels are queried apart from the listed ones, because the check box must be enabled
    // when they exist even while it is off and the list leaves them out.
    arrays.Open(CADORecordset::openQuery,
                _T("SELECT * FROM VirtualChannels WHERE OutputType = 5") + marked + _T(" ORDER BY VChannelNumber ASC "),
                true);
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, setName);
    return false;
  }
  const bool hasArrays = arrays.GetRecordCount() > 0;
  m_checkArrayItems.EnableWindow(hasArrays);
  // Without array channels the box shows unchecked, but m_bIncludeArrayItems keeps the user's
  // choice for the next fill.
  m_checkArrayItems.SetCheck(hasArrays ? m_bIncludeArrayItems : 0);
  // An empty list ends the filling only when all channels were asked for. With marked-only it is
  // accepted, since the user can still switch to show all.
  if (listed.GetRecordCount() == 0 && m_nListOption == 0) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextNoODStatistics), MB_OK | MB_ICONWARNING);
    return false;
  }
  // A channel without an averaging record yields 0, so a channel counted by this factor then adds
  // no rows.
  auto averagingFactor = [&](int channel) {
    CString criteria;
    criteria.Format(_T("VChannelNumber = %d"), channel);
    if (m_nMode == kFavouriteMode) return favouriteAveraging.Find(criteria) ? int(favouriteAveraging.AveragingFactor) : 0;
    return sessionAveraging.Find(criteria) ? int(sessionAveraging.AveragingFactor) : 0;
  };
  // Finds which kind of items an array channel has and how many. Algorithm 96 takes the kind of
  // its first input channel, followed one step only; if that input is not in the set, kind 0 makes
  // the caller skip the channel.
  auto itemKind = [&](int channel, int algorithm, int input1) {
    TItemKind kind{algorithm, 0};
    if (algorithm == kInputKindAlgorithm) {
      CString criteria;
      criteria.Format(_T("VChannelNumber = %d"), input1);
      if (!all.Find(criteria)) return TItemKind{};
      kind.kind = all.AlgorithmID;
    }
    if (kind.kind == kBandsAlgorithm) {
      kind.count = averagingFactor(channel);
    } else {
      if (kind.kind == kZScoreAlgorithm) {
        bool twoSites = false;
        GetZScoreChannelSettings(setName, twoSites);
      }
      kind.count = GetArrayItemCount(kind.kind);
    }
    return kind;
  };
  auto addRow = [&](const CString& label, const CString& text, DWORD_PTR data, const CString& criteria) {
    const int row = m_list.InsertItem(m_list.GetItemCount(), label);
    m_list.SetItemText(row, 1, text);
    m_list.SetItemData(row, data);
    // The count is tested first so that Find is not run on an empty set. For an array item the
    // criteria include ItemIndex, so each item is marked by itself.
    if (marks.GetRecordCount() > 0 && marks.Find(criteria)) {
      m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
      m_list.EnsureVisible(row, FALSE);
    }
  };
  for (; !listed.IsEOF(); listed.MoveNext()) {
    const int channel = listed.VChannelNumber;
    CString label;
    // Virtual channel numbers start above 100 and are shown without that offset: channel 101
    // becomes "V 1". ChosenStatistics adds the 100 again.
    label.Format(_T("V %d"), channel - 100);
    CString criteria;
    if (listed.OutputType == 0) {
      criteria.Format(_T("VirtualChannelNumber = %d"), channel);
      addRow(label, listed.Description, 0, criteria);
      continue;
    }
    if (!hasArrays) continue;
    const TItemKind kind = itemKind(channel, listed.AlgorithmID, listed.Input1);
    if (kind.kind <= 0) continue;
    for (int item = 0; item < kind.count; ++item) {
      criteria.Format(_T("VirtualChannelNumber = %d AND ItemIndex = %d"), channel, item);
      const CString name = GetArrayItemName(uint8_t(kind.kind), item, true, channel, setName, &channels);
      // The item goes in the upper 16 bits and the kind in the lower 16: item 3 of kind 82 is
      // stored as 3 * 65536 + 82 = 196690. Rows of single-value channels carry 0.
      addRow(label, listed.Description + _T(", ") + name, (DWORD_PTR(item) << 16) | DWORD_PTR(kind.kind), criteria);
    }
  }
  return true;
}

void CSetODStatistics::OnShowAll() {
  UpdateData(TRUE);
  FillChannelList();
}

void CSetODStatistics::OnMarkedOnly() {
  UpdateData(TRUE);
  FillChannelList();
}

void CSetODStatistics::OnIncludeArrayItems() {
  // The check box is bound as a control, not as a value, so UpdateData would not fetch its state.
  // m_nListOption is already current, because both radio handlers read it.
  m_bIncludeArrayItems = m_checkArrayItems.GetCheck() ? 1 : 0;
  FillChannelList();
}

void CSetODStatistics::OnVScroll(UINT, UINT, CScrollBar*) { RepaintList(m_list); }

std::vector<CSetODStatistics::TChosenStatistic> CSetODStatistics::ChosenStatistics() {
  std::vector<TChosenStatistic> chosen;
  for (int row : SelectedRows(m_list)) {
    const DWORD_PTR data = m_list.GetItemData(row);
    // The label "V n" names the channel, whatever the row's data.
    const CString label = m_list.GetItemText(row, 0);
    // Undoes the packing of FillChannelList: "V 1" gives channel 101, and data 196690 gives kind
    // 82 and item 3. A single-value row yields 0 for both. The description is cut to 80
    // characters.
    chosen.push_back(TChosenStatistic{_ttoi(label.Mid(2).GetString()) + 100, m_list.GetItemText(row, 1).Left(kDescriptionUnits),
                                      int(data & 0xFFFF), int((data >> 16) & 0xFFFF)});
  }
  return chosen;
}

// Replaces the set of the review flag in the file by the chosen rows; false
// after the message when the file or its table cannot be used. A file that
// cannot be opened is named by `unopenedName`, a broken table by
// `reportedName`.
bool CSetODStatistics::WriteSet(const CString& path, const CString& unopenedName, const CString& reportedName,
                                const std::vector<TChosenStatistic>& chosen) {
  CADODatabase database;
  if (!OpenDataFile(database, path)) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + unopenedName, MB_OK | MB_ICONWARNING);
    return false;
  }
  // Mode 0 writes the recording set even when the dialog was opened with the review flag.
  const bool review = m_nMode != 0 && m_bReview;
  CRecODStatistics rows(&database, true);
  // The set is replaced as a whole: a failure half-way leaves the old one.
  try {
    database.BeginTrans();
    rows.Open(CADORecordset::openQuery, SetQuery(review), false);
    // A statistic marked again keeps the trend colour it had (a favourite's,
    // or one the user chose): its trend lines stay in it.
    std::map<std::pair<int, int>, int> colours;
    while (rows.GetRecordCount() > 0 && !rows.IsEOF()) {
      // The colour must be read before Delete, while the record is still there. The key is channel
      // and item, so two items of one array channel keep separate colours.
      colours[{rows.VirtualChannelNumber, rows.ItemIndex}] = rows.TrendColor;
      rows.Delete();
      // A deleted record stays the current one until the cursor moves, so this step is needed
      // before the next one is read.
      rows.MoveNext();
    }
    for (const TChosenStatistic& statistic : chosen) {
      rows.AddNew();
      rows.VirtualChannelNumber = short(statistic.channel);
      rows.ChannelDescription = statistic.description;
      rows.Review = review ? TRUE : FALSE;
      rows.AlgorithmID = short(statistic.algorithm);
      rows.ItemIndex = short(statistic.item);
      if (const auto kept = colours.find({statistic.channel, statistic.item}); kept != colours.end())
        rows.TrendColor = kept->second;
      rows.Update();
    }
    rows.Close();
    database.CommitTrans();
  } catch (CADOException* e) {
    e->Delete();
    // The rollback can itself throw, for instance when BeginTrans was what failed. That second
    // exception is dropped so that the message below still appears and the function returns false.
    try {
      database.RollbackTrans();
    } catch (CADOException* again) {
      again->Delete();
    }
    ReportOutdatedDataFile(m_hWnd, reportedName);
    return false;
  }
  return true;
}

// Writes the temporary settings first, then each session's own file. The transaction covers one
// file only: if the second of sessions 3, 5 and 8 fails, the temporary file and session 3 have the
// new set, 5 and 8 the old one.
bool CSetODStatistics::WriteSessions(const std::vector<TChosenStatistic>& chosen) {
  if (!WriteSet(g_strDataRoot + _T("\\SettingsTemp.dat"), _T("SettingsTemp.dat"), _T("SettingsTemp.dat"), chosen))
    return false;
  std::vector<int> sessions{g_nCurrentSessionID};
  // Only mode 2 can write to several sessions; otherwise, or with none selected, the current
  // session is the target.
  if (m_nMode == 2 && !m_selectedSessions.empty()) sessions = m_selectedSessions;
  for (int session : sessions) {
    // Each session becomes the current one in turn; the last one stays.
    if (sessions.size() > 1) g_nCurrentSessionID = session;
    if (!WriteSet(SessionSettingsPath(session), _T("Settings.dat"), _T("Settings.dat"), chosen)) return false;
  }
  return true;
}

void CSetODStatistics::StoreListOptions() {
  CRecSettings settings(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&settings, false)) return;
  try {
    settings.ShowAll = m_nListOption == 0 ? 1 : 0;
    // A disabled box means that this channel set has no array channels, which says nothing about
    // the user's wish, so the stored option is left as it is.
    if (m_checkArrayItems.IsWindowEnabled()) settings.IncludeArrayItems = m_bIncludeArrayItems;
    settings.Update();
    settings.Close();
  } catch (CADOException* e) {
    // A failure is passed over silently: only the list options are lost, and the statistics have
    // been written by then.
    e->Delete();
  }
}

void CSetODStatistics::OnOK() {
  UpdateData(TRUE);
  const std::vector<TChosenStatistic> chosen = ChosenStatistics();
  if (chosen.empty()) {
    // Modes 2 and 3 need at least one statistic. The other modes ask, with No as the default
    // button; Yes goes on with an empty choice, which clears the stored set.
    if (m_nMode == 2 || m_nMode == 3) {
      ShowAppMessage(m_hWnd, LoadLangString(kTextChooseStatistics), MB_OK | MB_ICONWARNING);
      return;
    }
    if (ShowAppMessage(m_hWnd, LoadLangString(kTextNoneChosenContinue), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) !=
        IDYES)
      return;
  }
  if (m_nMode == 3 && static_cast<int>(chosen.size()) > kMaxTrendStatistics) {
    CString text;
    text.Format(LoadLangString(kTextTooMany).GetString(), kMaxTrendStatistics);
    ShowAppMessage(m_hWnd, text, MB_OK | MB_ICONWARNING);
    return;
  }
  if (m_nMode == 0 || m_nMode == kFavouriteMode) {
    // Reset before writing, so a failed attempt leaves it false. It also stays false after a
    // successful write of an empty set.
    m_bStatisticsWritten = false;
    const CString path = g_strDataRoot + _T("\\") + SettingsFileName();
    // Returning without EndDialog keeps the dialog open with its selection, so the user can try
    // again or cancel.
    if (!WriteSet(path, path, SettingsFileName(), chosen)) return;
    m_bStatisticsWritten = !chosen.empty();
  } else if (!WriteSessions(chosen)) {
    return;
  }
  // The trend across sessions draws the statistics just written: the user
  // gives them their colours.
  if (m_nMode == 3) {
    CTrendGraphColor colours(this, true);
    // The result is not looked at: the statistics are already stored, and this dialog ends with
    // IDOK however the colour dialog was closed.
    colours.DoModal();
  }
  if (m_nMode != kFavouriteMode) StoreListOptions();
  EndDialog(IDOK);
}
