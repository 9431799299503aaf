#include "devices/wireless/Protocol.h"

#include <algorithm>
#include <cstring>

namespace QZR {
namespace {
// Room for a burst of frames between two turns of the device's loop; the
// queue grows past it if a consumer is slow.
constexpr size_t kInitialQueue = 64;
}  // namespace

Protocol::Protocol(ZentrDeviceRecord& owner) : owner_(owner), queue_(kInitialQueue), recycled_(kInitialQueue * 2) {}

void Protocol::Reset() {
  std::lock_guard guard(lock_);
  length_ = 0;
}

void Protocol::Stop() {
  Reset();
  std::lock_guard guard(lock_);
  running_ = false;
}

void Protocol::Start(int32_t mode) {
  mode_ = mode;
  Reset();
  std::lock_guard guard(lock_);
  running_ = true;
  ClearQueue();
}

void Protocol::AppendBytes(const uint8_t* data, size_t length) {
  std::lock_guard guard(lock_);
  if (!running_) return;
  // A chunk larger than the free room goes in pieces, parsed in between:
  // parsing leaves at most the start of one frame behind.
  while (length > 0) {
    const size_t piece = std::min(length, kBufferSize - length_);
    std::memcpy(buffer_ + length_, data, piece);
    length_ += piece;
    data += piece;
    length -= piece;
    ParseBuffer();
  }
}

FramePtr Protocol::TakeFrame() {
  std::lock_guard guard(lock_);
  if (count_ == 0) return nullptr;
  FramePtr frame = std::move(queue_[head_]);
  head_ = (head_ + 1) % queue_.size();
  --count_;
  return frame;
}

size_t Protocol::QueueSize() const {
  std::lock_guard guard(lock_);
  return count_;
}

bool Protocol::Running() const {
  std::lock_guard guard(lock_);
  return running_;
}

void Protocol::ClearQueue() {
  for (size_t i = 0; i < count_; ++i) queue_[(head_ + i) % queue_.size()].reset();
  head_ = 0;
  count_ = 0;
}

void Protocol::Enqueue(FramePtr frame) {
  if (count_ == queue_.size()) {
    std::vector<FramePtr> larger(queue_.size() * 2);
    for (size_t i = 0; i < count_; ++i) larger[i] = std::move(queue_[(head_ + i) % queue_.size()]);
    queue_ = std::move(larger);
    head_ = 0;
  }
  queue_[(head_ + count_) % queue_.size()] = std::move(frame);
  ++count_;
}

FramePtr Protocol::NewFrame() {
  FramePtr& slot = recycled_[nextRecycled_];
  nextRecycled_ = (nextRecycled_ + 1) % recycled_.size();
  if (slot && slot.use_count() == 1) {
    *slot = Zentr_Frame{};
  } else {
    slot = std::make_shared<Zentr_Frame>();
  }
  return slot;
}

}  // namespace QZR
