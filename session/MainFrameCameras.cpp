// The session window's cameras in a live run: they record from the first
// Start, pause and resume with the session and the script's steps.
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "session/CMainFrame.h"
#include "session/CameraRecording.h"

void CMainFrame::StartSessionCameras() {
  if (m_nCameras <= 0 || m_cameraDevices.empty() || cameras::CameraCount() > 0) return;
  std::vector<std::u16string> devices = m_cameraDevices;
  if (devices.size() > static_cast<size_t>(m_nCameras)) devices.resize(static_cast<size_t>(m_nCameras));
  cameras::StartCameraRecording(m_hWnd, g_strDataRoot, devices, cameras::kSessionFrameRate);
  if (m_bPaused) cameras::PauseCameraRecording();
}

void CMainFrame::PauseCameraRecording(bool /*hide*/) { cameras::PauseCameraRecording(); }

void CMainFrame::ResumeCameraRecording(bool /*flag*/) { cameras::ResumeCameras(); }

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
