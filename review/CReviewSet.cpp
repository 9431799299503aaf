#include "review/CReviewSet.h"

#include "datafiles/CCheckScreenComponents.h"
#include "datafiles/ChannelSetInspections.h"
#include "datafiles/ClientSessionDatabases.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileQueries.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/ScopedWaitCursor.h"
#include "datafiles/SessionFolders.h"
#include "datafiles/SessionSettingsTemp.h"
#include "datafiles/SessionValues.h"
#include "datafiles/SettingChanges.h"
#include "datafiles/SettingsSynchronisation.h"
#include "datafiles/WorkingProtocolFile.h"
#include "acquisition/AcquisitionValues.h"
#include "acquisition/CDBChannelSet.h"
#include "db/CADOException.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "db/SettingsRecords.h"
#include "dialogs/CVCSettings.h"
#include "mfc/CDataExchange.h"
#include "review/CScreenOrder.h"
#include "review/CSelectReviewScreens.h"
#include "review/SessionComponentChoice.h"
#include "review/CSetODStatistics.h"
#include "review/ScreenChoiceColumns.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventStore.h"
#include "win32/DialogTemplate.h"
#include "win32/FileApi.h"
#include "win32/HtmlHelp.h"

namespace {

constexpr int kScreenCount = 5;

void RegisterReviewSetTemplate() {
  using win32::DialogItemTemplate;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE;
  win32::DialogTemplate dialog;
  dialog.cx = 270;
  dialog.cy = 220;
  dialog.items = {
      DialogItemTemplate{CReviewSet::kChannelSetGroup, u"Button", u"", WS_VISIBLE | BS_GROUPBOX, 0, 7, 7, 256, 72},
      DialogItemTemplate{CReviewSet::kChannelSetLabel, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 20, 18, 230, 8},
      DialogItemTemplate{CReviewSet::kSelectChannelSet, u"Button", u"", kButton | WS_DISABLED, 0, 35, 33, 100, 20},
      DialogItemTemplate{CReviewSet::kEditVCSettings, u"Button", u"", kButton | WS_DISABLED, 0, 135, 33, 100, 20},
      DialogItemTemplate{CReviewSet::kStatistics, u"Button", u"", kButton, 0, 35, 53, 200, 20},
      DialogItemTemplate{CReviewSet::kScreensGroup, u"Button", u"", WS_VISIBLE | BS_GROUPBOX, 0, 7, 87, 256, 102},
      DialogItemTemplate{CReviewSet::kSelectScreens, u"Button", u"", kButton, 0, 35, 163, 100, 20},
      DialogItemTemplate{CReviewSet::kScreenOrder, u"Button", u"", kButton, 0, 135, 163, 100, 20},
      DialogItemTemplate{IDOK, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 35, 199, 50, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 185, 199, 50, 14},
  };
  for (int i = 0; i < kScreenCount; ++i)
    dialog.items.push_back(DialogItemTemplate{CReviewSet::kFirstScreenBox + i, u"Edit", u"",
                                              WS_VISIBLE | WS_BORDER | ES_READONLY, 0, 20, short(98 + 12 * i), 230,
                                              12});
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CReviewSet::IDD), std::move(dialog));
}

CString WorkingSettingsPath() { return g_strDataRoot + _T("\\SettingsTemp.dat"); }

// A file beside the target that replaces it once everything is written.
CString PendingPath(const CString& target) { return target + _T(".new"); }

int CountScreens(const std::array<CString, 5>& screens) {
  int count = 0;
  for (const CString& screen : screens) count += screen.IsEmpty() ? 0 : 1;
  return count;
}

