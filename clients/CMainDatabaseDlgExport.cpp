// The browser's Export Data command: the selected stored sessions of the
// client, checked to belong together, exported as channel data, interval
// data or reaction times through the data export dialog, as event averages
// through their own dialog, or as session statistics, with the channel set
// bound to the first session's recording.
#include <algorithm>

#include "acquisition/AcquisitionValues.h"
#include "acquisition/CDBChannelSet.h"
#include "acquisition/CVirtChannel.h"
#include "clients/CMainDatabaseDlg.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileQueries.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/ExportTextWriter.h"
#include "datafiles/FileInfoReaders.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionFolders.h"
#include "datafiles/SessionValues.h"
#include "datafiles/SettingChanges.h"
#include "datafiles/SettingsSynchronisation.h"
#include "datafiles/UpgradeNoticeScope.h"
#include "db/CADOException.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "dialogs/CVCSettings.h"
#include "export/CExportData.h"
#include "export/CExportSEAData.h"
#include "review/CSelectExportType.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventStore.h"
#include "datafiles/GlobalOptions.h"
#include "win32/FileApi.h"

namespace {

constexpr int kMostExportedSessions = 100;

// Whether the set computes what an export kind reads: intervals, or
// reaction times.
bool HasAlgorithmAmong(const CDBChannelSet& set, std::initializer_list<uint32_t> algorithms) {
  for (uint32_t i = 0; i < set.VirtualCount(); ++i)
    if (std::find(algorithms.begin(), algorithms.end(), set.VirtualAt(i)->algorithm) != algorithms.end()) return true;
  return false;
}

// The export dialog's mode for a kind of the export type dialog, and the
// text saying the channel set lacks its computations (0: none needed).
struct ExportKind {
  int mode;
  int missingText;
};

ExportKind KindOf(int type) {
  switch (type) {
    case CSelectExportType::kEventAverage: return {CExportData::kModeChannelData, 807};
    case CSelectExportType::kIntervals: return {CExportData::kModeIntervals, 2269};
    case CSelectExportType::kReactionTime: return {CExportData::kModeReactionTime, 2198};
    default: return {CExportData::kModeChannelData, 0};
  }
}

bool SetComputes(const CDBChannelSet& set, int type) {
  switch (type) {
    case CSelectExportType::kIntervals:
      return HasAlgorithmAmong(set, {37, 38, 39, 49, 58, 84, 90, 91, 93, 102, 105, 112, 113});
    case CSelectExportType::kReactionTime: return HasAlgorithmAmong(set, {72});
    case CSelectExportType::kEventAverage: return set.HasOutputType4() != 0;
    default: return true;
  }
}

// The dialog of the kind chosen, run over the bound channel set.
INT_PTR RunExportKind(CWnd& browser, const CSelectExportType& type, int mode, bool openDisplay, double duration,
                      CDBChannelSet& set) {
  if (type.m_nExportType == CSelectExportType::kEventAverage) {
    // It reads the duration of the session the browser made current.
    CExportSEAData averages(openDisplay, type.m_bSettingsChanged, &set, &browser);
    return averages.DoModal();
  }
  CExportData exportDialog(openDisplay, mode, type.m_bSettingsChanged, &set, &browser);
  exportDialog.m_dSessionDuration = duration;
  return exportDialog.DoModal();
}

// The recording stays open only while the command runs, and is let go
// before a refusal is shown.
struct ReviewedRecording {
  CDBChannelSet set;
  bool held = true;
  void Release() {
    if (!held) return;
    held = false;
    set.CloseDataFile(false, false);
    set.RemoveAll(true);
  }
  ~ReviewedRecording() { Release(); }
};

// The replay of recorded setting changes is switched on for the export
// only: the channel model consults it in every later replay.
struct ChangeReplayForExport {
  ~ChangeReplayForExport() { acq::Acquisition().m_values.applyRecordedChanges = false; }
};

}  // namespace

int CMainDatabaseDlg::ExportSessionCount() const { return m_nSelectedSessionCount; }

int CMainDatabaseDlg::ExportSessionNumber(int i) const { return m_aSelectedSessions[size_t(i)]; }

int CMainDatabaseDlg::SelectedSessionRow(int i) const {
  int row = m_listSessions.GetNextItem(-1, LVNI_SELECTED);
  for (; row >= 0 && i > 0; --i) row = m_listSessions.GetNextItem(row, LVNI_SELECTED);
  return row;
}

