// The recorded camera videos that a replay plays along with its data. The
// session window provides them with the run; the delivery timer tells them
// where the replay stands and holds, releases or moves them so that the
// pictures keep to the data.
#pragma once

#include <cstdint>

namespace acq {

class ReplayCameras {
 public:
  virtual ~ReplayCameras() = default;
  // The replay stands at this session time (seconds).
  virtual void SetReplayTime(double seconds) = 0;
  // Where the videos play, in milliseconds of the session.
  virtual int64_t PlaybackPositionMs() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  // The videos to the session time; segmentTime is the time into the
  // recording's current piece.
  virtual void Seek(double sessionTime, double segmentTime) = 0;
};

}  // namespace acq
