#include "session/CMainFrame.h"

#include <algorithm>
#include <utility>

#include "acquisition/AcquisitionConstants.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/DataFileCheck.h"
#include "db/CADORecordset.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "instruments/AudioFeedback.h"
#include "instruments/CameraSlots.h"
#include "instruments/CInstrument.h"
#include "scripts/CProtocol.h"
#include "session/CpuLoadMeter.h"
#include "session/DeliveryList.h"
#include "datafiles/GlobalOptions.h"
#include "session/ScreenBufferList.h"
#include "session/SessionToolBarImages.h"
#include "session/SessionDevices.h"
#include "session/CameraRecording.h"
#include "session/RecordingPassProgress.h"
#include "session/ReplayCameraPlayback.h"
#include "session/SessionDvdPlayer.h"
#include "review/SessionWindowIds.h"
#include "session/SessionWindowResources.h"
#include "win32/Module.h"

namespace {

CMainFrame* g_sessionWindow = nullptr;
CMainFrame* g_runningFrame = nullptr;
// The note that a MIDI splitter gives the screen's sound.
constexpr int kSplitterSoundText = 6071;

}  // namespace

std::vector<HiddenInstrumentEntry>& TheHiddenInstruments() {
  static std::vector<HiddenInstrumentEntry> list;
  return list;
}

SessionWindowGlobals& TheSessionWindowGlobals() {
  static SessionWindowGlobals globals;
  return globals;
}

CMainFrame::CMainFrame(CWnd* launcher, bool openDisplay, int sessionMode, int* createStatus, int cameras,
                       bool usesDvd, bool launchOptionA, bool launchOptionB, bool launchOptionC)
    : m_pLauncher(launcher),
      m_bOpenDisplay(openDisplay),
      m_pCreateStatus(createStatus),
      m_nCameras(cameras),
      m_bUsesDvd(usesDvd),
      m_bLaunchOptionA(launchOptionA),
      m_bLaunchOptionB(launchOptionB),
      m_bLaunchOptionC(launchOptionC),
      m_bReplayOptionC(sessionMode != kSessionLive && launchOptionC),
      m_channelSet(GetChannelSetInstance()) {
  RegisterSessionWindowResources();
  // A review or replay the launcher opens again right after a recording
  // offers another recording when it closes.
  m_bReviewAfterLive = m_bReplayOptionC;
  // A review applies the session's own rejection rules when it asks for
  // them.
  m_bAllowAutoRejection = sessionMode == kSessionReview;
  // The program-wide state of a new session.
  ReviewState& review = TheReviewState();
  review.sessionMode = sessionMode;
  review.openDisplaySession = openDisplay;
  SessionWindowGlobals& globals = TheSessionWindowGlobals();
  globals.lastScaleInstrument = nullptr;
  globals.loadWarningGiven = false;
  SetDisplayMode(GlobalOptions.TraceMode != 0 ? 1 : 0);
  TakeEventMarkerLook();
  SetEPDefaultValue(5.0f);
  m_channelSet.ResetPosition();
  for (size_t i = 0; i < TheCameraSlots().size(); ++i) TheCameraSlots()[i].enabled = static_cast<int>(i) < cameras;
  ResetSessionFlags();
  g_sessionWindow = this;
}

CMainFrame::~CMainFrame() {
  // The jump-to-event control outlives no window of its own.
  if (m_pEventStepControl) {
    m_pEventStepControl->Detach();
    if (m_pEventStepControl->m_hWnd) m_pEventStepControl->DestroyWindow();
  }
  if (g_runningFrame == this) g_runningFrame = nullptr;
  if (g_sessionWindow == this) {
    g_sessionWindow = nullptr;
    RemoveKeyboardHooks();
    // However the window ends, no camera goes on recording and no disc
    // plays.
    cameras::ReleaseSessionCameras();
    dvd::CloseDvdPlayer();
  }
  // The session's start is over: later file checks may ask again.
  g_bSessionStartPending = false;
  CloseSoundSystem();
  // The GUI font is a stock object: there is nothing to delete.
  m_hGuiFont = nullptr;
  m_pToolTip.reset();
  m_toolBarImages.reset();
  TheDeliveryList().Clear();
  TheCpuLoadMeter().Close();
  m_channelSet.CloseLiveValuesMemory();
  if (m_channelSet.IsMapped()) m_channelSet.CloseDataFile(false, false);
  m_channelSet.RemoveAll(true);
  FreeStatisticItemLists(m_statisticLists);
  TheScreenBufferList().Clear();
  // The window that ends a session takes the devices and the bridge with it.
  if (acq::Acquisition().m_values.bridgeModule) ReleaseSessionDevices();
  WriteSettingsRow();
}

