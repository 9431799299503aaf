// What the screens of a session hold that the computer must serve: an
// audio CD, a DVD, video streams, a stimulus and the cameras of their movie
// instruments, gathered screen by screen through CCheckScreenComponents.
#pragma once

#include <vector>

#include "mfc/CString.h"

struct HWND__;
using HWND = HWND__*;

struct ScreenComponents {
  // The first screen with movie instruments counts its cameras; a later
  // one recording another kind while one camera is counted makes it two.
  int cameras = 0;
  bool audioCd = false;
  bool dvd = false;
  bool dvdZoom = false;
  bool videoStream = false;
  bool stimulus = false;
  // The stimulus plays through the audio-video synchronisation sensor.
  bool stimulusAudio = false;
};

// False at the first screen whose check fails (the check told the user),
// and when a second screen holds a stimulus instrument too (text 311
// shown); `found` is then partly gathered.
bool GatherScreenComponents(HWND owner, const std::vector<CString>& screens, ScreenComponents& found);
