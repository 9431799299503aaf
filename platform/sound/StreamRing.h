// Frames of a long source (an audio CD) read ahead by a thread of their own
// into a ring that the render thread plays from. The render thread never
// waits: frames not read yet play as silence. It asks for a new position
// with Seek and reads nothing until the reader has moved there; it tells how
// far it has played with Consumed, and the reader refills behind it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace sound {

// Reads `count` interleaved frames from `frame` on; the reader thread calls
// it, in order unless a seek moved it.
class FrameReader {
 public:
  virtual ~FrameReader() = default;
  virtual bool Read(int64_t frame, int count, float* out) = 0;
};

class StreamRing {
 public:
  StreamRing(int channels, int64_t capacityFrames, std::unique_ptr<FrameReader> reader, int64_t frames);
  ~StreamRing();
  StreamRing(const StreamRing&) = delete;
  StreamRing& operator=(const StreamRing&) = delete;

  int Channels() const { return channels_; }

  // Render thread.
  void Seek(int64_t frame);
  // The frame's samples, or null while it has not been read.
  const float* FrameAt(int64_t frame) const;
  void Consumed(int64_t frame) { consumed_.store(frame, std::memory_order_release); }

 private:
  void Run();
  void Fill(int64_t& next, std::vector<float>& chunk);

  int channels_;
  int64_t capacity_;
  int64_t frames_;
  std::unique_ptr<FrameReader> reader_;
  std::vector<float> ring_;
  std::atomic<int64_t> wanted_{0};
  std::atomic<uint32_t> seekGeneration_{1};
  std::atomic<uint32_t> readerGeneration_{0};
  std::atomic<int64_t> end_{0};
  std::atomic<int64_t> consumed_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace sound