bool CMainFrame::s_bReprocessing = false;

CMainFrame* CMainFrame::Current() { return g_sessionWindow; }

HWND CMainFrame::GetSessionWindowHandle() { return g_sessionWindow ? g_sessionWindow->m_hWnd : nullptr; }

double CMainFrame::GetReplayTime() { return TheReviewState().reviewTime; }

// The session's display mode and sound switches outlive the window in the
// client's [Settings] row; a row that cannot be opened keeps its values.
void CMainFrame::WriteSettingsRow() {
  GlobalOptions.TraceMode = TheReviewState().displayMode != 0 ? 1 : 0;
  GlobalOptions.Sound = TheProgramFeedback().soundOn ? 1 : 0;
  if (!Program().m_dbClients.IsOpen()) return;
  CRecSettings row(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&row, false)) return;
  if (row.GetRecordCount() > 0) {
    row.Edit();
    row.TraceMode = GlobalOptions.TraceMode != 0;
    row.Sound = GlobalOptions.Sound != 0;
    row.VideoSound = GlobalOptions.VideoSound != 0;
    row.Update();
  }
  row.Close();
}

// The time-frame combo's choice takes effect before the command map sees
// the same notification. A tool-bar button takes a value still being typed
// in a scale field first, so that the command sees the instrument as the
// user set it.
BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (lParam != 0 && m_wndToolBar.m_hWnd && reinterpret_cast<HWND>(lParam) == m_wndToolBar.m_hWnd)
    CommitPendingScaleEdit();
  if (HIWORD(wParam) == CBN_SELCHANGE && static_cast<short>(LOWORD(wParam)) == sessionwnd::kTimeFrameCombo)
    SetTimeFrame(static_cast<UINT>(GetComboSelectionData(m_wndTimeFrameCombo)), true);
  return CFrameWnd::OnCommand(wParam, lParam);
}

int CMainFrame::GetComboSelectionData(CComboBox& combo) {
  const int selected = combo.GetCurSel();
  return selected < 0 ? 0 : static_cast<int>(combo.GetItemData(selected));
}

