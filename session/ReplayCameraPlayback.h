// The session's recorded camera videos as the replay's delivery timer keeps
// them in step with the data: the session window hands them to each run.
#pragma once

#include "acquisition/ReplayCameras.h"

class ReplayCameraPlayback : public acq::ReplayCameras {
 public:
  void SetReplayTime(double seconds) override;
  int64_t PlaybackPositionMs() override;
  void Pause() override;
  void Resume() override;
  void Seek(double sessionTime, double segmentTime) override;
};

// The one set of videos of the program.
ReplayCameraPlayback& TheReplayCameraPlayback();
