// What a replay needs of the machine before it starts: the graphics, an
// audio CD drive, a video DVD and the audio-video sync sensor. The browser
// asks through this interface; the real machine answers unless a test puts
// its own answers in.
#pragma once

#include <memory>

#include "win32/WinTypes.h"

struct HWND__;
using HWND = HWND__*;

// The media the screens of the session need.
struct ReplayMediaNeeds {
  bool video = false;
  bool audioCd = false;
  bool dvd = false;
  bool evokedPotential = false;
  bool avSync = false;
};

class IReplayMediaChecks {
 public:
  virtual ~IReplayMediaChecks() = default;
  virtual bool ProbeOpenGL(int& major, int& minor, bool& swapControl, HWND window) = 0;
  // The optical drives (remembering the first audio CD), as counted.
  virtual int FindAudioCDDrive() = 0;
  virtual bool IsAudioCDDriveRemembered() = 0;
  virtual bool SelectAudioCDDrive(HWND owner) = 0;
  // The drives holding a video DVD (remembering the last).
  virtual int ScanDvdDrives() = 0;
  virtual void LockDvdTray(bool lock) = 0;
  virtual bool IsUsbAudioCodecPresent() = 0;
};

std::unique_ptr<IReplayMediaChecks> MakeSystemReplayMediaChecks();
