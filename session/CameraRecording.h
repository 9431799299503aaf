// The cameras of a live session: each of up to two cameras records into a
// video file of the data root while the session runs, and the files move
// into the session folder when the recording is saved. One program-wide
// table of two slots; everything runs on the user-interface thread.
#pragma once

#include <string>
#include <vector>

#include "mfc/CString.h"
#include "win32/UserTypes.h"

namespace cameras {

inline constexpr int kSlots = 2;
// The frames a second the session window records at.
inline constexpr int kSessionFrameRate = 20;

// Opens the session's cameras (capture device locations, one per camera;
// devices beyond the second are not used) for recording into
// "<folder>\camera<n>.m4v" and starts them. A camera that cannot be opened
// is told once (text 2335) and left out. False without cameras.
bool StartCameraRecording(HWND owner, const CString& folder, const std::vector<std::u16string>& devices, int rate);
// The number of cameras the last start was given (0 before any).
int CameraCount();
void PauseCameraRecording();
void ResumeCameras();
// Stops every camera: its file is complete and can be moved.
void EndCameraRecording();
// Forgets the cameras and their count; the next session window tells a
// failing camera again.
void CloseCameras();
// "Camera<n>.m4v" and "Camera<n>.mp3" of the data root of each opened
// camera move into the session folder; an existing file there is kept.
void MoveCameraFilesToSession(const CString& dataRoot, const CString& sessionFolder);
// The recordings a session left in the data root.
void DeleteCameraFiles(const CString& dataRoot);

// The program-wide message "Delete Recorded Video File": a camera whose
// recording failed posts it to the window that started the cameras, with
// the camera's identity (wParam) and 1 for a full disk, 0 for a camera that
// went away (lParam).
UINT DeleteRecordedVideoMessage();
// True once the camera in the slot delivers pictures to its file.
bool CameraDelivering(int slot);
// The identity the message names a camera slot by; 0 for an empty slot.
WPARAM CameraIdentity(int slot);
// The camera named by the identity is given up: its recording is stopped
// and forgotten, the count of cameras goes down by one and its files in the
// data root are deleted. False when no camera has the identity.
bool AbandonCamera(WPARAM identity, const CString& dataRoot);

}  // namespace cameras
