// The session window's run: Start, Pause, Resume and the end of a freeze,
// with the acquisition runs they start and the folder of a new recording.
#include <algorithm>
#include <vector>

#include "acquisition/AcquisitionThread.h"
#include "datafiles/BusyCursor.h"
#include "datafiles/Formatting.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/ScopedWaitCursor.h"
#include "datafiles/SessionValues.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "instruments/AudioFeedback.h"
#include "instruments/CInstrument.h"
#include "instruments/ReviewState.h"
#include "scripts/CProtocol.h"
#include "datafiles/SessionEventStore.h"
#include "session/CFocuslineDlg.h"
#include "session/CMainFrame.h"
#include "datafiles/GlobalOptions.h"
#include "session/SessionDevices.h"
#include "session/CameraRecording.h"
#include "session/CpuLoadMeter.h"
#include "session/SessionDvdPlayer.h"
#include "session/SessionFolderPreparation.h"
#include "review/SessionWindowIds.h"
#include "win32/Time.h"

namespace {

using namespace sessionwnd;

}  // namespace

bool CMainFrame::RunsSynchronisedFamily() {
  return g_nCurrentEncoderProtocol == 0 || g_nCurrentEncoderProtocol == 1;
}

bool CMainFrame::ScriptCompleted() const { return m_pProtocol && m_pProtocol->IsCompleted(); }

bool CMainFrame::PrepareSessionFolder() {
  CString folder;
  int number = 0;
  if (!PrepareNewSessionFolder(m_hWnd, g_nCurrentClientID, folder, number)) return false;
  g_nCurrentSessionID = number;
  m_strSessionFolder = folder;
  m_bStopped = false;
  return true;
}

CMainFrame::EncoderSync CMainFrame::SynchroniseEncoders(bool checkAfterReconnect) {
  if (m_channelSet.GetEncoderCount() != 2 || !RunsSynchronisedFamily()) return EncoderSync::kGoOn;
  for (;;) {
    int result = 0;
    {
      CBusyCursor busy;
      result = m_channelSet.TestEncoderSync();
    }
    if (result == 0) return EncoderSync::kGoOn;
    CString prompt;
    prompt.Format(LoadLangString(2062), result);
    const int answer = ShowAppMessage(m_hWnd, prompt, MB_YESNOCANCEL | MB_ICONWARNING);
    if (answer == IDYES) return EncoderSync::kGoOn;
    if (answer == IDCANCEL) return EncoderSync::kClose;
    const EncoderSync reconnected = ReconnectForSynchronisation();
    if (reconnected != EncoderSync::kGoOn || !checkAfterReconnect) return reconnected;
  }
}

CMainFrame::EncoderSync CMainFrame::ReconnectForSynchronisation() {
  ReleaseSessionDevices();
  auto* launcher = dynamic_cast<CFocuslineDlg*>(m_pLauncher);
  // The connection has told its own failure.
  if (!launcher || !ConnectSessionDevices(*launcher)) return EncoderSync::kStop;
  return ConnectEncodersAgain();
}

CMainFrame::EncoderSync CMainFrame::ConnectEncodersAgain() {
  if (m_channelSet.ConnectEncoders(true)) return EncoderSync::kGoOn;
  ShowAppMessage(m_hWnd, LoadLangString(843), MB_OK | MB_ICONWARNING);
  return EncoderSync::kClose;
}

int CMainFrame::ResyncEncodersPrompt() { return SynchroniseEncoders(false) == EncoderSync::kGoOn ? 0 : 1; }

