// The program-wide session and review state that instruments read. The
// screen writes the values an event carries and then broadcasts an
// instrument operation without arguments; every instrument reads what it
// needs from here. User-interface thread only, so no locking.
#pragma once

#include <cstdint>

#include "mfc/CString.h"

class CInstrument;
class CWnd;

// Session modes of ReviewState::sessionMode.
enum SessionMode : int { kSessionLive = 0, kSessionReplay = 1, kSessionReview = 2 };

struct ReviewState {
  int sessionMode = kSessionLive;
  bool running = false;
  bool paused = false;
  bool frozen = false;
  bool openDisplaySession = false;
  bool reviewChanged = false;
  bool refreshPending = false;
  double reviewTime = 0.0;
  double timeWindow = 5.0;
  int displayMode = 1;
  std::uint8_t reviewOption = 0;
  double markerTime = 0.0;
  int markerType = 0;
  int previousMarkerType = 0;
  CString markerLabel;
  double segmentStart = 0.0;
  double segmentEnd = 0.0;
  int segmentChannel = -1;
  double timeRangeStart = 0.0;
  double timeRangeEnd = 0.0;
  CInstrument* currentInstrument = nullptr;
  CWnd* connectedChannelsWindow = nullptr;
  int feedbackOwner = -1;
  float evokedPotentialDefault = 5.0f;
  int blocksPerSecond = 16;  // data blocks delivered per second
};

// The one review state of the program.
ReviewState& TheReviewState();
