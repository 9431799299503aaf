// The decoded frames a movie device keeps around the frame it shows, as the
// decoder gave them (a 4:2:0 movie's frame takes three eighths of the
// control's pixels), bounded by their bytes: a long or large movie plays in
// the same memory as a short one. When full, the frames the walk has passed
// (above the frame last asked for when it moved down, below it when it
// moved up) go first, then the frame farthest from it, so that a backward
// walk keeps the frames below the one it shows, those it steps through
// next.
#pragma once

#include <cstddef>
#include <map>
#include <memory>

struct AVFrame;

class FrameCache {
 public:
  explicit FrameCache(size_t budgetBytes) : budget_(budgetBytes) {}

  // The frame kept for that number, or null.
  const AVFrame* Find(long frame) const;
  // Keeps a reference to the decoded frame (no copy of its pixels).
  void Put(long frame, const AVFrame* decoded);
  // The frame the device is about to show: what lies far from it, or on
  // the side the walk left behind, leaves first.
  void Centre(long frame);
  // Whether a frame of `bytes` put for `frame` now would stay.
  bool Keeps(long frame, size_t bytes) const;
  // The bytes a decoded frame holds.
  static size_t BytesOf(const AVFrame* decoded);

  size_t Bytes() const { return bytes_; }
  size_t Count() const { return frames_.size(); }

 private:
  struct Free {
    void operator()(AVFrame* frame) const;
  };
  using Kept = std::unique_ptr<AVFrame, Free>;

  void Trim();
  // Whether `a` stays in preference to `b`.
  bool Before(long a, long b) const;
  bool Passed(long frame) const { return downward_ ? frame > centre_ : frame < centre_; }

  const size_t budget_;
  std::map<long, Kept> frames_;
  size_t bytes_ = 0;
  long centre_ = 0;
  // The direction the centre last moved in.
  bool downward_ = false;
};
