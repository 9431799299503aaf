/*
 * Lets the user choose channels, a sampling rate, a time range and extra columns, and exports
 * recorded data with them. The constructor's mode decides which channels are offered and which
 * controls are shown, and whether the session window or another owner opened the dialog decides
 * who fills and clears the program-wide event lists. Opening prepares the controls and session
 * lists first and the channel list after that; m_entries owns the channel rows, and the list view
 * points into it. Typed times pass through ParseTimeText, which puts them on the block grid. OnOK
 * closes the dialog only after RunExport has succeeded.
 */
#include "export/CExportData.h"

#include "export/IExportSessionSource.h"

#include <algorithm>
#include <cmath>

#include "acquisition/CDBChannelSet.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/Folders.h"
#include "datafiles/SessionValues.h"
#include "db/ProgramObjects.h"
#include "datafiles/ExportTextWriter.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionFolders.h"
#include "db/ChannelSetRecords.h"
#include "db/SettingsRecords.h"
#include "mfc/CDataExchange.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventRecords.h"
#include "datafiles/SessionEventStore.h"
#include "dialogs/ListScrollRepaint.h"
#include "win32/DialogTemplate.h"
#include "win32/FileApi.h"
#include "win32/HtmlHelp.h"

namespace {

constexpr DWORD kHelpContext = 201;
// Room for "01:02:03.1234": eight characters of time, the separator and four digits.
constexpr int kTimeTextLength = 13;
// Must keep the order of kResampleRates, because an index found there by RateIndex picks the radio
// button here.
constexpr int kRateIds[6] = {CExportData::kRate2048, CExportData::kRate256, CExportData::kRate128,
                             CExportData::kRate32,   CExportData::kRate16,  CExportData::kRate8};

// The area group and its two radio buttons lack WS_VISIBLE and so start hidden.
void RegisterTemplate() {
  using win32::DialogItemTemplate;
  using Dlg = CExportData;
  win32::DialogTemplate dialog;
  dialog.cx = 300;
  dialog.cy = 310;
  constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
  // WS_GROUP on the 2048 button starts the radio group, and on the next check box it ends it.
  // DDX_Radio counts the buttons between the two, so the six have to stay together and in this
  // order for the index to match kRateIds.
  constexpr DWORD kRadio = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
  constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  dialog.items = {
      DialogItemTemplate{Dlg::kChannelList, u"SysListView32", u"",
                         WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 7, 7, 286, 78},
      DialogItemTemplate{Dlg::kRateGroup, u"Button", u"", WS_VISIBLE | BS_GROUPBOX, 0, 7, 90, 286, 26},
      DialogItemTemplate{Dlg::kRate2048, u"Button", u"2048", kRadio | WS_GROUP, 0, 14, 101, 40, 10},
      DialogItemTemplate{Dlg::kRate256, u"Button", u"256", kRadio, 0, 60, 101, 40, 10},
      DialogItemTemplate{Dlg::kRate128, u"Button", u"128", kRadio, 0, 106, 101, 40, 10},
      DialogItemTemplate{Dlg::kRate32, u"Button", u"32", kRadio, 0, 152, 101, 40, 10},
      DialogItemTemplate{Dlg::kRate16, u"Button", u"16", kRadio, 0, 198, 101, 40, 10},
      DialogItemTemplate{Dlg::kRate8, u"Button", u"8", kRadio, 0, 244, 101, 40, 10},
      DialogItemTemplate{Dlg::kUseDefinedAreas, u"Button", u"", kCheck | WS_GROUP, 0, 7, 120, 286, 10},
      DialogItemTemplate{Dlg::kAreaGroup, u"Button", u"", BS_GROUPBOX, 0, 7, 132, 286, 24},
      DialogItemTemplate{Dlg::kAreaInOut, u"Button", u"", BS_AUTORADIOBUTTON | WS_GROUP, 0, 14, 142, 130, 10},
      DialogItemTemplate{Dlg::kAreaSettings, u"Button", u"", BS_AUTORADIOBUTTON, 0, 150, 142, 130, 10},
      DialogItemTemplate{Dlg::kRangeHint, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 7, 134, 286, 18},
      DialogItemTemplate{Dlg::kStartLabel, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 160, 76, 8},
      DialogItemTemplate{Dlg::kStartEdit, u"Edit", u"", kEdit, 0, 85, 158, 60, 13},
      DialogItemTemplate{Dlg::kEndLabel, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 150, 160, 76, 8},
      DialogItemTemplate{Dlg::kEndEdit, u"Edit", u"", kEdit, 0, 228, 158, 62, 13},
      DialogItemTemplate{Dlg::kColumnsGroup, u"Button", u"", WS_VISIBLE | BS_GROUPBOX, 0, 7, 178, 286, 96},
      DialogItemTemplate{Dlg::kExportHeader, u"Button", u"", kCheck, 0, 14, 190, 270, 10},
      DialogItemTemplate{Dlg::kExportTime, u"Button", u"", kCheck, 0, 14, 206, 270, 10},
      DialogItemTemplate{Dlg::kPaddingData, u"Button", u"", kCheck, 0, 14, 222, 270, 10},
      DialogItemTemplate{Dlg::kExportEvents, u"Button", u"", kCheck, 0, 14, 238, 270, 10},
      DialogItemTemplate{Dlg::kPaddingEvents, u"Button", u"", kCheck, 0, 24, 254, 260, 10},
      DialogItemTemplate{IDOK, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 60, 287, 60, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 180, 287, 60, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(Dlg::IDD), std::move(dialog));
}

bool IsDigit(TCHAR c) { return c >= _T('0') && c <= _T('9'); }
// Both characters must be digits, which ParseTimeText checks beforehand: "07" gives 0 * 10 + 7 =
// 7.
int TwoDigits(const CString& text, int at) { return (text[at] - _T('0')) * 10 + (text[at + 1] - _T('0')); }

// The rate radio of a resampling index, and the index of a rate (-1 when
// the rate is none of the six).
int RateIndex(uint32_t rate) {
  for (int i = 0; i < 6; ++i)
    if (CExportData::kResampleRates[i] == rate) return i;
  return -1;
}

}  // namespace

BEGIN_MESSAGE_MAP(CExportData, CDialog)
  ON_NOTIFY(LVN_COLUMNCLICK, CExportData::kChannelList, &CExportData::OnColumnClickChannels)
  ON_NOTIFY(LVN_ITEMCHANGED, CExportData::kChannelList, &CExportData::OnItemChangedChannels)
  ON_BN_CLICKED(CExportData::kExportEvents, &CExportData::OnExportEvents)
  ON_BN_CLICKED(CExportData::kUseDefinedAreas, &CExportData::OnUseDefinedAreas)
  ON_MESSAGE(WM_HELP, &CExportData::OnHelpRequest)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CExportData::CExportData(bool openDisplaySession, int mode, bool scriptCopyReady, CDBChannelSet* channelSet,
                         CWnd* parent)
    : CDialog(IDD, parent),
      m_pChannelSet(channelSet),
      m_bOpenDisplaySession(openDisplaySession),
      m_bScriptCopyReady(scriptCopyReady),
      m_nExportMode(mode == kModeFromSessionWindow ? kModeChannelData : mode),
      m_bFromSessionWindow(mode == kModeFromSessionWindow) {
  // Gives null for a parent that does not offer the interface, and the session count then keeps
  // its initial value. kModeFromSessionWindow is no export mode of its own: the initialisers turn
  // it into channel data plus a flag.
  if (!m_bFromSessionWindow) m_pSessionSource = dynamic_cast<IExportSessionSource*>(parent);
  static const bool registered = (RegisterTemplate(), true);
  (void)registered;
}

CExportData::~CExportData() = default;

// UpdateData moves these members together in one direction. Code that changes one member and shows
// it therefore has to read the controls first, or it overwrites what the user has typed in the
// others.
void CExportData::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kChannelList, m_lstChannels);
  DDX_Control(pDX, kRangeHint, m_stcRangeHint);
  // The member is the position in the radio group, 0 for 2048 up to 5 for 8, not the rate itself.
  DDX_Radio(pDX, kRate2048, m_nResampleIndex);
  DDX_Text(pDX, kStartEdit, m_strStartTime);
  DDV_MaxChars(pDX, m_strStartTime, kTimeTextLength);
  DDX_Text(pDX, kEndEdit, m_strEndTime);
  DDV_MaxChars(pDX, m_strEndTime, kTimeTextLength);
}


