// What the devices and the machine tell a running session: encoders lost
// and back, data errors and gaps, acquisition and processor overload, the
// balance platform and the stimulus window.
#include "acquisition/AcquisitionThread.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/SessionValues.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "instruments/CShowConnectedChannels.h"
#include "instruments/CInstrument.h"
#include "instruments/CEPInstrument.h"
#include "instruments/CameraSlots.h"
#include "media/CQZVideoCapture.h"
#include "datafiles/SessionEventStore.h"
#include "session/CMainFrame.h"
#include "session/CameraRecording.h"
#include "session/SessionDvdPlayer.h"
#include "session/SessionNumbers.h"
#include "review/SessionWindowIds.h"

namespace {

constexpr LPARAM kEncoderOffline = -1;
constexpr LPARAM kEncoderOnline = 2;
constexpr int kLowBatteryPercent = 25;
constexpr int kMarkedEncoders = 4;
constexpr int kTextDataError = 835;
constexpr int kTextErrorTitle = 504;
constexpr int kTextCpuLoad = 847;
constexpr int kTextWarningTitle = 429;

bool WirelessSessionOpen() {
  const DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  return g_nCurrentEncoderProtocol == kWirelessProtocol && table.IsWirelessSessionOpen &&
         table.IsWirelessSessionOpen();
}

// "No data arrive from the encoders": the loss can be told while the
// language texts are set aside (an upgrade utility runs), so the text is
// read from the language library file itself when the loader gives none.
CString NoEncoderDataText() {
  constexpr int kTextNoEncoderData = 766;
  const CString text = LoadLangString(kTextNoEncoderData);
  return text.IsEmpty() ? LoadLangStringDirect(kTextNoEncoderData) : text;
}

}  // namespace

CString CMainFrame::ListLowBatteryDevices() {
  m_bLowBattery = false;
  CString list;
  const DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  if (!table.GetBatteryLevel) return list;
  const acq::AcquisitionValues& acquisition = acq::Acquisition().m_values;
  for (int index = 0; index < acquisition.sessionEncoderCount; ++index) {
    const int level = static_cast<int>(table.GetBatteryLevel(index));
    if (level == -1 || level > kLowBatteryPercent) continue;
    m_bLowBattery = true;
    if (!list.IsEmpty()) list += _T("\n");
    list += acquisition.connectedEncoderNames[static_cast<size_t>(index)];
  }
  return list;
}

LRESULT CMainFrame::OnDeviceStateChanged(WPARAM encoder, LPARAM state) {
  const int number = static_cast<int>(encoder);
  if (state == kEncoderOnline) {
    if (!m_bDeviceLost) return 0;
    --m_nDeviceLossCount;
    if (number >= 1 && number <= kMarkedEncoders) m_nLostEncoders[number - 1] = -1;
    if (ClosedForEncodersOutOfStep()) return 0;
    if (m_nDeviceLossCount <= 0) {
      m_nDeviceLossCount = 0;
      m_bDeviceLost = false;
      if (m_bRunning && m_bPaused) ResumeLiveSession(false);
    }
    return 0;
  }
  if (state != kEncoderOffline) return 0;
  m_bDeviceLost = true;
  m_bDataLoss = true;
  m_bPausedBeforeLoss = m_bPaused;
  if (m_bRunning && !m_bPaused) PauseLiveSession(false);
  const CString batteries = ListLowBatteryDevices();
  const CString batteryNote = m_bLowBattery ? LoadLangString(2783) + batteries : CString();
  CString text;
  if (number == 0) {
    // No data from any device: every slot counts as lost.
    m_nDeviceLossCount = kMarkedEncoders;
    for (int i = 0; i < kMarkedEncoders; ++i) m_nLostEncoders[i] = i;
    text = LoadLangString(2753);
    if (m_bLowBattery) text += _T("\n\n") + batteryNote;
  } else {
    // A fifth encoder has no mark of its own and counts each report.
    if (number <= kMarkedEncoders) {
      if (m_nLostEncoders[number - 1] != -1) return 0;
      m_nLostEncoders[number - 1] = number - 1;
    }
    ++m_nDeviceLossCount;
    const CString name = acq::Acquisition().m_values.connectedEncoderNames[static_cast<size_t>((number - 1) % 4)];
    if (g_nCurrentEncoderProtocol == kWirelessProtocol && !WirelessSessionOpen()) {
      if (acq::Acquisition().m_values.sessionEncoderCount > 1) {
        text = LoadLangString(2753) + _T(" ") + LoadLangString(2771);
      } else {
        text = NoEncoderDataText() + _T("\n\n") + LoadLangString(2754);
        if (m_bLowBattery) text += _T("\n\n") + batteryNote;
      }
    } else if (g_nCurrentEncoderProtocol == kWirelessProtocol || g_nCurrentEncoderProtocol == kWearableProtocol) {
      text.Format(LoadLangString(989), static_cast<LPCTSTR>(name));
      if (g_nCurrentEncoderProtocol == kWirelessProtocol && m_bLowBattery) text += _T("\n\n") + batteryNote;
    } else {
      text = NoEncoderDataText();
    }
  }
  StopStimulationForLoss();
  ShowAppMessage(m_hWnd, text, MB_OK | MB_ICONERROR);
  return 0;
}

