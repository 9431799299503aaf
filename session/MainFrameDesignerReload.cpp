// What the session window asks again once the screen designer changed its
// screens: that their files are there, and what their media instruments
// need of the computer (an audio CD, the synchronisation sensor, a DVD,
// the Internet, the cameras).
#include "acquisition/AudioCdDrives.h"
#include "datafiles/DvdDrive.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/TextNumbers.h"
#include "instruments/ReviewState.h"
#include "session/CMainFrame.h"
#include "session/CameraRecording.h"
#include "session/ScreenComponents.h"
#include "session/SessionDvdPlayer.h"
#include "session/SessionNeeds.h"
#include "win32/FileApi.h"
#include "win32/FileFind.h"

namespace {

constexpr int kTextReplaySyncSensorMissing = 2200;
constexpr int kTextVideoCountChanged = 2070;
constexpr int kOptionsMenuPosition = 5;

// The camera videos a live session recorded into the data root.
void DeleteRecordedCameraFiles() {
  WIN32_FIND_DATA entry{};
  const HANDLE search = FindFirstFile(g_strDataRoot + u"\\Camera*.*", &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFile(g_strDataRoot + u"\\" + entry.cFileName);
  } while (FindNextFile(search, &entry));
  FindClose(search);
}

}  // namespace

bool CMainFrame::s_bReplayWithoutSyncSensor = false;

std::vector<CString> CMainFrame::SessionScreenFiles() const {
  std::vector<CString> files;
  for (int i = 0; i < m_nScreenCount && i < kScreenSlots; ++i)
    if (!m_strScreenFiles[i].IsEmpty()) files.push_back(m_strScreenFiles[i]);
  return files;
}

bool CMainFrame::CheckScreenFiles() {
  for (const CString& name : SessionScreenFiles()) {
    if (FileExists(ScreenFolder() + name)) continue;
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + name, MB_OK | MB_ICONWARNING);
    return false;
  }
  return true;
}

bool CMainFrame::TakeScreenComponents(const ScreenComponents& found) {
  const bool review = InReviewSession();
  if (found.audioCd && !review) CheckAudioCdAfterDesigner();
  if (!AwaitSyncSensor(found)) {
    CloseSessionWindow();
    return false;
  }
  const bool dvdDrive = CheckDvdAfterDesigner(found);
  if (found.videoStream && !m_bLaunchOptionB && !review) CheckInternetConnection();
  TheSessionWindowGlobals().usesAudioCd = found.audioCd;
  m_bUsesDvd = found.dvd;
  m_bLaunchOptionA = found.dvdZoom;
  m_bLaunchOptionB = found.videoStream;
  CMenu* menu = GetMenu();
  if (CMenu* options = menu ? menu->GetSubMenu(kOptionsMenuPosition) : nullptr) AdaptStartOptions(*options, dvdDrive);
  TakeVideoInstrumentCount(found.cameras);
  return true;
}

// No drive: the user is told; otherwise the drive is chosen when none was
// or when there is a choice.
void CMainFrame::CheckAudioCdAfterDesigner() {
  const SessionNeedsProbes& probes = TheSessionNeedsProbes();
  const int drives = probes.countCdDrives();
  if (drives == 0) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextNoCdDrive), MB_OK | MB_ICONWARNING);
    return;
  }
  if (AudioCDDrive.IsEmpty() || drives > 1) probes.chooseAudioCdDrive(m_hWnd);
}

// A live session with a stimulus cannot go on without the sensor; a
// replay of a synchronised stimulus may, with the default sound output,
// once the user chose so. The one-time notices count afresh whatever the
// user answered.
bool CMainFrame::AwaitSyncSensor(const ScreenComponents& found) {
  bool kept = true;
  const int mode = TheReviewState().sessionMode;
  if (found.stimulus && mode == kSessionLive) {
    while (kept && !IsSyncSensorConnected())
      kept = ShowAppMessage(m_hWnd, LoadLangString(kTextSyncSensorMissing),
                            MB_RETRYCANCEL | MB_ICONWARNING | MB_DEFBUTTON2) == IDRETRY;
    if (kept && found.stimulusAudio) WarnIfSyncSensorIsDefault(m_hWnd);
  } else if (found.stimulusAudio && mode == kSessionReplay) {
    while (kept && !s_bReplayWithoutSyncSensor && !IsSyncSensorConnected()) {
      const int answer =
          ShowAppMessage(m_hWnd, LoadLangString(kTextReplaySyncSensorMissing), MB_CANCELTRYCONTINUE | MB_ICONWARNING);
      kept = answer != IDCANCEL;
      s_bReplayWithoutSyncSensor = answer == IDCONTINUE;
    }
  }
  m_bDvdErrorShown = false;
  cameras::RearmCameraError();
  ResetStimulusMessages();
  return kept;
}

// Outside review a DVD instrument needs a disc: found, its tray is locked
// (and a replay's camera videos give way to it); not found, the user is
// told and the player closes. Without one, a tray the program locked is
// let go. Answers whether a drive with a disc was found.
bool CMainFrame::CheckDvdAfterDesigner(const ScreenComponents& found) {
  const SessionNeedsProbes& probes = TheSessionNeedsProbes();
  if (!found.dvd) {
    if (IsDvdTrayLocked()) probes.lockDvdTray(false);
    return false;
  }
  if (InReviewSession()) return false;
  if (probes.scanDvdDrives() == 0) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextNoDvd), MB_OK | MB_ICONWARNING);
    dvd::CloseDvdPlayer();
    return false;
  }
  probes.lockDvdTray(true);
  if (TheReviewState().sessionMode == kSessionReplay && found.cameras > 0 && m_nCameras > 0) CloseCameraPlayers();
  return true;
}

// A live session keeps the cameras it was opened with: a changed count is
// told, and without video instruments the cameras' files go.
void CMainFrame::TakeVideoInstrumentCount(int count) {
  if (InLiveSession() && count != m_nCameras) {
    if (count != 0)
      ShowAppMessage(m_hWnd, LoadLangString(kTextVideoCountChanged), MB_OK | MB_ICONINFORMATION);
    else
      DeleteRecordedCameraFiles();
  }
  CloseCameraPlayers();
  m_nCameras = count;
}