void CMainFrame::StartLiveSession(bool fromCommand) {
  ScopedWaitCursor wait;
  if (m_bRunning) return;
  if (!InReviewSession()) m_bRecordingStarted = true;
  m_bStopped = false;
  SetStatusText(kStatusPane, CString());
  // A recorded session's camera videos stand paused in their instruments
  // until the data runs; an instruction step shows no camera.
  const bool recordedCameras = !InLiveSession() && (m_bOpenDisplay || !InInstructionStep());
  if (recordedCameras) cameras::ResumeCameras(true);
  // The replay's delivery keeps the videos it plays with the data.
  acq::Acquisition().m_values.cameraReplayActive =
      TheReviewState().sessionMode == kSessionReplay && recordedCameras && cameras::AnyCameraOpen();
  if (InLiveSession()) {
    if (!PrepareSessionFolder()) return;
    const EncoderSync sync = SynchroniseEncoders(true);
    if (sync == EncoderSync::kStop) return;
    if (sync == EncoderSync::kClose) {
      CloseSessionWindow();
      return;
    }
    int systemError = 15000;
    CString systemText;
    const int created = m_channelSet.CreateSessionDataFile(systemError, systemText, m_strSessionFolder + _T("\\Session.dat"));
    if (created > 0) {
      ShowAppMessage(m_hWnd,
                     FormatMessageText(LoadLangString(717), {static_cast<long long>(created),
                                                             static_cast<long long>(systemError), systemText}),
                     MB_OK | MB_ICONWARNING);
      CloseSessionWindow();
      return;
    }
  }
  if (!m_channelSet.IsMapped()) return;
  ShowRunningButtons();
  if (InLiveSession()) m_wndToolBar.SetState(kFreeze, m_bAutoPause ? TBSTATE_INDETERMINATE : TBSTATE_ENABLED);
  if (TheReviewState().sessionMode == kSessionReplay) SetReplaySpeed(m_nReplaySpeed);
  if (m_bOpenDisplay || !m_pProtocol) {
    m_bRunning = StartAcquisitionRun();
  } else {
    ShowStartPrompt(false);
    m_pProtocol->StartScript();
    m_bRunning = m_pProtocol->IsRunning();
  }
  TheReviewState().running = m_bRunning;
  // The skip command starts the videos with the data at once.
  if (recordedCameras && !fromCommand && !m_bPaused && !m_bStartOptionsSet) cameras::StartCameras();
  if (m_bRunning) StartSessionDvd();
  if (m_bRunning && m_bStartOptionsSet) HoldSessionAtStart();
  if (!m_bRunning) {
    m_channelSet.CloseDataFile(false, false);
    m_channelSet.RemoveAll(false);
    return;
  }
  TheSessionWindowGlobals().loadWarningGiven = false;
  m_bStimulationRestart = false;
  TheSessionWindowGlobals().lastLoadCheck = timeGetTime();
  // The first check then measures the run alone, not the loading before it.
  TheCpuLoadMeter().Sample();
  if (InLiveSession()) {
    TheSessionWindowGlobals().liveStartTick = timeGetTime();
    TheSessionWindowGlobals().liveRunStarted = true;
    StartSessionCameras();
  } else if (recordedCameras) {
    SyncCameraVideos(0.0);
    if (!m_bPaused) cameras::ResumeCameras();
  }
}

void CMainFrame::HoldSessionAtStart() {
  PauseLiveSession(true);
  RefreshAllInstruments();
  ResetInstruments();
  m_bStartedPaused = true;
  SeekSessionTime(0.0);
  const double zero = 0.0;
  ShowReviewTime(&zero);
  if (m_pProtocol && !m_bOpenDisplay) SetActivityProgressPos(0);
  // The pause held the disc; it plays while the session waits.
  dvd::PlayDvd();
}

void CMainFrame::ShowRunningButtons() {
  m_wndToolBar.PressButton(kStartButton, TRUE);
  m_wndToolBar.EnableButton(kStartButton, FALSE);
  m_wndToolBar.EnableButton(kJump, FALSE);
  m_wndToolBar.EnableButton(kStopButton, TRUE);
  m_wndToolBar.SetState(kPause, TBSTATE_ENABLED);
}

bool CMainFrame::StartAcquisitionRun() {
  if (Instruments().empty() && m_strScreenName.IsEmpty()) return false;
  if (!m_bRunning) m_channelSet.ResetAllProcessing();
  bool started = false;
  if (m_bAutoPause) {
    started = StartAutoPausePeriod();
  } else {
    m_channelSet.SetPlayRange(0.0, 0.0, 0.0);
    started = StartAcquisitionThread(0.0, false, !m_bRunning);
  }
  StartInstruments();
  return started;
}

// The next period of an automatic pause: the run ends at its end. The
// cameras record on with the run (automatic pauses are live only): a
// recording cannot be played over a span, and the period's pause pauses it.
bool CMainFrame::StartAutoPausePeriod() {
  m_dNextPauseTime = m_dPauseTime + GlobalOptions.Auto_Pause_Period;
  return StartAcquisitionThread(m_dNextPauseTime, true, false);
}

bool CMainFrame::StartAcquisitionThread(double endTime, bool withEndTime, bool resetVirtualChannels) {
  if (resetVirtualChannels && m_bOpenDisplay) m_channelSet.ResetVirtualChannels();
  acq::RunRecord& run = PrepareRun();
  return acq::StartAcquisition(&run, 0.0, withEndTime ? endTime : 0.0);
}

void CMainFrame::PauseAudioOutput(bool paused) {
  FMOD::System* system = TheProgramFeedback().system;
  if (!system) return;
  FMOD::ChannelGroup* master = nullptr;
  if (system->getMasterChannelGroup(&master) == FMOD_OK && master) master->setPaused(paused);
}

bool CMainFrame::ScriptPastFirstStep() const {
  return m_pProtocol && !m_pProtocol->IsInstructionStep() && m_pProtocol->CurrentStepIndex() != 0;
}