// Opens the settings file's SessionSettings table for writing and lets
// change edit its first row (added when there is none); false after a
// message that names the file as missingName when it cannot be opened and
// as shownName when its table cannot be read.
template <class Change>
bool ChangeSessionSettings(HWND owner, const CString& path, const CString& missingName, const TCHAR* shownName,
                           Change&& change) {
  CADODatabase database;
  if (!OpenDataFile(database, path)) {
    ShowAppMessage(owner, LoadLangString(189) + missingName, MB_OK | MB_ICONWARNING);
    return false;
  }
  CRecSessionSettings row(&database);
  try {
    row.Open(CADORecordset::openTable, nullptr, false);
    if (row.IsEOF()) row.AddNew();
    change(row);
    row.Update();
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(owner, shownName);
    return false;
  }
  row.Close();
  return true;
}

}  // namespace

BEGIN_MESSAGE_MAP(CReviewSet, CDialog)
  ON_BN_CLICKED(CReviewSet::kSelectChannelSet, &CReviewSet::OnSelectChannelSet)
  ON_BN_CLICKED(CReviewSet::kSelectScreens, &CReviewSet::OnSelectScreens)
  ON_BN_CLICKED(CReviewSet::kScreenOrder, &CReviewSet::OnChangeScreenOrder)
  ON_BN_CLICKED(CReviewSet::kStatistics, &CReviewSet::OnOpenSessionStatistics)
  ON_BN_CLICKED(CReviewSet::kEditVCSettings, &CReviewSet::OnEditVCSettings)
  ON_CONTROL_RANGE(EN_SETFOCUS, CReviewSet::kFirstScreenBox, CReviewSet::kFirstScreenBox + kScreenCount - 1,
                   &CReviewSet::OnScreenBoxSetFocus)
  ON_MESSAGE(WM_HELP, &CReviewSet::OnHelpRequest)
END_MESSAGE_MAP()

CReviewSet::CReviewSet(CWnd* parent, int mode, bool openSession, IProtocolRestorer* restorer)
    : CDialog(IDD, parent), m_bOpenSession(openSession), m_nMode(mode), m_pRestorer(restorer) {
  static const bool registered = (RegisterReviewSetTemplate(), true);
  (void)registered;
}

void CReviewSet::OnScreenBoxSetFocus(UINT) { GetDlgItem(IDOK)->SetFocus(); }

LRESULT CReviewSet::OnHelpRequest(WPARAM, LPARAM lParam) {
  const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
  if (info != nullptr && info->iContextType == HELPINFO_WINDOW)
    HtmlHelp(m_hWnd, g_strHelpFilePath, HH_HELP_CONTEXT, kHelpContext);
  return TRUE;
}

CString CReviewSet::SessionFolder() const {
  return g_strDataRoot + _T("\\Clients") + ClientFolderName(g_nCurrentClientID) +
         SessionFolderName(g_nCurrentSessionID);
}

CString CReviewSet::SessionSettingsPath() const { return SessionFolder() + _T("\\Settings.dat"); }

void CReviewSet::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  for (int i = 0; i < kScreenCount; ++i) DDX_Text(pDX, kFirstScreenBox + i, m_strScreenDescriptions[size_t(i)]);
}

void CReviewSet::LoadRecordedSettingChanges() {
  const CString path = SessionFolder() + _T("\\") + kMultiSettingsFileName;
  m_bHasMultiSettingFile = FileExists(path);
  if (m_bHasMultiSettingFile) LoadMultiSettingsFile(path);
  m_bMultiSettingsInForce = m_bHasMultiSettingFile && GetMultiSettingsCount() > 0 && g_bODMultiSetting;
}

// The working "SettingsTemp.dat" is copied from the session's settings, or
// rebuilt for a review on another channel set.
bool CReviewSet::PrepareWorkingCopies() {
  if (m_bMultiSettingsInForce) {
    LoadFromSessionRow();
    CString channelSet;
    if (!m_bOpenSession && !GetScriptChannelSet(channelSet, Program().m_strCurrentScriptFile, m_hWnd, true))
      return false;
    if (!m_bOpenSession) Program().m_strCurrentChannelSetFile = channelSet;
  } else if (m_nMode == 2 && !TakeReviewChannelSet()) {
    return false;
  }
  if (g_bWorkingSettingsChanged) {
    if (CreateSessionSettingsTemp(m_hWnd, SessionFolder())) return true;
    g_bWorkingSettingsChanged = false;
    return false;
  }
  if (!CopyFile(SessionSettingsPath(), WorkingSettingsPath(), FALSE)) {
    ShowWarningMessageId(m_hWnd, 262);
    return false;
  }
  return true;
}

