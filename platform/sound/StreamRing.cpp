/*
 * A reader thread runs Run and Fill to keep the ring ahead of the render thread, which calls Seek,
 * FrameAt and Consumed. Two generation counters tell whether the reader has caught up with the
 * latest seek, and end_ marks how far frames are ready.
 */
#include "sound/StreamRing.h"

#include <algorithm>
#include <chrono>

namespace sound {

namespace {

constexpr int kChunkFrames = 588 * 8;  // eight CD sectors
constexpr auto kIdle = std::chrono::milliseconds(5);

}  // namespace

StreamRing::StreamRing(int channels, int64_t capacityFrames, std::unique_ptr<FrameReader> reader, int64_t frames)
    : channels_(channels),
      capacity_(capacityFrames),
      frames_(frames),
      reader_(std::move(reader)),
      ring_(static_cast<size_t>(capacityFrames * channels)),
      thread_([this] { Run(); }) {}

StreamRing::~StreamRing() {
  stop_.store(true);
  thread_.join();
}

void StreamRing::Seek(int64_t frame) {
  wanted_.store(frame, std::memory_order_relaxed);
  // Comes after the position: a reader that sees the new generation also sees the frame wanted.
  seekGeneration_.fetch_add(1, std::memory_order_release);
}

const float* StreamRing::FrameAt(int64_t frame) const {
  if (readerGeneration_.load(std::memory_order_acquire) != seekGeneration_.load(std::memory_order_relaxed)) {
    return nullptr;
  }
  if (frame >= end_.load(std::memory_order_acquire)) return nullptr;
  // Frames map to slots by remainder: with a capacity of 10, frame 23 lies in slot 3.
  return &ring_[static_cast<size_t>((frame % capacity_) * channels_)];
}

void StreamRing::Run() {
  std::vector<float> chunk(static_cast<size_t>(kChunkFrames * channels_));
  // The seek counter starts at 1, so the first turn takes the seek branch even if nobody asked.
  uint32_t handled = 0;
  int64_t next = 0;
  while (!stop_.load()) {
    const uint32_t generation = seekGeneration_.load(std::memory_order_acquire);
    if (generation != handled) {
      next = wanted_.load(std::memory_order_relaxed);
      consumed_.store(next);
      end_.store(next, std::memory_order_release);
      // Stored last, so that FrameAt cannot match the new generation with the old end.
      readerGeneration_.store(generation, std::memory_order_release);
      handled = generation;
    }
    const int64_t before = next;
    Fill(next, chunk);
    if (next == before) std::this_thread::sleep_for(kIdle);
  }
}

// Reads one chunk into the room the render thread has left behind it.
void StreamRing::Fill(int64_t& next, std::vector<float>& chunk) {
  // With capacity 10000, next 12000 and consumed 5000, the room is 3000 frames.
  const int64_t room = capacity_ - (next - consumed_.load(std::memory_order_acquire));
  const auto count = static_cast<int>(std::min<int64_t>({room, kChunkFrames, frames_ - next}));
  if (count <= 0 || !reader_->Read(next, count, chunk.data())) return;
  for (int i = 0; i < count; ++i) {
    const size_t slot = static_cast<size_t>(((next + i) % capacity_) * channels_);
    std::copy_n(&chunk[static_cast<size_t>(i * channels_)], channels_, &ring_[slot]);
  }
  next += count;
  // Raised only after the copies, so FrameAt offers no slot still being written.
  end_.store(next, std::memory_order_release);
}

}  // namespace sound
