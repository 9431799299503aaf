// The session window's two camera slots: each holds the movie instrument
// that shows a camera and that camera's window. The session window fills
// and empties them; a movie instrument reads them to know whether it shows
// a camera (and which window is that camera's).
#pragma once

#include <array>

class CMovieInstrument;
class CQZVideoCapture;

struct CameraSlot {
  CMovieInstrument* instrument = nullptr;
  CQZVideoCapture* capture = nullptr;
  bool enabled = false;  // the session window's session has this camera
};

// The program's one table. User-interface thread only.
std::array<CameraSlot, 2>& TheCameraSlots();