CString CMainDatabaseDlg::ExportSessionDateText(int i) const { return m_listSessions.GetItemText(SelectedSessionRow(i), 0); }

CString CMainDatabaseDlg::ExportSessionDurationText(int i) const {
  return m_listSessions.GetItemText(SelectedSessionRow(i), 3);
}

void CMainDatabaseDlg::OnExportData() {
  // The sessions' files are opened for the export: one of an earlier
  // version asks once before it is upgraded.
  const UpgradeNoticeScope notice;
  g_nExportCodePage = GlobalOptions.FileTextFormat;
  ExportSessionData();
  g_nExportCodePage = GlobalOptions.FileTextFormat;
}

// Sessions exported together are all uncompressed, of one kind, and use one
// script or channel set.
bool CMainDatabaseDlg::CheckExportSelection(CString& fileName) {
  const int selected = int(m_listSessions.GetSelectedCount());
  if (selected == 0) {
    ShowWarningMessageId(m_hWnd, 215);
    return false;
  }
  if (selected > kMostExportedSessions) {
    CString text;
    text.Format(LoadLangString(391), kMostExportedSessions);
    ShowAppMessage(m_hWnd, text, MB_OK | MB_ICONWARNING);
    return false;
  }
  int count = 0;
  bool openDisplay = false;
  for (int row = m_listSessions.GetNextItem(-1, LVNI_SELECTED); row >= 0;
       row = m_listSessions.GetNextItem(row, LVNI_SELECTED)) {
    const auto& item = *reinterpret_cast<const SessionListItem*>(m_listSessions.GetItemData(row));
    const bool fits = item.notCompressed &&
                      (count == 0 || (item.openDisplay == openDisplay && item.fileName.CompareNoCase(fileName) == 0));
    if (!fits) {
      ShowWarningMessageId(m_hWnd, 2296);
      return false;
    }
    if (count == 0) {
      openDisplay = item.openDisplay;
      fileName = item.fileName;
      m_nSessionID = g_nCurrentSessionID = item.sessionNumber;
    }
    m_aSelectedSessions[size_t(count++)] = item.sessionNumber;
  }
  m_bOpenDisplaySession = openDisplay;
  m_nSelectedSessionCount = count;
  return true;
}

// The channel set of the selection: its own for sessions without a
// script, the script's otherwise.
bool CMainDatabaseDlg::TakeExportComponents(const CString& fileName) {
  if (m_bOpenDisplaySession) {
    Program().m_strCurrentChannelSetFile = fileName;
    return true;
  }
  Program().m_strCurrentScriptFile = fileName;
  if (!FileExists(g_strDataRoot + _T("\\Scripts\\") + fileName)) {
    ShowAppMessage(m_hWnd, LoadLangString(189) + fileName, MB_OK | MB_ICONWARNING);
    return false;
  }
  CString channelSet;
  if (!GetScriptChannelSet(channelSet, fileName, m_hWnd, true)) return false;
  Program().m_strCurrentChannelSetFile = channelSet;
  return true;
}

// Several sessions: the first one's favourite and the set's encoders,
// which a single selection took when it was made.
bool CMainDatabaseDlg::PrepareFirstOfSeveral() {
  CRecSessions session(&Program().m_dbClients);
  CString query;
  query.Format(_T("SELECT * FROM Sessions WHERE ClientID = %d AND SessionID = %d"), m_nClientID, m_aSelectedSessions[0]);
  try {
    session.Open(CADORecordset::openQuery, query, true);
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, _T("csdb.qzr"));
    return false;
  }
  m_bFavouriteBased = session.FavouriteBased != FALSE;
  m_strFavouriteFile = session.FavouriteFileName;
  session.Close();
  const CString& setName = Program().m_strCurrentChannelSetFile;
  TChannelSetFileInfo info;
  if (!ReadChannelSetFileInfo(info, g_strDataRoot + _T("\\Channels\\") + setName, false)) {
    ShowAppMessage(m_hWnd, LoadLangString(189) + setName, MB_OK | MB_ICONWARNING);
    return false;
  }
  acq::SetSessionEncoderCount(uint8_t(info.NumberOfEncoders));
  return true;
}

