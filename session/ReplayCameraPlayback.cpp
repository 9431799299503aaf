#include "session/ReplayCameraPlayback.h"

#include <cmath>

#include "session/CameraRecording.h"

// The videos are compared with the replay every 10 s of replay time and put
// back when they drifted.
void ReplayCameraPlayback::SetReplayTime(double seconds) { cameras::ResyncCamerasPeriodically(seconds); }

int64_t ReplayCameraPlayback::PlaybackPositionMs() {
  return static_cast<int64_t>(std::floor(cameras::CameraPlaybackSeconds() * 1000.0));
}

void ReplayCameraPlayback::Pause() { cameras::PauseCameraPlayback(); }

void ReplayCameraPlayback::Resume() { cameras::StartCameras(); }

// The videos run the whole session, across the recording's pieces.
void ReplayCameraPlayback::Seek(double sessionTime, double /*segmentTime*/) { cameras::SeekCameras(sessionTime); }

ReplayCameraPlayback& TheReplayCameraPlayback() {
  static ReplayCameraPlayback playback;
  return playback;
}
