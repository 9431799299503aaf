// The session window: the frame in which one live session is run and
// recorded, or one stored session is replayed or reviewed. It hosts the
// instruments of the shown screen (it is their CScreen) and answers their
// host operations from the session's channel set, carries the session's
// tool bar with its scale, time-frame, speed and jump controls, its menu,
// and the hardware commands of a running session. The review dialogs reach
// it through ISessionWindow, a running script through IScriptWindow.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "acquisition/AcquisitionThread.h"
#include "acquisition/CDBChannelSet.h"
#include "acquisition/ChannelSetInstance.h"
#include "datafiles/CNumEdit.h"
#include "datafiles/StatisticItems.h"
#include "dialogs/CVCRControl.h"
#include "instruments/CScreen.h"
#include "mfc/CComboBox.h"
#include "mfc/CEdit.h"
#include "mfc/CProgressCtrl.h"
#include "mfc/CScrollBar.h"
#include "mfc/CSpinButtonCtrl.h"
#include "mfc/CStatic.h"
#include "mfc/CStatusBar.h"
#include "mfc/CToolBar.h"
#include "mfc/CToolTipCtrl.h"
#include "reports/ReportSettings.h"
#include "review/ISessionWindow.h"
#include "review/ScreenDocument.h"
#include "scripts/IScriptWindow.h"
#include "session/ArtifactDetectors.h"
#include "session/CNoWheelComboBox.h"
#include "session/CTimeFrameCombo.h"
#include "session/LiveValuesFile.h"
#include "session/ScriptScreenBroadcasts.h"
#include "session/SessionBarControls.h"

namespace FMOD {
class Channel;
}
class CADODatabase;
class CConnectionInstrument;
class CDataConsumerBuffer;
class CDeviceInputsDialog;
class CDialog;
class CProtocol;
class CRecActivityCycles;
class CRecPhysChan;
class CRecSessions;
class CRecStepDurations;
class CRecVCSettings;
class CSettingsInstrument;
struct ScreenComponents;
class SessionToolBarImages;
class CWarningDlg;
struct TChannelOffsetRecord;


// An instrument the user hid on a screen.
struct HiddenInstrumentEntry {
  CString screenName;
  short controlId = 0;
};
std::vector<HiddenInstrumentEntry>& TheHiddenInstruments();

// Program-wide state that the session window reads and keeps beside its own
// members: options of the launcher and what outlives one window.
struct SessionWindowGlobals {
  bool twoMonitors = false;        // the program's two-monitor setting
  bool usesAudioCd = false;        // the session plays an audio CD
  bool loadWarningGiven = false;   // the processor-load warning was given
  DWORD lastLoadCheck = 0;         // milliseconds of the system timer
  DWORD liveStartTick = 0;         // the system timer when the live run started
  bool liveRunStarted = false;     // a live run has started in this window
  bool screenSwitching = false;    // the window has begun to leave its screen for another
  CInstrument* lastScaleInstrument = nullptr;
  CInstrument* currentDvdInstrument = nullptr;
  bool showSettingsEvents = false;  // events of type 11 take part in stepping
  float stimulusSeed = 0.0f;        // set by the evoked-potential instrument as it starts
};
SessionWindowGlobals& TheSessionWindowGlobals();

class CMainFrame : public CScreen, public ISessionWindow, public IScriptWindow {
 public:
  // Seconds of samples a live consumer buffer keeps for lookups.
  static constexpr double kLiveBufferSeconds = 10.0;
  static constexpr int kScreenSlots = 5;

  CMainFrame(CWnd* launcher, bool openDisplay, int sessionMode, int* createStatus, int cameras, bool usesDvd,
             bool launchOptionA, bool launchOptionB, bool launchOptionC);
  ~CMainFrame() override;

  // The session window that exists, or none.
  static CMainFrame* Current();

