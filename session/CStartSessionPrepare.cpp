// Preparing a session start from the selected earlier session: what the
// session will need of the computer, the choice recorded in the Settings
// row, the channel set's encoder facts, and the working settings built
// fresh or copied from the earlier session with its recorded changes.
#include "com/Activation.h"
#include "datafiles/ContentComponentChecks.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/FileInfoReaders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/ProtocolDurations.h"
#include "datafiles/SessionSettingsTemp.h"
#include "datafiles/SessionValues.h"
#include "datafiles/SettingChanges.h"
#include "datafiles/SettingsSynchronisation.h"
#include "datafiles/TextNumbers.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "dialogs/CWarningDlg.h"
#include "review/CSelectScreens.h"
#include "review/ScreenChoiceColumns.h"
#include "datafiles/SessionEventFiles.h"
#include "session/CStartSession.h"
#include "session/ScreenComponents.h"
#include "win32/FileApi.h"
#include "win32/Wait.h"

namespace {

constexpr int kTextPrepareCannotCreateFile = 262;

// Written by the component check's worker before it posts its completion,
// read after the wait box has closed.
bool g_bScriptComponentCheckResult = false;

}  // namespace

bool CStartSession::GatherScreenNeeds() {
  ScreenComponents found;
  if (!GatherScreenComponents(m_hWnd, m_screenNames, found)) return false;
  m_nCamerasNeeded = found.cameras;
  m_bNeedsAudioCd = found.audioCd;
  m_bNeedsDvd = found.dvd;
  m_bDvdZoomSource = found.dvdZoom;
  m_bStimulusInstrument = found.stimulus;
  m_bStimulusAudio = found.stimulusAudio;
  m_bVideoStream = found.videoStream;
  return true;
}

// The media check of a script session runs on a worker behind the wait
// box; the box closes when the worker says it is done, and the worker is
// waited for until it ends.
bool CStartSession::RunScriptComponentCheck() {
  g_bScriptComponentCheckResult = false;
  m_hWorker = ::CreateThread(nullptr, 0, &CStartSession::ComponentCheckThread, this, 0, nullptr);
  if (m_hWorker == nullptr) {
    ShowWarningMessageId(m_hWnd, kTextNoThread);
    return false;
  }
  CWarningDlg wait(kTextProcessingFiles, this);
  m_pWaitBox = &wait;
  wait.DoModal();
  m_pWaitBox = nullptr;
  if (!g_bScriptComponentCheckResult) return false;
  const TSessionMediaNeeds& needs = g_SessionMediaNeeds;
  m_nCamerasNeeded = needs.movieInstruments;
  m_bNeedsAudioCd = needs.audioKind6;
  m_bNeedsDvd = needs.dvdInstrument;
  m_bStimulusInstrument = needs.epInstrument;
  m_bStimulusAudio = needs.epStimulusKind;
  m_bDvdZoomSource = needs.dvdZoomSource;
  m_bVideoStream = needs.videoInstrument;
  return true;
}

DWORD WINAPI CStartSession::ComponentCheckThread(LPVOID parameter) {
  auto* dialog = static_cast<CStartSession*>(parameter);
  CoInitialize(nullptr);
  g_bScriptComponentCheckResult = CheckScriptMediaComponents(dialog->m_hWnd);
  CoUninitialize();
  ::PostMessage(dialog->m_hWnd, kComponentCheckDoneMessage, 0, 1);
  return 0;
}

LRESULT CStartSession::OnComponentCheckDone(WPARAM, LPARAM lParam) {
  if (lParam != 1 || m_hWorker == nullptr) return 0;
  // Posting was the worker's last act, so this wait is short; a worker is
  // never killed.
  WaitForSingleObject(m_hWorker, INFINITE);
  if (m_pWaitBox != nullptr) m_pWaitBox->Finish();
  CloseHandle(m_hWorker);
  m_hWorker = nullptr;
  return 0;
}

bool CStartSession::WriteSettingsRow(bool check) {
  CRecSettings row(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&row, false) || row.IsEOF()) return false;
  if (m_bOpenDisplay) {
    if (check && !GatherScreenNeeds()) return false;
    int count = 0;
    TScreenNames names;
    ReadODScreens(row, count, names);
    for (size_t i = 0; i < m_screenNames.size() && i < names.size(); ++i) names[i] = m_screenNames[i];
    row.Edit();
    WriteODScreens(row, m_nScreenCount, names);
    row.ODChannelSetFileName = Program().m_strCurrentChannelSetFile;
  } else {
    if (check && !RunScriptComponentCheck()) return false;
    float total = 0;
    if (!RecalculateProtocolDurations(m_hWnd, kTextCannotOpen, total, g_strDataRoot + _T("\\Protocol.dat")))
      return false;
    row.Edit();
    row.ScriptFileName = Program().m_strCurrentScriptFile;
  }
  row.Update();
  row.Close();
  return true;
}

bool CStartSession::BuildSessionSettings(bool defaultSettings) {
  if (defaultSettings) return CreateSessionSettingsTemp(m_hWnd, CString());
  const CString folder = SessionFolder();
  if (!SyncSettingsWithChannelSet(m_hWnd, folder + _T("\\Settings.dat"))) return false;
  if (!CopyFile(folder + _T("\\Settings.dat"), SessionSettingsTempPath(), FALSE)) {
    ShowWarningMessageId(m_hWnd, kTextPrepareCannotCreateFile);
    return false;
  }
  LoadMultiSettingsFile(folder + _T("\\MultiSetting.dat"));
  return StoreMultiSettings(m_hWnd, SessionSettingsTempPath());
}

bool CStartSession::PrepareSessionStart(bool defaultSettings, bool check) {
  m_nCamerasNeeded = 0;
  m_bNeedsAudioCd = m_bNeedsDvd = m_bDvdZoomSource = m_bStimulusInstrument = m_bStimulusAudio = m_bVideoStream = false;
  if (!WriteSettingsRow(check)) return false;
  if (m_bVideoStream) CSelectScreens::CheckOpenGL(this);
  TChannelSetFileInfo info;
  if (ReadChannelSetFileInfo(info, g_strDataRoot + _T("\\Channels\\") + Program().m_strCurrentChannelSetFile, false)) {
    TakeDeviceConfiguration(info);
    acq::Acquisition().m_values.sessionEncoderCount = info.NumberOfEncoders;
  }
  return BuildSessionSettings(defaultSettings);
}