void CMainFrame::PauseLiveSession(bool keepDeliveryTimer) {
  if (m_bPaused) return;
  m_bPaused = true;
  m_bStartedPaused = false;
  TheReviewState().paused = true;
  SetShowWhilePaused(true);
  const bool live = InLiveSession();
  const bool processInPause = live && GlobalOptions.ProcessingInPause != 0;
  if (processInPause) {
    m_channelSet.SaveWritePosition();
    m_channelSet.Resume();
  } else {
    acq::PauseAcquisition(false, keepDeliveryTimer);
  }
  if (live) {
    if (!processInPause) {
      if (!m_channelSet.running) m_channelSet.Start(false);
      m_channelSet.Pause();
    }
    PublishLiveValues();
    cameras::PauseCameraRecording();
    m_dPauseTime = m_channelSet.GetSessionTime();
    m_dStopTime = m_dPauseTime;
    if (m_bOpenDisplay)
      SetStatusText(kTimePane, LoadLangString(667) + FormatSecondsHMS(static_cast<float>(m_dPauseTime)));
  }
  if (!processInPause) {
    PauseInstruments();
    if (!InReviewSession()) StartScreenTimer();
    // The disc stands still in its instrument, which plays it on when its
    // display resumes; a pause that goes on processing lets it play.
    dvd::PauseDvd(false, this);
    ResetAllFeedbackStates();
    PauseAudioOutput(true);
  }
  m_wndToolBar.PressButton(kPause, TRUE);
  // The user sees the pause taken before the rest of it (the pause mark,
  // the automatic period's cut-back) is done.
  m_wndToolBar.UpdateWindow();
  if (live) {
    m_wndToolBar.EnableButton(kFreeze, FALSE);
    if (CMenu* menu = GetMenu()) menu->EnableMenuItem(kFreezeMenu, MF_BYCOMMAND | MF_GRAYED);
  }
  SetStatusText(kStatusPane, LoadLangString(664));
  if (!live) {
    cameras::PauseCameraPlayback();
    // A replay with an evoked-potential generator is never jumped (the
    // window greys Jump for it from its creation on): the pause leaves it
    // grey, as Stop does.
    m_wndToolBar.EnableButton(kJump, !HasEvokedPotentialGenerator());
    return;
  }
  const CString label = LoadLangString(435);
  if (m_bAutoPause && m_bAutoPaused) {
    AddSessionEvent(m_dNextPauseTime, kEventPause, label);
    BroadcastEventMarker(m_dNextPauseTime, kEventPause, label);
    // A pause that came late is cut back to the planned time.
    if (m_dPauseTime > m_dNextPauseTime) {
      m_dPauseTime = m_dNextPauseTime;
      SeekSessionTime(m_dNextPauseTime);
      m_reviewWindowStart = m_dNextPauseTime;
    }
    // On moving paper the next period's page starts where this one ended.
    // The ended period's thread reads no further block, so none is waited
    // for.
    if (TheReviewState().displayMode == 0) m_reviewWindowStart = m_channelSet.GetSessionTime();
    return;
  }
  if (m_bRunning && (m_bOpenDisplay || ScriptPastFirstStep())) {
    AddSessionEvent(m_dPauseTime, kEventPause, label);
    BroadcastEventMarker(m_dPauseTime, kEventPause, label);
  }
}

namespace {

constexpr int kWirelessSensorFamily = 10;

// Whether the session's list of setting changes holds one at the time.
bool SettingChangedAt(double time) {
  const std::vector<TMultiSettings> changes = CopyMultiSettings();
  return std::any_of(changes.begin(), changes.end(), [time](const TMultiSettings& change) { return change.time == time; });
}

// A wireless session whose encoder stopped sending opens it again before
// it goes on: the lone encoder (the first bound, to handle 0) is reopened
// by its serial number and bound again; a session of several cannot go on
// (the user is told to stop it, unless the stop itself resumes quietly).
// False when the session stays paused.
bool ReopenSilentWirelessEncoder(CMainFrame& frame, bool quiet) {
  const SessionDeviceState& devices = TheSessionDeviceState();
  if (!frame.m_bDataLoss || GetSessionDeviceFamily() != kWirelessSensorFamily || devices.wirelessSessionOpen) return true;
  CChannelSet& set = *frame.ChannelSet();
  if (set.GetEncoderCount() > 1) {
    if (quiet) return true;
    ShowAppMessage(frame.m_hWnd, LoadLangString(2753) + _T(" ") + LoadLangString(2771), MB_OK | MB_ICONERROR);
    return false;
  }
  const DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  const CString& serial = devices.deviceSerials[0];
  if (table.DropChannels) table.DropChannels();
  if (!table.ReopenDevices || !table.ReopenDevices(kWirelessSensorFamily, 0, serial.GetString())) {
    ShowAppMessage(frame.m_hWnd, LoadLangString(2144) + _T(": ") + serial, MB_OK | MB_ICONWARNING);
    return false;
  }
  if (!table.AssignDeviceHandle || table.AssignDeviceHandle(serial.GetString(), 0) > 0) {
    ShowAppMessage(frame.m_hWnd, LoadLangString(475), MB_OK | MB_ICONWARNING);
    return false;
  }
  if (!set.ConnectEncoders(true)) {
    ShowAppMessage(frame.m_hWnd, LoadLangString(843), MB_OK | MB_ICONWARNING);
    return false;
  }
  frame.m_bDataLoss = false;
  return true;
}

}  // namespace

