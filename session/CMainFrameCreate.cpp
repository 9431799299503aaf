// The session window's creation: everything that makes the window usable
// runs once in its creation handler, before the launcher shows it. The
// result decides whether the launcher shows the window (status 0), closes
// quietly (2, the encoder type confirmation was cancelled) or reports that
// the main screen could not be loaded (-1).
#include <utility>

#include "Common/RenderEngine/AudioProbes.h"
#include "acquisition/SoundErrors.h"
#include "datafiles/ChannelSetInspections.h"
#include "datafiles/ContentCopySupport.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/Folders.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/SessionValues.h"
#include "datafiles/StatisticsCleanup.h"
#include "datafiles/TextNumbers.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "dialogs/CCheckEncoderType.h"
#include "gdi/Icons.h"
#include "instruments/AudioFeedback.h"
#include "instruments/ReviewState.h"
#include "datafiles/SessionEventStore.h"
#include "session/CFocuslineDlg.h"
#include "session/CMainFrame.h"
#include "session/CameraRecording.h"
#include "session/SessionDevices.h"
#include "session/CpuLoadMeter.h"
#include "session/EventLabelsDatabase.h"
#include "datafiles/GlobalOptions.h"
#include "session/SessionNumbers.h"
#include "review/SessionWindowIds.h"
#include "win32/WinError.h"

using namespace sessionwnd;

namespace {

constexpr int kStatusFailed = -1;
constexpr int kStatusCancelled = 2;
constexpr UINT kProgramIcon = 1005;

constexpr int kTextActivityProgress = 670;
constexpr int kTextError = 1051;
constexpr int kTextOldSoundLibrary = 1292;

constexpr unsigned kRequiredSoundVersion = 0x43603;
constexpr int kSessionSoundChannels = 150;

struct StatusPane {
  UINT id;
  int width;
};
constexpr StatusPane kStatusPanes[] = {{5015, 363}, {5016, 125}, {11131, 175}, {11132, 265}, {5018, 50}};

// Counts the rows of a query, or -1 when the database refuses it.
long CountQueryRows(CADODatabase& database, const CString& sql) {
  CADORecordset rows(&database);
  try {
    rows.Open(CADORecordset::openQuery, sql, true);
  } catch (CADOException* e) {
    e->Delete();
    return -1;
  }
  if (rows.GetRecordCount() > 0) rows.MoveLast();
  const long count = rows.GetRecordCount();
  rows.Close();
  return count;
}

// The library's message texts use numbered inserts of eight hexadecimal
// digits.
CString FormatVersionText(const CString& text, unsigned found, unsigned required) {
  CString result = text;
  CString insert;
  insert.Format(u"%08x", found);
  result.Replace(u"%1!08x!", insert);
  insert.Format(u"%08x", required);
  result.Replace(u"%2!08x!", insert);
  result.Replace(u"\\n", u"\n");
  return result;
}

}  // namespace

unsigned CMainFrame::s_reportedSoundVersion = 0;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(0);
  if (!CScreen::PreCreateWindow(cs)) return FALSE;
  cs.dwExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
  return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT create) {
  const int status = CreateSession(create);
  if (m_pCreateStatus) *m_pCreateStatus = status;
  return status == 0 ? 0 : -1;
}