// The stimulus window covers the whole screen while it stimulates: a
// device lost meanwhile would be told behind it, so a paused session's
// stimulation stops first.
void CMainFrame::StopStimulationForLoss() {
  if (m_bRunning && m_bPaused) StopStimulation();
}

// The encoders' synchronisation checked again after a device came back;
// true when the user gave up and the window was closed as Exit closes it.
bool CMainFrame::ClosedForEncodersOutOfStep() {
  if (ResyncEncodersPrompt() == 0) return false;
  OnExitCommand();
  return true;
}

LRESULT CMainFrame::OnDeviceDataGap(WPARAM encoder, LPARAM length) {
  if (m_channelSet.blockRate == 0) return 0;
  m_channelSet.AdjustEncoderSamples(static_cast<int>(encoder), static_cast<int>(length));
  return 0;
}

CInstrument* CMainFrame::EvokedPotentialInstrument() {
  for (CInstrument* instrument : Instruments())
    if (instrument->GetInstrumentType() == kEvokedPotentialType) return instrument;
  return nullptr;
}

bool CMainFrame::IsNormalSpeedReplay() { return MayRunEvokedPotentials(m_nReplaySpeed, GetCurrentSessionTime()); }

bool CMainFrame::ShowsRecordedCameraVideo() {
  if (TheReviewState().sessionMode == kSessionLive) return false;
  for (const CameraSlot& slot : TheCameraSlots())
    if (slot.instrument && slot.capture && slot.capture->m_hWnd) return true;
  return false;
}

void CMainFrame::ResetStimulusMessages() {
  EPProgramState& program = TheEPProgramState();
  program.directXErrorMayShow = true;
  program.replayNoticeShown = false;
  // Inside a session window the settings command does not warn of the
  // synchronisation device as the default sound output.
  program.syncDeviceWarningShown = true;
}

void CMainFrame::StopStimulation() {
  CInstrument* stimulus = EvokedPotentialInstrument();
  if (!stimulus) return;
  stimulus->RunStimulation(false);
  m_bStimulationRestart = true;
}

void CMainFrame::RestartStimulation() {
  if (!m_bStimulationRestart) return;
  m_bStimulationRestart = false;
  CInstrument* stimulus = EvokedPotentialInstrument();
  if (stimulus && stimulus->StimulationEnabled()) stimulus->RunStimulation(true);
}

void CMainFrame::ShowWarningWindow(const CString& text, const CString& title) {
  if (m_pConnectedChannelsWnd && m_pConnectedChannelsWnd->m_hWnd) {
    ::SetActiveWindow(m_pConnectedChannelsWnd->m_hWnd);
    return;
  }
  auto* window = new CShowConnectedChannels(this, text, title, [this] { m_pConnectedChannelsWnd = nullptr; });
  if (!window->Create(CShowConnectedChannels::IDD, this)) {
    delete window;
    return;
  }
  m_pConnectedChannelsWnd = window;
  window->ShowWindow(SW_SHOW);
}

void CMainFrame::CloseWarningWindow() {
  // The window forgets itself as it goes.
  if (m_pConnectedChannelsWnd && m_pConnectedChannelsWnd->m_hWnd) m_pConnectedChannelsWnd->DestroyWindow();
}

