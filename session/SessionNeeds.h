// What the chosen screens need from the computer before a session starts:
// an audio CD, a video DVD, the audio-video synchronisation sensor and
// cameras. The start roads ask once the screens are chosen; the browser's
// replay asks the same probes before it hands a stored session back.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CFocuslineDlg;
struct HWND__;
using HWND = HWND__*;

struct SessionNeeds {
  int cameraCount = 0;
  bool needsAudioCd = false;
  bool needsDvd = false;
  bool needsSyncSensor = false;
  bool warnDefaultAudio = false;
  // Set when a video DVD was found: the road locks its tray.
  bool lockDvdTray = false;
};

// Results of CheckSessionNeeds.
enum SessionNeedsResult : int {
  kNeedsMet = 0,
  kNeedsDeclined = 1,   // back to the last selection dialog
  kNeedsCancelled = 2,  // the launcher's buttons are shown again
};

// How the computer is asked, by the start roads and the browser's replay
// alike; the program's own by default, tests put theirs.
struct SessionNeedsProbes {
  std::function<int()> countCdDrives;
  // Finds the drive holding an audio CD (the program's audio CD drive);
  // false when none holds one.
  std::function<bool()> findAudioCd;
  // Lets the user settle which drive plays the audio CD; false when none
  // was settled.
  std::function<bool(HWND owner)> chooseAudioCdDrive;
  // The drives holding a video DVD (the program remembers the last).
  std::function<int()> scanDvdDrives;
  std::function<void(bool lock)> lockDvdTray;
  // The graphics' OpenGL version and whether it can wait for the vertical
  // retrace; false when no context could be made.
  std::function<bool(int& major, int& minor, bool& swapControl, HWND window)> probeOpenGL;
  // The sound output devices' descriptions, the default first.
  std::function<std::vector<std::u16string>()> soundDevices;
  std::function<int()> countCaptureDevices;
  // The camera preview for the number needed, over the launcher, which
  // keeps the chosen devices; the number selected, or -1 when it was
  // cancelled.
  std::function<int(CFocuslineDlg& launcher, int needed)> previewCameras;
};
SessionNeedsProbes& TheSessionNeedsProbes();
void ResetSessionNeedsProbes();

// The description of the audio-video synchronisation sensor's sound device.
inline constexpr const char16_t* kSyncSensorDevice = u"USB Audio CODEC ";
// Whether a sound device of the probes is the synchronisation sensor.
bool IsSyncSensorConnected();
// Text 1085 when the sensor is the default sound output, once in a run of
// the program.
void WarnIfSyncSensorIsDefault(HWND owner);

int CheckSessionNeeds(CFocuslineDlg& launcher, SessionNeeds& needs);