int CMainFrame::CreateSession(LPCREATESTRUCT create) {
  SetIcon(LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(kProgramIcon)), TRUE);
  if (CScreen::OnCreate(create) == -1) return kStatusFailed;
  // The instruments live in the client window; a window without it still
  // works with the frame as their parent.
  CreateClientWindow();
  ResetSessionFlags();
  TheReviewState().multiSettingsSession = false;
  ClearSessionEventList();
  ClearBloodPressureList();
  ClearAVSyncList();
  ClearSessionSegmentList();
  if (!CreateStatusBars()) return kStatusFailed;
  SetMenuTexts();
  m_bAutoPauseArmed = InLiveSession() && m_bOpenDisplay && GlobalOptions.Auto_Pause != 0 &&
                      IsAutoPausePeriodValid(GlobalOptions.Auto_Pause_Period);
  AdaptMenuToSession();
  bool showVerification = true;
  if (!ReadSessionSettings(showVerification)) return kStatusFailed;
  m_bMultipleEEG = false;
  if (InLiveSession()) {
    if (auto* launcher = dynamic_cast<CFocuslineDlg*>(m_pLauncher))
      m_bBloodPressureUnitUsed = launcher->m_bBloodPressureUnitOpen;
    CountSessionEEGSensors();
    const int confirmed = ConfirmEncoderType(showVerification);
    if (confirmed != 0) return confirmed;
    if (auto setMode = acq::Acquisition().m_deviceFunctions.SetSampleDelaySyncMode) setMode(m_nSampleDelaySyncMode);
    if (!ReadEncoderIds()) return kStatusFailed;
  }
  SetDisplayMode(GlobalOptions.TraceMode != 0 ? 1 : 0);
  if (!InReviewSession() && !OpenSoundSystem()) return kStatusFailed;
  // A splitter of an earlier session's screen no longer owns the sounds.
  TheReviewState().splitterPresent = false;
  ResetStimulusMessages();
  cameras::RearmCameraError();
  if (!CreateSessionBars()) return kStatusFailed;
  m_controlBar = &m_wndToolBar;
  LayoutClientWindow(false);
  if (!RemoveStatisticsOfMissingChannels(m_bOpenDisplay, false, m_hWnd,
                                         m_bOpenDisplay ? CString() : Program().m_strCurrentScriptFile))
    return kStatusFailed;
  if (!ReadSessionRow()) return kStatusFailed;
  if (m_bLaunchOptionB && !InReviewSession()) CheckInternetConnection();
  if (!LoadSessionIntoWindow() || !m_bScreenShown) return kStatusFailed;
  m_bLaunchOptionC = false;
  TheSessionWindowGlobals().liveStartTick = 0;
  TheSessionWindowGlobals().liveRunStarted = false;
  if (TheReviewState().sessionMode == kSessionReplay) SetUpReplayJump();
  // Only a session whose launcher made the calibration object, for sensors
  // that need it: a live run started again after a replay has none.
  const SessionDeviceState& devices = TheSessionDeviceState();
  if (InLiveSession() && devices.calibrationCreated && devices.calibrationFlag &&
      acq::Acquisition().m_deviceFunctions.QuerySensorCalibration)
    OnCalibration();
  if (TheReviewState().sessionMode == kSessionReplay)
    SetReplaySpeed(1000);
  else if (!OpenEventLabels())
    return kStatusFailed;
  // Negative EMG samples read as 0 only once this window has given the
  // inputs their stored offsets; a live session records its own setting
  // changes from none.
  acq::Acquisition().m_values.rmsEmgClampNegative = false;
  if (InLiveSession()) {
    ClearMultiSettingsList();
    ApplyStoredChannelOffsets();
  } else {
    m_strDuration = FormatSecondsHMS(acq::Acquisition().m_values.reviewDuration);
  }
  ShowReplayTime(0.0);
  UpdateScaleControls();
  // Keys reach the window through the thread's hook only once the session
  // is loaded: markers, script keys and F11/F12 live, the review cursor in
  // review.
  InstallKeyboardHooks();
  m_bStopped = false;
  InspectChannelSetFeatures(m_hWnd, &m_bChannelSetFeatures[0], &m_bChannelSetFeatures[1], &m_bChannelSetFeatures[2],
                            &m_bChannelSetFeatures[3], &m_bChannelSetFeatures[4]);
  SetVideoSoundItem();
  BuildAudioCdMenu();
  TheCpuLoadMeter().Open();
  m_bInitialised = true;
  if (InLiveSession()) SetTimer(kCreationTimer, kCreationTimerDelay, nullptr);
  return 0;
}

// The status bar's five panes and the activity progress bar inside it,
// shown for a script session; the tool tips the bars register with.
bool CMainFrame::CreateStatusBars() {
  m_pToolTip = std::make_unique<CToolTipCtrl>();
  if (!m_pToolTip->Create(this, 0)) return false;
  if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR)) return false;
  UINT ids[std::size(kStatusPanes)];
  for (size_t i = 0; i < std::size(kStatusPanes); ++i) ids[i] = kStatusPanes[i].id;
  m_wndStatusBar.SetIndicators(ids, static_cast<int>(std::size(ids)));
  for (size_t i = 0; i < std::size(kStatusPanes); ++i)
    m_wndStatusBar.SetPaneInfo(static_cast<int>(i), kStatusPanes[i].id, 0, kStatusPanes[i].width);
  g_strMessage = LoadLangString(kTextCannotOpen);
  CString pane1;
  if (!CountSessionStatistics(pane1)) return false;
  const DWORD visible = m_bOpenDisplay ? 0 : WS_VISIBLE;
  if (!m_wndProgress.Create(WS_CHILD | visible, CRect(0, 0, 1, 1), &m_wndStatusBar, 1)) return false;
  m_wndProgress.SendMessage(PBM_SETSTEP, 100, 0);
  m_wndStatusBar.SetPaneText(1, pane1);
  return true;
}