  // ---- Host operations of the instruments ----
  CWnd* GetStatusBar() override { return m_wndStatusBar.m_hWnd ? &m_wndStatusBar : nullptr; }
  bool CreateSessionBars() override;
  bool IsInstrumentHidden(int controlId) override;
  const CString& GetChannelSetName() override;
  int GetElapsedMilliseconds() override;
  void OnInstrumentSelected(CInstrument* previous) override;
  bool StoreSessionEvents() override;
  int DeliverPendingData() override;
  double GetCurrentSessionTime() override;
  void HideInstrument(int controlId) override;
  double GetSamplePeriod() override;
  // Switch n (from 1) is the n-th encoder's switch output.
  void SetEncoderSwitch(int number, bool on) override { m_channelSet.SetEncoderSwitch(number - 1, on); }
  double GetChannelValue(int channel, double time) override;
  bool ResolveChannelInput(int channel, bool& own, int& resolved) override;
  bool GetChannelBuffer(int channel, const float*& samples, int& count, int& rate) override;
  const float* GetChannelBlock(int channel, double start, double duration, int& count, BlockHeader& header, int item,
                               float& value) override;
  bool GetVirtChannelParameter(int channel, int kind, float& a, float& b) override;
  bool EditMarkerLabel(CWnd* parent, CString& label, int eventType, std::int64_t eventTimeMs) override;
  void ExportDataRange(double start, double end) override;
  // The report choices of the client database's Settings row.
  using ReportSettings = TReportSettings;
  // Report sections, as bits of Status and of the report's section masks.
  enum ReportSection : int {
    kReportNotes = 0x001, kReportGraphs = 0x002, kReportStatistics = 0x004, kReportMarkers = 0x008,
    kReportHistograms = 0x010, kReportFilters = 0x020, kReportSea = 0x040, kReportLissajous = 0x080,
    kReportSensorLocations = 0x100,
  };
  static bool ReadReportSettings(ReportSettings& settings) { return ::ReadReportSettings(settings); }
  static void WriteReportSettings(int changeMask, int newBits, const ReportSettings& values) {
    ::WriteReportSettings(changeMask, newBits, values);
  }
  // The predefined labels' editor over the window's labels record.
  void OnEventMarkerLabels();
  // The instrument visibility list of the current screen, with the
  // selected instrument's row preselected; while it is open every
  // instrument can be selected, so that any row can be highlighted.
  void OnHideInstruments();
  // The label manager of the reviewed session's events; "Events.dat" is
  // written when a label was saved in it.
  void OnManageEventLabels();
  // The report output: 0 HTML, 1 PDF, any other value a Word document;
  // kept in the program configuration and marked in the Options menu.
  void SetReportFormat(int format);
  // The save's move of the camera videos into the session folder: the
  // worker moves them while the wait box shows.
  void MoveVideosBehindWaitBox();
  static void MoveVideosThread(const CString& sessionFolder, CWarningDlg* box);
  void AddAVSyncEvents();
  afx_msg void OnReportFormat(UINT id);
  void OnVideoStorage();
  void OnChannelParameters();
  // Edit VC Settings (MainFrameVcSettings.cpp): the command's handler runs
  // the operation.
  void OnEditVcSettings();
  void EditVirtualChannelSettings();
  void CarryVcSettingsIntoSession(bool changed, bool rebuild, bool onBehalf);
  // False when the screen file cannot be opened or read.
  bool ReloadScreenWithSettingsInstruments();
  void RefreshZScoreInstruments();
  // False when the working copy cannot be read or lacks a shown channel.
  bool UpdateSettingsInstrumentsFromWorkingCopy();
  // The whole recording read through the processing again (the script's
  // activities for a script session), so that every instrument shows it
  // computed anew; the view comes back to the time it showed.
  void RecomputeReview();
  void ReplayRecordingFromStart();
  // An open-display recording replayed once through the processing behind
  // the progress box, with the segments when there are any; with false the
  // statistics lists are read again first. The statistics items take the
  // computed values.
  bool ProcessOpenDisplayData(bool keepStatisticsLists);
  // Recalculate (32924), Restart (32808) and the automatic rejection (32935).
  afx_msg void OnRecalculate();
  afx_msg void OnRestart();
  void RestartProcessing();
  afx_msg void OnAutoRejection();
  afx_msg void OnLoadIdenticalSession();
  // The text report (MainFrameSessionReport.cpp): the sections the shown
  // screen offers (none after a message when its file cannot be read), with
  // notes, statistics, markers and sensor locations as the session has them;
  // a changed review is processed again once the screen and the statistics
  // ask for it, before the session's own sections are looked for.
  std::optional<int> ScreenReportSections();
  std::optional<int> AvailableReportSections();
  afx_msg void OnSessionReport();
  afx_msg void OnReportButton();
  // Whether the window's rules (or, without one, a handler) enable the
  // command.
  bool ItemEnabledByRules(UINT command);
  void WriteSessionReport(int options, const ReportSettings& chosen);
  void RestoreReviewAfterReport();
  // A session whose settings changed while it ran (MainFrameSettingsAreas.cpp):
  // its settings areas from the settings-changed events in list order, the
  // first from 0 labelled "Iniciar" when the first change comes later,
  // changes at one time joined into one area, none starting at or after
  // the session's end.
  struct SettingsArea {
    CString label;
    double start = 0;
    double end = 0;
  };
  static std::vector<SettingsArea> SettingsAreas(double sessionLength);
  // The report's area list; false, and nothing written, without a settings
  // change. Then each statistics channel's value in every area, in tables
  // of at most six areas; false after a message when nothing can be
  // computed.
  bool WriteSettingsAreaTable(int& areaCount);
  bool WriteSettingsAreaStatistics(int areaCount);
  // What the window waits for the review to settle before the report's
  // pictures are taken.
  int m_nReportSettleMs = 1000;
  void UnloadSession();
  void EditVirtChannelSettings(int channel) override;
  void EnableMainControls(bool enable) override;
  bool HasActiveProtocol() override { return m_pProtocol != nullptr; }
  void SyncSessionTime() override;
  bool GetVirtChannelSettings(int channel, void* block, int& algorithm, bool withValue, float& value) override;
  int GetClientID() override;
  const CString& GetScreenName() override { return m_strScreenName; }
  // A session with a DVD instrument: finds and locks a video DVD, or asks
  // whether to go on without one.
  bool PrepareDvdDrive() override { return QueryStartSession(); }
  void ReleaseDvd() override { EndSessionUI(); }
  void RefreshDvdInstrument() override { OnSessionTick(); }
  void RebuildFeedbackStreamMenu() override { BuildAudioCdMenu(); }
  void SetUpDvdPlayer() override { BeginSessionUI(); }
  // The evoked-potential stimuli follow a replay only at 1x from its start.
  bool IsNormalSpeedReplay() override;
  bool ShowsRecordedCameraVideo() override;
  // The stimulus instrument's once-only messages may show again: a new
  // session window, or its screen reloaded after the screen designer.
  static void ResetStimulusMessages();
  // The running session's inputs of a converted instrument go to the
  // instrument that replaced it.
  void ReplaceDataCallbacks(CInstrument* from, const InputCallback* fromCallbacks, CInstrument* to,
                            const InputCallback* toCallbacks) override;
  // The window uses a DVD: outside review the start options can be chosen,
  // the DVD player is opened (text 2272 once when it cannot be) and the
  // drive's tray is locked.
  void BeginSessionUI();
  bool QueryStartSession();
  void EndSessionUI();
  // Keeps the shown screen's DVD instrument as the current one.
  void OnSessionTick();

  // ---- The review dialogs' view of the window ----
  void EditVirtChannelSettingsFromDialog(int channel, CWnd* owner) override;
  bool CanEditVirtChannelSettings() const override;
  bool GetActivityLabel(int& index, CString& label) override;
  CScreen* ShownScreen() override { return this; }
  CString GetCurrentScreenFile() override;
  UINT GetTimeFrameCommand() override { return static_cast<UINT>(m_nTimeFrameCommand); }
  void SetTimeRange(double start, double end) override { SetInstrumentsTimeRange(start, end); }
  void RedrawReview() override;
  void LetReviewSettle() override;

  // ---- Plain operations beside the host operations ----
  static HWND GetSessionWindowHandle();
  static double GetReplayTime();
  int GetEPGeneratorSeed(int channel);
  // Text of an event label key: a predefined label when there is one, else
  // the key's own character (keypad digits as digits, 58 to 64 nothing).
  CString GetEventLabelText(int labelId);
  // Gives the EMG inputs back the offsets of the last zero run when they
  // were taken for this channel set, and from then on has negative EMG
  // samples read as 0 (the acquisition's rmsEmgClampNegative).
  void ApplyStoredChannelOffsets();
  static int GetComboSelectionData(CComboBox& combo);
  void EditVcSettingsFromDialog(void* context, int channel);
  // The buffers the current screen reads, in list order.
  int CollectScreenBuffers(std::vector<CDataConsumerBuffer*>& out);
  // Takes the latest value of every statistic of the first list; 0.
  int SampleStatisticItems();
  bool IsChannelSetRunning();
  bool IsSessionAdvancing();
  void CancelInstrumentMode();
  void ForgetSensorLocationsWindow() { m_pSensorLocationsWnd = nullptr; }
  void ForgetConnectedChannelsWindow() { m_pConnectedChannelsWnd = nullptr; }
  // The event time before or after the replay time (the replay time when
  // there is none); the view scrolls to show it.
  double FindNeighbourEventTime(bool backward);
  // The step control's position among the listed events.
  int GetStepIndex(int direction);
  // The events the jump-to-event step control walks, in list order, with
  // their times (type-12 events shifted by the window's offset): one filter
  // for the step index, the count and the jump.
  struct ListedEvent {
    double time;
    int type;
  };
  std::vector<ListedEvent> ListedEvents() const;
  // The jump-to-event step control: text 2563 without listed events, else
  // the open control activated or a new one opened over the window.
  void OpenEventStepControl();
  // The Jump command in live and review: the kind of event chosen in the
  // jump list, then the step control over the events of that kind. In a
  // replay: to the time typed, the event or the activity chosen, within the
  // session or, in a script session, the current activity.
  void OnJump();
  void JumpInReplay();
  void JumpToReplayActivity(int slot);
  void JumpToReplayTime(double time);
  void ClearEventStepControl() { m_pEventStepControl = nullptr; }
  CVCRControl* EventStepControl() const { return m_pEventStepControl; }
  void ReportSilentWirelessEncoders();
  void RefreshConnectedChannelsWindow() { UpdateConnectedChannelsWindow(); }