// The channel set the session was recorded on against the one it is
// reviewed on: for an open-display session its settings' two sets, for a
// script session the channel sets of the recorded and the current script.
bool CReviewSet::TakeReviewChannelSet() {
  CADODatabase database;
  if (!OpenDataFile(database, SessionSettingsPath())) {
    ShowAppMessage(m_hWnd, LoadLangString(189) + SessionSettingsPath(), MB_OK | MB_ICONWARNING);
    return false;
  }
  CRecSessionSettings row(&database);
  try {
    row.Open(CADORecordset::openTable, nullptr, false);
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, _T("Settings.dat"));
    return false;
  }
  if (row.IsEOF()) return true;
  CString recorded;
  CString review;
  if (m_bOpenSession) {
    recorded = row.ODChannelSetFileName;
    review = row.RRChannelSetFileName;
  } else {
    if (!GetScriptChannelSet(review, Program().m_strCurrentScriptFile, m_hWnd, true)) return false;
    // A session recorded before its settings named their script names it in
    // its Sessions row; its settings take the name from there.
    CString script = row.ScriptFileName;
    if (script.IsEmpty()) {
      const CString current = Program().m_strCurrentScriptFile;
      LoadFromSessionRow();
      script = Program().m_strCurrentScriptFile;
      Program().m_strCurrentScriptFile = current;
      if (!NameSettingsScript(row, script)) return false;
    }
    if (!GetScriptChannelSet(recorded, script, m_hWnd, true)) return false;
  }
  row.Close();
  if (recorded != review && !review.IsEmpty()) {
    Program().m_strCurrentChannelSetFile = review;
    g_bWorkingSettingsChanged = true;
  }
  // A session made from a favourite is reviewed with the favourite's
  // statistics and rejection rules.
  g_strCurrentFavourite = m_sessionFavourite;
  return true;
}

bool CReviewSet::NameSettingsScript(CRecSessionSettings& row, const CString& script) {
  try {
    row.ScriptFileName = script;
    row.Update();
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, _T("Settings.dat"));
    return false;
  }
  return true;
}

// The reviewed session's row of the client database; false, the database
// reported outdated, when it cannot be read.
bool CReviewSet::OpenSessionRow(CRecSessions& row) {
  CString query;
  query.Format(_T("SELECT * FROM Sessions WHERE ClientID = %d AND SessionID = %d"), g_nCurrentClientID,
               g_nCurrentSessionID);
  try {
    row.Open(CADORecordset::openQuery, query, true);
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, _T("csdb.qzr"));
    return false;
  }
  return true;
}

bool CReviewSet::ReadSessionRow() {
  CRecSessions row(&Program().m_dbClients);
  if (!OpenSessionRow(row)) return false;
  if (!row.IsEOF() && row.FavouriteBased) m_sessionFavourite = row.FavouriteFileName;
  return true;
}