// The statistics the session defines: the reviewed or recorded rows of the
// settings copy for an open display, the script's own for a script.
bool CMainFrame::CountSessionStatistics(CString& pane1) {
  CADODatabase database;
  if (m_bOpenDisplay) {
    if (!OpenDataFile(database, g_strDataRoot + u"\\SettingsTemp.dat")) {
      ShowSessionWarningWithName(m_hWnd, kTextCannotOpen, u"SettingsTemp.dat");
      return false;
    }
    const long count = CountQueryRows(
        database, CString(u"SELECT * FROM ODStatistics WHERE Review = ") + (InReviewSession() ? u"TRUE" : u"FALSE"));
    database.Close();
    if (count < 0) {
      ReportOutdatedDataFile(m_hWnd, u"SettingsTemp.dat");
      return false;
    }
    m_nStatisticsCount = static_cast<int>(count);
    return true;
  }
  const CString& script = Program().m_strCurrentScriptFile;
  if (!contentcopy::IsPlainName(script) || !OpenDataFile(database, g_strDataRoot + u"\\Scripts\\" + script)) {
    ShowSessionWarningWithName(m_hWnd, kTextCannotOpen, script);
    return false;
  }
  CRecStatistic statistics(&database, false);
  if (!CADORecordset::OpenTableChecked(&statistics, true)) return false;
  if (statistics.GetRecordCount() > 0) statistics.MoveLast();
  m_nStatisticsCount = static_cast<int>(statistics.GetRecordCount());
  statistics.Close();
  if (!InReviewSession()) pane1 = LoadLangString(kTextActivityProgress);
  return true;
}

// The options the window takes from the client's [Settings] row; a script
// replayed or reviewed becomes the row's last script of that kind.
bool CMainFrame::ReadSessionSettings(bool& showVerification) {
  CRecSettings row(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&row, false)) return false;
  if (row.GetRecordCount() == 0) {
    row.Close();
    return false;
  }
  showVerification = row.ShowVerificationOnStart;
  GlobalOptions.Sound = row.Sound ? 1 : 0;
  TheProgramFeedback().soundOn = row.Sound;
  GlobalOptions.TraceMode = row.TraceMode ? 1 : 0;
  const CString& script = Program().m_strCurrentScriptFile;
  const int mode = TheReviewState().sessionMode;
  CString* stored = mode == kSessionReplay   ? &row.ScriptFileName
                    : mode == kSessionReview ? &row.ReviewScriptFileName
                                             : nullptr;
  if (!m_bOpenDisplay && stored && stored->CompareNoCase(script) != 0) {
    row.Edit();
    *stored = script;
    row.Update();
  }
  row.Close();
  return true;
}

// Several EEG sensors on inputs C to J of one encoder whose protocol lets
// the bridge delay samples run that encoder in step.
void CMainFrame::CountSessionEEGSensors() {
  int countCToJ = 0;
  int total = 0;
  CountEEGSensors(countCToJ, total, m_hWnd, m_nSyncSensorCount, m_nSyncSensors,
                  static_cast<int>(std::size(m_nSyncSensors)));
  m_nSampleDelaySyncMode = 0;
  if (total <= 1) return;
  m_bMultipleEEG = true;
  const int protocol = g_nCurrentEncoderProtocol;
  if (countCToJ > 1 && g_nNumberOfEncoders == 1 && protocol != 0 && protocol != 4) m_nSampleDelaySyncMode = 1;
}