  // ---- Tool bars, scale controls and menus ----
  bool BuildLiveToolBar();
  bool BuildReviewToolBar();
  bool CreateTimeFrameCombo(int x);
  bool CreateSpeedCombo(int x);
  static double GetScrollStep(double windowSeconds);
  void EnablePauseFreeze(bool on) override;
  void DisableRestoreButton();
  // Takes the edited value (0 minimum, 1 maximum, 2 and 3 thresholds, 4
  // reset both) into the instrument whose scale the controls show.
  void ApplyScaleEdit(int which);
  // The scale fields from the instrument's block (MainFrameScaleControls.cpp).
  void StoreScaleInfo(const ScaleInfo& info) override;
  void ShowScaleInfo(const ScaleInfo& info) override;
  void UpdateThresholdControls(const ScaleInfo& info) override;
  void UpdateScaleControls() override;
  // The axis the fields show: 0 or 1, -1 without a scale.
  int ShownScaleAxis() const;
  double ScaleFieldValue(int field) const;
  // The field's value in spin units (tenths, or whole units).
  int ScaleSpinUnits(double value) const;
  void SetScaleSpinPositions();
  void StepScaleValue(int delta, int field);
  void SetMenuTexts();
  void BuildAudioCdMenu();
  // Places the window for the current screen over one or two monitors (as
  // each screen is loaded, also after the designer).
  void FitScreensToMonitor();
  // Moves the window and scales the instruments to the rectangle; 0 when
  // nothing changed.
  int ResizeToRect(int left, int top, int right, int bottom);
  void RememberScreenRect(int left, int top, int right, int bottom);
  // The window's own moves and sizes by hand, when the screens are not
  // fitted to the monitor: a new size rescales the instruments.
  void TrackManualResize(bool entering);
  void HandleManualResize();
  // Moves and sizes the window and rescales the instruments in proportion
  // to the instrument area; unless told not to, remembers the rectangle
  // for the shown screen.
  void ResizeScreenArea(int left, int top, int right, int bottom, bool doNotRecord);
  void ScaleInstruments(double scaleX, double scaleY);
  // Where the instruments stand, in its own coordinates.
  CRect InstrumentAreaRect();
  // Applies a time-frame command 33061 to 33082: a fixed span, the length
  // of the script activity at the replay time or the whole session; marks
  // it in the menu (and the combo when asked) and shows the new window.
  void SetTimeFrame(UINT command, bool selectInCombo) override;
  std::optional<unsigned> TimeFrameSpan(UINT command) const;

  // ---- Instrument inputs and the delivery tick ----
  // Loads each screen once and ties its instruments' inputs to consumer
  // buffers, so that later screen switches find them ready.
  bool ConnectSessionScreens(const CString* screenNames, int count);
  bool ConnectScreenInstruments(const CString& screenName);
  // The folder of the channel set's screens, and a screen file of it opened
  // with its [ScreenInfo] row (a warning names the screen when it cannot be).
  CString ScreenFolder();
  bool OpenScreenFile(const CString& name);
  void CloseScreenFile();
  // Registers every input of the shown screen's instruments in the
  // delivery list; answers the number registered.
  int WireInputs();
  void UnwireInputs();
  int WiredInputCount() const;
  // The block tick: the processor-load check of a live session, then the
  // delivery to every registered input; answers the number of items.
  int CheckCpuLoad();
  void StartLiveValuesExport();
  // Copies the live values into "ChannelData.tmp": after each block, and
  // after each change of the run's state, which no block may follow.
  void PublishLiveValues() { m_liveValuesFile.Publish(m_channelSet.LiveHeader()); }
  // The run record the acquisition thread delivers through; its routine
  // runs the block tick of the window that filled it last.
  acq::RunRecord& PrepareRun();

  // ---- Sound ----
  bool OpenSoundSystem();
  void CloseSoundSystem();
  void ToggleProgramSound();
  // Review of a recording: reads all of it into the consumer buffers of the
  // instruments' inputs, sized for at least `duration` seconds. False when
  // the buffers cannot hold it.
  bool ReadRecordingForReview(double duration);
  // Reads the recording into the buffers again (the inputs are wired).
  bool FillReviewBuffers(double duration);
  // A replay of areas of the recording went through the channel set, so
  // the review's buffers no longer hold the recording.
  bool m_bReviewBuffersReplaced = false;

  // ---- Hardware commands ----
  void OnCalibration();
  void OnEncoderTypeVerification();
  void OnOffset();
  void OnZero();
  void OnPlatformCalibration();
  void CalibratePlatformAtStart();
  bool RunDeviceInputsDialog(CDeviceInputsDialog& dialog, ISessionChannelSet* channels = nullptr);
  // Sensor locations: edited in a modal dialog, looked up in one window of
  // their own per session window.
  void OnSensorLocations();
  void OnSessionSensorLocations();
  void OnUpdateSensorLocations(CCmdUI* cmdUI);
  void OnUpdateSessionSensorLocations(CCmdUI* cmdUI);
  // Whether "SettingsTemp.dat" holds a sensor location; a file that cannot
  // be opened or read is told over owner, or not at all without one.
  static bool HasSensorLocations(HWND owner);

  // ---- What a running script asks of the window ----
  CWnd* Window() override { return this; }
  CChannelSet* ChannelSet() override { return &m_channelSet; }
  IScriptScreen& Screen() override { return m_scriptScreen; }
  int SessionMode() override;
  TRunStatisticLists& StatisticLists() override { return m_statisticLists; }
  void SeekSessionTime(double time) override;
  void SetCurrentTimes(double time) override;
  bool StartPhaseAcquisition(double activityEnd, double phaseEnd, bool reset) override;
  bool StopLiveSession(bool informOnly) override;
  bool SwitchToScreen(const CString& screen) override;
  bool ScreenHasEPInstrument(const CString& screen) override;
  void ShowStepLabel(const CString& label) override;
  void SendPromptText(const CString& text) override;
  void PlayPromptSound(const CString& voice) override;
  void SetStatusPane3(const CString& text) override;
  void SetScriptPicture(const CString& name, bool keepRatio) override;
  bool InstructionStepMark() override { return m_bInstructionStepMark; }
  void SetInstructionStepMark(bool on) override { m_bInstructionStepMark = on; }
  bool ShowWhilePaused() override { return m_bShowWhilePaused; }
  void SetShowWhilePaused(bool on) override { m_bShowWhilePaused = on; }
  bool FreezeOn() override { return m_bFrozen; }
  void SetEarlyEndingDisplay(bool on) override { m_bEarlyEndingDisplay = on; }
  void ShowSessionClock(bool on) override { m_bShowSessionClock = on; }
  CString StepEndHint() const;
  void ResetDisplay() override { ResetInstruments(); }
  void LeavePausedDisplay(bool flag) override;
  void ResetFreeze() override;
  void CancelModes() override { CancelInstrumentMode(); }
  void SetActivityProgressRange(int milliseconds) override;
  void SetActivityProgressPos(int milliseconds) override;
  void RepaintActivityProgress() override;
  // The recorded cameras follow the script's replay; the media players
  // (MainFrameMediaPlayers.cpp) pause, play on and stop with its phases.
  bool CameraRecorded() override;
  void SyncCameraVideos(double time) override;
  void SetVideoPosition(double time, bool play) override;
  void SetCameraSpan(double start, double end) override;
  void StopCameraPlayers(bool hide) override;
  void PauseCameraRecording(bool hide) override;
  void ResumeCameraRecording(bool flag) override;
  void PauseMediaWindow(bool hide) override;
  void RestartMediaPlayers() override;
  void CloseCameraPlayers() override;
  void CloseMediaPlayers() override;
  std::vector<CInstrument*> VideoStreamInstruments();
  void SeekCameraPlayers(double time) override;
  int SeededVirtChannel() override { return m_nSeededVirtChannel; }
  void SetSeededVirtChannel(int channel) override { m_nSeededVirtChannel = channel; }
  int32_t GetVirtChannelSeed(int channel) override { return GetEPGeneratorSeed(channel); }
  INT_PTR ShowActivityStatistics(int activity) override;
  void EditVirtChannelSettings(int mode, CWnd* parent) override;
  void CalculateThresholds(IRunningProtocol& protocol) override;
  // The acquisition reached the phase's end; the script advances from the
  // message queue.
  LRESULT OnAcquisitionEnd(WPARAM reason, LPARAM);
  LRESULT OnScriptPhaseEnd(WPARAM, LPARAM);
  double ActivityEndTime() const { return m_dActivityEnd; }


