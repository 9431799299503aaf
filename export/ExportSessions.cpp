// The export of several stored sessions of one client, one after another:
// each session's lists are loaded, the channel set is connected to its
// recording, and its rows go to a file named after the session's date.
#include <cmath>

#include "acquisition/CDBChannelSet.h"
#include "datafiles/ChannelSetInspections.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionFolders.h"
#include "datafiles/SessionValues.h"
#include "datafiles/WorkingProtocolFile.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "export/CExportData.h"
#include "export/IExportSessionSource.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventRecords.h"
#include "datafiles/SessionEventStore.h"
#include "vcl/OrvanelVCL.h"
#include "datafiles/Folders.h"
#include "win32/FileApi.h"

// Walks the selected sessions and turns each into one output file, reporting every step as an
// outcome that decides whether the run goes on. ExportSessions drives the loop,
// ExportStoredSession prepares one session and ConnectStoredSession attaches its recording. They
// share members such as the output path and end time, plus program-wide lists of events, blood
// pressures and setting changes, so one session's lists must be cleared before the next loads its
// own. Events are loaded and inspected before script marks are added, and rows are written only
// once the channel set is connected.
CString CExportData::FileNameDate(CString date) {
  date.Replace(_T('/'), _T('_'));
  date.Replace(_T(':'), _T('_'));
  return date;
}

// The list pointer is dropped first, so a session without readings cannot keep those of the
// session before it. It is set again only when the file gave at least one reading.
void CExportData::LoadBloodPressure(HWND owner, const CString& folder) {
  SetBloodPressureList(nullptr);
  if (ChannelSetHasBloodPressure(owner) != 1 || !FileExists(folder + _T("\\BloodPressure.dat"))) return;
  LoadBloodPressureFile(folder + _T("\\BloodPressure.dat"));
  if (GetBloodPressureCount() >= 1) SetBloodPressureList(&GetBloodPressureList());
}

// Whether the session's events leave the events column and the areas
// anything to work with; unless its setting changes are replayed.
void CExportData::InspectSessionEvents(bool settingChanges) {
  // The flag stays false when setting changes are replayed, so callers must test for the replay
  // before reading it as "no areas". The walk below ends at the first area entry.
  m_bHasAreaMarkers = false;
  if (settingChanges) return;
  SessionEventStoreLock lock;
  CPtrList& list = GetSessionEventList();
  if (list.IsEmpty()) {
    GetDlgItem(kExportEvents)->EnableWindow(FALSE);
    GetDlgItem(kPaddingEvents)->EnableWindow(FALSE);
  }
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr && !m_bHasAreaMarkers;)
    m_bHasAreaMarkers = static_cast<TSessionEvent*>(list.GetNext(pos))->type == kEventAreaEntry;
}

// Changes are applied in list order, so a later one for the same channel overwrites an earlier
// one. The "both" kind passes both tests and stores the settings block as well as the value.
void CExportData::SettleRecordedChanges(CDBChannelSet& channelSet) {
  for (const TMultiSettings& change : CopyMultiSettings()) {
    if (change.kind == kMultiSettingsBlock || change.kind == kMultiSettingsBoth)
      channelSet.StoreVirtChannelSettings(change.number, change.settings);
    if (change.kind == kMultiSettingsValue || change.kind == kMultiSettingsBoth)
      channelSet.SetChannelValue(change.number, change.value);
  }
}

double CExportData::SelectedSessionsDuration() const {
  double total = 0.0;
  for (int i = 0; i < m_nSessionCount; ++i) {
    float seconds = 0.0f;
    // A duration that cannot be parsed adds nothing, which matches ExportStoredSession passing
    // such a session over.
    if (ParseTimeHMS(m_pSessionSource->ExportSessionDurationText(i), seconds)) total += seconds;
  }
  return total;
}

bool CExportData::ExportSessions(int channelCount) {
  // A copy is needed because ExportStoredSession overwrites m_strOutputPath; without it each file
  // name would grow from the previous one.
  const CString basePath = m_strOutputPath;
  m_dStartTime = 0.0;
  m_strStartTime = _T("00:00:00.000");
  bool firstConnection = true;
  bool exported = false;
  for (int i = 0; i < m_nSessionCount; ++i) {
    const SessionOutcome outcome = ExportStoredSession(i, basePath, channelCount, firstConnection);
    // A stop yields false even when earlier sessions were already written.
    if (outcome == SessionOutcome::kStop) return false;
    // Only a skipped session can leave lists loaded: one passed over either loaded none or has
    // cleared them already.
    if (outcome == SessionOutcome::kSkipped) ClearSessionLists();
    exported = exported || outcome == SessionOutcome::kExported;
  }
  return exported;
}