// Commands without an entry (the screens, reports and review tools still to
// come) are greyed by the frame.
BEGIN_MESSAGE_MAP(CMainFrame, CScreen)
ON_WM_CREATE()
ON_COMMAND(sessionwnd::kCalibration, &CMainFrame::OnCalibration)
ON_COMMAND(sessionwnd::kSoundManager, &CMainFrame::OnSoundManager)
ON_UPDATE_COMMAND_UI(sessionwnd::kSoundManager, &CMainFrame::OnUpdateSoundManager)
ON_MESSAGE(sessionwnd::kScriptPhaseEnd, &CMainFrame::OnScriptPhaseEnd)
ON_COMMAND(sessionwnd::kEncoderTypeVerification, &CMainFrame::OnEncoderTypeVerification)
ON_COMMAND_RANGE(sessionwnd::kFirstTimeFrame, sessionwnd::kFitToSession, &CMainFrame::OnTimeFrame)
ON_UPDATE_COMMAND_UI(sessionwnd::kCalibration, &CMainFrame::OnUpdateCalibration)
ON_UPDATE_COMMAND_UI(sessionwnd::kEncoderTypeVerification, &CMainFrame::OnUpdateEncoderTypeVerification)
ON_COMMAND(sessionwnd::kImpedance, &CMainFrame::OnImpedance)
ON_UPDATE_COMMAND_UI(sessionwnd::kImpedance, &CMainFrame::OnUpdateImpedance)
ON_COMMAND(sessionwnd::kOffset, &CMainFrame::OnOffset)
ON_COMMAND(sessionwnd::kJump, &CMainFrame::OnJump)
ON_COMMAND(sessionwnd::kRecompute, &CMainFrame::OnRecalculate)
ON_COMMAND(sessionwnd::kRestart, &CMainFrame::OnRestart)
ON_COMMAND(sessionwnd::kAutoRejection, &CMainFrame::OnAutoRejection)
ON_COMMAND(sessionwnd::kLoadIdentical, &CMainFrame::OnLoadIdenticalSession)
ON_COMMAND(sessionwnd::kTextReport, &CMainFrame::OnSessionReport)
ON_COMMAND(sessionwnd::kTextReportItem, &CMainFrame::OnSessionReport)
ON_COMMAND(sessionwnd::kSessionReport, &CMainFrame::OnReportButton)
ON_COMMAND(sessionwnd::kExcelOptions, &CMainFrame::OnExcelOptions)
ON_COMMAND(sessionwnd::kVideoSound, &CMainFrame::OnVideoSound)
ON_UPDATE_COMMAND_UI(sessionwnd::kOffset, &CMainFrame::OnUpdateDeviceInputs)
ON_COMMAND(sessionwnd::kZero, &CMainFrame::OnZero)
ON_COMMAND(sessionwnd::kEventLabels, &CMainFrame::OnEventMarkerLabels)
ON_COMMAND(sessionwnd::kHideInstruments, &CMainFrame::OnHideInstruments)
ON_COMMAND(sessionwnd::kManageEventLabels, &CMainFrame::OnManageEventLabels)
ON_COMMAND(sessionwnd::kExcelReport, &CMainFrame::OnExcelReport)
ON_COMMAND(sessionwnd::kExcelReportItem, &CMainFrame::OnExcelReport)
ON_COMMAND(sessionwnd::kHrvReport, &CMainFrame::OnRunHrvTool)
ON_COMMAND(sessionwnd::kOutsideReportItem, &CMainFrame::OnVovuvererReport)
ON_COMMAND_RANGE(sessionwnd::kReportHtml, sessionwnd::kReportWord, &CMainFrame::OnReportFormat)
ON_COMMAND(sessionwnd::kInstrumentConnections, &CMainFrame::OnInstrumentConnections)
ON_COMMAND(sessionwnd::kHelpAbout, &CMainFrame::OnHelpAbout)
ON_COMMAND(sessionwnd::kVideoStorage, &CMainFrame::OnVideoStorage)
ON_COMMAND(sessionwnd::kChannelParameters, &CMainFrame::OnChannelParameters)
ON_COMMAND(sessionwnd::kEditVcSettings, &CMainFrame::OnEditVcSettings)
ON_UPDATE_COMMAND_UI(sessionwnd::kZero, &CMainFrame::OnUpdateDeviceInputs)
ON_COMMAND(sessionwnd::kSensorLocationsEeg, &CMainFrame::OnSensorLocations)
ON_UPDATE_COMMAND_UI(sessionwnd::kSensorLocationsEeg, &CMainFrame::OnUpdateSensorLocations)
ON_COMMAND(sessionwnd::kSensorLocations, &CMainFrame::OnSessionSensorLocations)
ON_UPDATE_COMMAND_UI(sessionwnd::kSensorLocations, &CMainFrame::OnUpdateSessionSensorLocations)
ON_COMMAND(sessionwnd::kPlatformCalibration, &CMainFrame::OnPlatformCalibration)
ON_UPDATE_COMMAND_UI(sessionwnd::kPlatformCalibration, &CMainFrame::OnUpdatePlatformCalibration)
ON_CONTROL_RANGE(EN_KILLFOCUS, sessionwnd::kMinimumEdit, sessionwnd::kThreshold2Edit, &CMainFrame::OnScaleEditKillFocus)
ON_EN_CHANGE(sessionwnd::kJumpEdit, &CMainFrame::OnJumpEditChange)
ON_NOTIFY_RANGE(UDN_DELTAPOS, sessionwnd::kMinimumSpin, sessionwnd::kThreshold2Spin, &CMainFrame::OnScaleSpin)
ON_NOTIFY(UDN_DELTAPOS, sessionwnd::kJumpSpin, &CMainFrame::OnJumpSpin)
// The run's commands.
ON_COMMAND(sessionwnd::kStart, &CMainFrame::OnStartCommand)
ON_COMMAND(sessionwnd::kStartButton, &CMainFrame::OnStartCommand)
ON_COMMAND(sessionwnd::kStop, &CMainFrame::OnStopCommand)
ON_COMMAND(sessionwnd::kStopButton, &CMainFrame::OnStopCommand)
ON_COMMAND(sessionwnd::kPauseMenu, &CMainFrame::OnPauseCommand)
ON_COMMAND(sessionwnd::kResumeMenu, &CMainFrame::OnResumeCommand)
ON_COMMAND(sessionwnd::kExit, &CMainFrame::OnExitCommand)
ON_COMMAND(sessionwnd::kShowStatistics, &CMainFrame::OnStatisticsButton)
ON_COMMAND(sessionwnd::kWholeSessionStatistics, &CMainFrame::OnWholeSessionStatistics)
ON_COMMAND(sessionwnd::kSelectedAreaStatistics, &CMainFrame::OnSelectedAreaStatistics)
ON_UPDATE_COMMAND_UI(sessionwnd::kSelectedAreaStatistics, &CMainFrame::OnUpdateSelectedAreaStatistics)
// The menu's and tool bar's small commands (MainFrameRunCommands.cpp); their
// items' rules are in MainFrameCommandRules.cpp.
ON_CONTROL_RANGE(EN_SETFOCUS, sessionwnd::kMinimumEdit, sessionwnd::kThreshold2Edit, &CMainFrame::OnScaleEditSetFocus)
ON_COMMAND(sessionwnd::kFreezeMenu, &CMainFrame::OnFreeze)
ON_COMMAND(sessionwnd::kFreeze, &CMainFrame::OnFreezeButton)
ON_COMMAND(sessionwnd::kPause, &CMainFrame::OnPauseButton)
ON_COMMAND_RANGE(sessionwnd::kSpeedHalf, sessionwnd::kSpeedEighth, &CMainFrame::OnReplaySpeed)
ON_CBN_SELCHANGE(sessionwnd::kSpeedCombo, &CMainFrame::OnSpeedComboChange)
ON_COMMAND_RANGE(sessionwnd::kStartDvdAndSession, sessionwnd::kStartDvdPauseSession, &CMainFrame::OnStartOption)
ON_COMMAND(sessionwnd::kAutoPause, &CMainFrame::OnAutoPause)
ON_COMMAND(sessionwnd::kSound, &CMainFrame::OnSoundSwitch)
ON_COMMAND(sessionwnd::kStatusBarView, &CMainFrame::OnStatusBarView)
ON_COMMAND(sessionwnd::kToolBarView, &CMainFrame::OnToolBarView)
ON_COMMAND(sessionwnd::kMovingPaper, &CMainFrame::OnGraphMode)
ON_COMMAND(sessionwnd::kTrace, &CMainFrame::OnGraphMode)
ON_COMMAND(sessionwnd::kScale1, &CMainFrame::OnScaleSwitch)
ON_COMMAND(sessionwnd::kScale2, &CMainFrame::OnScaleSwitch)
ON_COMMAND(sessionwnd::kScaleCoefficient, &CMainFrame::OnScaleCoefficient)
ON_COMMAND_RANGE(sessionwnd::kJumpByTime, sessionwnd::kJumpByActivity, &CMainFrame::OnJumpOption)
ON_COMMAND(sessionwnd::kRestoreGraph, &CMainFrame::OnRestoreGraph)
ON_COMMAND(sessionwnd::kSessionInfo, &CMainFrame::OnSessionInfo)
ON_COMMAND(sessionwnd::kSessionNotes, &CMainFrame::OnSessionNotes)
ON_COMMAND(sessionwnd::kBatteryLevel, &CMainFrame::OnBatteryLevel)
ON_COMMAND(sessionwnd::kEventTypeSettings, &CMainFrame::OnEventTypeSettings)
ON_COMMAND(sessionwnd::kActiveControlVersion, &CMainFrame::OnActiveControlVersion)
ON_COMMAND(sessionwnd::kHelpContents, &CMainFrame::OnHelpContents)
ON_MESSAGE(WM_HELP, &CMainFrame::OnHelpRequest)
ON_COMMAND_RANGE(sessionwnd::kFirstCdTrack, sessionwnd::kLastCdTrack, &CMainFrame::OnCdTrack)
ON_COMMAND(sessionwnd::kTemporaryMarkers, &CMainFrame::OnTemporaryMarkers)
ON_COMMAND(sessionwnd::kConfigureStatistics, &CMainFrame::OnConfigureStatistics)
// The screens (MainFrameScreenCommands.cpp).
ON_COMMAND_RANGE(sessionwnd::kEditScreen, sessionwnd::kEditScreen, &CMainFrame::OnEditScreen)
ON_COMMAND_RANGE(sessionwnd::kNewScreen, sessionwnd::kNewScreen, &CMainFrame::OnEditScreen)
ON_COMMAND_RANGE(sessionwnd::kScreen1, sessionwnd::kScreen5, &CMainFrame::OnScreenCommand)
ON_COMMAND(sessionwnd::kScreenOrder, &CMainFrame::OnScreenOrder)
ON_COMMAND(sessionwnd::kScreenInfo, &CMainFrame::OnScreenInfo)
ON_COMMAND_RANGE(sessionwnd::kBackgroundKeepRatio, sessionwnd::kBackgroundFit, &CMainFrame::OnBackgroundStyle)
END_MESSAGE_MAP()

