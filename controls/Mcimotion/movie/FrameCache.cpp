#include "controls/Mcimotion/movie/FrameCache.h"

#include <cstdlib>

namespace {

// Enough for the pictures a play has in flight (the one shown, the one on
// its way to the window) and one more.
constexpr size_t kSpares = 3;

}  // namespace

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
    if (spares_.size() < kSpares) spares_.push_back(std::move(farthest->second));
    pictures_.erase(farthest);
  }
}

std::shared_ptr<MoviePicture> FrameCache::TakeSpare() {
  for (auto spare = spares_.begin(); spare != spares_.end(); ++spare) {
    if (spare->use_count() != 1) continue;
    auto taken = std::const_pointer_cast<MoviePicture>(std::move(*spare));
    spares_.erase(spare);
    return taken;
  }
  return nullptr;
}