BOOL CReviewSet::OnInitDialog() {
  CDialog::OnInitDialog();
  const ScopedWaitCursor wait;
  g_bWorkingSettingsChanged = false;
  // The settings editor of this dialog changes values of the session's own
  // channel set, whatever an earlier review froze.
  acq::Acquisition().m_values.settingsFrozen = false;
  g_bSessionStartPending = true;
  if (!SyncSettingsWithChannelSet(m_hWnd, SessionSettingsPath()) || !ReadSessionRow()) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  LoadRecordedSettingChanges();
  if (!PrepareWorkingCopies()) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  SetWindowText(LoadLangString(m_nMode == 4 ? 2251 : 661));
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
  SetDlgItemText(kChannelSetGroup, LoadLangString(2000));
  SetDlgItemText(kSelectChannelSet, LoadLangString(m_bOpenSession ? 750 : 2027));
  SetDlgItemText(kEditVCSettings, LoadLangString(2001));
  SetDlgItemText(kScreensGroup, LoadLangString(197));
  SetDlgItemText(kSelectScreens, LoadLangString(2035));
  SetDlgItemText(kScreenOrder, LoadLangString(312));
  const bool restore = m_nMode == 1 && m_bOpenSession;
  SetDlgItemText(kStatistics, m_nMode == 4 ? LoadLangString(644) : restore ? LoadLangString(2252) : CString());
  if (m_nMode != 4 && !restore) GetDlgItem(kStatistics)->ShowWindow(SW_HIDE);
  // The recorded changes keep the channel set the session was recorded on.
  const bool keepChannelSet = m_bMultiSettingsInForce || (m_nMode == 4 && m_bHasMultiSettingFile);
  GetDlgItem(kSelectChannelSet)->EnableWindow(keepChannelSet ? FALSE : TRUE);
  LoadReviewSet();
  ValidateScreens();
  m_nChannelSetId = GetChannelSetId(Program().m_strCurrentChannelSetFile);
  UpdateButtonStates();
  m_strChannelSet = Program().m_strCurrentChannelSetFile;
  if (!m_bOpenSession) m_strScript = Program().m_strCurrentScriptFile;
  ShowChannelSet();
  ShowScreens();
  return TRUE;
}

void CReviewSet::ShowChannelSet() {
  CString description;
  GetChannelSetDescription(description, Program().m_strCurrentChannelSetFile, m_hWnd, true);
  SetDlgItemText(kChannelSetLabel, description);
}

// The statistics button of mode 4 is for open-display sessions whose
// channel set has virtual channels; the settings editor needs settings the
// user may edit or general constants.
void CReviewSet::UpdateButtonStates() {
  bool hasVirtualChannels = false;
  InspectChannelSetFeatures(m_hWnd, &hasVirtualChannels, nullptr, nullptr, nullptr, nullptr);
  if (m_nMode == 4) GetDlgItem(kStatistics)->ShowWindow(m_bOpenSession && hasVirtualChannels ? SW_SHOW : SW_HIDE);
  const bool editable = m_nChannelSetId >= 1 && (g_bHasEditableSettings || g_bHasGeneralConstants);
  GetDlgItem(kEditVCSettings)->EnableWindow(editable ? TRUE : FALSE);
}

// The session's recording and the working copy's settings are loaded into a
// channel set of its own, with the recorded changes replayed unless they
// belong to another channel set or drive the review themselves; what the
// editor changes goes into the working copy only.
void CReviewSet::OnEditVCSettings() {
  CDBChannelSet channelSet;
  if (!OpenSessionDataForReview(m_hWnd, channelSet, m_nMode, SessionFolder() + _T("\\session.dat"))) {
    ShowAppMessage(m_hWnd, LoadLangString(725), MB_OK | MB_ICONERROR);
    return;
  }
  if (!g_bWorkingSettingsChanged && !g_bODMultiSetting) {
    for (const TMultiSettings& change : CopyMultiSettings()) {
      if (ChangesSettings(change.kind)) channelSet.StoreVirtChannelSettings(change.number, change.settings);
      if (ChangesValue(change.kind)) channelSet.SetChannelValue(change.number, change.value);
    }
  }
  CVCSettings editor(this, CVCSettings::kFromReview, -1, &channelSet, false);
  editor.m_bOpenSession = m_bOpenSession;
  editor.DoModal();
  if (!m_bMultiSettingsInForce && editor.m_bSettingsChanged &&
      SaveVirtualChannelSettings(m_hWnd, channelSet, WorkingSettingsPath())) {
    m_bChanged = true;
  }
  channelSet.CloseDataFile(false, false);
  channelSet.RemoveAll(true);
}