LRESULT CMainFrame::OnSensorDataError(WPARAM, LPARAM began) {
  m_bWaitingForData = began == 1;
  if (began == 1) {
    if (m_bRunning) StopStimulation();
    ShowWarningWindow(LoadLangString(kTextDataError) + _T("\n"), LoadLangString(kTextErrorTitle));
    return 0;
  }
  CloseWarningWindow();
  if (m_bRunning)
    RestartStimulation();
  return 0;
}

LRESULT CMainFrame::OnEncoderSyncFailure(WPARAM, LPARAM) {
  MessageBox(LoadLangString(2063), LoadLangString(kTextErrorTitle), MB_OK | MB_ICONERROR);
  return 0;
}

LRESULT CMainFrame::OnAcquisitionOverload(WPARAM, LPARAM) {
  acq::StopAcquisitionThread(true);
  m_channelSet.Stop(false);
  StopInstruments();
  UpdateSessionButtonsAfterStop();
  // The disc goes back into its instrument's place and stops there, as at
  // every stop of a session: it would play on, and sound, behind the
  // warning and after the save of a session that has ended.
  dvd::StopDvd();
  StopAllFeedback();
  // Nothing records or sounds on while the user reads why the session
  // stopped.
  cameras::EndCameraRecording();
  StopPromptSound();
  ShowAppMessage(m_hWnd, LoadLangString(419), MB_OK | MB_ICONWARNING);
  m_bStopped = true;
  SaveRecordedSession();
  return 0;
}

// Once per start: a warning already given comes to the front again while
// its window is open, and is not given again once the user closed it.
LRESULT CMainFrame::OnCpuLoadWarning(WPARAM, LPARAM) {
  bool& given = TheSessionWindowGlobals().loadWarningGiven;
  const bool open = m_pConnectedChannelsWnd && m_pConnectedChannelsWnd->m_hWnd;
  if (given && !open) return 0;
  given = true;
  ShowWarningWindow(LoadLangString(kTextCpuLoad), LoadLangString(kTextWarningTitle));
  return 0;
}

LRESULT CMainFrame::OnStimulusNotFullScreen(WPARAM, LPARAM) {
  if (TheReviewState().sessionMode == kSessionLive) m_dStimulusOffStart = m_channelSet.GetSessionTime();
  return 0;
}

LRESULT CMainFrame::OnStimulusFullScreen(WPARAM, LPARAM) {
  const double now = m_channelSet.GetSessionTime();
  if (m_dStimulusOffStart <= 0.0 || now <= m_dStimulusOffStart) return 0;
  for (int channel : m_avSyncChannels) AddSessionSegment(m_dStimulusOffStart, now, channel);
  m_dStimulusOffStart = -1.0;
  return 0;
}

LRESULT CMainFrame::OnBalancePlatformState(WPARAM present, LPARAM) {
  const DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  if (TheReviewState().sessionMode != kSessionLive || !table.HasBalancePlatform || !table.HasBalancePlatform())
    return 0;
  if (present == 0) {
    if (m_bDeviceLost) return 0;
    if (!m_bRunning && !m_bPlatformWarned) {
      m_bPlatformWarned = true;
      ShowAppMessage(m_hWnd, LoadLangString(2749), MB_OK | MB_ICONERROR);
      return 0;
    }
    m_bDeviceLost = true;
    ++m_nDeviceLossCount;
    m_bPausedBeforeLoss = m_bPaused;
    if (m_bRunning && !m_bPaused) PauseLiveSession(false);
    StopStimulationForLoss();
    if (m_bRunning) ShowAppMessage(m_hWnd, LoadLangString(2749), MB_OK | MB_ICONERROR);
    return 0;
  }
  if (!m_bRunning && m_bPlatformWarned) {
    m_bPlatformWarned = false;
    return 0;
  }
  if (!m_bDeviceLost) return 0;
  --m_nDeviceLossCount;
  if (ClosedForEncodersOutOfStep()) return 0;
  if (m_nDeviceLossCount > 0) return 0;
  m_nDeviceLossCount = 0;
  m_bDeviceLost = false;
  if (m_bRunning && !m_bPausedBeforeLoss) ResumeLiveSession(false);
  return 0;
}
