// Loading a session into the window: the channel set, the session settings
// copy, the screens of the session and, for a stored session, its recording
// and side lists; then the check of an evoked-potential session's seeds.
#include <algorithm>

#include "acquisition/CVirtChannel.h"
#include "datafiles/CShowFileNamesPopup.h"
#include "datafiles/ChannelSetInspections.h"
#include "datafiles/ContentCopySupport.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileQueries.h"
#include "datafiles/Folders.h"
#include "datafiles/Formatting.h"
#include "datafiles/ClientSessionTexts.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionFolders.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/SessionValues.h"
#include "datafiles/TextNumbers.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "instruments/ReviewState.h"
#include "scripts/CProtocol.h"
#include "scripts/ScriptRunValues.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventStore.h"
#include "session/CMainFrame.h"
#include "datafiles/GlobalOptions.h"
#include "session/InternetProbe.h"
#include "review/SessionWindowIds.h"
#include "vcl/OrvanelVCL.h"
#include "win32/Profile.h"

using namespace sessionwnd;

namespace {

constexpr int kTextSeedScreen = 319;
constexpr int kTextClient = 358;
constexpr int kTextModes[] = {514, 515, 516};
constexpr int kTextOpenDisplay = 517;
constexpr int kTextScript = 518;
constexpr UINT kFiveSeconds = 33065;

CString SettingsCopyPath() { return g_strDataRoot + u"\\SettingsTemp.dat"; }

}  // namespace

// The caption names the client as the client lists do; a client without a
// row in the client database leaves the name out.
CString CMainFrame::SessionCaptionPrefix() {
  const int mode = std::clamp(CurrentSessionMode(), 0, 2);
  CString client;
  if (Program().m_dbClients.IsOpen()) {
    CRecClients row(&Program().m_dbClients, false);
    CString sql;
    sql.Format(u"SELECT * FROM Clients WHERE ClientID = %d", g_nCurrentClientID);
    try {
      row.Open(CADORecordset::openQuery, sql, true);
      if (row.GetRecordCount() > 0) client = FormatClientName(g_bConfidential, row.FirstName, row.LastName);
      row.Close();
    } catch (CADOException* e) {
      e->Delete();
    }
  }
  return LoadLangString(kTextModes[mode]) + LoadLangString(m_bOpenDisplay ? kTextOpenDisplay : kTextScript) +
         LoadLangString(kTextClient) + u": " + client;
}

void CMainFrame::UpdateCaption(const CString& suffix) {
  m_strCaption = SessionCaptionPrefix();
  SetWindowText(m_strCaption + suffix);
}

void CMainFrame::RestoreCaption() { SetWindowText(m_strCaption); }

bool CMainFrame::LoadSessionIntoWindow() {
  // A session loaded in place of another is shown from its start.
  ShowReplayTime(0.0);
  // A live session replaces at most the encoders' inputs the session start
  // listed: the entries past them end the list. A replay or review right
  // after its recording keeps the inputs the recording replaced; any other
  // stored session starts without.
  if (CurrentSessionMode() == kSessionLive) {
    for (int i = kMaxReplacedInputs; i < kReplacedInputEntries; ++i) g_ReplacedInputs[i].nChannel = -1;
  } else if (!m_bLaunchOptionC) {
    ClearReplacedInputs();
  }
  // Only this session's screens may tell the settings editor that a
  // settings instrument shows its values; the factory marks it as it
  // creates one.
  g_bSettingsInstrumentPresent = false;
  UpdateCaption(CString());
  SetTimeFrame(kFiveSeconds, true);
  if (!m_bOpenDisplay && CurrentSessionMode() != kSessionReview) {
    LoadScriptSession();
    RestoreBackgroundPicture();
  } else if (!LoadOpenDisplaySession()) {
    if (m_pLauncher && m_pLauncher->m_hWnd) m_pLauncher->SetFocus();
    return false;
  }
  // The EEG sites the Z-score channel uses, as the session's settings give
  // them.
  m_channelSet.CollectZScoreSiteNames();
  if (!m_bOpenDisplay || !HasEvokedPotentialGenerator()) return true;
  if (CurrentSessionMode() != kSessionReview) {
    m_strEPScreenName.Empty();
    m_nEPChannel = 0;
    for (int i = 0; i < m_nScreenCount; ++i) {
      if (!FindEpInstrumentOnScreen(GetChannelSetName(), m_strScreenFiles[i], true)) continue;
      m_strEPScreenName = m_strScreenFiles[i];
      break;
    }
  }
  if (CurrentSessionMode() == kSessionLive) return true;
  return CheckStoredSeeds();
}

