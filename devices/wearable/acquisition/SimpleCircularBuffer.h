// A ring of values that a writer fills and a reader drains, each under the
// ring's mutex. When it is full the oldest value gives way; each value lost
// so is later delivered as one fill value in its place, so the reader's
// sequence keeps its length and timing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>

namespace QZR::Utils {

template <typename T>
class SimpleCircularBuffer {
 public:
  virtual ~SimpleCircularBuffer() = default;

  bool Init(size_t capacity, T fill) {
    if (capacity == 0) return false;
    Release();
    std::lock_guard guard(lock_);
    data_ = std::make_unique<T[]>(capacity);
    capacity_ = capacity;
    head_ = tail_ = count_ = lost_ = 0;
    notInitialised_ = false;
    fill_ = fill;
    return true;
  }

  void Release() {
    std::lock_guard guard(lock_);
    data_.reset();
    capacity_ = head_ = tail_ = count_ = lost_ = 0;
  }

  void Reset() {
    std::lock_guard guard(lock_);
    head_ = tail_ = count_ = lost_ = 0;
  }

  void Write(T value) {
    std::lock_guard guard(lock_);
    if (capacity_ == 0) return;
    if (count_ == capacity_) {
      tail_ = (tail_ + 1) % capacity_;
      if (!notInitialised_) ++lost_;
    }
    data_[head_] = value;
    head_ = (head_ + 1) % capacity_;
    count_ = std::min(count_ + 1, capacity_);
  }

  // Up to room values, fill values for the lost ones first; a null
  // destination consumes them unwritten. Answers how many were delivered.
  size_t Read(T* destination, size_t room) {
    std::lock_guard guard(lock_);
    if (count_ + lost_ == 0) return 0;
    size_t filled = 0;
    if (lost_ > 0 && !notInitialised_) {
      filled = std::min(lost_, room);
      if (destination) std::fill_n(destination, filled, fill_);
      lost_ -= filled;
      room -= filled;
    }
    const size_t copied = std::min(room, count_);
    for (size_t i = 0; i < copied; ++i) {
      if (destination) destination[filled + i] = data_[tail_];
      tail_ = (tail_ + 1) % capacity_;
    }
    count_ -= copied;
    return filled + copied;
  }

  size_t AvailableCount() const {
    std::lock_guard guard(lock_);
    return count_ + lost_;
  }

 private:
  std::unique_ptr<T[]> data_;
  size_t head_ = 0;
  size_t tail_ = 0;
  size_t capacity_ = 0;
  size_t count_ = 0;
  mutable std::mutex lock_;
  size_t lost_ = 0;
  bool notInitialised_ = true;
  T fill_{};
};

}  // namespace QZR::Utils