void CReviewSet::LoadFromSessionRow() {
  CRecSessions row(&Program().m_dbClients);
  if (!OpenSessionRow(row) || row.IsEOF()) return;
  if (m_bOpenSession) {
    Program().m_strCurrentChannelSetFile = row.FileName;
    m_strScreens = {row.Screen1FileName, row.Screen2FileName, row.Screen3FileName, row.Screen4FileName,
                    row.Screen5FileName};
  } else {
    Program().m_strCurrentScriptFile = row.FileName;
  }
}

// Modes 1 and 2: the review set the working copy keeps, when it has one
// (stored), taken when it applies; false after the message when the copy
// cannot be read.
bool CReviewSet::TakeStoredReviewSet(bool& stored) {
  CADODatabase database;
  if (!OpenDataFile(database, WorkingSettingsPath())) {
    ShowAppMessage(m_hWnd, LoadLangString(189) + _T("SettingsTemp.dat"), MB_OK | MB_ICONWARNING);
    return false;
  }
  CRecSessionSettings row(&database);
  try {
    row.Open(CADORecordset::openTable, nullptr, true);
    const bool openDisplayReplay = m_nMode == 1 && m_bOpenSession;
    const CString channelSet = openDisplayReplay ? row.ODChannelSetFileName : row.RRChannelSetFileName;
    stored = !row.IsEOF() && !channelSet.IsEmpty();
    // Under recorded changes a stored set applies only to the recorded
    // channel set; another one leaves the session's own set as it is.
    const bool applies =
        !m_bMultiSettingsInForce || channelSet.CompareNoCase(Program().m_strCurrentChannelSetFile) == 0;
    if (stored && applies) {
      int count = 0;
      Program().m_strCurrentChannelSetFile = channelSet;
      if (openDisplayReplay)
        ReadODScreens(row, count, m_strScreens);
      else
        ReadRRScreens(row, count, m_strScreens);
    }
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, _T("SettingsTemp.dat"));
    return false;
  }
  return true;
}

void CReviewSet::LoadReviewSet() {
  if (m_nMode == 1 || m_nMode == 2) {
    bool stored = false;
    // A copy that cannot be read ends the loading: the set keeps what it has.
    if (!TakeStoredReviewSet(stored) || stored) return;
  }
  if (m_nMode != 2) {
    LoadFromSessionRow();
    if (m_nMode == 4 && !m_bOpenSession) {
      // A script session's screens come from its script.
      for (int id : {int(kScreensGroup), int(kSelectScreens), int(kScreenOrder)}) GetDlgItem(id)->ShowWindow(SW_HIDE);
      m_strScreens = {};
    }
    return;
  }
  CRecSettings settings(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&settings, true)) return;
  if (!settings.IsEOF() && settings.RRChannelSetFileName == Program().m_strCurrentChannelSetFile) {
    int count = 0;
    ReadRRScreens(settings, count, m_strScreens);
  }
  settings.Close();
}

void CReviewSet::ValidateScreens() {
  const CString folder = g_strDataRoot + _T("\\Screens\\") +
                         Program().m_strCurrentChannelSetFile.Left(Program().m_strCurrentChannelSetFile.GetLength() - 4);
  std::array<CString, 5> kept;
  size_t next = 0;
  for (const CString& screen : m_strScreens)
    if (!screen.IsEmpty() && FileExists(folder + _T("\\") + screen)) kept[next++] = screen;
  m_strScreens = kept;
}

void CReviewSet::ShowScreens() {
  for (size_t i = 0; i < m_strScreens.size(); ++i) {
    m_strScreenDescriptions[i].Empty();
    if (!m_strScreens[i].IsEmpty()) GetScreenDescription(m_strScreenDescriptions[i], m_strScreens[i], m_hWnd, true);
  }
  GetDlgItem(kScreenOrder)->EnableWindow(CountScreens(m_strScreens) >= 2);
  UpdateData(FALSE);
}

