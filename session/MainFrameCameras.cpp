// The session window's cameras in a live run: they record from the first
// Start into the first and next movie instruments of the shown screen, and
// pause and resume with the session and the script's steps.
#include "RenderEngine/AudioProbes.h"
#include "datafiles/GlobalOptions.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/ScopedWaitCursor.h"
#include "instruments/CMovieInstrument.h"
#include "instruments/CameraSlots.h"
#include "session/CMainFrame.h"
#include "review/SessionWindowIds.h"
#include "session/CameraRecording.h"
#include "session/SessionDvdPlayer.h"

void CMainFrame::AssignCameraInstruments() {
  CMovieInstrument* found[cameras::kSlots] = {};
  int next = 0;
  for (CInstrument* instrument : Instruments()) {
    if (next == cameras::kSlots) break;
    if (instrument->GetInstrumentType() == CMovieInstrument::kType)
      found[next++] = static_cast<CMovieInstrument*>(instrument);
  }
  cameras::AssignCameraInstruments(found[0], found[1]);
}

namespace {

// The launcher's cameras for the run, at most the session's camera count.
std::vector<std::u16string> SessionCameraDevices(const std::vector<std::u16string>& chosen, int count) {
  std::vector<std::u16string> devices = chosen;
  if (devices.size() > static_cast<size_t>(count)) devices.resize(static_cast<size_t>(count));
  return devices;
}

}  // namespace

void CMainFrame::StartSessionCameras() {
  if (m_nCameras <= 0 || m_cameraDevices.empty()) return;
  if (cameras::AnyCameraOpen() && !m_bPaused) {
    cameras::ResumeCameras();
    return;
  }
  if (cameras::CameraCount() > 0) return;
  AssignCameraInstruments();
  const cameras::Sound sound{HasVoiceCaptureDevice() && GlobalOptions.VideoSound != 0, &m_bVideoSoundAvailable};
  cameras::StartCameraRecording(this, g_strDataRoot, SessionCameraDevices(m_cameraDevices, m_nCameras),
                                cameras::kSessionFrameRate, sound);
  cameras::AttachCameraVideos(m_bPaused);
  if (m_bPaused) cameras::PauseCameraRecording();
}

// The recording of the session begins with its run: cameras opened before
// it record nothing until then, so their videos keep step with the data.
void CMainFrame::OpenLiveCamerasEarly() {
  if (m_nCameras <= 0 || m_cameraDevices.empty() || m_bRecordingStarted) return;
  const cameras::Sound sound{HasVoiceCaptureDevice() && GlobalOptions.VideoSound != 0, &m_bVideoSoundAvailable};
  cameras::StartCameraRecording(this, g_strDataRoot, SessionCameraDevices(m_cameraDevices, m_nCameras),
                                cameras::kSessionFrameRate, sound);
  cameras::PauseCameraRecording();
  cameras::ShowCamerasInInstruments();
}

void CMainFrame::OpenScreenCameras() {
  if (InLiveSession()) {
    if (!cameras::AnyCameraOpen()) return;
    AssignCameraInstruments();
    if (m_bRunning) cameras::AttachCameraVideos(m_bPaused);
    cameras::ShowCamerasInInstruments();
    return;
  }
  for (const CameraSlot& slot : TheCameraSlots())
    if (slot.instrument) slot.instrument->ShowPlaceMat();
  cameras::CloseCameras();
  AssignCameraInstruments();
  const bool review = InReviewSession();
  const cameras::Sound sound{cameras::HasRecordedCameraAudio(m_strSessionFolder) && GlobalOptions.VideoSound != 0,
                             &m_bVideoSoundAvailable};
  cameras::OpenRecordedCameraVideos(this, m_strSessionFolder, TheReviewState().reviewTime, review, sound);
}

void CMainFrame::ParkVideoWindows() {
  cameras::DetachCameraWindows(this);
  dvd::ParkDvdPlayer(this);
}

// After a jump the activity's screen shows the recorded videos again in
// its movie instruments, where the jump's screen change took them away.
void CMainFrame::RestoreVideoPage() {
  if (!cameras::AnyCameraOpen()) return;
  AssignCameraInstruments();
  cameras::ShowCamerasInInstruments();
}

void CMainFrame::PauseCameraRecording(bool /*hide*/) {
  if (InLiveSession())
    cameras::PauseCameraRecording();
  else
    cameras::PauseCameraPlayback();
}

void CMainFrame::ResumeCameraRecording(bool /*flag*/) { cameras::ResumeCameras(); }

bool CMainFrame::CameraRecorded() { return cameras::AnyCameraOpen(); }
void CMainFrame::SyncCameraVideos(double time) { cameras::SeekCameras(time); }
void CMainFrame::UpdateReviewPosition(const double* time) {
  if (!InLiveSession()) cameras::SeekCameras(*time);
}
void CMainFrame::SetCameraSpan(double start, double end) { cameras::PlayCameraSpan(start, end); }
void CMainFrame::StopCameraPlayers(bool hide) { cameras::PauseCameraPlayback(hide, this); }
void CMainFrame::CloseCameraPlayers() { cameras::CloseCameras(); }
void CMainFrame::SeekCameraPlayers(double time) { cameras::SeekAllCameras(time); }

// A camera's recording failed: the user is told why, and the camera's video
// is given up, so that the saved session holds no broken file.
LRESULT CMainFrame::OnDeleteRecordedVideo(WPARAM camera, LPARAM diskFull) {
  constexpr int kTextDiskFull = 2040, kTextCameraDisconnected = 2041;
  if (!m_bRunning) return 0;
  ShowAppMessage(m_hWnd, LoadLangString(diskFull < 1 ? kTextCameraDisconnected : kTextDiskFull),
                 MB_OK | MB_ICONWARNING);
  if (camera == 0) return 0;
  cameras::AbandonCamera(camera, g_strDataRoot);
  return 0;
}

// Video sound (33038, only while the session does not run): the cameras
// are closed and taken again with the new choice. A recorded session's
// videos open again at the review time; a live session's cameras open at
// once and record with it from the Start.
void CMainFrame::OnVideoSound() {
  GlobalOptions.VideoSound = GlobalOptions.VideoSound != 0 ? 0 : 1;
  {
    ScopedWaitCursor wait;
    if (InLiveSession()) {
      for (const CameraSlot& slot : TheCameraSlots())
        if (slot.instrument) slot.instrument->ShowPlaceMat();
      cameras::CloseCameras();
      AssignCameraInstruments();
      OpenLiveCamerasEarly();
    } else {
      OpenScreenCameras();
    }
  }
  if (CMenu* menu = GetMenu())
    menu->CheckMenuItem(sessionwnd::kVideoSound, MF_BYCOMMAND | (GlobalOptions.VideoSound ? MF_CHECKED : MF_UNCHECKED));
}
