// The decoded pictures a movie device keeps around the frame it shows,
// bounded by their bytes: a long or large movie plays in the same memory as
// a short one. When full, the picture farthest from the frame last asked
// for goes first, so that a backward walk keeps the group of pictures it
// is stepping through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct MoviePicture {
  int width = 0;
  int height = 0;
  // 32-bit pixels, top row first, blue in the low byte.
  std::vector<uint32_t> pixels;
  size_t Bytes() const { return pixels.size() * sizeof(uint32_t); }
};

class FrameCache {
 public:
  explicit FrameCache(size_t budgetBytes) : budget_(budgetBytes) {}

  std::shared_ptr<const MoviePicture> Find(long frame) const;
  void Put(long frame, std::shared_ptr<const MoviePicture> picture);
  // A picture that left the cache and that nobody holds any more, to be
  // filled again (no new memory to fault in on every frame); null when
  // there is none.
  std::shared_ptr<MoviePicture> TakeSpare();
  // The frame the device is about to show: what lies far from it leaves
  // first.
  void Centre(long frame) { centre_ = frame; }

  size_t Bytes() const { return bytes_; }
  size_t Count() const { return pictures_.size(); }

 private:
  void Trim();

  const size_t budget_;
  std::map<long, std::shared_ptr<const MoviePicture>> pictures_;
  std::vector<std::shared_ptr<const MoviePicture>> spares_;
  size_t bytes_ = 0;
  long centre_ = 0;
};
