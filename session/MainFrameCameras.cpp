// The session window's cameras in a live run: they record from the first
// Start, pause and resume with the session and the script's steps.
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
