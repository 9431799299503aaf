#include "session/FileDownloadedSession.h"

#include <algorithm>

#include "acquisition/AcquisitionValues.h"
#include "acquisition/CDBChannelSet.h"
#include "datafiles/ChannelSetInspections.h"
#include "datafiles/ClientSessionDatabases.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/Folders.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/ScopedWaitCursor.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionFolders.h"
#include "datafiles/SessionSettingsTemp.h"
#include "datafiles/SessionValues.h"
#include "datafiles/UpgradeNoticeScope.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "review/CSelectChannelSet.h"
#include "session/CSaveSession.h"
#include "session/CSelectScriptForDownloadSession.h"
#include "session/CSelectSessionToDownload.h"
#include "session/CompressSessionFolder.h"
#include "session/DownloadedScript.h"
#include "session/SessionDevices.h"
#include "win32/FileApi.h"

namespace {

constexpr BYTE kWearableEncoder = 7;
constexpr int kStepsPerCycle = 4;
constexpr int32_t kConstantRate = 2048;

// The launcher's values for a session of one wearable recorder.
void PrepareWearableSessionValues(const RecorderSessionItem& item) {
  g_nCurrentEncoderID = kWearableEncoder;
  g_nCurrentEncoderProtocol = kWearableEncoder;
  g_bEncoderProtocol7 = true;
  g_nEncoderModelChannelCount = GetEncoderChannelCount(kWearableEncoder);
  g_nNumberOfEncoders = 1;
  SessionDeviceState& state = TheSessionDeviceState();
  state.encodersFound = 1;
  state.deviceSerials[0] = item.deviceName;
}

// The channel set the session is filed under, chosen among those that fit
// the recorder's sensors; false when the user cancels.
bool ChooseChannelSet(CSelectSessionToDownload& dialog, const RecorderSessionItem& item) {
  Program().m_strCurrentChannelSetFile.Empty();
  CSelectChannelSet choice(1, &dialog, 0);
  std::fill(std::begin(choice.m_nReferenceSensorTypes), std::end(choice.m_nReferenceSensorTypes), -1);
  choice.m_nReferenceEncoderCount = 1;
  choice.m_nReferenceStatusWords[0] = item.sensorMask;
  choice.m_nReferenceSensorTypes[0] = item.firstSensor;
  choice.m_nReferenceSensorTypes[1] = item.secondSensor;
  if (choice.DoModal() == IDCANCEL) return false;
  Program().m_strCurrentChannelSetFile = choice.m_strSelectedFile;
  SessionLength = item.duration;
  return true;
}

// The input without a sensor is replaced by a constant level: the second
// input (channel 2) for mask 1, the first (channel 1) for mask 2.
void MarkConstantInputs(int sensorMask) {
  ClearReplacedInputs();
  if (sensorMask == 1) g_ReplacedInputs[1] = {2, 1.0f, kConstantRate};
  if (sensorMask == 2) g_ReplacedInputs[0] = {1, 1.0f, kConstantRate};
}

// The script a script session is filed under: one of the scripts that fit
// it, or a new one made for it. False when the user gives up.
bool ChooseScript(CSelectSessionToDownload& dialog, const RecorderSessionItem& item) {
  TDownloadOutline& outline = dialog.GetDownloadOutline();
  BuildDownloadedOutline(item, outline);
  SessionLength = outline.TotalDuration;
  return ChooseDownloadedScript(dialog, CSelectScriptForDownloadSession::kSessionDownload, outline);
}

// Downloads the device's session into the data root's "Temp" and imports
// it; the download file is gone afterwards on every road.
bool DownloadAndImport(CSelectSessionToDownload& dialog, const RecorderSessionItem& item, const CString& folder,
                       int& downloadState) {
  const CString downloadFile = g_strDataRoot + _T("\\Temp\\Sess.zsw");
  const DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  if (table.DownloadWearableStoredSession(item.deviceIndex, 0, downloadFile) < 0) {
    ShowWarningMessageId(dialog.m_hWnd, 2762);
    return false;
  }
  while (downloadState < CSelectSessionToDownload::kDownloadFinished) {
    PumpWaitingMessages();
    if (downloadState < CSelectSessionToDownload::kDownloadFinished) ::Sleep(5);
  }
  const bool cancelled = downloadState == CSelectSessionToDownload::kDownloadCancelRequested;
  downloadState = CSelectSessionToDownload::kDownloadIdle;
  const bool imported =
      !cancelled && ImportWearableSessionFile(Program().m_strCurrentChannelSetFile, downloadFile, folder,
                                              SessionLength, item, dialog.m_hWnd);
  ::DeleteFile(downloadFile);
  return imported;
}

// The client's [LastSessionID] follows its session folders.
bool UpdateClientRow(HWND owner) {
  CRecClients client(&Program().m_dbClients, false);
  if (!CADORecordset::OpenTableChecked(&client, false)) return true;
  CString key;
  key.Format(_T("ClientID = %d"), g_nCurrentClientID);
  if (!client.Find(key)) {
    ShowAppMessage(owner, LoadLangString(363), MB_OK | MB_ICONERROR);
    return false;
  }
  g_nCurrentSessionID = GetLastSessionNumber(g_nCurrentClientID);
  if (client.LastSessionID != g_nCurrentSessionID) {
    client.Edit();
    client.LastSessionID = g_nCurrentSessionID;
    client.Update();
  }
  client.Close();
  return true;
}

}  // namespace