  // ==== The live run: Start, Pause, Resume, Stop, saving, closing, review
  // navigation, the window's messages and the device messages ====
  // Run state beside m_bRunning, m_bPaused, m_bFrozen, m_bStopped (the
  // session ended), m_bBusy and m_dStopTime.
  bool m_bAutoPaused = false;       // the last pause came from the period end
  bool m_bStartedPaused = false;    // Start paused the session by the start option
  bool m_bDeferredSave = false;     // timer 3 runs the save
  bool m_bReviewFollows = false;    // closing to review or replay the session
  bool m_bReviewAfterLive = false;  // a review opened right after a recording
  bool m_bAllowAutoRejection = false;
  bool m_bInternetCheckedAfterConversion = false;
  bool m_bFitToActivity = false;  // the time frame follows the script's activities
  bool m_bFitToSession = false;   // the time frame shows the whole recording
  bool m_bDataLoss = false;  // an encoder stopped sending during the session
  double m_dPauseTime = 0.0;
  double m_dNextPauseTime = 0.0;
  int m_nCurrentActivityIndex = 0;
  int m_nReplaySpeed = 1000;
  int m_nMarkerCounter = 0;
  CString m_strDefaultStatusText;
  CString m_strStatusTexts[5];  // what each status pane shows
  std::atomic<int> m_nBusyInterlock{0};
  // Device losses (encoders 1 to 4, the balance platform).
  int m_nDeviceLossCount = 0;
  int m_nLostEncoders[4] = {-1, -1, -1, -1};
  bool m_bDeviceLost = false;
  bool m_bPausedBeforeLoss = false;
  bool m_bLowBattery = false;
  bool m_bPlatformWarned = false;  // the platform-absent notice before Start
  bool m_bPlatformCalibrated = false;  // a calibration of this session ended calibrated
  double m_dStimulusOffStart = -1.0;
  std::vector<int> m_avSyncChannels;
  // What the launcher is told when the window closes for another session.
  struct ReopenRequest {
    bool requested = false;
    bool openDisplay = false;
    int sessionMode = kSessionLive;
  } m_reopen;

  void StartLiveSession(bool fromCommand);
  // Start pressed and disabled, Jump disabled, Stop and Pause enabled.
  void ShowRunningButtons();
  void PauseLiveSession(bool keepDeliveryTimer);
  bool ResumeLiveSession(bool quiet);
  void EndFreeze();
  void ClearFreezeState();
  bool StartAcquisitionRun();
  bool StartAcquisitionThread(double endTime, bool withEndTime, bool resetVirtualChannels);
  bool StartAutoPausePeriod();
  static void PauseAudioOutput(bool paused);
  // A step's voice still playing when the run ends is cut off with it.
  static void StopPromptSound();
  // The synchronisation of a session's two encoders of the families that
  // have it, checked and, while the user asks to retry, the devices brought
  // up again: go on (synchronised, or without), stop the request, or close
  // the window (cancelled, or the encoders not had again after text 843).
  enum class EncoderSync { kGoOn, kStop, kClose };
  EncoderSync SynchroniseEncoders(bool checkAfterReconnect);
  // A retry, and the new start after a data loss of several encoders: the
  // bridge freed with the devices and the calibration, loaded again for the
  // session's devices, then the encoders opened again.
  EncoderSync ReconnectForSynchronisation();
  // The channel set's encoders opened again; text 843 when they cannot be.
  EncoderSync ConnectEncodersAgain();
  // 0 go on, 1 cancelled or the encoders could not be had again: the
  // caller closes the window. A reconnection is not checked again.
  int ResyncEncodersPrompt();
  bool PrepareSessionFolder();
  void UpdateSessionButtonsAfterStop();
  // The instruments, the time pane, a script session's caption and the
  // Pause button back to how a session starts them.
  void ResetSessionDisplay();
  void ShowStatusNotice(int kind);
  void SetStatusText(int pane, const CString& text);
  const CString& StatusText(int pane) const { return m_strStatusTexts[pane]; }
  void OfferAnotherSession();
  void SaveRecordedSession();
  void StoreSessionSettingsFile();
  bool StoreStimulusSeeds();
  void AddSettingsChangeEvents();
  int m_nSettingsChangeCounter = 0;  // numbers the changes the channel set does not describe
  void CloseSessionWindow();
  bool ResolveOpenAreaMarker();
  // The shown screen's Components table made to fit its media again, after
  // the user changed an instrument's sounds; clears the changed flag.
  void ResetScreenComponents();
  void FinishReplay();
  void EndReplay() { FinishReplay(); }
  // A script replay's end leaves the window as the session began, ready for
  // the next Start: no screen shown, the jump by activity, the script at its
  // start, the window at its first place and size, its caption, and the
  // script's picture or the prompt to press Start.
  void ResetScriptReplay();
  // What a script session's window shows before its Start.
  void ShowScriptSessionStart();
  bool m_bReplayReachedEnd = false;
  // The launcher takes the closed window back (it destroys it and starts
  // what m_reopen asks for); without one the window destroys itself from
  // its message queue.
  using ClosedHandler = std::function<void(CMainFrame&)>;
  static void SetClosedHandler(ClosedHandler handler);
  void HandOverToLauncher();
  bool PrepareAnotherRecording(bool fromReview);
  bool TakeReviewedSessionConfiguration();
  bool TakeFavouriteChannelSet();
  void UnlockDvdTray();

  // Statistics of the recording: the whole session's (33115) and those of
  // the marked areas (33116); the open-display statistic items of the
  // session's settings copy become the first list.
  bool LoadOpenDisplayStatistics();
  afx_msg void OnWholeSessionStatistics();
  afx_msg void OnSelectedAreaStatistics();
  afx_msg void OnUpdateSelectedAreaStatistics(CCmdUI* cmdUI);
  afx_msg void OnStatisticsButton();
  // Open-display statistics chosen again (MainFrameStatisticsSetup.cpp).
  afx_msg void OnConfigureStatistics();
  // The selected-area statistics changed the statistic items: the whole
  // session's must be computed again.
  bool m_bStatisticsRecompute = false;

