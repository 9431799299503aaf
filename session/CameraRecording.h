// The session's cameras: up to two camera windows (one per slot of the
// program-wide camera slots, each beside the movie instrument that shows
// it). In a live session each records into a video file of the data root
// while the session runs, camera 1 with sound when asked, and the files
// move into the session folder when the recording is saved; for a recorded
// session the same files play in step with the replay. Everything runs on
// the user-interface thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mfc/CString.h"
#include "win32/UserTypes.h"

class CMovieInstrument;
class CQZVideoCapture;
class CWnd;

namespace cameras {

inline constexpr int kSlots = 2;
// The frames a second the session window records at.
inline constexpr int kSessionFrameRate = 20;

// Makes a camera window (not yet created); tests put a recording one in.
using CameraMaker = std::function<std::unique_ptr<CQZVideoCapture>()>;
void SetCameraMaker(CameraMaker maker);

// The session window's wishes for the cameras' sound: whether camera 1
// records or plays sound (a voice-capture device and the video sound
// option), and its audio-available flag, cleared when the camera cannot.
struct Sound {
  bool wanted = false;
  bool* available = nullptr;
};

// Slot 0 shows `first`, slot 1 `second` (either none), before each opening.
void AssignCameraInstruments(CMovieInstrument* first, CMovieInstrument* second);

// Opens the session's cameras (capture device locations, one per camera;
// devices beyond the second are not used) as children of `window`,
// recording into "<folder>\camera<n>.m4v" and started. A camera that
// cannot be opened is told once (text 2335) and left out. Two cameras pair
// with the movie instruments by their camera flags. False without cameras.
bool StartCameraRecording(CWnd* window, const CString& folder, const std::vector<std::u16string>& devices, int rate,
                          const Sound& sound);
// Opens the recorded videos of a session folder (".avi" before ".m4v") for
// playback at the replay time; in review they show in their instruments at
// once.
void OpenRecordedCameraVideos(CWnd* window, const CString& sessionFolder, double replayTime, bool review,
                              const Sound& sound);
// Camera 1 recorded sound into the folder.
bool HasRecordedCameraAudio(const CString& folder);
// The number of cameras the last start was given (0 before any).
int CameraCount();
// A camera window shows in an instrument or is open.
bool AnyCameraOpen();

void StartCameras();
// Each open camera of the live run goes into its instrument and shows its
// picture; `suppress` only clears the pending relayout.
void AttachCameraVideos(bool suppress);
// Pause the recording or the playback; `detach` moves the windows out of
// their instruments (which show their place mats) into `newParent`.
void PauseCameraRecording(bool detach = false, CWnd* newParent = nullptr);
void PauseCameraPlayback(bool detach = false, CWnd* newParent = nullptr);
// The camera windows leave their instruments (which show their place mats)
// for `newParent`, hidden: the instruments may go without taking the
// cameras with them.
void DetachCameraWindows(CWnd* newParent);
// Each open camera shows in its instrument (paired by the instruments'
// camera flags when both are open), an instrument without one its place
// mat; recording or playback stays as it is.
void ShowCamerasInInstruments();
// Each camera back in its instrument; recording or playback goes on, or a
// recorded camera stays paused with `pause`.
void ResumeCameras(bool pause = false);
// Stops every camera: its file is complete and can be moved; the
// instruments show their place mats.
void StopCameras();
// The end of a live recording: the cameras paused, then stopped.
void EndCameraRecording();
// Destroys the camera windows and forgets the instruments, the cameras and
// their count. A camera given up stays given up.
void CloseCameras();
// The end of a session window: the cameras closed, and the next window may
// use every camera again.
void ReleaseSessionCameras();
// A camera window that cannot be made is told once, however often the
// cameras are opened again, until the session window is made or reloads
// its screens and calls this.
void RearmCameraError();

// Recorded playback.
void SeekCameras(double seconds);
void SeekAllCameras(double seconds);
// Every camera more than half a second away from the replay time is put
// back at it.
void ResyncCameras(double seconds);
// The same once every 10 s of replay time.
void ResyncCamerasPeriodically(double seconds);
// The first camera's position in seconds; 0 without one.
double CameraPlaybackSeconds();
// The same in whole seconds.
int GetCameraPosition();
// speed 1 is normal. A camera that refuses is told (text 2713) and closed.
void SetCameraPlaybackRate(double speed);
void PlayCameraSpan(double start, double end);

// Whether one of the first `cameras` cameras (at most two) left its video
// "Camera<n>.m4v" in the data root.
bool RecordedVideoWaiting(const CString& dataRoot, int cameras);
// "Camera<n>.m4v" and "Camera<n>.mp3" of the data root of each opened
// camera move into the session folder; an existing file there is kept.
void MoveCameraFilesToSession(const CString& dataRoot, const CString& sessionFolder);
// The recordings a session left in the data root.
void DeleteCameraFiles(const CString& dataRoot);

// The program-wide message "Delete Recorded Video File": a camera whose
// recording failed is reported to the session window with the camera's
// identity (wParam) and 1 for a full disk, 0 for a camera that went away
// (lParam).
UINT DeleteRecordedVideoMessage();
// True once the camera in the slot has pictures.
bool CameraDelivering(int slot);
// The identity the message names a camera slot by; 0 for an empty slot.
WPARAM CameraIdentity(int slot);
// The camera named by the identity is given up: its recording is stopped
// and its window closed, it is not opened again for this session window,
// and its files in the data root are deleted. False when no camera has the
// identity.
bool AbandonCamera(WPARAM identity, const CString& dataRoot);

}  // namespace cameras