void CExportData::ShowControl(int id, bool show) {
  if (CWnd* control = GetDlgItem(id)) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

BOOL CExportData::OnInitDialog() {
  CDialog::OnInitDialog();
  // Only the browser exports several sessions; it is the dialog's owner then.
  if (!m_bFromSessionWindow) {
    m_pOwnerWnd = GetParent();
    if (m_pSessionSource) m_nSessionCount = m_pSessionSource->ExportSessionCount();
  }
  // Has to come before PrepareControls, which uses the text for the range hint and as the proposed
  // end time. Several sessions have no common duration, so the text is not set for them.
  if (m_nSessionCount == 1) m_strSessionDuration = FormatSecondsHMS(static_cast<float>(m_dSessionDuration));
  PrepareControls();
  CheckDlgButton(kExportHeader, g_bExportHeader ? BST_CHECKED : BST_UNCHECKED);
  // Outside channel data one channel is exported at a time, so the list takes a single selection.
  if (m_nExportMode != kModeChannelData) m_lstChannels.ModifyStyle(0, LVS_SINGLESEL);
  m_lstChannels.SetExtendedStyle(LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  m_lstChannels.InsertColumn(0, LoadLangString(349), LVCFMT_LEFT, 54);
  // The rate column is wide enough for its title in every language (the
  // Spanish one needs some 112 pixels); the description column gives up
  // what it takes, so the three still fill the list's width.
  m_lstChannels.InsertColumn(1, LoadLangString(2026), LVCFMT_LEFT, 140);
  m_lstChannels.InsertColumn(2, LoadLangString(417), LVCFMT_LEFT, 124);
  SubclassListForRepaint(m_lstChannels, *this);
  // Without channels there is nothing to export, so the dialog closes as if cancelled.
  if (!FillChannelList()) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  // One push for the times set by PrepareControls and the rate index found while the list was
  // filled.
  UpdateData(FALSE);
  return TRUE;
}

void CExportData::PrepareControls() {
  for (int id : {kExportEvents, kPaddingEvents, kPaddingData, kUseDefinedAreas}) CheckDlgButton(id, BST_UNCHECKED);
  SetWindowText(LoadLangString(411));
  SetDlgItemText(kExportHeader, LoadLangString(809));
  // The session's lists are loaded here, before the script marks are added further down.
  if (m_nSessionCount == 1) PrepareSessionLists();
  // A session with a script exports with its marks; the session window
  // always hands over an open display with its copy ready.
  if (!m_bOpenDisplaySession) {
    // The copy is made when the caller has not done so already, and it replaces a Protocol.dat
    // left in the data root.
    if (!m_bScriptCopyReady && !CopyFile(CurrentSessionFolder() + _T("\\Protocol.dat"), g_strDataRoot + _T("\\Protocol.dat"), FALSE)) {
      ShowWarningMessageId(m_hWnd, 566);
      return;
    }
    if (m_nSessionCount == 1) AddScriptMarks();
  }
  SetModeTexts();
  // A range fixed by the caller leaves the user nothing to enter, so the hint, the event option
  // and the defined areas go.
  if (m_bFixedRange) {
    for (int id : {kRangeHint, kExportEvents, kUseDefinedAreas}) ShowControl(id, false);
  } else if (m_nSessionCount == 1) {
    CString hint;
    hint.Format(WithTimeTextForm(LoadLangString(413)), m_strSessionDuration.GetString());
    SetDlgItemText(kRangeHint, hint);
  } else {
    ShowControl(kRangeHint, false);
  }
  if (m_nSessionCount == 1) {
    SetDlgItemText(kStartLabel, LoadLangString(414));
    SetDlgItemText(kEndLabel, LoadLangString(415));
  } else {
    for (int id : {kStartLabel, kEndLabel, kStartEdit, kEndEdit}) ShowControl(id, false);
  }
  // The given times are shown in disabled edits. Otherwise the range starts as the whole session,
  // from zero to its duration.
  if (m_bFixedRange) {
    GetDlgItem(kStartEdit)->EnableWindow(FALSE);
    GetDlgItem(kEndEdit)->EnableWindow(FALSE);
    m_strStartTime = FormatSecondsHMS(static_cast<float>(m_dStartTime));
    m_strEndTime = FormatSecondsHMS(static_cast<float>(m_dEndTime));
    // Shows what is wrong with the range given and puts it on the block grid.
    ValidateTimeRange();
  } else {
    m_strStartTime = _T("00:00:00");
    m_strEndTime = m_strSessionDuration;
  }
  SetDlgItemText(kColumnsGroup, LoadLangString(633));
  SetDlgItemText(kExportTime, LoadLangString(810));
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
}

// The session window's lists are its own: they may hold marks and events
// its events file does not (yet), so they are read only for the browser.
void CExportData::PrepareSessionLists() {
  const CString events = CurrentSessionFolder() + _T("\\Events.dat");
  // Judged by this session's length: the browser shows none of its own.
  if (!m_bFromSessionWindow && FileExists(events) && !LoadSessionEventsFile(events, m_dSessionDuration))
    ShowWarningMessageId(m_hWnd, 322);
  if (!m_bFromSessionWindow) LoadBloodPressure(m_hWnd, CurrentSessionFolder());
  // Setting changes count only when there are some and the program-wide option is on. Without them
  // and without area markers there is no area to choose, so the check box is disabled.
  const bool settingChanges = GetMultiSettingsCount() > 0 && g_bODMultiSetting;
  InspectSessionEvents(settingChanges);
  if (!m_bHasAreaMarkers && !settingChanges) GetDlgItem(kUseDefinedAreas)->EnableWindow(FALSE);
}

void CExportData::SetModeTexts() {
  if (m_nExportMode == kModeChannelData) {
    const std::pair<int, int> texts[] = {{kRateGroup, 412},     {kPaddingEvents, 928}, {kPaddingData, 2579},
                                         {kExportEvents, 860},  {kUseDefinedAreas, 2493}, {kAreaGroup, 2494},
                                         {kAreaInOut, 2495},    {kAreaSettings, 2496}};
    for (const auto& [id, text] : texts) SetDlgItemText(id, LoadLangString(text));
    // Hidden until events are exported; OnExportEvents shows it.
    ShowControl(kPaddingEvents, false);
    return;
  }
  // Intervals and reaction times are not resampled, so the rate buttons go together with the
  // options for events, padding and areas.
  for (int id : kRateIds) ShowControl(id, false);
  for (int id : {kRateGroup, kExportEvents, kPaddingEvents, kPaddingData, kUseDefinedAreas}) ShowControl(id, false);
}

bool CExportData::FillChannelList() {
  // The rows go before the entries, because each row's item data points at one.
  m_lstChannels.DeleteAllItems();
  m_entries.clear();
  if (!ReadChannelRows()) return false;
  ShowEntries();
  // No column counts as sorted, so the first click on a header sorts ascending.
  m_nSortColumn = -1;
  return true;
}

// The rows the mode offers, from the channel-set file (and, for reaction
// times, the session's own settings); false after the message.
bool CExportData::ReadChannelRows() {
  const CString& setName = Program().m_strCurrentChannelSetFile;
  // Declared before the record sets that hold its address, so that it is destroyed after them.
  CADODatabase channelSet;
  if (!OpenDataFile(channelSet, g_strDataRoot + _T("\\Channels\\") + setName)) {
    ShowAppMessage(m_hWnd, LoadLangString(189) + setName, MB_OK | MB_ICONWARNING);
    return false;
  }
  CRecChannelSetInfo info(&channelSet, false);
  CRecPhysChan physical(&channelSet);
  CRecVirtChan virtuals(&channelSet);
  if (!OpenRecordTables({&info}, true)) {
    ReportOutdatedDataFile(m_hWnd, setName);
    return false;
  }
  // A channel set without an information row counts as encoder 0.
  m_nEncoderId = info.IsEOF() ? 0 : info.EncoderID;
  info.Close();
  // Opened in reaction-time mode alone; in the other modes the object stays unused.
  CADODatabase settings;
  CRecVCSettings reactionRows(&settings);
  if (m_nExportMode == kModeReactionTime) {
    const CString path = CurrentSessionFolder() + _T("\\Settings.dat");
    if (!OpenDataFile(settings, path)) {
      ShowAppMessage(m_hWnd, LoadLangString(189) + path, MB_OK | MB_ICONWARNING);
      return false;
    }
  }
  // Channel data takes the virtual channels of output type 0. Intervals take algorithms 37 to 39
  // and the listed ones, and reaction times take algorithm 72. The blank at the end of the first
  // interval literal keeps IN apart from the bracket once the two are joined.
  const TCHAR* virtualQuery =
      m_nExportMode == kModeChannelData
          ? _T("SELECT * FROM VirtualChannels WHERE OutputType = 0 ORDER BY VChannelNumber ASC ")
      : m_nExportMode == kModeIntervals
          ? _T("SELECT * FROM VirtualChannels WHERE (AlgorithmID > 36 AND AlgorithmID <= 39) OR AlgorithmID IN ")
            _T("(49, 58, 84, 90, 91, 93, 102, 105, 112, 113) ORDER BY VChannelNumber ASC ")
          : _T("SELECT * FROM VirtualChannels WHERE AlgorithmID = 72 ORDER BY VChannelNumber ASC ");
  // The physical channels are queried for channel data only, so the code below must not touch that
  // record set in the other modes.
  if ((m_nExportMode == kModeChannelData &&
       !OpenRecordQuery(physical, _T("SELECT * FROM PhysicalChannels ORDER BY PChannelNumber ASC "), true)) ||
      !OpenRecordQuery(virtuals, virtualQuery, true)) {
    ReportOutdatedDataFile(m_hWnd, setName);
    return false;
  }
  auto addVirtual = [this](int number, const CString& description) {
    auto entry = std::make_unique<TExportChannelEntry>();
    entry->channelNumber = int16_t(number);
    entry->description = description;
    m_entries.push_back(std::move(entry));
  };
  if (m_nExportMode == kModeReactionTime) {
    if (!OpenRecordQuery(reactionRows, _T("SELECT * FROM VCSettings WHERE AlgorithmID = 72 ORDER BY VChannelNumber ASC "),
                         true)) {
      ReportOutdatedDataFile(m_hWnd, _T("Settings.dat"));
      return false;
    }
    // For reaction times the session's settings decide which channels are offered, not the channel
    // set.
    if (reactionRows.IsEOF()) {
      ShowWarningMessageId(m_hWnd, 2198);
      return false;
    }
    for (; !reactionRows.IsEOF(); reactionRows.MoveNext()) {
      CString criteria;
      criteria.Format(_T("VChannelNumber = %d"), int(reactionRows.VChannelNumber));
      // The channel set supplies just the description. A channel the session used but the set no
      // longer holds still gets its row, with an empty text.
      addVirtual(reactionRows.VChannelNumber, virtuals.Find(criteria) ? virtuals.Description : CString());
    }
    return true;
  }
  if (m_nExportMode == kModeChannelData) {
    if (physical.IsEOF()) return false;
    // Physical channels first, then the virtual ones, both by number, which gives the list its
    // initial order.
    for (; !physical.IsEOF(); physical.MoveNext()) {
      auto entry = std::make_unique<TExportChannelEntry>();
      entry->channelNumber = physical.PChannelNumber;
      entry->sensorType = physical.SensorType;
      entry->description = physical.Description;
      m_entries.push_back(std::move(entry));
    }
  } else if (virtuals.IsEOF()) {
    // Reached outside channel data, where the virtual channels are the whole list. A channel-data
    // export may have none and goes on with the physical ones.
    ShowWarningMessageId(m_hWnd, 2269);
    return false;
  }
  for (; !virtuals.IsEOF(); virtuals.MoveNext()) addVirtual(virtuals.VChannelNumber, virtuals.Description);
  return true;
}

// Turns the entries into rows, looks up each channel's rate in the loaded channel set and
// preselects the sampling rate that fits the fastest one.
void CExportData::ShowEntries() {
  // Numbers up to 100 are physical channels and higher ones virtual: 7 is shown as "P 7" and 103
  // as "V 3".
  constexpr int kLastPhysical = 100;
  uint32_t highest = 0;
  for (size_t i = 0; i < m_entries.size(); ++i) {
    TExportChannelEntry& entry = *m_entries[i];
    const bool physical = entry.channelNumber <= kLastPhysical;
    const CChannel* channel = physical ? static_cast<const CChannel*>(m_pChannelSet->FindPhysChannel(entry.channelNumber))
                                       : m_pChannelSet->FindVirtChannel(entry.channelNumber);
    // A row the loaded set does not hold has no rate: it shows 0.
    entry.rate = channel ? uint16_t(channel->rate) : 0;
    CString label, rate;
    label.Format(physical ? _T("P %d") : _T("V %d"), physical ? entry.channelNumber : entry.channelNumber - 100);
    rate.Format(_T("%d"), int(entry.rate));
    const int row = m_lstChannels.InsertItem(int(i), label);
    m_lstChannels.SetItemText(row, 1, entry.description);
    m_lstChannels.SetItemText(row, 2, rate);
    // The entry lives on the heap behind a unique_ptr, so its address holds until m_entries is
    // cleared. Sorting reads the entry through this pointer, which keeps it with its row wherever
    // the row moves.
    m_lstChannels.SetItemData(row, reinterpret_cast<DWORD_PTR>(&entry));
    highest = std::max<uint32_t>(highest, entry.rate);
  }
  if (m_nExportMode == kModeReactionTime) return;
  // If the highest rate is none of the six, the index keeps its earlier value.
  if (RateIndex(highest) >= 0) m_nResampleIndex = RateIndex(highest);
  // No channel is selected yet; choosing one enables the rates that fit.
  if (m_nExportMode == kModeChannelData) EnableRates(false);
}

void CExportData::EnableRates(bool enable) {
  for (int id : kRateIds) GetDlgItem(id)->EnableWindow(enable ? TRUE : FALSE);
}

// Rates above the fastest chosen channel would have to invent samples;
// the slowest is always there, even when the fastest rate is none of the
// six and the rest stay as they were.
void CExportData::OfferRatesUpTo(uint32_t rate) {
  GetDlgItem(kRate8)->EnableWindow(TRUE);
  // With the rates in button order, 128 has index 2: 2048 and 256 are disabled, while 128, 32 and
  // 16 are enabled beside the 8 that is on already.
  const int index = RateIndex(rate);
  if (index < 0) return;
  // Stops before the sixth button, which was enabled above.
  for (int i = 0; i < 5; ++i) GetDlgItem(kRateIds[i])->EnableWindow(i >= index ? TRUE : FALSE);
  // Moves the choice to the fastest rate offered, replacing what the user had picked before.
  m_nResampleIndex = index;
}

// The list sends this for each row that changes, and a click that moves the selection also reports
// the row that lost it. The rates are worked out anew when a row gains the selection.
void CExportData::OnItemChangedChannels(NMHDR* notify, LRESULT* result) {
  const auto& change = *reinterpret_cast<NMLISTVIEW*>(notify);
  const UINT selected = m_lstChannels.GetSelectedCount();
  if (change.uNewState & LVIS_SELECTED) {
    m_nMaxSelectedRate = 0;
    if (selected > 0) {
      // Saves the typed times into the members, since the UpdateData(FALSE) below writes them back
      // along with the new rate.
      UpdateData(TRUE);
      for (int row = m_lstChannels.GetNextItem(-1, LVNI_SELECTED); row >= 0;
           row = m_lstChannels.GetNextItem(row, LVNI_SELECTED))
        m_nMaxSelectedRate = std::max(m_nMaxSelectedRate, uint32_t(_ttoi(m_lstChannels.GetItemText(row, 2))));
      OfferRatesUpTo(m_nMaxSelectedRate);
      UpdateData(FALSE);
    }
  }
  // The last row was deselected, so there is no rate to offer.
  if (selected == 0) EnableRates(false);
  *result = 0;
}

namespace {

// Travels to the comparison as an address inside an LPARAM. It can live on the caller's stack
// because SortItems returns only when sorting is done.
struct SortOrder {
  int column;
  bool ascending;
};

// Gets the item data of two rows, which ShowEntries set to their entries. The result is negative,
// zero or positive for before, equal and after.
int CALLBACK CompareChannelEntries(LPARAM first, LPARAM second, LPARAM order) {
  const auto& a = *reinterpret_cast<const TExportChannelEntry*>(first);
  const auto& b = *reinterpret_cast<const TExportChannelEntry*>(second);
  const auto& sort = *reinterpret_cast<const SortOrder*>(order);
  int compared = 0;
  switch (sort.column) {
    case 0: compared = (a.channelNumber > b.channelNumber) - (a.channelNumber < b.channelNumber); break;
    case 1:
      // CompareString returns 1, 2 or 3 for less, equal and greater, so subtracting 2 gives the
      // sign needed here.
      compared = CompareString(LOCALE_USER_DEFAULT, NORM_IGNORECASE | SORT_STRINGSORT, a.description, -1,
                                b.description, -1) - 2;
      break;
    case 2: compared = (a.rate > b.rate) - (a.rate < b.rate); break;
    default: break;
  }
  return sort.ascending ? compared : -compared;
}

}  // namespace

void CExportData::OnColumnClickChannels(NMHDR* notify, LRESULT* result) {
  *result = 0;
  SortChannelList(reinterpret_cast<NMLISTVIEW*>(notify)->iSubItem);
}

// A second click on the same column turns the order round; another column starts ascending again.
void CExportData::SortChannelList(int column) {
  if (column != m_nSortColumn) {
    m_bSortAscending = true;
    m_nSortColumn = column;
  } else {
    m_bSortAscending = !m_bSortAscending;
  }
  SortOrder order{column, m_bSortAscending};
  m_lstChannels.SortItems(&CompareChannelEntries, reinterpret_cast<DWORD_PTR>(&order));
}

void CExportData::OnVScroll(UINT, UINT, CScrollBar*) { RepaintAtOnce(m_lstChannels); }

void CExportData::OnExportEvents() {
  ShowControl(kPaddingEvents, IsDlgButtonChecked(kExportEvents) == BST_CHECKED);
  // Cleared at each click, so that the box cannot stay ticked while it is hidden.
  CheckDlgButton(kPaddingEvents, BST_UNCHECKED);
}

void CExportData::OnUseDefinedAreas() {
  const bool areas = IsDlgButtonChecked(kUseDefinedAreas) == BST_CHECKED;
  // For several sessions the range controls were hidden when the dialog opened, and unticking the
  // areas must not bring them back.
  if (!areas && m_nSessionCount != 1) return;
  for (int id : {kStartEdit, kEndEdit, kStartLabel, kEndLabel, kRangeHint}) ShowControl(id, !areas);
}

LRESULT CExportData::OnHelpRequest(WPARAM, LPARAM lParam) {
  const auto* help = reinterpret_cast<const HELPINFO*>(lParam);
  if (help && help->iContextType == HELPINFO_WINDOW) HtmlHelp(m_hWnd, g_strHelpFilePath, HH_HELP_CONTEXT, kHelpContext);
  return TRUE;
}

// Takes "hh:mm:ss", optionally followed by the decimal separator and digits, and stores it as
// start or end, both as text and in seconds. The text is passed by value because callers hand in
// the very member that is rewritten here. A malformed text changes nothing and gives false.
bool CExportData::ParseTimeText(CString text, bool start) {
  // The length is tested first, so the fixed positions below exist.
  if (text.GetLength() < 8 || text[2] != _T(':') || text[5] != _T(':')) return false;
  for (int at : {0, 1, 3, 4, 6, 7})
    if (!IsDigit(text[at])) return false;
  double fraction = 0.0;
  if (text.GetLength() > 8) {
    const CString rest = text.Mid(8);
    if (rest[0] != g_chDecimalSeparator) return false;
    for (int i = 1; i < rest.GetLength(); ++i)
      if (!IsDigit(rest[i])) return false;
    const double f = StringToDouble(rest);
    // The fraction falls on the nearest block; a tie keeps the earlier one.
    const double step = 1.0 / double(g_nProgramBlockRate);
    // With 8 blocks per second a step is 0.125. For .3 the quotient 2.4 is cut to 2, and 0.25 is
    // nearer than 0.375, so it stays. For .32 the distances are 0.07 and 0.055, so n becomes 3 and
    // the fraction 0.375.
    double n = std::trunc(f / step);
    if (std::fabs(f - n * step) > std::fabs(f - (n + 1) * step)) n += 1;
    fraction = n * step;
  }
  // "01:02:03" gives 3600 + 120 + 3 = 3723. A fraction that was rounded up to a whole second
  // simply adds on, and the text rebuilt from the sum shows the carry.
  const double seconds = TwoDigits(text, 0) * 3600.0 + TwoDigits(text, 3) * 60.0 + TwoDigits(text, 6) + fraction;
  (start ? m_strStartTime : m_strEndTime) = FormatSecondsHMS(static_cast<float>(seconds));
  (start ? m_dStartTime : m_dEndTime) = seconds;
  // Shows the rounded time in the edit. The other members are written back too, so they must have
  // been read before.
  if (m_hWnd) UpdateData(FALSE);
  return true;
}

// Reports the first fault found. The parsing inside the first condition also sets the two times
// that the later ones compare, so it has to stay in front. Because they compare rounded times, two
// different texts that fall on the same block count as equal. An end exactly at the session's
// duration is accepted.
bool CExportData::ValidateTimeRange() {
  int fault = 0;
  if (m_strStartTime.IsEmpty() || m_strEndTime.IsEmpty() || !ParseTimeText(m_strStartTime, true) ||
      !ParseTimeText(m_strEndTime, false))
    fault = 422;
  else if (m_dStartTime == m_dEndTime)
    fault = 423;
  else if (m_dStartTime > m_dEndTime)
    fault = 424;
  else if (m_dStartTime > m_dSessionDuration || m_dEndTime > m_dSessionDuration)
    fault = 420;
  if (fault == 0) return true;
  // The time texts ask for the form the range's edits show.
  ShowAppMessage(m_hWnd, WithTimeTextForm(LoadLangString(fault)), MB_OK | MB_ICONWARNING);
  return false;
}

// The lists are program-wide and not members, which is why a const method can empty them.
void CExportData::ClearSessionLists() const {
  ClearSessionEventList();
  ClearSessionSegmentList();
  ClearMultiSettingsList();
  ClearBloodPressureList();
}

void CExportData::OnOK() {
  // After a failed export the dialog stays open and the lists are kept for another try. They are
  // cleared after the export, not before.
  if (!RunExport()) return;
  if (!m_bFromSessionWindow) ClearSessionLists();
  CDialog::OnOK();
}

void CExportData::OnCancel() {
  // Lists that came from the session window are still in use there and stay filled; for another
  // owner this dialog loaded them and clears them again.
  if (!m_bFromSessionWindow) ClearSessionLists();
  CDialog::OnCancel();
}