  // ---- The Excel report (MainFrameExcelReport.cpp) ----
  // The session's statistics count and the names of the files its reports
  // write and open, from the working settings or the script.
  struct StatisticsReportSettings {
    int statistics = 0;
    CString workbook, exportFile, vovuvererFile;
    bool header = false;
  };
  bool ReadStatisticsReportSettings(StatisticsReportSettings& out, bool quiet);
  void UpdateExcelReportItem(CCmdUI& item);
  afx_msg void OnExcelReport();
  // ---- Reports of outside programs (MainFrameOutsideReports.cpp) ----
  void UpdateHrvReportItem(CCmdUI& item);
  // Every histogram of the shown screen shows all of the session's data.
  void ShowAllHistograms();
  afx_msg void OnRunHrvTool();
  // The outside report generator: its folder, as the item's rule last read
  // it from the registry; empty when it is not installed.
  CString m_strVovuvererFolder;
  void UpdateVovuvererReportItem(CCmdUI& item);
  // Excel Export Options (33087): review of an open display with a workbook.
  void UpdateExcelOptionsItem(CCmdUI& item);
  afx_msg void OnExcelOptions();
  afx_msg void OnVovuvererReport();
  // Writes Statistics.dat after reprocessing the session when a review
  // change or the selected-area statistics asked for it.
  void SaveSessionStatisticItems();
  // The report settings of a session with statistics; false after a
  // message (texts 280 and 281 when none are defined).
  bool ReadDefinedStatistics(StatisticsReportSettings& settings);
  // True, after text 189 with the name, unless the name is acceptable.
  bool RefuseReportFileName(const CString& name, bool acceptable);

  // Review set-up and automatic rejection.
  bool PrepareReviewData();
  // False when the rules cannot be read; `applied` tells whether any rule
  // replayed the recording.
  bool ApplySessionRejectionRules(bool& applied);
  void ApplyAutoRejection(int channel, int condition, double threshold, int scope, int bipolar);
  void ApplyRejectionRules(const std::vector<RejectionRule>& rules);
  // The whole recording once through the processing, into a buffer of the
  // channel at its rate; false when the channel has no samples.
  bool ReplayChannelSamples(int channel, const float*& samples, int& count, std::uint32_t& rate);
  CDataConsumerBuffer* ReviewBufferOf(int channel);
  void ReplayIntoReviewBuffers();
  // Of the evoked-potential generators of an open-display session only
  // the session's own is worked out in review.
  void RunOnlySessionGenerator();
  static bool ReviewBufferSamples(CDataConsumerBuffer& buffer, const float*& samples, int& count,
                                  std::uint32_t& rate);
  // Temporary markers (MainFrameTemporaryMarkers.cpp): the channel and kind
  // last chosen, and the long operation Esc may cancel through the review
  // hook.
  afx_msg void OnTemporaryMarkers();
  void PlaceTemporaryMarkers(int channel, int kind);
  // The markers of the channel's samples in the session's events, under the
  // wait cursor; answers how many there are, none when the channel never
  // switched (it held no value).
  std::optional<int> MarkChannelSwitches(const float* samples, int count, std::uint32_t rate, int kind);
  void RemoveClosePairs(double minOpposite);
  // Unlabelled events take their type's default label, user markers
  // numbered in list order; true when any was labelled.
  static bool LabelUnnamedEvents();
  int m_nTemporaryMarkerChannel = 0;
  int m_nTemporaryMarkerKind = 2;
  bool m_bTemporaryMarkers = false;
  int m_nLongOperation = 0;
  bool m_bCancelLongOperation = false;
  bool IsScriptSession() const { return !m_bOpenDisplay && m_pProtocol; }
  bool ScriptCompleted() const;

  // Review time navigation.
  void UpdateTimeScrollBar(double frame);
  bool StepReview(double delta);
  bool TrackThumb(int position);
  // Fit to Activity: the activity at scroll position `position` fills the
  // frame, unless it is the one shown (an index of -1 shows it anyway).
  void ShowActivityAt(int position);
  // The review moved to where the scroll bar stands.
  void ApplyReviewScrollPosition();
  bool CenterReviewOnTime(double time);
  void ShowReplayTime(double time);
  // The report's graph writers: a span of the recording shown in one frame
  // of whole seconds, with `start` the current time and the instruments
  // redrawn; then back to the recording's start (for fit to session, 33082,
  // the scroll range over the whole session again).
  void ShowReviewSpan(double start, double duration);
  void RewindReview(UINT command);
  void ShowReviewTime(const double* time) override;
  void UpdateReviewPosition(const double* time) override;
  // A zoomed line graph offers the restore of the review's window.
  void EnableReviewButton() override;
  // An instrument that cleared itself in review is given the data again
  // and shown at the replay cursor.
  void RefreshAtCurrentTime() override;
  // An instrument changed what its screen file holds (its file choice).
  void MarkScreenModified() override { m_bScreenModified = true; }
  bool m_bScreenModified = false;
  void SetReplaySpeed(int blockPeriodMs);
  void JumpToEvent(int n);
  void ScrollReview(int code);
  void ShowReviewWindow(double start, double cursor);
  // The review keys (a thread keyboard hook calls it); true when the key
  // did something.
  bool HandleReviewKey(UINT key, bool down, bool repeat);
  bool m_bReviewCtrl = false, m_bReviewShift = false, m_bReviewAlt = false;
  // The live hook (keys relayed as 34138) or the review hook (review keys),
  // by the window's mode; the window's set-up installs them, its close and
  // its destruction remove them.
  void InstallKeyboardHooks();
  static void RemoveKeyboardHooks();

  // Window messages of the run.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void AddUserMarker(int key);
  void StepScript(int kind);
  void RequestBloodPressureReading();
  LRESULT OnRelayedKey(WPARAM key, LPARAM flags);
  LRESULT OnSessionTimeAdvanced(WPARAM milliseconds);
  LRESULT OnAcquisitionEnded(WPARAM code);
  bool m_bRelayCtrl = false;

  // Device and application messages.
  LRESULT OnSensorDataError(WPARAM, LPARAM began);
  LRESULT OnEncoderSyncFailure(WPARAM, LPARAM);
  LRESULT OnDeviceStateChanged(WPARAM encoder, LPARAM state);
  LRESULT OnDeviceDataGap(WPARAM encoder, LPARAM length);
  LRESULT OnAcquisitionOverload(WPARAM, LPARAM);
  LRESULT OnCpuLoadWarning(WPARAM, LPARAM);
  LRESULT OnStimulusFullScreen(WPARAM, LPARAM);
  LRESULT OnStimulusNotFullScreen(WPARAM, LPARAM);
  LRESULT OnBalancePlatformState(WPARAM present, LPARAM);
  CString ListLowBatteryDevices();
  // The warning window of data errors and processor load: one at a time,
  // a second request only activates it.
  void ShowWarningWindow(const CString& text, const CString& title);
  void CloseWarningWindow();
  // The evoked-potential stimulation, stopped while the data cannot be
  // trusted and started again when it can.
  CInstrument* EvokedPotentialInstrument();
  void StopStimulationForLoss();
  bool ClosedForEncodersOutOfStep();
  void StopStimulation();
  void RestartStimulation();
  bool m_bStimulationRestart = false;
  // Wireless encoders (message 32806).
  LRESULT OnWirelessEncoderState(WPARAM encoder, LPARAM event);
  LRESULT OnEncoderWaitEnded(WPARAM timedOut, LPARAM);
  LRESULT OnDeleteRecordedVideo(WPARAM camera, LPARAM diskFull);
  void WaitForEncoderData(const CString& text);
  void PauseForEncoderSilence();
  void ResumeAfterEncoderSilence();
  std::atomic<bool> m_bWaitingForEncoder{false};
  bool m_bEncoderSilence = false;  // an encoder of the wireless suite sends no data
  bool m_bPausedBeforeSilence = false;
  int m_nGapMarks[4] = {-1, -1, -1, -1};
  int m_nGapCount = 0;
  CWarningDlg* m_pEncoderWaitNotice = nullptr;