void CReviewSet::OnSelectScreens() {
  CSelectReviewScreens selection(this, true, m_nMode, m_bOpenSession);
  selection.m_strScreens = m_strScreens;
  // A stored session's stimuli were recorded with its stimulus screen: a
  // new choice must keep it.
  if (m_nMode == 1 || m_nMode == 4) selection.m_strSessionStimulusScreen = RecordedStimulusScreen();
  m_bScreensChosen = false;
  if (selection.DoModal() == IDCANCEL) return;
  m_bScreensChosen = true;
  m_bChanged = m_bChanged || selection.m_bChanged;
  m_strScreens = selection.m_strScreens;
  ShowScreens();
}

void CReviewSet::OnChangeScreenOrder() {
  // The order dialog stores the new order where this mode keeps its
  // screens as it closes.
  CScreenOrder order(m_nMode, this);
  order.m_strScreens = m_strScreens;
  if (order.DoModal() == IDCANCEL) return;
  for (size_t i = 0; i < m_strScreens.size(); ++i)
    if (order.m_strScreens[i].CompareNoCase(m_strScreens[i]) != 0) m_bChanged = true;
  m_strScreens = order.m_strScreens;
  ShowScreens();
}

void CReviewSet::OnOpenSessionStatistics() {
  if (m_nMode != 4) {
    RestoreRecordedSet();
    return;
  }
  // The statistics go into the working copy and the session's own settings.
  CSetODStatistics statistics(this, 1, FALSE);
  if (statistics.DoModal() == IDOK) m_bChanged = true;
}

// Back to the channel set and screens the session was recorded with, kept
// in the session's own settings so that the next review starts from them.
void CReviewSet::RestoreRecordedSet() {
  LoadFromSessionRow();
  ValidateScreens();
  m_strChannelSet = Program().m_strCurrentChannelSetFile;
  ShowChannelSet();
  ChangeSessionSettings(m_hWnd, SessionSettingsPath(), SessionSettingsPath(), _T("Settings.dat"), [&](CRecSessionSettings& row) {
    row.ODChannelSetFileName = m_strChannelSet;
    WriteODScreens(row, CountScreens(m_strScreens), m_strScreens);
  });
  ShowScreens();
  m_nChannelSetId = GetChannelSetId(m_strChannelSet);
  UpdateButtonStates();
}

void CReviewSet::OnSelectChannelSet() {
  if (m_bOpenSession)
    ChooseChannelSet();
  else
    ChooseScript();
  m_nChannelSetId = GetChannelSetId(Program().m_strCurrentChannelSetFile);
  UpdateButtonStates();
  m_bChanged = true;
}

void CReviewSet::TakeNewChannelSet(bool settingsRebuilt) {
  if (settingsRebuilt) g_bWorkingSettingsChanged = true;
  m_strChannelSet = Program().m_strCurrentChannelSetFile;
  if (!m_bOpenSession) m_strScript = Program().m_strCurrentScriptFile;
  ShowChannelSet();
  m_strScreens = {};
  ShowScreens();
}

void CReviewSet::ChooseChannelSet() {
  if (ChooseSessionChannelSet(this, m_strChannelSet) == ComponentChoice::kChosen) TakeNewChannelSet(true);
}

// The script selection makes the script it shows current, with its channel
// set, and gives the working script copy its texts.
void CReviewSet::ChooseScript() {
  bool settingsRebuilt = false;
  switch (ChooseSessionScript(this, m_strChannelSet, m_strScript, settingsRebuilt)) {
    case ComponentChoice::kCancelled:
      if (m_pRestorer != nullptr) m_pRestorer->PrepareWorkingProtocol(false);
      return;
    case ComponentChoice::kChosen:
      TakeNewChannelSet(settingsRebuilt);
      return;
    case ComponentChoice::kUnchanged:
      return;
  }
}

