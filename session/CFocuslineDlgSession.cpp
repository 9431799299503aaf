// The launcher's side of a session window: opening it, giving the launcher
// back (or opening the next run) when it closes, the six buttons hidden
// while a session is prepared or shown, and the balance platform relay.
#include <iterator>
#include <optional>

#include "datafiles/DataFileReading.h"
#include "datafiles/CCheckScreenComponents.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileQueries.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionFolders.h"
#include "datafiles/SessionSettingsTemp.h"
#include "datafiles/TextNumbers.h"
#include "datafiles/WorkingProtocolFile.h"
#include "db/CADOException.h"
#include "db/ClientRecords.h"
#include "db/SettingsRecords.h"
#include "review/CSelectReviewScreens.h"
#include "review/ScreenChoiceColumns.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/SessionValues.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "datafiles/BusyCursor.h"
#include "session/CFocuslineDlg.h"
#include "session/CMainFrame.h"
#include "datafiles/GlobalOptions.h"
#include "session/SessionDevices.h"
#include "session/SessionNumbers.h"
#include "review/SessionWindowIds.h"

namespace {

constexpr int kTextMainWindowNotLoaded = 722;
// The session window's own status when it has already told the user why
// it could not be made.
constexpr int kCreateStatusReported = 2;
constexpr int kRestartLive = 0;
constexpr int kRestartReview = 2;

}  // namespace

bool CFocuslineDlg::OpenSessionWindow(bool openDisplay, int mode, int cameras, bool needsDvd, bool dvdZoom,
                                      bool hasVideo) {
  std::optional<CBusyCursor> busy(std::in_place);
  int status = 0;
  m_bOpenDisplaySession = openDisplay;
  auto* frame = new CMainFrame(this, openDisplay, mode, &status, cameras, needsDvd, dvdZoom, hasVideo,
                               m_bRestartRequested);
  m_pSessionWindow = frame;
  if (mode == kSessionLive) frame->m_cameraDevices = m_selectedCameraDevices;
  const DWORD style = kSessionWindowStyle | (GlobalOptions.ScreenAutoResizing != 0 ? WS_BORDER : WS_THICKFRAME);
  // A frame that cannot be created has deleted itself.
  if (!frame->Create(nullptr, _T(""), style, CRect(0, 0, 1024, 768), this, MAKEINTRESOURCE(sessionwnd::kMenu))) {
    m_pSessionWindow = nullptr;
    m_hSessionWindow = nullptr;
    m_bRestartRequested = false;
    busy.reset();
    if (status != kCreateStatusReported)
      ShowAppMessage(m_hWnd, LoadLangString(kTextMainWindowNotLoaded), MB_OK | MB_ICONERROR);
    OnSessionWindowClosed();
    return false;
  }
  m_hSessionWindow = frame->m_hWnd;
  if (mode == kRestartReview) {
    frame->SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    frame->SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
  }
  m_bRestartRequested = false;
  frame->ShowWindow(SW_SHOW);
  frame->UpdateWindow();
  EnableWindow(FALSE);
  return true;
}

void CFocuslineDlg::OnSessionWindowClosed() {
  m_hSessionWindow = nullptr;
  CloseBloodPressureUnit();
  TheHiddenInstruments().clear();
  ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EnableWindow(TRUE);
  if (!m_bRestartRequested) {
    ShowLauncherButtons(true);
    SetTimer(m_nReleaseTimer, kReleaseTimerPeriod, nullptr);
    m_bReleaseTimerStarted = true;
    return;
  }
  if (m_pSessionWindow != nullptr) {
    m_pSessionWindow->DestroyWindow();
    m_pSessionWindow = nullptr;
  }
  InvalidateRect(nullptr, TRUE);
  UpdateWindow();
  const int mode = m_nRestartMode;
  if (mode == kRestartReview && !ChooseReviewRestartScreens()) {
    m_bRestartRequested = false;
    ShowLauncherButtons(true);
    return;
  }
  if (mode == kRestartLive && !ReconnectForLiveRestart()) {
    m_bRestartRequested = false;
    ShowLauncherButtons(true);
    return;
  }
  OpenSessionWindow(m_bOpenDisplaySession, mode, m_nSessionCameraNeed, m_bSessionNeedsDvd, false, m_bSessionHasVideo);
}