// A stored evoked-potential session is replayed with the seeds it was
// recorded with, on the screen it was recorded with.
bool CMainFrame::CheckStoredSeeds() {
  CADODatabase settings;
  if (!OpenDataFile(settings, SettingsCopyPath())) {
    ShowSessionWarningWithName(m_hWnd, kTextCannotOpen, SettingsCopyPath());
    return false;
  }
  bool vcSeedFound = false;
  CRecVCSeeds vcSeeds(&settings);
  CRecScreenSeeds screenSeeds(&settings);
  try {
    vcSeeds.OpenTable(CADORecordset::openTable, true);
    if (vcSeeds.GetRecordCount() > 0) {
      m_nEPChannel = vcSeeds.VChannelNumber;
      vcSeedFound = true;
    }
    vcSeeds.Close();
    if (m_strEPScreenName.IsEmpty() && CurrentSessionMode() == kSessionReview) return true;
    screenSeeds.OpenTable(CADORecordset::openTable, true);
  } catch (CADOException* e) {
    e->Delete();
    return false;
  }
  if (screenSeeds.GetRecordCount() > 0) {
    if (m_strEPScreenName.CompareNoCase(screenSeeds.ScreenFileName) != 0 ||
        (!vcSeedFound && m_nEPChannel != m_nEPChannelCopy)) {
      TheScriptRunValues().stimulusScreenSeed = 0;
      MessageBox(
          LoadLangString(kTextSeedScreen) + u"\n" + LoadLangString(kTextScreen) + u": " + screenSeeds.ScreenFileName,
          g_strAppTitle, MB_OK | MB_ICONWARNING);
      return false;
    }
    TheScriptRunValues().stimulusScreenSeed = screenSeeds.Seed;
  }
  return true;
}

bool CMainFrame::LoadOpenDisplaySession() {
  if (!ReadScreenChoice()) return false;
  m_screenList.clear();
  for (int i = 0; i < m_nScreenCount; ++i) m_screenList.push_back(SessionScreen{m_strScreenFiles[i], false});
  RegisterScreenButtons();
  if (m_nCurrentScreen == 0) m_nCurrentScreen = 1;
  m_wndToolBar.CheckButton(kScreen1 - 1 + static_cast<UINT>(m_nCurrentScreen), TRUE);
  m_channelSet.SetProcessingMode(CurrentSessionMode());
  if (CurrentSessionMode() != kSessionLive) {
    LoadRecordedSessionFiles();
    if (!m_channelSet.IsMapped()) return false;
  }
  if (!ConnectSessionChannelSet(GetChannelSetName())) return false;
  if (CurrentSessionMode() != kSessionLive) {
    acq::Acquisition().m_values.reviewDuration = static_cast<float>(RecordedLength());
    ApplyStoredSettingChanges();
  }
  if (!ConnectSessionScreens(m_strScreenFiles, m_nScreenCount)) return false;
  if (CurrentSessionMode() == kSessionReview) {
    if (!RunReviewSetUp()) return false;
  } else {
    StartLiveValuesExport();
  }
  m_bScreenShown = ShowCurrentScreen(false);
  ClearReviewChangedFlag();
  return true;
}

// The screens of the [Settings] row: the review set in review, the open
// display's otherwise. More than five names cannot be held: five are used.
bool CMainFrame::ReadScreenChoice() {
  CRecSettings row(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&row, true)) return false;
  if (row.GetRecordCount() == 0) {
    row.Close();
    return false;
  }
  const bool review = CurrentSessionMode() == kSessionReview;
  const int count = review ? row.RRScreenNumber : row.ODScreenNumber;
  const CString names[] = {
      review ? row.RRScreen1FileName : row.ODScreen1FileName, review ? row.RRScreen2FileName : row.ODScreen2FileName,
      review ? row.RRScreen3FileName : row.ODScreen3FileName, review ? row.RRScreen4FileName : row.ODScreen4FileName,
      review ? row.RRScreen5FileName : row.ODScreen5FileName};
  const CString channelSet = review ? row.RRChannelSetFileName : row.ODChannelSetFileName;
  row.Close();
  if (count == 0) return false;
  if (!IsReadableName(channelSet)) return false;
  m_nScreenCount = std::min(count, static_cast<int>(kScreenSlots));
  Program().m_strCurrentChannelSetFile = channelSet;
  for (int i = 0; i < kScreenSlots; ++i) m_strScreenFiles[i] = names[i];
  return true;
}

