// Runs a stream generator in real time on its own thread: every few
// milliseconds it makes the frames that are due at 2048 frames per second
// and hands their bytes to a sink (a socket, a fake USB unit, a terminal).
// A test may have it run faster than real time, so that seconds of a
// session are recorded in a fraction of the time.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "devices/simulators/EncoderStream.h"

namespace sim {

class StreamPump {
 public:
  // The sink answers false when its peer is gone; the pump then stops.
  using Sink = std::function<bool(const uint8_t* bytes, size_t count)>;

  explicit StreamPump(EncoderStream& stream) : stream_(stream) {}
  ~StreamPump() { Stop(); }

  void Start(Sink sink);
  void Stop();
  bool IsRunning() const { return running_; }
  // The frames go out `times` as fast as the encoder makes them; set before
  // Start.
  void SetSpeed(double times) { speed_ = times; }
  // Stops making frames while paused (the counter goes on, as a real encoder's
  // does while its link is out of range).
  void SetPaused(bool paused) { paused_ = paused; }
  // Runs an action on the generator between two batches (fault switches).
  void WithStream(const std::function<void(EncoderStream&)>& action);
  uint64_t FramesSent() const { return framesSent_; }
  // The frames made since Start (sent or skipped while paused).
  uint64_t FramesMade() const { return made_; }
  // However much time has passed, no more than `frames` are made since
  // Start: a consumer that holds the stream to its own pace raises the
  // limit as it takes frames, so that a stream many times as fast as real
  // time never runs further ahead of it than it allows. No limit at first.
  void LimitFrames(uint64_t frames) { limit_ = frames; }
  // Waits until the pump has made a whole pass (the frames due then, or
  // none) that began after the call, so that whatever the pump would make
  // by now it has made; false when it has ended or takes a minute.
  bool AwaitPass();
  double FrameRate() const { return stream_.FrameRate(); }

 private:
  void Loop(Sink sink);

  EncoderStream& stream_;
  std::mutex lock_;
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<bool> stop_{false};
  std::atomic<bool> paused_{false};
  std::atomic<uint64_t> framesSent_{0};
  std::atomic<uint64_t> made_{0};
  std::atomic<uint64_t> limit_{UINT64_MAX};
  std::atomic<double> speed_{1.0};
  std::mutex passLock_;
  std::condition_variable passed_;
  uint64_t passes_ = 0;
};

}  // namespace sim