// A live run again: the devices come back as they were, bound to the
// encoders of the settings row for the wireless sensors.
bool CFocuslineDlg::ReconnectForLiveRestart() {
  std::optional<CBusyCursor> busy(std::in_place);
  if (!ConnectSessionDevices(*this)) {
    ReleaseSessionDevices();
    return false;
  }
  const DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  // The wireless sensors come back bound to the encoders the Settings row
  // names, as read at start-up.
  if (g_nCurrentEncoderProtocol == kWirelessProtocol) {
    const int named = static_cast<int>(std::size(g_strEncoderSerialNumbers));
    for (int i = 0; i < g_nNumberOfEncoders && i < named; ++i) {
      if (table.AssignDeviceHandle(g_strEncoderSerialNumbers[i].GetString(), i) > 0) {
        busy.reset();
        ShowAppMessage(m_hWnd, LoadLangString(kTextCannotReassign), MB_OK | MB_ICONWARNING);
        ReleaseSessionDevices();
        return false;
      }
    }
  }
  if (!table.AutoSetupChannels()) {
    busy.reset();
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotSetUpChannels), MB_OK | MB_ICONWARNING);
    ReleaseSessionDevices();
    return false;
  }
  table.DropChannels();
  return true;
}

// The review screens of the recorded session: those its working settings
// name, else the user's choice; either way the Settings row keeps them.
bool CFocuslineDlg::ChooseReviewRestartScreens() {
  CRecSettings row(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&row, false) || row.IsEOF()) return false;
  ReviewScreenChoice choice;
  if (!ReadRecordedReviewScreens(choice)) return false;
  if (!choice.fromSettings && !ChooseReviewScreens(row, choice)) return false;
  row.Edit();
  WriteRRScreens(row, choice.count, choice.names);
  row.RRChannelSetFileName = Program().m_strCurrentChannelSetFile;
  row.Update();
  row.Close();
  m_nSessionCameraNeed = choice.cameras;
  m_bSessionNeedsDvd = choice.dvd;
  m_bSessionHasVideo = choice.video;
  return true;
}

// The working copy's review settings; fromSettings stays false when it has
// none. False after a message, which the launcher owns: a table of an older
// layout is told as the session's "Settings.dat" the copy was made from.
bool CFocuslineDlg::ReadRecordedReviewScreens(ReviewScreenChoice& choice) {
  CString reviewSet, recordedSet, script, reviewScript;
  const bool read =
      ReadDataFile(m_hWnd, SessionSettingsTempPath(), _T("SettingsTemp.dat"), [&](CADODatabase& working) {
        CRecSessionSettings settings(&working);
        settings.OpenSource(settings.GetTableName(), CADORecordset::openUnknown, true);
        if (settings.IsEOF() || settings.RRChannelSetFileName.IsEmpty() || settings.RRScreen1FileName.IsEmpty() ||
            settings.RRScreenNumber == 0)
          return true;
        choice.fromSettings = true;
        ReadRRScreens(settings, choice.count, choice.names);
        reviewSet = settings.RRChannelSetFileName;
        recordedSet = settings.ODChannelSetFileName;
        script = settings.ScriptFileName;
        reviewScript = settings.ReviewScriptFileName;
        return true;
      });
  if (!read || !choice.fromSettings) return read;
  Program().m_strCurrentChannelSetFile = reviewSet;
  if (!m_bOpenDisplaySession && !GetScriptChannelSet(recordedSet, script, m_hWnd, true)) return false;
  g_bWorkingSettingsChanged = recordedSet.CompareNoCase(reviewSet) != 0;
  if (g_bWorkingSettingsChanged && !CreateSessionSettingsTemp(m_hWnd, CurrentSessionFolder())) return false;
  if (!m_bOpenDisplaySession) {
    Program().m_strCurrentScriptFile = reviewScript;
    SetWorkingProtocolScriptName(m_hWnd);
  }
  return CheckReviewScreens(choice, true);
}