void CMainFrame::OnTimeFrame(UINT id) { SetTimeFrame(id, true); }

void CMainFrame::OnUpdateGreyed(CCmdUI* cmdUI) { cmdUI->Enable(FALSE); }

void CMainFrame::CloseSoundSystem() {
  if (!TheProgramFeedback().system || !std::exchange(m_ownsSoundSystem, false)) return;
  ReleaseSoundSystem();
}

// The instruments let go of their sounds before the system goes.
void CMainFrame::ReleaseSoundSystem() {
  ProgramFeedback& program = TheProgramFeedback();
  for (CInstrument* instrument : Instruments()) instrument->ReleaseFeedbackSounds();
  program.system->close();
  program.system->release();
  program.system = nullptr;
}

void CMainFrame::ToggleProgramSound() {
  ProgramFeedback& program = TheProgramFeedback();
  program.soundOn = !program.soundOn;
  UpdateSplitterSound();
  if (program.soundOn) return;
  ResetAllFeedbackStates();
}

void CMainFrame::OnSoundManager() {
  // The manager only flips the program's flag; the window's own switch
  // then applies the change to the instruments, the menu and the sound
  // output, as if the user had used the switch.
  bool& soundOn = TheProgramFeedback().soundOn;
  const bool before = soundOn;
  OpenSoundManager(LoadLangString(kSplitterSoundText));
  if (soundOn == before) return;
  soundOn = before;
  OnSoundSwitch();
}