bool CReviewSet::CheckScreenComponents(const CString& screen, bool mediaFiles, bool& stimulus) {
  int movieCount = 0;
  int movieKind = 0;
  bool audioCd = false, dvd = false, stimulusType = false, dvdZoom = false, video = false;
  stimulus = false;
  CCheckScreenComponents check;
  if (!check.Check(m_hWnd, screen, movieCount, movieKind, audioCd, dvd, stimulus, stimulusType, dvdZoom, video,
                   mediaFiles))
    return false;
  m_bNeedsAudioCd = m_bNeedsAudioCd || audioCd;
  m_bHasDvd = m_bHasDvd || dvd;
  m_bHasEvokedPotential = m_bHasEvokedPotential || stimulus;
  m_bEvokedPotentialNeedsSync = m_bEvokedPotentialNeedsSync || stimulusType;
  m_bHasVideo = m_bHasVideo || video;
  return true;
}

bool CReviewSet::CheckScreens(bool mediaFiles) {
  m_bNeedsAudioCd = m_bHasDvd = m_bHasEvokedPotential = m_bEvokedPotentialNeedsSync = m_bHasVideo = false;
  for (const CString& screen : m_strScreens) {
    bool stimulus = false;
    if (!screen.IsEmpty() && !CheckScreenComponents(screen, mediaFiles, stimulus)) return false;
  }
  return true;
}

CString CReviewSet::RecordedStimulusScreen() {
  CString stimulusScreen;
  for (const CString& screen : m_strScreens) {
    bool stimulus = false;
    if (!screen.IsEmpty() && CheckScreenComponents(screen, false, stimulus) && stimulus) stimulusScreen = screen;
  }
  return stimulusScreen;
}

bool CReviewSet::StoreDefaults(int count) {
  CRecSettings settings(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&settings, false)) return false;
  if (settings.IsEOF()) settings.AddNew();
  if (m_nMode == 1 && m_bOpenSession) {
    settings.ODChannelSetFileName = Program().m_strCurrentChannelSetFile;
    WriteODScreens(settings, count, m_strScreens);
  } else {
    settings.RRChannelSetFileName = Program().m_strCurrentChannelSetFile;
    WriteRRScreens(settings, count, m_strScreens);
  }
  if (!m_bOpenSession) settings.ScriptFileName = Program().m_strCurrentScriptFile;
  settings.Update();
  settings.Close();
  return true;
}