void BuildDownloadedOutline(const RecorderSessionItem& item, TDownloadOutline& outline) {
  const float cycleLength = static_cast<float>(item.phaseLength1 + item.phaseLength2);
  TDownloadActivity activity;
  activity.ActivityNumber = 1;
  activity.NumberOfCycles = item.cycles;
  activity.NumberOfSteps = kStepsPerCycle;
  activity.CycleDuration = cycleLength;
  activity.Duration = static_cast<float>(item.cycles) * cycleLength;
  outline.Activities = {activity};
  const float durations[kStepsPerCycle] = {1.0f, static_cast<float>(item.phaseLength2 - 1), 1.0f,
                                           static_cast<float>(item.phaseLength1 - 1)};
  outline.Steps.clear();
  for (int step = 0; step < kStepsPerCycle; ++step) {
    TDownloadStep entry;
    entry.ActivityNumber = 1;
    entry.StepNumber = step + 1;
    entry.Duration = durations[step];
    outline.Steps.push_back(entry);
  }
  outline.ActivityCount = 1;
  outline.StepCount = kStepsPerCycle;
  outline.TotalDuration = activity.Duration;
}

bool ImportWearableSessionFile(const CString& channelSet, const CString& sessionFile, const CString& sessionFolder,
                               double duration, const RecorderSessionItem& item, HWND owner) {
  const ScopedWaitCursor wait;
  CDBChannelSet channels;
  channels.SetProcessingMode(acq::kModeLive);
  if (!channels.LoadChannels(g_strDataRoot + _T("\\Channels\\") + channelSet, true)) {
    ShowAppMessage(owner, LoadLangString(189) + channelSet, MB_OK | MB_ICONERROR);
    return false;
  }
  if (!::CreateDirectory(sessionFolder, nullptr)) {
    ShowErrorMessageId(owner, 719);
    return false;
  }
  const CString recording = sessionFolder + _T("\\Session.dat");
  if (channels.DownloadWearableSession(1, sessionFile, recording, owner)) return true;
  ::DeleteFile(recording);
  ::RemoveDirectory(sessionFolder);
  return false;
}

void AddDownloadedSessionRow(DATE recorded, const CString& fileName, float duration, bool fullSaving, bool openSession) {
  CRecSessions session(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&session, false)) return;
  session.AddNew();
  session.ClientID = g_nCurrentClientID;
  session.SessionID = g_nCurrentSessionID;
  session.DateTime = COleDateTime(recorded);
  session.FileName = fileName;
  session.Duration = duration;
  session.FullSaving = fullSaving;
  session.OpenSession = openSession;
  session.FavouriteBased = FALSE;
  session.FavouriteFileName = _T("");
  session.PrescriptionID = 0;
  session.IsReported = FALSE;
  session.Update();
  // The client's own session database keeps the same row, so that the
  // client's folder holds every session when it is exported or archived.
  CopySessionsToClientDb(nullptr, session, g_nCurrentClientID, true, g_nCurrentSessionID);
  session.Close();
}

void FileDownloadedSession(CSelectSessionToDownload& dialog) {
  RecorderSessionItem* chosen = dialog.SessionItem(dialog.m_nSelectedRow);
  if (chosen == nullptr) return;
  const RecorderSessionItem item = *chosen;
  const HWND owner = dialog.m_hWnd;
  PrepareWearableSessionValues(item);
  if (!ChooseChannelSet(dialog, item)) return;
  // From the script's choice until the session is filed, the first data
  // file of an earlier version asks before it is upgraded.
  UpgradeNoticeScope notice;
  if (!item.openSession && !ChooseScript(dialog, item)) return;
  notice.Renew();
  const CString fileName =
      item.openSession ? Program().m_strCurrentChannelSetFile : Program().m_strCurrentScriptFile;
  g_nCurrentSessionID = GetLastSessionNumber(g_nCurrentClientID) + 1;
  const CString folder = CurrentSessionFolder();
  MarkConstantInputs(item.sensorMask);

  if (dialog.m_nSource == CSelectSessionToDownload::kFolderSource) {
    if (!ImportWearableSessionFile(Program().m_strCurrentChannelSetFile, item.filePath, folder, SessionLength, item,
                                   owner))
      return;
  } else {
    dialog.EnableDownloadButtons(false);
    dialog.SetDlgItemText(IDCANCEL, LoadLangString(2768));
    dialog.m_progress.SetPos(0);
    dialog.m_bAwaitingDownload = true;
    const bool imported = DownloadAndImport(dialog, item, folder, dialog.m_nDownloadState);
    dialog.m_bAwaitingDownload = false;
    dialog.m_progress.SetPos(0);
    if (!imported) return;
  }

  if (!CreateSessionSettingsTemp(owner, CString())) return;
  ::MoveFile(DataRootFile(_T("SettingsTemp.dat")), folder + _T("\\Settings.dat"));
  if (!item.openSession && !::CopyFile(DataRootFile(_T("Protocol.dat")), folder + _T("\\Protocol.dat"), FALSE))
    ShowWarningMessageId(owner, 262);

  CSaveSession saving(1, &dialog);
  saving.DoModal();
  bool fullSaving = saving.m_bFirstChoice;
  if (!fullSaving) fullSaving = !CompressSessionFolder(dialog, folder);

  if (!UpdateClientRow(owner)) return;
  AddDownloadedSessionRow(DATE(item.start), fileName, static_cast<float>(SessionLength), fullSaving, item.openSession);
  ShowInfoMessageId(owner, 780);
  if (dialog.m_nSource == CSelectSessionToDownload::kWearableSource) dialog.EnableDownloadButtons(true);
}