// One session's recorded setting changes: replayed at their times when the
// program lets them drive open-display sessions, else settled into the set
// before the export (unless another channel set replaced the recorded one).
void CMainDatabaseDlg::PrepareRecordedChanges(CDBChannelSet& set, bool channelSetReplaced) {
  acq::Acquisition().m_values.applyRecordedChanges = false;
  const CString path = g_strDataRoot + _T("\\Clients") + ClientFolderName(m_nClientID) +
                       SessionFolderName(g_nCurrentSessionID) + _T("\\") + kMultiSettingsFileName;
  if (!FileExists(path)) return;
  LoadMultiSettingsFile(path);
  if (GetMultiSettingsCount() == 0) return;
  if (g_bODMultiSetting)
    acq::Acquisition().m_values.applyRecordedChanges = true;
  else if (!channelSetReplaced)
    CExportData::SettleRecordedChanges(set);
}

void CMainDatabaseDlg::ExportSessionData() {
  const ChangeReplayForExport changeReplay;
  CString fileName;
  if (!CheckExportSelection(fileName) || !TakeExportComponents(fileName)) return;
  if (m_nSelectedSessionCount > 1 && !PrepareFirstOfSeveral()) return;
  StatisticsChoices preset;
  if (!m_bOpenDisplaySession && m_nSelectedSessionCount == 1 && !ReadScriptExportPreset(preset)) return;
  CSelectExportType type(m_bOpenDisplaySession, this);
  type.m_nSelectedSessionCount = m_nSelectedSessionCount;
  type.m_nPreselectedType = preset.kind;
  type.m_checkEvaluationLayout = [this] {
    std::vector<EvaluationItem> items;
    int lastActivity = 0;
    return CheckEvaluationLayout(items, lastActivity);
  };
  if (type.DoModal() != IDOK) return;
  if (type.m_nExportType == CSelectExportType::kVisualStimuli) {
    if (m_nSelectedSessionCount > 1)
      ShowWarningMessageId(m_hWnd, 2254);
    else
      ExportVisualStimuli();
    return;
  }
  // The script's preset holds while its statistics are what is exported.
  const bool presetHolds = preset.kind == CSelectExportType::kStatistics && type.m_nExportType == preset.kind;
  const StatisticsChoices choices =
      presetHolds ? preset
                  : StatisticsChoices{type.m_nExportType, type.m_nStatisticsFormat, type.m_strExportPath,
                                      type.m_bAutoExcelLaunch, type.m_strExcelFileName};
  const CString folder = g_strDataRoot + _T("\\Clients") + ClientFolderName(m_nClientID) +
                         SessionFolderName(g_nCurrentSessionID);
  if (!type.m_bSettingsChanged) {
    const CString settings = folder + _T("\\Settings.dat");
    if (!SyncSettingsWithChannelSet(m_hWnd, settings)) return;
    if (!CopyFile(settings, g_strDataRoot + _T("\\SettingsTemp.dat"), FALSE)) {
      ShowWarningMessageId(m_hWnd, 262);
      return;
    }
  }
  ReviewedRecording recording;
  if (!OpenSessionDataForReview(m_hWnd, recording.set, acq::kModeStored, folder + _T("\\session.dat"))) {
    ShowErrorMessageId(m_hWnd, 725);
    return;
  }
  const ExportKind kind = KindOf(choices.kind);
  if (!SetComputes(recording.set, choices.kind)) {
    recording.Release();
    ShowWarningMessageId(m_hWnd, kind.missingText);
    return;
  }
  if (m_nSelectedSessionCount == 1) {
    PrepareRecordedChanges(recording.set, type.m_bSettingsChanged);
    if (!presetHolds && type.m_nEditSettings > 0 && g_bHasEditableSettings) {
      CVCSettings settings(this, 0, -1, &recording.set, false);
      settings.DoModal();
      RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
  }
  if (choices.kind == CSelectExportType::kStatistics) {
    if (RunStatisticsExport(recording.set, choices, type.m_bSettingsChanged)) ShowWarningMessageId(m_hWnd, 506);
    return;
  }
  if (RunExportKind(*this, type, kind.mode, m_bOpenDisplaySession, m_dSessionDuration, recording.set) == IDCANCEL) return;
  ShowWarningMessageId(m_hWnd, 506);
}
