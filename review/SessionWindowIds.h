// The numbers of the session window: its menu and tool bars, the commands
// of both, the controls embedded in the tool bar and its private messages.
#pragma once

namespace sessionwnd {

// Resources.
inline constexpr unsigned kMenu = 1005;
inline constexpr unsigned kLiveToolBar = 1010;
inline constexpr unsigned kReviewToolBar = 3005;

// Commands.
enum Command : unsigned {
  kStart = 32773,
  kStop = 32774,
  kScale1 = 32780,
  kScale2 = 32781,
  kPauseMenu = 32782,
  kResumeMenu = 32783,
  kFreezeMenu = 32784,
  kScreen1 = 32800,
  kScreen5 = 32804,
  kStatusBarView = 32805,
  kRestart = 32808,
  kExit = 32900,
  kStartButton = 32901,
  kStopButton = 32902,
  kPause = 32903,
  kSessionReport = 32914,
  kShowStatistics = 32915,
  kRestoreGraph = 32916,
  kSound = 32917,
  kFreeze = 32920,
  kScaleCoefficient = 32922,
  kJump = 32923,
  kRecompute = 32924,
  kAutoRejection = 32935,
  kSpeedHalf = 32939,
  kSpeedEighth = 32943,
  kSessionInfo = 32945,
  kHideInstruments = 32951,
  kEditVcSettings = 32952,
  kEditScreen = 32968,
  kConfigureStatistics = 32974,
  kMovingPaper = 32983,
  kTrace = 32984,
  kEventLabels = 32988,
  kBatteryLevel = 32991,
  kScreenOrder = 32996,
  kChannelParameters = 33000,
  kImpedance = 33004,
  kZero = 33005,
  kOffset = 33006,
  kCalibration = 33010,
  kJumpByTime = 33026,
  kJumpByEvent = 33027,
  kJumpByActivity = 33028,
  kStartDvdAndSession = 33029,
  kStartDvdPauseSession = 33030,
  kEncoderTypeVerification = 33036,
  kVideoSound = 33038,
  kFirstTimeFrame = 33061,
  kLastFixedTimeFrame = 33080,
  kFitToActivity = 33081,
  kFitToSession = 33082,
  kNewScreen = 33084,
  kTextReport = 33089,
  kExcelReport = 33090,
  kExcelOptions = 33087,
  kHrvReport = 33091,
  kActiveControlVersion = 33096,
  kLoadIdentical = 33102,
  kTemporaryMarkers = 33113,
  kWholeSessionStatistics = 33115,
  kSelectedAreaStatistics = 33116,
  kEventTypeSettings = 33118,
  kFirstCdTrack = 33121,
  kLastCdTrack = 33221,
  kManageEventLabels = 33222,
  kBackgroundKeepRatio = 33239,
  kBackgroundFit = 33240,
  kAutoPause = 33243,
  kReportHtml = 33245,
  kReportPdf = 33246,
  kReportWord = 33247,
  kVideoStorage = 33251,
  kSessionNotes = 33254,
  kScreenInfo = 33255,
  kSensorLocationsEeg = 33256,
  kPlatformCalibration = 33257,
  kSensorLocations = 33262,
  // The review report button's drop-down menu.
  kTextReportItem = 33085,
  kExcelReportItem = 33086,
  kOutsideReportItem = 33258,
  kSoundManager = 8500,
  kInstrumentConnections = 8535,
  kToolBarView = 59392,
  kHelpAbout = 57664,
  kHelpContents = 57670,
};

// Controls of the tool bars.
enum Control : int {
  kMinimumEdit = 11111,
  kMaximumEdit = 11112,
  kThreshold1Edit = 11113,
  kThreshold2Edit = 11114,
  kTimeFrameCombo = 11115,
  kJumpEdit = 11117,
  kReviewScrollBar = 11133,
  kSpeedCombo = 8423,
  kMinimumSpin = 5009,
  kMaximumSpin = 5010,
  kThreshold1Spin = 5011,
  kThreshold2Spin = 5012,
  kJumpSpin = 5013,
};

// Timers of the run: the reload after the screen designer, the
// review-or-replay question after a save, and the deferred save of a script
// stopped early (also the end of a notice).
inline constexpr unsigned kReloadTimer = 1;
inline constexpr unsigned kReloadTimerDelay = 100;
inline constexpr unsigned kReviewQuestionTimer = 2;
inline constexpr unsigned kDeferredSaveTimer = 3;
// The screen designer's end is polled with timer 5.
inline constexpr unsigned kDesignerTimer = 5;
// A live window looks for a balance platform to calibrate once, just after
// it has been created and shown.
inline constexpr unsigned kCreationTimer = 8;
inline constexpr unsigned kCreationTimerDelay = 300;

// Panes of the status bar: notices, the session time, the last marker.
inline constexpr int kStatusPane = 0;
inline constexpr int kTimePane = 3;
inline constexpr int kRecordingPane = 4;

// Private messages.
inline constexpr unsigned kProcessorLoadWarning = 32770;
// Posted when the acquisition reached a script phase's end.
inline constexpr unsigned kScriptPhaseEnd = 34140;
// Posted by a closed window to itself when no launcher takes it back.
inline constexpr unsigned kReleaseSessionWindow = 34141;
// Posted by a closed window to the launcher that opened it, which takes it
// back and starts what the window asked for.
inline constexpr unsigned kSessionWindowHandedBack = 34150;
// Relayed keys of a running session (the live keyboard hook).
inline constexpr unsigned kRelayedKey = 34138;
// The device messages of the session window.
inline constexpr unsigned kDeviceDataError = 32772;
inline constexpr unsigned kDeviceStateChanged = 32773;
inline constexpr unsigned kDeviceDataGap = 32776;
inline constexpr unsigned kStimulusFullScreen = 32777;
inline constexpr unsigned kStimulusNotFullScreen = 32778;
inline constexpr unsigned kBalancePlatformState = 32799;
inline constexpr unsigned kWirelessEncoderState = 32806;
// Posted by the wireless encoders' waiting thread when its wait is over
// (wParam 1: it timed out with the encoders still silent).
inline constexpr unsigned kEncoderWaitEnded = 34142;

}  // namespace sessionwnd
