#include "controls/Mcimotion/movie/FrameCache.h"

#include <cstdlib>

std::shared_ptr<const MoviePicture> FrameCache::Find(long frame) const {
  const auto found = pictures_.find(frame);
  return found == pictures_.end() ? nullptr : found->second;
}

void FrameCache::Put(long frame, std::shared_ptr<const MoviePicture> picture) {
  auto& slot = pictures_[frame];
  if (slot) bytes_ -= slot->Bytes();
  bytes_ += picture->Bytes();
  slot = std::move(picture);
  Trim();
}

// Always keeps one picture, whatever its size.
void FrameCache::Trim() {
  while (bytes_ > budget_ && pictures_.size() > 1) {
    const auto first = pictures_.begin();
    const auto last = std::prev(pictures_.end());
    const auto farthest = std::labs(first->first - centre_) >= std::labs(last->first - centre_) ? first : last;
    bytes_ -= farthest->second->Bytes();
    pictures_.erase(farthest);
  }
}

void FrameCache::Clear() {
  pictures_.clear();
  bytes_ = 0;
}
