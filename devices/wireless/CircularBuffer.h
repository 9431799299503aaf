// One connected channel's samples between the session's frame handler and
// the exported data call: a fixed ring that overwrites its oldest value when
// full, and fills lost stretches with a line from the last value written.
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <mutex>
#include <vector>

namespace QZR {

template <typename T>
class CircularBuffer {
 public:
  explicit CircularBuffer(size_t capacity) : storage_(capacity) {}

  int Write(T value) {
    std::lock_guard guard(lock_);
    Put(value);
    return 1;
  }

  // The oldest min(n, stored) values, oldest first.
  size_t Read(T* destination, size_t n) {
    std::lock_guard guard(lock_);
    if (!destination || n == 0 || count_ == 0) return 0;
    const size_t k = std::min(n, count_);
    const size_t first = std::min(k, storage_.size() - head_);
    std::copy_n(storage_.begin() + head_, first, destination);
    std::copy_n(storage_.begin(), k - first, destination + first);
    head_ = (head_ + k) % storage_.size();
    count_ -= k;
    return k;
  }

  // n values on the line from the last value written towards target (not
  // written itself); a target that is not a number repeats the last value.
  void FillGap(T target, int n) {
    std::lock_guard guard(lock_);
    if (n <= 0) return;
    T value = last_.load();
    const T step = std::isnan(target) ? T{} : (target - value) / static_cast<T>(n + 1);
    for (int i = 0; i < n; ++i) {
      value += step;
      Put(value);
    }
  }

  void Clear() {
    std::lock_guard guard(lock_);
    std::fill(storage_.begin(), storage_.end(), T{});
    head_ = tail_ = count_ = 0;
    last_ = T{};
  }

  size_t Count() const {
    std::lock_guard guard(lock_);
    return count_;
  }
  size_t Capacity() const { return storage_.size(); }

 private:
  void Put(T value) {
    last_ = value;
    storage_[tail_] = value;
    tail_ = (tail_ + 1) % storage_.size();
    if (count_ == storage_.size()) {
      head_ = (head_ + 1) % storage_.size();
    } else {
      ++count_;
    }
  }

  mutable std::mutex lock_;
  std::vector<T> storage_;
  size_t head_ = 0;
  size_t tail_ = 0;
  size_t count_ = 0;
  std::atomic<T> last_{};
};

}  // namespace QZR