CExportData::SessionOutcome CExportData::ExportStoredSession(int i, const CString& basePath, int channelCount,
                                                              bool& firstConnection) {
  const CString date = m_pSessionSource->ExportSessionDateText(i);
  m_strEndTime = m_pSessionSource->ExportSessionDurationText(i);
  float seconds = 0.0f;
  if (!ParseTimeHMS(m_strEndTime, seconds)) return SessionOutcome::kPassedOver;
  // Cut, not rounded, to whole milliseconds: 12.3456 s becomes 12345 and then 12.345.
  m_dSessionDuration = double(uint32_t(seconds * 1000.0f)) / 1000.0;
  m_dEndTime = m_dSessionDuration;
  // Set before the folder is asked for, as that call takes no argument naming the session.
  g_nCurrentSessionID = m_pSessionSource->ExportSessionNumber(i);
  const CString folder = CurrentSessionFolder();
  // The session shown last, if any, is not this one: its events are judged
  // by this session's own length.
  const CString events = folder + _T("\\Events.dat");
  if (FileExists(events) && !LoadSessionEventsFile(events, m_dSessionDuration)) ShowWarningMessageId(m_hWnd, 322);
  LoadBloodPressure(m_hWnd, folder);
  // Reset for each session, so one without a changes file does not inherit the replay of the last.
  // Replay needs at least one recorded change and g_bODMultiSetting; without that flag the loaded
  // changes may be settled in ConnectStoredSession instead.
  acq::Acquisition().m_values.applyRecordedChanges = false;
  const bool changesFile = FileExists(folder + _T("\\MultiSetting.dat"));
  if (changesFile) {
    LoadMultiSettingsFile(folder + _T("\\MultiSetting.dat"));
    acq::Acquisition().m_values.applyRecordedChanges = GetMultiSettingsCount() > 0 && g_bODMultiSetting;
  }
  const bool replayChanges = acq::Acquisition().m_values.applyRecordedChanges;
  InspectSessionEvents(replayChanges);
  const bool areas = IsDlgButtonChecked(kUseDefinedAreas) == BST_CHECKED;
  if (areas && !m_bHasAreaMarkers && !replayChanges) {
    const CString kind = LoadLangString(g_bODMultiSetting ? 2496 : 2495);
    ShowAppMessage(m_hWnd, FormatMessageText(LoadLangString(2500), {kind, (long long)g_nCurrentSessionID}),
                   MB_OK | MB_ICONWARNING);
    return SessionOutcome::kSkipped;
  }
  // A time of 10:20:30 in the date text becomes 10_20_30 in the name. With areas the path is left
  // without an extension.
  m_strOutputPath = basePath + _T(" ") + FileNameDate(date) + (areas ? _T("") : _T(".txt"));
  if (!m_bOpenDisplaySession) {
    // AddScriptMarks reads the working Protocol.dat, so this session's copy must be in place
    // first. Only the first entry can use the script copy already prepared; a failed file copy
    // ends the whole run.
    if (i > 0 || !m_bScriptCopyReady) {
      if (!CopyFile(folder + _T("\\Protocol.dat"), g_strDataRoot + _T("\\Protocol.dat"), FALSE)) {
        ShowWarningMessageId(m_hWnd, 566);
        return SessionOutcome::kStop;
      }
    } else {
      LoadSessionProtocolCopy(m_hWnd, g_nCurrentSessionID);
    }
    AddScriptMarks();
  }
  // Here kExported only means that the recording is connected; no rows exist yet.
  const SessionOutcome connected = ConnectStoredSession(folder, firstConnection, date);
  if (connected != SessionOutcome::kExported) return connected;
  LoadSessionSegmentsFile(folder + _T("\\ChannelSegments.dat"));
  const bool written = ExportChannelText(channelCount);
  ClearSessionLists();
  m_pChannelSet->CloseDataFile(false, false);
  return written ? SessionOutcome::kExported : SessionOutcome::kPassedOver;
}

// The channel set connected to the session's recording with the session's
// settings; the first session uses the working settings the browser made.
CExportData::SessionOutcome CExportData::ConnectStoredSession(const CString& folder, bool& firstConnection,
                                                               const CString& date) {
  // Also closes the recording of a session that was skipped after its file had been opened.
  m_pChannelSet->CloseDataFile(false, false);
  m_pChannelSet->RemoveAll(true);
  m_pChannelSet->OpenDataFile(folder + _T("\\session.dat"));
  if (!m_pChannelSet->IsMapped()) {
    ShowErrorMessageId(m_hWnd, 724);
    return SessionOutcome::kSkipped;
  }
  if (!firstConnection) {
    {
      // Opened only as a check. The inner block ends the database object before the same file is
      // copied below.
      CADODatabase settings;
      if (!OpenDataFile(settings, folder + _T("\\Settings.dat"))) {
        ShowAppMessage(m_hWnd, LoadLangString(189) + _T("Settings.dat"), MB_OK | MB_ICONWARNING);
        return SessionOutcome::kStop;
      }
    }
    if (!CopyFile(folder + _T("\\Settings.dat"), g_strDataRoot + _T("\\SettingsTemp.dat"), FALSE)) {
      ShowWarningMessageId(m_hWnd, 262);
      return SessionOutcome::kSkipped;
    }
  }
  const CString setPath = g_strDataRoot + _T("\\Channels\\") + Program().m_strCurrentChannelSetFile;
  if (!m_pChannelSet->ConnectChannelSet(setPath, g_nTemperatureUnit == 0, m_hWnd, nullptr)) {
    ShowErrorMessageId(m_hWnd, 725);
    return SessionOutcome::kSkipped;
  }
  // Changes recorded in a session of several channel sets are settled
  // before the replay: the set carries each channel's last one.
  if (FileExists(folder + _T("\\MultiSetting.dat")) && !g_bODMultiSetting && !g_bWorkingSettingsChanged)
    SettleRecordedChanges(*m_pChannelSet);
  const uint32_t rate = m_pChannelSet->blockRate;
  // The first session to connect sets the block rate for the run, and later ones must match it:
  // after a session at 16 blocks a second, one at 32 is reported and skipped.
  if (firstConnection) {
    firstConnection = false;
    m_nSessionBlockRate = int(rate);
    return SessionOutcome::kExported;
  }
  if (int(rate) == m_nSessionBlockRate) return SessionOutcome::kExported;
  ShowAppMessage(m_hWnd, FormatMessageText(LoadLangString(526), {(long long)m_nSessionBlockRate, date, (long long)rate}),
                 MB_OK | MB_ICONERROR);
  return SessionOutcome::kSkipped;
}
