// What a screen needs before a session or a review uses it: the media
// instruments it holds and, when asked, whether every media file of its
// Components table is in its content folder. The screen is sought in the
// folder of the current channel set below the data root's "Screens".
#pragma once

#include "mfc/CString.h"

struct HWND__;
using HWND = HWND__*;

class CCheckScreenComponents {
 public:
  CCheckScreenComponents() = default;
  virtual ~CCheckScreenComponents() = default;

  // False for an empty name (no message), a screen that OpenDataFile could
  // not open, an instrument table the database layer refused (reported as
  // an outdated file) or, with checkMedia, the first media file missing
  // from all its folders (a warning naming it). The outputs are written
  // only once all five instrument tables were read.
  bool Check(HWND owner, const CString& screen, int& movieCount, int& movieKind, bool& audioCdFeedback, bool& hasDvd,
             bool& hasStimulus, bool& stimulusFlag, bool& dvdZoom, bool& hasVideo, bool checkMedia,
             bool unused = false);
};