// The session's screens on the tool bar's screen buttons, each described by
// its tool tip.
void CMainFrame::RegisterScreenButtons() {
  for (int i = 0; i < kScreenSlots; ++i)
    m_wndToolBar.EnableButton(static_cast<int>(kScreen1) + i, i < m_nScreenCount ? TRUE : FALSE);
  if (!m_pToolTip || !m_pToolTip->m_hWnd) return;
  RECT first{};
  m_wndToolBar.GetItemRect(0, &first);
  for (int i = 0; i < kScreenSlots; ++i) {
    CString text = LoadLangString(static_cast<int>(kScreen1) + i);
    if (i < m_nScreenCount && contentcopy::IsPlainName(m_strScreenFiles[i])) {
      GetScreenDescription(m_strScreenDescriptions[i], m_strScreenFiles[i], m_hWnd, true);
      if (!m_strScreenDescriptions[i].IsEmpty()) text = m_strScreenDescriptions[i];
    }
    m_pToolTip->AddTool(&m_wndToolBar, text, &first, kScreen1 + static_cast<UINT>(i));
  }
}

// The channel set of the session from its file, with the session settings
// of the working copy; a failure leaves the set empty.
// Names come from settings rows and scripts, which imported sessions bring
// along: one that leaves its folder is an unreadable file.
bool CMainFrame::IsReadableName(const CString& name) {
  if (contentcopy::IsPlainName(name)) return true;
  ShowSessionWarningWithName(m_hWnd, kTextCannotOpen, name);
  return false;
}

bool CMainFrame::ConnectSessionChannelSet(const CString& channelSetFile) {
  if (!IsReadableName(channelSetFile)) return false;
  // A live session or a replay runs on the working copy's general
  // constants: the channels that take one as their second input get its
  // value before their settings are read. A review keeps what was recorded.
  const bool connected =
      m_channelSet.ConnectChannelSet(g_strDataRoot + u"\\Channels\\" + channelSetFile,
                                     GlobalOptions.TemperatureScale == 0, m_hWnd, g_ReplacedInputs) &&
      (CurrentSessionMode() == kSessionReview || m_channelSet.SyncGeneralConstants(SettingsCopyPath(), m_hWnd)) &&
      m_channelSet.LoadChannelSettings(SettingsCopyPath(), false);
  if (connected) return true;
  m_channelSet.CloseDataFile(false, true);
  m_channelSet.RemoveAll(true);
  return false;
}

// A stored session's setting changes: replayed at their times when the
// option asks for it, else applied now in list order so that the last
// change of a channel wins. A block goes in before the value of the same
// change.
void CMainFrame::ApplyStoredSettingChanges() {
  ReviewState& state = TheReviewState();
  state.multiSettingsSession = false;
  const CString path = m_strSessionFolder + u"\\" + kMultiSettingsFileName;
  if (FileExists(path)) LoadMultiSettingsFile(path);
  if (GetMultiSettingsCount() == 0) return;
  if (GlobalOptions.ODMultiSetting != 0) {
    state.multiSettingsSession = true;
    return;
  }
  if (s_bReprocessing) return;
  for (const TMultiSettings& change : CopyMultiSettings()) {
    if (change.kind == kMultiSettingsBlock || change.kind == kMultiSettingsBoth)
      m_channelSet.StoreVirtChannelSettings(change.number, change.settings);
    if (change.kind == kMultiSettingsValue || change.kind == kMultiSettingsBoth)
      m_channelSet.SetChannelValue(change.number, change.value);
  }
}

