// Trend Reports (button) and Trend HT Sessions (home-trainer menu): the
// session choice, the working settings, the statistics or trend report
// choice, the chosen sessions loaded and the trend window, in a loop that
// returns to the session choice until the user cancels it.
#include "acquisition/AcquisitionConstants.h"
#include "acquisition/AcquisitionValues.h"
#include "acquisition/CDBChannelSet.h"
#include "clients/CMainDatabaseDlg.h"
#include "datafiles/ChannelSetInspections.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/Folders.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventStore.h"
#include "datafiles/SessionValues.h"
#include "datafiles/SettingChanges.h"
#include "datafiles/SettingsSynchronisation.h"
#include "datafiles/StatisticsCleanup.h"
#include "db/ProgramObjects.h"
#include "dialogs/CVCSettings.h"
#include "reports/CSelectTrendReport.h"
#include "reports/CTrendReport.h"
#include "review/CSetODStatistics.h"
#include "session/CSelectSessions.h"
#include "win32/FileApi.h"

namespace {

// The loaders connect the set anew with the working settings.
constexpr int kTrendLoaderMode = 2;

// The channel set of the whole command: whatever is open when it ends is
// closed, and the setting-change list it filled is emptied.
struct TrendChannelSet {
  CDBChannelSet set;
  bool loaded = false;
  void Unload() {
    set.CloseDataFile(false, true);
    set.RemoveAll(true);
    loaded = false;
  }
  ~TrendChannelSet() {
    if (loaded) Unload();
    ClearMultiSettingsList();
  }
};

}  // namespace

void CMainDatabaseDlg::OnTrendReports() { RunTrendReports(false); }

void CMainDatabaseDlg::OnTrendHomeTrainerSessions() { RunTrendReports(true); }

void CMainDatabaseDlg::RunTrendReports(bool homeTrainer) {
  DeselectAll(m_listSessions);
  TrendChannelSet trend;
  int sessionType = 0;
  for (;;) {
    CSelectSessions choice(this, homeTrainer);
    choice.m_nSessionType = sessionType;
    if (choice.DoModal() != IDOK) return;
    sessionType = choice.m_nSessionType;
    // The cycle's files of an earlier version ask before they are upgraded,
    // even when the choice already upgraded one; the choice's object ends
    // that with the cycle.
    g_bSessionStartPending = true;
    ClearMultiSettingsList();
    m_nSelectedSessionCount = static_cast<int>(choice.m_selectedSessions.size());
    for (size_t i = 0; i < choice.m_selectedSessions.size(); ++i) m_aSelectedSessions[i] = choice.m_selectedSessions[i];
    const TrendCycle cycle = RunTrendCycle(trend.set, trend.loaded, sessionType == 1, choice.m_bSettingsPrepared);
    if (cycle == TrendCycle::kEnd) return;
  }
}

// Steps of one cycle after the session choice; kEnd ends the command.
CMainDatabaseDlg::TrendCycle CMainDatabaseDlg::RunTrendCycle(CDBChannelSet& set, bool& loaded, bool openDisplay,
                                                             bool otherChannelSet) {
  const CString folder = LoaderSessionFolder(g_nCurrentSessionID);
  if (!otherChannelSet) {
    const CString settings = folder + _T("\\Settings.dat");
    if (!SyncSettingsWithChannelSet(m_hWnd, settings)) return TrendCycle::kEnd;
    if (!CopyFile(settings, g_strDataRoot + _T("\\SettingsTemp.dat"), FALSE)) {
      ShowWarningMessageId(m_hWnd, 262);
      return TrendCycle::kNext;
    }
    const CString changes = folder + _T("\\") + kMultiSettingsFileName;
    if (FileExists(changes)) LoadMultiSettingsFile(changes);
  }
  // Open-display trends are computed with the settings as chosen: the
  // recorded changes are not replayed, and the user is told every time.
  auto& replay = acq::Acquisition().m_values.applyRecordedChanges;
  const bool keptReplay = replay;
  if (openDisplay && g_bODMultiSetting) {
    replay = false;
    ShowWarningMessageId(m_hWnd, 2592);
  }
  struct ReplayBack {
    bool& flag;
    bool value;
    ~ReplayBack() { flag = value; }
  } replayBack{replay, keptReplay};
  int32_t reportId = 0;
  if (openDisplay) {
    CSetODStatistics statistics(this, 3, TRUE);
    if (statistics.DoModal() != IDOK) return TrendCycle::kNext;
  } else {
    if (!RemoveStatisticsOfMissingChannels(false, true, m_hWnd, Program().m_strCurrentScriptFile))
      return TrendCycle::kNext;
    CSelectTrendReport reports(this);
    reports.m_bInsideSession = m_nSelectedSessionCount == 1 ? 1 : 0;
    if (reports.DoModal() != IDOK) return TrendCycle::kNext;
    reportId = reports.m_nReportID;
  }
  const CString first = LoaderSessionFolder(m_aSelectedSessions[0]) + _T("\\session.dat");
  if (!OpenSessionDataForReview(m_hWnd, set, acq::kModeStored, first)) {
    ShowErrorMessageId(m_hWnd, 725);
    return TrendCycle::kNext;
  }
  loaded = true;
  const bool ended = RunTrendLoop(set, openDisplay, otherChannelSet, reportId);
  set.CloseDataFile(false, true);
  set.RemoveAll(true);
  loaded = false;
  return ended ? TrendCycle::kEnd : TrendCycle::kNext;
}

// The settings editor and the trend window alternating; true when the
// virtual-channel settings could not be written (the command ends).
bool CMainDatabaseDlg::RunTrendLoop(CDBChannelSet& set, bool openDisplay, bool otherChannelSet, int32_t reportId) {
  CString notes;
  bool reload = true;
  for (bool firstPass = true;; firstPass = false) {
    if (firstPass) {
      // The first session's recording only sets the channel set up; the
      // loaders open what they need themselves.
      InspectChannelSetFeatures(m_hWnd, nullptr, nullptr, nullptr, nullptr, nullptr);
      set.CloseDataFile(false, true);
      set.RemoveAll(true);
    } else {
      CVCSettings settings(this, CVCSettings::kFromReview, -1, &set, false);
      settings.DoModal();
      reload = settings.m_bSettingsChanged;
      if (reload && !SaveVirtualChannelSettings(m_hWnd, set, g_strDataRoot + _T("\\SettingsTemp.dat"))) return true;
    }
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    if (reload) {
      if (openDisplay)
        LoadOpenDisplaySessions(set, kTrendLoaderMode);
      else
        LoadScriptSessions(set, otherChannelSet, kTrendLoaderMode);
    }
    TTrendSessionChoice choice;
    choice.sessions.assign(m_aSelectedSessions.begin(), m_aSelectedSessions.begin() + m_nSelectedSessionCount);
    choice.reportId = reportId;
    choice.clinicLabel = m_strClinicLabel;
    CTrendReport window(this, openDisplay ? 1 : 0, std::move(choice));
    window.m_strNotes = notes;
    if (window.DoModal() != IDOK) return false;
    notes = window.m_strNotes;
  }
}