  void OnTimer(UINT_PTR id);
  afx_msg void OnStartCommand();
  afx_msg void OnStopCommand();
  afx_msg void OnPauseCommand();
  afx_msg void OnResumeCommand();
  afx_msg void OnExitCommand();
  // ==== end of the live run ====

  // ==== Menu and tool-bar commands and the rules that enable and check
  // their items ====
  // Items with a rule are decided here before the message map is asked;
  // a tool-bar command takes a pending scale-field edit first.
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;
  // Enables and checks the item when it has a rule; false when it has none.
  bool UpdateCommandState(CCmdUI& item);
  // Review, not running, or running and paused: not while frozen.
  bool IsIdle() const;
  // The running script's current step shows instructions: no pause then.
  bool InInstructionStep() const;
  // A script past its first step, in a timed step.
  bool ScriptPastFirstStep() const;
  // The scale field that has the focus (0 to 3), or -1.
  int m_nEditFocus = -1;
  // Applies the focused scale field and forgets the focus.
  void CommitPendingScaleEdit();
  afx_msg void OnScaleEditSetFocus(UINT id);
  afx_msg void OnFreeze();
  afx_msg void OnFreezeButton();
  afx_msg void OnPauseButton();
  afx_msg void OnReplaySpeed(UINT id);
  afx_msg void OnSpeedComboChange();
  afx_msg void OnStartOption(UINT id);
  afx_msg void OnAutoPause();
  afx_msg void OnSoundSwitch();
  afx_msg void OnStatusBarView();
  afx_msg void OnToolBarView();
  afx_msg void OnGraphMode();
  afx_msg void OnScaleSwitch();
  afx_msg void OnScaleCoefficient();
  afx_msg void OnJumpOption(UINT id);
  // Sets the jump option of the command (by time, event or activity) with
  // its menu mark and the jump controls it needs, also when it is set.
  void ApplyJumpOption(UINT id);
  afx_msg void OnRestoreGraph();
  afx_msg void OnSessionInfo();
  afx_msg void OnSessionNotes();
  afx_msg void OnBatteryLevel();
  afx_msg void OnEventTypeSettings();
  // The graphs draw event marks as the program's event type settings say.
  static void TakeEventMarkerLook();
  afx_msg void OnActiveControlVersion();
  afx_msg void OnHelpContents();
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM request);
  // The audio CD's track that the screen plays, by number from 0.
  FMOD::Channel* CdChannel();
  void GoToCdTrack(int track);
  std::optional<int> GetCurrentCdTrack();
  afx_msg void OnCdTrack(UINT id);
  void UpdateCdTrackItem(CCmdUI& item);
  // The text of the session information box.
  CString ComposeSessionInformation();
  // The resume a user asked for is running.
  bool m_bResumeRequested = false;

  // ---- The window's sizing and the synchronisation sensor
  // (MainFrameWindowEvents.cpp) ----
  static UINT AvSyncNotConnectedMessage();
  LRESULT OnAvSyncNotConnected();
  void OnWindowSized(UINT type);

  // ---- The screen designer (MainFrameDesigner.cpp) ----
  // The designer or its light variant runs (the process list is read).
  static bool IsScreenDesignerRunning();
  // Starts the designer for the shown screen, or a blank one after 33084,
  // with the window disabled until it ends.
  void LaunchScreenDesigner(const CString& program);
  bool ConfirmDesignerInReview();
  bool ScreenFileReadable();
  CConnectionInstrument* ActiveConnectionLink();
  void PollScreenDesigner();
  void ReloadScreensAfterDesigner();
  void FinishReloadAfterDesigner();
  void TakeSavedScreenName(const CString& name);
  CString DesignerScreenName() const;
  // What the screens need once the designer changed them
  // (MainFrameDesignerReload.cpp): false when the reload ends there.
  bool CheckScreenFiles();
  std::vector<CString> SessionScreenFiles() const;
  bool TakeScreenComponents(const ScreenComponents& found);
  void CheckAudioCdAfterDesigner();
  // False when the user gave up the session for want of the sensor.
  bool AwaitSyncSensor(const ScreenComponents& found);
  bool CheckDvdAfterDesigner(const ScreenComponents& found);
  void TakeVideoInstrumentCount(int count);
  // The replay went on without the synchronisation sensor, for the rest of
  // the program's run.
  static bool s_bReplayWithoutSyncSensor;
  afx_msg void OnEditScreen(UINT id);
  void UpdateDesignerItem(CCmdUI& item);
  bool m_bBlankScreen = false;
  bool m_bDesignerStarted = false;  // from the designer's start to the end of the reload after it
  HANDLE m_hDesigner = nullptr;

  // ---- Screen commands (MainFrameScreenCommands.cpp) ----
  afx_msg void OnScreenCommand(UINT id);
  // Leaves the shown screen for m_nCurrentScreen; a recording marks the
  // change with the screen left.
  void PrepareScreenSwitch();
  void MarkScreenChange();
  void ReloadScreen();
  void StoreScreenTimeFrame();
  afx_msg void OnScreenOrder();
  ScreenDocument CurrentScreenDocument();
  afx_msg void OnScreenInfo();
  afx_msg void OnBackgroundStyle(UINT id);
  void StoreScriptBackgroundStyle(int style);
  void UpdateBackgroundStyleItem(CCmdUI& item);

  // ---- State (names as the window's other parts use them) ----
  CWnd* m_pLauncher;
  bool m_bOpenDisplay;
  int* m_pCreateStatus;
  int m_nCameras;
  // The capture devices the launcher chose for the session's cameras.
  std::vector<std::u16string> m_cameraDevices;
  // A live run records the session's cameras from its first Start; cameras
  // opened before it (a change of the video sound) go on recording then.
  void StartSessionCameras();
  // Opens the session's cameras for the live run, shown in their movie
  // instruments; they stand paused until the run starts.
  void OpenLiveCamerasEarly();
  // A recorded session's screen opens the session's camera videos in its
  // first and next movie instruments at the replay time; a live screen
  // takes the cameras that are open into its movie instruments.
  void OpenScreenCameras();
  void RestoreVideoPage();
  // The camera windows and the DVD player leave the shown screen's
  // instruments, hidden, before the instruments go: a window goes with the
  // window it is in.
  void ParkVideoWindows();
  afx_msg void OnVideoSound();
  // The camera slots take the first and the next movie instrument of the
  // shown screen.
  void AssignCameraInstruments();
  // The session's DVD player follows the shown screen's DVD instrument
  // (none): opened for it outside review (text 2272 once when it cannot
  // be), parked in the session window without one.
  void ShowScreenDvd(CInstrument* dvd);
  // The DVD at Start: shown in its instrument and playing, whichever start
  // option holds (the second keeps the session paused meanwhile).
  void StartSessionDvd();
  // The start option "start the DVD but pause the session": the session
  // stands paused at its beginning while the disc plays.
  void HoldSessionAtStart();
  // Opens the DVD player when there is none; a failure is told once.
  void OpenDvdPlayerOnce();
  bool m_bDvdErrorShown = false;
  bool m_bUsesDvd;
  bool m_bLaunchOptionA;
  bool m_bLaunchOptionB;
  bool m_bLaunchOptionC;
  bool m_bReplayOptionC;

  bool m_bJumpValueSet = false;
  int m_nJumpSeconds = 0;
  int m_nJumpOption = -1;
  int m_nVcEditChannel = 0;
  void* m_pVcEditContext = nullptr;
  bool m_bVcEditFromDialog = false;
  bool m_bInitialised = false;
  bool m_bBarsBuilt = false;
  bool m_bHardwareCommandRunning = false;
  bool m_bAutoPause = false;
  bool m_bStartOptionsSet = false;
  bool m_bRecordingStarted = false;
  bool m_bWaitingForData = false;
  bool m_bHasDeviceDetail = false;
  CString m_strDeviceDetail;
  CString m_strScreenName;
  CString m_strSessionFolder;
  CProtocol* m_pProtocol = nullptr;  // the running script; none in an open-display session
  ScriptScreenBroadcasts m_scriptScreen{*this};
  bool m_bInstructionStepMark = false;
  bool m_bShowWhilePaused = false;
  bool m_bEarlyEndingDisplay = false;
  bool m_bShowSessionClock = true;
  int m_nSeededVirtChannel = 0;
  double m_dActivityEnd = 0.0;
  CString m_strStepLabel;
  int m_nVcEditMode = 0;
  CString m_strScriptPicture;
  bool m_bScriptPictureKeepsRatio = false;
  // Until a script session runs, its window shows the script's picture, or
  // without one a prompt to press Start; the prompt hides while the script
  // runs.
  void RestoreBackgroundPicture();
  void ShowStartPrompt(bool show);
  CStatic m_wndStartPrompt;
  HFONT m_hGuiFont = nullptr;
  bool m_bRunning = false;
  bool m_bPaused = false;
  bool m_bFrozen = false;
  bool m_bStopped = false;
  double m_dSessionTime = 0.0;
  int m_nTimeFrameCommand = 0;
  int m_nScaleIndex = -1;
  bool m_bWholeUnits = false;
  bool m_bBusy = false;
  double m_dStopTime = 0.0;
  bool m_bPlatformCalibrating = false;
  bool m_bExcludedInputsNoticeShown = false;
  int m_nEventTotal = 0;
  int m_nEventTypeFilter = 0;
  double m_dType12Offset = 0.0;
  bool m_bScreensResizedAutomatically = false;
  bool m_bScreensResizedManually = false;
  CRect m_rcBeforeSizing;
  // The user is moving or sizing the window by hand.
  bool m_bSizing = false;
  CWnd* m_pConnectedChannelsWnd = nullptr;
  // What the jump-to-event step control asks and tells the window.
  class EventSteps : public StepControlled {
   public:
    explicit EventSteps(CMainFrame& frame) : m_frame(frame) {}
    void ShowStep(int step) override { m_frame.JumpToEvent(step); }
    void OnStepControlClosed() override { m_frame.ClearEventStepControl(); }
    int GetEventStepIndex(int direction) override { return m_frame.GetStepIndex(direction); }

   private:
    CMainFrame& m_frame;
  };
  EventSteps m_eventSteps{*this};
  CVCRControl* m_pEventStepControl = nullptr;
  CWnd* m_pSensorLocationsWnd = nullptr;
  ScaleInfo m_ScaleInfo;
  // One list per script activity; an open-display session uses the first.
  TRunStatisticLists m_statisticLists{};
  // The shown screen's rectangle as it was designed ([ScreenInfo]).
  CRect m_rcDesign;

  // Screens resized for the monitors, by name.
  struct ResizedScreen {
    CString name;
    RECT rect{};
  };
  std::vector<ResizedScreen> m_ResizedScreens;
  // Writes the sizes the resized screens were shown at into their files;
  // the first screen that cannot be written ends the save.
  void SaveResizedScreens();
  bool SaveResizedScreen(const ResizedScreen& screen);
  // At closing: offers to keep the screens' new sizes, then forgets them.
  void OfferToSaveResizedScreens();

  // The tool bar and the controls embedded in it, the status bar.
  CSessionToolBar m_wndToolBar;
  std::unique_ptr<SessionToolBarImages> m_toolBarImages;
  std::unique_ptr<CToolTipCtrl> m_pToolTip;
  CScaleEdit m_wndScaleEdits[4];
  CStatic m_wndScaleLabels[4];
  CSpinButtonCtrl m_wndScaleSpins[4];
  CScrollBar m_wndScrollBar;
  CStatic m_wndJumpLabel;
  CEdit m_wndJumpEdit;
  CSpinButtonCtrl m_wndJumpSpin;
  CNoWheelComboBox m_wndSpeedCombo;
  CTimeFrameCombo m_wndTimeFrameCombo;
  CStatusBar m_wndStatusBar;
  CProgressCtrl m_wndProgress;

  // ---- Creation, session loading and the screens ----
  // The launcher creates the window with menu 1005; everything that makes
  // it usable happens in its creation handler, which writes the creation
  // status: 0 ready, 2 the encoder type confirmation was cancelled, -1 any
  // other failure (the launcher then shows text 722).
  // A plain class (no cursor, brush or icon) and no sunken client edge.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  afx_msg int OnCreate(LPCREATESTRUCT create);
  // The launcher's last word before it shows the window.
  void RefreshInstruments() { RefreshAllInstruments(); }
  // Resets the per-session state and loads the session through the loader
  // of its kind; for an evoked-potential session it also finds the screen
  // of the stimulus and checks a stored session's seeds.
  bool LoadSessionIntoWindow();
  bool LoadOpenDisplaySession();
  bool LoadScriptObject();
  void LoadScriptSession();
  void LoadRecordedSessionFiles();
  // Warns once when screens link videos on the internet and the machine
  // cannot reach it; true when no warning was needed.
  bool CheckInternetConnection();
  bool ShowCurrentScreen(bool restartDisplay);
  bool LoadScreen(const CString& screenName);
  // Sets the evoked-potential channel from the screen's [EPInstrument] row.
  bool FindEpInstrumentOnScreen(const CString& channelSetFile, const CString& screenFile, bool showMessage);
  void ActivateScreenBuffers();
  void FindDvdInstrument();
  // The marks of a stored script session's activities, steps and prompts,
  // and the stored events, on the shown screen's time axes.
  void MarkScriptTimeline();
  void MarkStoredEvents();
  void UpdateJumpControls(bool enable);
  // Menu 1005 as the session mode and the kind of session need it.
  void AdaptMenuToSession();
  // The caption's first part: the session mode, its kind and the client.
  CString SessionCaptionPrefix();
  // Builds the caption (its first part and what follows, the shown screen)
  // and shows it; RestoreCaption shows the first part alone again once the
  // screen is gone.
  void UpdateCaption(const CString& suffix);
  void RestoreCaption();
  CString m_strCaption;

  // A screen of the session and whether this window has shown it.
  struct SessionScreen {
    CString name;
    bool shownOnce = false;
  };
  int m_nScreenCount = 0;
  CString m_strScreenFiles[kScreenSlots];
  CString m_strScreenDescriptions[kScreenSlots];
  int m_nCurrentScreen = 0;  // 1-based; 0 no screen chosen
  std::vector<SessionScreen> m_screenList;
  int m_nScriptScreenCount = 0;
  bool m_bHasAVSyncEntries = false;
  bool m_bBloodPressureUnitUsed = false;
  bool m_bScreenShown = false;
  // The statistics the session defines (the open-display rows of the
  // mode, or the script's): counted when the window is made, again when
  // the open-display statistics are chosen anew, and read by the stop, the
  // reports and the statistics commands.
  int m_nStatisticsCount = 0;
  // A live open-display session made with automatic pauses on (and a
  // period they accept): Freeze stays grey while it is set.
  bool m_bAutoPauseArmed = false;
  bool m_bMultipleEEG = false;
  int m_nSampleDelaySyncMode = 0;
  int m_nSyncSensorCount = 0;
  int32_t m_nSyncSensors[40] = {};
  CString m_strSessionFileName;
  int m_nEPChannel = 0;
  int m_nEPChannelCopy = 0;
  CString m_strEPScreenName;
  CString m_strDuration;
  // Of the channel set: virtual channels, those of output type 1, sensors
  // with an impedance check, with zeroing, with an offset check.
  bool m_bChannelSetFeatures[5] = {};
  bool m_bVideoSoundAvailable = false;
  // Whether the session has a sound for its videos, and the Video Sound item
  // greyed or checked by it.
  void SetVideoSoundItem();
  short m_nEncoderIds[4] = {-1, -1, -1, -1};
  // Program-wide: the reprocessing of stored sessions, during which their
  // stored setting changes are not applied.
  static bool s_bReprocessing;
  // The sound library's version as an old installation would report it;
  // 0 asks the library.
  static unsigned s_reportedSoundVersion;

 private:
  std::unique_ptr<CProtocol> m_ownedProtocol;
  int CreateSession(LPCREATESTRUCT create);
  bool CreateStatusBars();
  bool CountSessionStatistics(CString& pane1);
  bool ReadSessionSettings(bool& showVerification);
  void CountSessionEEGSensors();
  int ConfirmEncoderType(bool showVerification);
  bool ReadEncoderIds();
  bool ReadSessionRow();
  void FindStoredEpChannel(CRecSessions& session);
  void SetUpReplayJump();
  bool HasEvokedPotentialGenerator() const;
  bool OpenEventLabels();
  void CloseEventLabels();
  void ApplyStoredOffsets(CRecPhysChan& emg, const TChannelOffsetRecord& stored);
  void ReleaseSoundSystem();
  void AdaptOptionsMenu(CMenu& options);
  // "Start Options" of the Options menu: offered with a DVD instrument and
  // a drive for it, checked as the session starts the DVD.
  void AdaptStartOptions(CMenu& options, bool dvdDriveFound);
  void OfferStartOptions(CMenu* options);
  bool CheckStoredSeeds();
  bool HaveStatisticItems();
  // Whether any activity's statistic list holds an item.
  bool StatisticListsHoldItems() const;
  bool ShowSessionStatistics();
  // The stored session's events file, when there is one (false without);
  // a file that gives no events is told.
  bool LoadStoredSessionEvents();
  void ShowStopStatistics();
  bool SelectedAreasAvailable() const;
  int RunSelectedAreaStatistics(int mode, bool hasLineGraphs);
  bool ReadScreenHasLineGraphs(bool& hasLineGraphs);
  bool ReadScreenChoice();
  void RegisterScreenButtons();
  bool IsReadableName(const CString& name);
  bool ConnectSessionChannelSet(const CString& channelSetFile);
  void ApplyStoredSettingChanges();
  bool RunReviewSetUp();
  double RecordedLength() const;
  void ShowReviewedScreen();
  void ApplyScreenTimeFrame();
  bool PrepareScreenInstruments();
  void GiveFrequencyRange(CSettingsInstrument& instrument);
  void SetVcEditable(CInstrument& instrument, CRecVCSettings& vcSettings);
  void EnableShownGenerators(CRecVCSettings& vcSettings);
  SessionScreen* FindSessionScreen(const CString& name);
  void AddTimelineMark(double time, int type, const CString& label);

 public:
 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  afx_msg void OnScaleEditKillFocus(UINT id);
  afx_msg void OnJumpEditChange();
  afx_msg void OnScaleSpin(UINT id, NMHDR* header, LRESULT* result);
  afx_msg void OnJumpSpin(NMHDR* header, LRESULT* result);
  afx_msg void OnTimeFrame(UINT id);
  afx_msg void OnUpdateGreyed(CCmdUI* cmdUI);
  afx_msg void OnUpdateCalibration(CCmdUI* cmdUI);
  afx_msg void OnUpdateEncoderTypeVerification(CCmdUI* cmdUI);
  afx_msg void OnUpdateDeviceInputs(CCmdUI* cmdUI);
  afx_msg void OnImpedance();
  afx_msg void OnUpdateImpedance(CCmdUI* cmdUI);
  afx_msg void OnUpdatePlatformCalibration(CCmdUI* cmdUI);
  afx_msg void OnSoundManager();
  afx_msg void OnUpdateSoundManager(CCmdUI* cmdUI);
  afx_msg void OnInstrumentConnections();
  afx_msg void OnHelpAbout();
  DECLARE_MESSAGE_MAP()

 private:
  static void DeliverToRunningFrame();
  static bool IsInstrumentLive(void* host, CInstrument* instrument);
  // The two encoder families whose encoders keep a common clock.
  static bool RunsSynchronisedFamily();
  void CreateScaleGroup(int index, const CString& label);
  void CreateJumpGroup(int x);
  bool LoadSessionToolBar(UINT resource);
  void FillTimeFrames(CComboBox* combo, CMenu* menu);
  void AddToolTips(std::initializer_list<UINT> commands);
  void ShowScaleButton();
  void SetJumpText(int seconds);
  // The jump field, its spin and the jump time back at 0.
  void ResetJumpTime();
  void WriteSettingsRow();
  void ScrollViewTo(double time);
  void ApplyStoredCalibration();
  CDataConsumerBuffer* ConsumerFor(CInstrument* instrument, int index, const InputDescriptor& input, bool& skip);
  int RecordedSeconds() const;

  CDBChannelSet& m_channelSet;
  CLiveValuesFile m_liveValuesFile;
  acq::RunRecord m_run;
  bool m_ownsSoundSystem = false;
  bool m_bTwoMonitorsFound = false;
  RECT m_rcPrimaryWork{};
  RECT m_rcSecondWork{};
  RECT m_rcSpanning{};
  bool m_bHasSecondMonitor = false;
  RECT m_rcBars{};
  RECT m_rcClient{};
  SIZE m_frameBorder{};
};