// A review reads its events, rejection segments and the whole recording
// into the instruments' buffers; an open-display session's statistics then
// take their channels' values, the figures over the whole recording, for
// the statistics, the reports and the exports alike.
bool CMainFrame::RunReviewSetUp() {
  const double duration = RecordedLength();
  SessionLength = duration;
  TheReviewState().sessionLength = duration;
  if (!PrepareReviewData()) return false;
  if (m_bOpenDisplay && m_nStatisticsCount > 0 && LoadOpenDisplayStatistics()) SampleStatisticItems();
  // Statistics that came out empty have nothing to show: the button goes
  // grey rather than open an empty table.
  if (!StatisticListsHoldItems()) m_nStatisticsCount = 0;
  m_wndToolBar.EnableButton(kShowStatistics, m_nStatisticsCount > 0);
  return true;
}

// Seconds of the mapped recording after its header.
double CMainFrame::RecordedLength() const {
  if (m_channelSet.valuesPerSecond == 0 || m_channelSet.dataSize <= m_channelSet.segmentStart) return 0.0;
  return static_cast<double>(m_channelSet.dataSize - m_channelSet.segmentStart) / (4.0 * m_channelSet.valuesPerSecond);
}

// The window's script object, made when it has none, with the current
// script and the working copy of the session's run loaded into it; false
// when the load refused them (after its message).
bool CMainFrame::LoadScriptObject() {
  if (!m_pProtocol) {
    m_ownedProtocol = std::make_unique<CProtocol>(static_cast<IScriptWindow*>(this));
    m_pProtocol = m_ownedProtocol.get();
  }
  m_pProtocol->SetCameraFlag(m_nCameras > 0);
  m_pProtocol->LoadScript(this, false);
  return m_pProtocol->IsLoaded();
}

void CMainFrame::LoadScriptSession() {
  if (CurrentSessionMode() == kSessionReplay) {
    LoadRecordedSessionFiles();
    if (!m_channelSet.IsMapped()) return;
  }
  if (!LoadScriptObject()) return;
  m_channelSet.SetProcessingMode(CurrentSessionMode());
  Program().m_strCurrentChannelSetFile = GetScriptChannelSetName();
  if (!ConnectSessionChannelSet(GetScriptChannelSetName())) return;
  const std::vector<CString> names = m_pProtocol->GetScriptScreenNames();
  m_nScriptScreenCount = static_cast<int>(names.size());
  ConnectSessionScreens(names.data(), m_nScriptScreenCount);
  m_screenList.clear();
  for (const CString& name : names) m_screenList.push_back(SessionScreen{name, false});
  StartLiveValuesExport();
  // The script engine shows the first screen when the script starts.
  m_bScreenShown = true;
}

void CMainFrame::LoadRecordedSessionFiles() {
  m_strSessionFolder =
      g_strDataRoot + u"\\Clients" + ClientFolderName(g_nCurrentClientID) + SessionFolderName(g_nCurrentSessionID);
  m_channelSet.OpenDataFile(m_strSessionFolder + u"\\Session.dat");
  m_bHasAVSyncEntries = false;
  const CString avSync = m_strSessionFolder + u"\\" + kAVSyncFileName;
  if (FileExists(avSync)) {
    LoadAVSyncFile(avSync);
    m_bHasAVSyncEntries = GetAVSyncCount() > 0;
  }
  m_bBloodPressureUnitUsed = false;
  SetBloodPressureList(nullptr);
  const CString bloodPressure = m_strSessionFolder + u"\\" + kBloodPressureFileName;
  if (ChannelSetHasBloodPressure(m_hWnd) == 1 && FileExists(bloodPressure)) {
    LoadBloodPressureFile(bloodPressure);
    if (GetBloodPressureCount() > 0) SetBloodPressureList(&GetBloodPressureList());
  }
}

bool CMainFrame::CheckInternetConnection() {
  int& option = GlobalOptions.Internet_Connection_Message;
  if (option == 0) return true;
  if (MachineReachesInternet()) return true;
  CShowFileNamesPopup hint(this, CShowFileNamesPopup::kindNoInternet);
  hint.DoModal();
  const int chosen = hint.m_bDontShowAgain ? 0 : 1;
  if (chosen != option) {
    option = chosen;
    WritePrivateProfileString(u"GENERAL_OPTIONS", u"Internet_Connection_Message", chosen ? u"1" : u"0",
                              g_strDataRoot + u"\\Focusline.ini");
  }
  return false;
}