bool CMainFrame::ResumeLiveSession(bool quiet) {
  if (!m_bPaused && !m_bFrozen) return false;
  if (!m_bPaused) {
    EndFreeze();
    return true;
  }
  ScopedWaitCursor wait;
  const bool live = InLiveSession();
  if (live && !ReopenSilentWirelessEncoder(*this, quiet)) return false;
  const bool processInPause = live && GlobalOptions.ProcessingInPause != 0;
  const bool nextPeriod = m_bAutoPause && m_bAutoPaused;
  if (nextPeriod) {
    m_bAutoPaused = false;
    // Moving paper starts the next period afresh; a trace goes on over the
    // pause. A setting changed during the pause takes effect from the new
    // period's first sample, not computed on from the old period's state.
    if (TheReviewState().displayMode == 0) {
      if (live && SettingChangedAt(m_dPauseTime)) m_channelSet.ResetAllProcessing();
      ResetInstrumentHistory();
    }
  }
  m_channelSet.ResetConsumers();
  m_channelSet.ResetEncoderCounters();
  m_channelSet.ClearVirtualChannelBuffers();
  if (processInPause) {
    m_channelSet.Pause();
    SeekSessionTime(m_dPauseTime);
    m_channelSet.Resume();
    m_reviewWindowStart = m_dPauseTime;
    RefreshAllInstruments();
    m_channelSet.RestoreWritePosition();
  } else {
    m_channelSet.NotifyVirtualResume();
    m_channelSet.Resume();
  }
  // The thread of the ended period waits in its pause: the next period's
  // run wakes it at once, as any resume does.
  if (nextPeriod) StartAutoPausePeriod();
  acq::ResumeAcquisition(processInPause, !(m_bOpenDisplay && !m_bAutoPause));
  m_bPaused = false;
  TheReviewState().paused = false;
  SetShowWhilePaused(false);
  // An instruction step records and plays no video: its cameras wait, as
  // the script left them, for the next timed step. A live script's cameras
  // record from the step after its first.
  if (live ? m_bOpenDisplay || ScriptPastFirstStep() : m_bOpenDisplay || !InInstructionStep())
    cameras::ResumeCameras();
  // A screen taken during the pause left the disc waiting outside its DVD
  // instrument, which has not shown it yet.
  if (dvd::DvdPlayerParked()) dvd::PlayDvd();
  ResumeInstruments();
  PauseAudioOutput(false);
  RestartStimulation();
  if (m_bOpenDisplay || !(m_pProtocol && m_pProtocol->IsInstructionStep())) {
    m_wndToolBar.PressButton(kPause, FALSE);
    m_wndToolBar.SetState(kPause, TBSTATE_ENABLED);
    if (live) m_wndToolBar.SetState(kFreeze, m_bAutoPause ? TBSTATE_INDETERMINATE : TBSTATE_ENABLED);
  }
  if (TheReviewState().sessionMode == kSessionReplay) m_wndToolBar.EnableButton(kJump, FALSE);
  SetStatusText(kStatusPane, m_bOpenDisplay ? CString() : m_strDefaultStatusText);
  PublishLiveValues();
  return true;
}

void CMainFrame::EndFreeze() {
  if (!m_bFrozen) return;
  m_reviewWindowStart = m_channelSet.GetSessionTime();
  SetTimeWindow(static_cast<unsigned>(TheReviewState().timeWindow));
  ResumeInstruments();
  ClearFreezeState();
  SetShowWhilePaused(false);
  SetStatusText(kStatusPane, m_bOpenDisplay ? CString() : m_strDefaultStatusText);
}

void CMainFrame::ClearFreezeState() {
  m_wndToolBar.SetState(kFreeze, TBSTATE_ENABLED);
  m_wndToolBar.SetState(kPause, TBSTATE_ENABLED);
  m_bFrozen = false;
  TheReviewState().frozen = false;
  SetStatusText(kStatusPane, CString());
}

void CMainFrame::SetStatusText(int pane, const CString& text) {
  m_strStatusTexts[pane] = text;
  if (m_wndStatusBar.m_hWnd) m_wndStatusBar.SetPaneText(pane, text);
}