void CMainFrame::OnUpdateSoundManager(CCmdUI* cmdUI) {
  cmdUI->Enable(TheReviewState().sessionMode != kSessionReview && !m_bRunning && !m_strScreenName.IsEmpty());
}

bool CMainFrame::ReadRecordingForReview(double duration) {
  // Every block of the file is read, so the buffers hold the whole
  // recording even when it runs past the length asked for: a buffer sized
  // shorter would start over and lose the session's beginning.
  const double length = std::max(duration, RecordedLength());
  TheReviewState().sessionMode = kSessionReview;
  acq::Acquisition().m_values.reviewDuration = static_cast<float>(length);
  m_channelSet.SetProcessingMode(acq::kModeStored);
  WireInputs();
  return FillReviewBuffers(length);
}

bool CMainFrame::FillReviewBuffers(double duration) {
  if (!m_channelSet.ResizeConsumers(duration)) return false;
  m_channelSet.SeekTo(0.0, true);
  // The recording is processed from its start afresh: the filters and the
  // virtual channels (the statistics' running figures among them) take in
  // this reading alone, not an earlier one's end before it.
  m_channelSet.ResetAllProcessing();
  // Wiring the inputs woke every channel an instrument reads.
  RunOnlySessionGenerator();
  // The buffers keep what was read: review reads them by time, without
  // the swaps of a delivery.
  RecordingPassProgress progress(m_channelSet, RecordedLength(), this);
  while (m_channelSet.AcquireBlock(true, false) == 0) progress.Update();
  m_bReviewBuffersReplaced = false;
  return true;
}

acq::RunRecord& CMainFrame::PrepareRun() {
  g_runningFrame = this;
  m_run = acq::RunRecord{};
  m_run.set = &m_channelSet;
  m_run.deliver = &CMainFrame::DeliverToRunningFrame;
  m_run.window = m_hWnd;
  m_run.cameras = &TheReplayCameraPlayback();
  return m_run;
}

void CMainFrame::DeliverToRunningFrame() {
  if (!g_runningFrame) return;
  // After the step that wrote the values, so the file holds this block's.
  g_runningFrame->PublishLiveValues();
  g_runningFrame->CheckCpuLoad();
}
