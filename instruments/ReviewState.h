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

// How event marks are drawn in the graphs, per event kind 1 to 12: the
// session copies the program's event type settings here.
struct EventMarkerLook {
  std::int16_t pattern[12] = {7, 2, 6, 5, 3, 4, 7, 3, 6, 5, 4, 2};
  std::int16_t width[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  std::uint32_t onColor = 0;   // kind 7
  std::uint32_t offColor = 0;  // kind 8
  // Kind 12 by label: "A" or "A1", "B" or "B1", "A2", any other.
  std::uint32_t labelColors[4] = {};
};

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
  double sessionLength = 0.0;  // seconds of the reviewed recording
  // Area marks: an In mark waits for its Out mark; the session keeps a
  // history of setting changes; the session window forbids area marks.
  bool areaOpen = false;
  CString openAreaLabel;
  bool multiSettingsSession = false;
  bool areaLock = false;
  // A MIDI splitter was loaded: it alone sounds, so the instruments' sound
  // settings are greyed until the session window loads other screens.
  bool splitterPresent = false;
  EventMarkerLook eventLook;
};

// The one review state of the program.
ReviewState& TheReviewState();

// No marker is waiting to be handed to the instruments.
void ClearPendingMarker(ReviewState& state);

// Which kind of session the program is in.
inline int CurrentSessionMode() { return TheReviewState().sessionMode; }
inline bool InLiveSession() { return CurrentSessionMode() == kSessionLive; }
inline bool InReviewSession() { return CurrentSessionMode() == kSessionReview; }