bool CReviewSet::OverwriteSession() {
  // 1. The working copy takes the new set.
  const bool written =
      ChangeSessionSettings(m_hWnd, WorkingSettingsPath(), _T("SettingsTemp.dat"), _T("SettingsTemp.dat"), [&](CRecSessionSettings& row) {
        row.ODChannelSetFileName = Program().m_strCurrentChannelSetFile;
        WriteODScreens(row, CountScreens(m_strScreens), m_strScreens);
        if (!m_bOpenSession) row.ScriptFileName = row.ReviewScriptFileName = Program().m_strCurrentScriptFile;
      });
  if (!written) return false;
  // 2. Copies of the session's files beside them: the settings, and for a
  // script session its script copy with the texts of the current script
  // (made in the working "Protocol.dat").
  const CString settings = SessionSettingsPath();
  const CString protocol = SessionFolder() + _T("\\Protocol.dat");
  bool copied = CopyFile(WorkingSettingsPath(), PendingPath(settings), FALSE) != FALSE;
  if (copied && !m_bOpenSession)
    copied = LoadSessionProtocolCopy(m_hWnd, g_nCurrentSessionID) &&
             CopyFile(WorkingProtocolPath(), PendingPath(protocol), FALSE);
  auto discard = [&] {
    DeleteFile(PendingPath(settings));
    DeleteFile(PendingPath(protocol));
  };
  if (!copied) {
    discard();
    ShowWarningMessageId(m_hWnd, 566);
    return false;
  }
  // 3. The Sessions row, then the files: a row that cannot be written keeps
  // the files, and files that cannot be replaced undo the row.
  CADODatabase& clients = Program().m_dbClients;
  CString query;
  query.Format(_T("SELECT * FROM Sessions WHERE ClientID = %d AND SessionID = %d"), g_nCurrentClientID,
               g_nCurrentSessionID);
  CRecSessions row(&clients);
  try {
    clients.BeginTrans();
    row.Open(CADORecordset::openQuery, query, false);
    if (row.GetRecordCount() == 1) {
      row.FileName = m_bOpenSession ? Program().m_strCurrentChannelSetFile : Program().m_strCurrentScriptFile;
      if (m_bOpenSession) {
        row.Screen1FileName = m_strScreens[0];
        row.Screen2FileName = m_strScreens[1];
        row.Screen3FileName = m_strScreens[2];
        row.Screen4FileName = m_strScreens[3];
        row.Screen5FileName = m_strScreens[4];
      }
      row.FavouriteBased = FALSE;
      row.FavouriteFileName.Empty();
      row.PrescriptionID = 0;
      row.IsReported = FALSE;
      row.Update();
    }
  } catch (CADOException* e) {
    e->Delete();
    try {
      clients.RollbackTrans();
    } catch (CADOException* undo) {
      undo->Delete();
    }
    discard();
    ReportOutdatedDataFile(m_hWnd, _T("csdb.qzr"));
    return false;
  }
  const CString keptSettings = settings + _T(".old");
  bool replaced = MoveFileEx(settings, keptSettings, MOVEFILE_REPLACE_EXISTING) &&
                  MoveFileEx(PendingPath(settings), settings, MOVEFILE_REPLACE_EXISTING);
  if (replaced && !m_bOpenSession) replaced = MoveFileEx(PendingPath(protocol), protocol, MOVEFILE_REPLACE_EXISTING);
  if (!replaced) {
    if (FileExists(keptSettings)) MoveFileEx(keptSettings, settings, MOVEFILE_REPLACE_EXISTING);
    discard();
    row.Close();
    clients.RollbackTrans();
    ShowWarningMessageId(m_hWnd, 566);
    return false;
  }
  DeleteFile(keptSettings);
  clients.CommitTrans();
  if (row.IsOpen() && !row.IsEOF()) CopySessionsToClientDb(nullptr, row, g_nCurrentClientID, true, g_nCurrentSessionID);
  row.Close();
  return true;
}

void CReviewSet::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_nMode == 4 && m_bChanged) {
    if (!OverwriteSession()) return;
    ShowWarningMessageId(m_hWnd, 2249);
    EndDialog(IDOK);
    return;
  }
  if (m_strScreens[0].IsEmpty()) {
    ShowWarningMessageId(m_hWnd, 199);
    return;
  }
  if (!CheckScreens(!m_bScreensChosen)) return;
  if (!StoreDefaults(CountScreens(m_strScreens))) return;
  ClearMultiSettingsList();
  // A replay or review on another channel set than the recorded one: the
  // session's stored values and settings name the recorded set's channels,
  // so the channel set takes none of them until the next session choice.
  acq::Acquisition().m_values.settingsFrozen = m_nMode != 4 && g_bWorkingSettingsChanged;
  EndDialog(IDOK);
}

void CReviewSet::OnCancel() {
  g_bSessionStartPending = false;
  g_bWorkingSettingsChanged = false;
  acq::Acquisition().m_values.settingsFrozen = false;
  ClearMultiSettingsList();
  // A cancelled script choice may have left another script's copy: the
  // session's own goes back.
  if (m_pRestorer != nullptr && !m_bOpenSession && m_strScript != Program().m_strCurrentScriptFile)
    m_pRestorer->PrepareWorkingProtocol(false);
  EndDialog(IDCANCEL);
}
