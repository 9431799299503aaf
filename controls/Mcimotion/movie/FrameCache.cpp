/*
 * Holds decoded frames by number, with bytes_ as the running sum of their buffer sizes. Centre
 * sets the position and direction by which Before ranks frames. Keeps and Trim both use that
 * ranking, but only Put evicts, through Trim.
 */
#include "controls/Mcimotion/movie/FrameCache.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <cstdlib>

void FrameCache::Free::operator()(AVFrame* frame) const { av_frame_free(&frame); }

size_t FrameCache::BytesOf(const AVFrame* decoded) {
  size_t bytes = 0;
  for (const AVBufferRef* buffer : decoded->buf)
    if (buffer) bytes += buffer->size;
  return bytes;
}

const AVFrame* FrameCache::Find(long frame) const {
  const auto found = frames_.find(frame);
  return found == frames_.end() ? nullptr : found->second.get();
}

void FrameCache::Put(long frame, const AVFrame* decoded) {
  Kept kept(av_frame_alloc());
  // On failure the cache stays as it was.
  if (!kept || av_frame_ref(kept.get(), decoded) < 0) return;
  Kept& slot = frames_[frame];
  // A replaced frame's bytes come off first, or bytes_ would count that number twice.
  if (slot) bytes_ -= BytesOf(slot.get());
  bytes_ += BytesOf(kept.get());
  slot = std::move(kept);
  Trim();
}

void FrameCache::Centre(long frame) {
  // Asking for the same frame again keeps the direction.
  if (frame != centre_) downward_ = frame < centre_;
  centre_ = frame;
}

bool FrameCache::Before(long a, long b) const {
  if (Passed(a) != Passed(b)) return !Passed(a);
  return std::labs(a - centre_) < std::labs(b - centre_);
}

bool FrameCache::Keeps(long frame, size_t bytes) const {
  size_t ahead = bytes;
  for (const auto& [kept, decoded] : frames_)
    if (kept != frame && Before(kept, frame)) ahead += BytesOf(decoded.get());
  return ahead <= budget_;
}

// Always keeps one frame, whatever its size. The frames are ordered by
// number, so the one to go is the first or the last.
void FrameCache::Trim() {
  while (bytes_ > budget_ && frames_.size() > 1) {
    const auto first = frames_.begin();
    const auto last = std::prev(frames_.end());
    // With centre 50 reached moving down and frames 40 to 52 kept, 52 and 51 go first, then 40.
    const auto farthest = Before(first->first, last->first) ? last : first;
    bytes_ -= BytesOf(farthest->second.get());
    frames_.erase(farthest);
  }
}