// Protocols 2 and 3 ask the user to confirm the encoders unless the row
// already holds this session's and asks not to be shown; any other protocol
// just records them. Answers 0, or the creation status to end with.
int CMainFrame::ConfirmEncoderType(bool showVerification) {
  if (m_bLaunchOptionC) return 0;
  const int protocol = g_nCurrentEncoderProtocol;
  if (protocol == 2 || protocol == 3) {
    CRecSettings row(&Program().m_dbClients);
    if (!CADORecordset::OpenTableChecked(&row, true)) return kStatusFailed;
    const bool same = row.NumberOfEncoders == g_nNumberOfEncoders && row.EncoderProtocolID == protocol &&
                      row.ChannelSetEncoderID == g_nCurrentEncoderID;
    row.Close();
    if (!showVerification && same) return 0;
    CCheckEncoderType dialog(CCheckEncoderType::kSessionOpening, this);
    return dialog.DoModal() == IDCANCEL ? kStatusCancelled : 0;
  }
  CRecSettings row(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&row, false)) return kStatusFailed;
  if (row.GetRecordCount() > 0) {
    const short encoder = g_nCurrentEncoderID;
    row.Edit();
    row.NumberOfEncoders = g_nNumberOfEncoders;
    row.EncoderProtocolID = protocol;
    row.ChannelSetEncoderID = encoder;
    row.EncoderID1 = encoder;
    row.EncoderID2 = g_nNumberOfEncoders >= 2 ? encoder : static_cast<short>(-1);
    row.EncoderID3 = g_nNumberOfEncoders >= 3 ? encoder : static_cast<short>(-1);
    row.EncoderID4 = g_nNumberOfEncoders >= 4 ? encoder : static_cast<short>(-1);
    row.Update();
  }
  row.Close();
  return 0;
}

bool CMainFrame::ReadEncoderIds() {
  CRecSettings row(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&row, true)) return false;
  m_nEncoderIds[0] = row.EncoderID1;
  m_nEncoderIds[1] = row.EncoderID2;
  m_nEncoderIds[2] = row.EncoderID3;
  m_nEncoderIds[3] = row.EncoderID4;
  row.Close();
  return true;
}

// Live and replay play feedback sounds. A library that cannot start leaves
// the session without sound; one older than the program needs ends the
// creation.
bool CMainFrame::OpenSoundSystem() {
  ProgramFeedback& program = TheProgramFeedback();
  if (program.system) ReleaseSoundSystem();
  FMOD::System* system = nullptr;
  FMOD_RESULT result = FMOD_System_Create(&system);
  if (result != FMOD_OK) {
    ShowSoundError(result);
    if (system) system->release();
    return true;
  }
  unsigned version = 0;
  ShowSoundError(system->getVersion(&version));
  if (s_reportedSoundVersion != 0) version = s_reportedSoundVersion;
  if (version < kRequiredSoundVersion) {
    const CString text = LoadLangString(kTextError) + u"\n" +
                         FormatVersionText(LoadLangString(kTextOldSoundLibrary), version, kRequiredSoundVersion);
    MessageBox(text, g_strAppTitle, MB_OK | MB_ICONERROR);
    system->close();
    system->release();
    return false;
  }
  result = system->init(kSessionSoundChannels, FMOD_INIT_NORMAL, nullptr);
  if (result != FMOD_OK) {
    ShowSoundError(result);
    system->close();
    system->release();
    return true;
  }
  program.system = system;
  m_ownsSoundSystem = true;
  return true;
}

// The session's row of [Sessions] names the file the session was made
// from; a stored open display also finds its evoked-potential channel.
bool CMainFrame::ReadSessionRow() {
  CRecSessions session(&Program().m_dbClients);
  CString sql;
  sql.Format(u"SELECT * FROM Sessions WHERE ClientID = %d AND SessionID = %d", g_nCurrentClientID, g_nCurrentSessionID);
  try {
    session.Open(CADORecordset::openQuery, sql, true);
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, u"csdb.qzr");
    return false;
  }
  m_strSessionFileName = session.GetRecordCount() > 0 ? session.FileName : CString();
  if (m_bOpenDisplay && !InLiveSession()) FindStoredEpChannel(session);
  session.Close();
  return true;
}