// Each review screen's media, its files looked for when asked: the cameras
// of the first screen with any, two when a later one records another kind
// while one is counted.
bool CFocuslineDlg::CheckReviewScreens(ReviewScreenChoice& choice, bool checkMedia) {
  int firstKind = 0;
  for (int i = 0; i < choice.count && i < static_cast<int>(choice.names.size()); ++i) {
    int movies = 0, kind = 0;
    bool audioCd = false, dvd = false, stimulus = false, stimulusAudio = false, dvdZoom = false, video = false;
    if (!CCheckScreenComponents().Check(m_hWnd, choice.names[size_t(i)], movies, kind, audioCd, dvd, stimulus,
                                        stimulusAudio, dvdZoom, video, checkMedia))
      return false;
    choice.dvd |= dvd;
    choice.dvdZoom |= dvdZoom;
    choice.video |= video;
    if (movies <= 0) continue;
    if (choice.cameras == 0) {
      choice.cameras = movies;
      firstKind = kind;
    } else if (choice.cameras == 1 && kind != firstKind) {
      choice.cameras = 2;
      firstKind = 0;
    }
  }
  return true;
}

bool CFocuslineDlg::ChooseReviewScreens(const CRecSettings& row, ReviewScreenChoice& choice) {
  CSelectReviewScreens screens(this, true, 2, m_bOpenDisplaySession);
  if (row.RRChannelSetFileName.CompareNoCase(Program().m_strCurrentChannelSetFile) == 0) {
    int count = 0;
    ReadRRScreens(row, count, screens.m_strScreens);
  }
  if (screens.DoModal() != IDOK) return false;
  choice.count = screens.m_nScreenCount;
  choice.names = screens.m_strScreens;
  choice.cameras = screens.m_needs.movieCount;
  choice.dvd = screens.m_needs.dvd;
  choice.video = screens.m_needs.video;
  return true;
}

void CFocuslineDlg::ShowLauncherButtons(bool show) {
  CNiceButton* const buttons[] = {&m_btnDatabase,        &m_btnOpenDisplay, &m_btnScript, &m_btnQuickStart,
                                  &m_btnDownloadOptions, &m_btnExit};
  for (CNiceButton* button : buttons)
    if (button->m_hWnd != nullptr) button->ShowWindow(show ? SW_SHOW : SW_HIDE);
  if (show) {
    // The road ended before a session window took over.
    g_bSessionStartPending = false;
    if (m_btnExit.m_hWnd != nullptr) m_btnExit.SetFocus();
    TheSessionDeviceState().calibrationCreated = false;
  }
  if (m_hWnd == nullptr) return;
  InvalidateRect(nullptr, TRUE);
  UpdateWindow();
}

// The closed session window's request (another recording, a review or a
// replay of the one just saved) becomes the launcher's restart.
void CFocuslineDlg::TakeBackSessionWindow() {
  if (const auto* frame = dynamic_cast<CMainFrame*>(m_pSessionWindow)) {
    m_bRestartRequested = frame->m_reopen.requested;
    m_nRestartMode = frame->m_reopen.sessionMode;
    if (m_bRestartRequested) m_bOpenDisplaySession = frame->m_reopen.openDisplay;
  }
  OnSessionWindowClosed();
}

LRESULT CFocuslineDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (RelayBalancePlatformMessage(m_hWnd, m_hSessionWindow, message, wParam, lParam)) return 0;
  if (message == sessionwnd::kSessionWindowHandedBack) {
    TakeBackSessionWindow();
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