void CMainFrame::FindStoredEpChannel(CRecSessions& session) {
  CADODatabase channelSet;
  const CString& setName = GetChannelSetName();
  if (contentcopy::IsPlainName(setName) && OpenDataFile(channelSet, g_strDataRoot + u"\\Channels\\" + setName)) {
    CString sql;
    sql.Format(u"SELECT * FROM VirtualChannels WHERE AlgorithmID = %d", kEvokedPotentialAlgorithm);
    CRecVirtChan generators(&channelSet);
    bool found = false;
    try {
      generators.Open(CADORecordset::openQuery, sql, true);
      if (generators.GetRecordCount() == 1) {
        m_nEPChannel = m_nEPChannelCopy = generators.VChannelNumber;
        found = true;
      }
      generators.Close();
    } catch (CADOException* e) {
      e->Delete();
    }
    channelSet.Close();
    if (found) return;
  }
  if (session.GetRecordCount() == 0) return;
  const CString stem = m_strSessionFileName.Left(m_strSessionFileName.GetLength() - 4);
  const CString screens[] = {session.Screen1FileName, session.Screen2FileName, session.Screen3FileName,
                             session.Screen4FileName, session.Screen5FileName};
  for (const CString& screen : screens) {
    if (screen.IsEmpty() || !contentcopy::IsPlainName(screen)) continue;
    if (!FileExists(g_strDataRoot + u"\\Screens\\" + stem + u"\\" + screen)) continue;
    if (FindEpInstrumentOnScreen(m_strSessionFileName, screen, false)) {
      m_nEPChannelCopy = m_nEPChannel;
      return;
    }
  }
}

// A replay jumps by time (open display) or by activity (script) unless the
// session stimulates evoked potentials, whose replay cannot jump.
void CMainFrame::SetUpReplayJump() {
  CMenu* menu = GetMenu();
  const bool generator = HasEvokedPotentialGenerator();
  if (!generator) {
    m_nJumpOption = m_bOpenDisplay ? 0 : 2;
    if (menu)
      menu->CheckMenuRadioItem(kJumpByTime, kJumpByActivity, m_bOpenDisplay ? kJumpByTime : kJumpByActivity,
                               MF_BYCOMMAND);
    if (m_bOpenDisplay) return;
  }
  if (m_wndJumpEdit.m_hWnd) {
    m_wndJumpEdit.SetWindowText(u"");
    m_wndJumpEdit.EnableWindow(FALSE);
  }
  if (m_wndJumpSpin.m_hWnd) m_wndJumpSpin.EnableWindow(FALSE);
  if (generator) m_wndToolBar.EnableButton(kJump, FALSE);
}

bool CMainFrame::HasEvokedPotentialGenerator() const {
  for (uint32_t i = 0; i < m_channelSet.VirtualCount(); ++i)
    if (m_channelSet.VirtualAt(i)->algorithm == kEvokedPotentialAlgorithm) return true;
  return false;
}

// The event-label database stays open with its labels record while the
// window lives.
bool CMainFrame::OpenEventLabels() {
  ProgramObjects& program = Program();
  return OpenEventLabelsDatabase(m_hWnd, program.m_dbLabels) &&
         CADORecordset::OpenTableChecked(&program.m_recLabels, false);
}

void CMainFrame::CloseEventLabels() {
  ProgramObjects& program = Program();
  if (program.m_recLabels.IsOpen()) program.m_recLabels.Close();
  if (program.m_dbLabels.IsOpen()) program.m_dbLabels.Close();
}

// Video sound needs a voice input beside live cameras, or a replayed camera
// video with its sound; a review has none.
void CMainFrame::SetVideoSoundItem() {
  bool available = false;
  if (InLiveSession()) {
    available = m_nCameras > 0 && HasVoiceCaptureDevice();
  } else if (TheReviewState().sessionMode == kSessionReplay) {
    for (int camera = 1; camera <= 2 && !available; ++camera) {
      CString base;
      base.Format(u"%s\\Camera%d", static_cast<LPCTSTR>(m_strSessionFolder), camera);
      available = FileExists(base + u".m4v") || FileExists(base + u".avi");
    }
    available = available && FileExists(m_strSessionFolder + u"\\Camera1.mp3");
  }
  m_bVideoSoundAvailable = available;
  CMenu* menu = GetMenu();
  if (!menu) return;
  if (!available)
    menu->EnableMenuItem(kVideoSound, MF_BYCOMMAND | MF_GRAYED);
  else
    menu->CheckMenuItem(kVideoSound, MF_BYCOMMAND | (GlobalOptions.VideoSound ? MF_CHECKED : MF_UNCHECKED));
}
