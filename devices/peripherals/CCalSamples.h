// The samples a calibration step collects: a ring sized from the channel's
// rate and the step's duration, whose mean is taken once it is full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CCalSamples {
 public:
  // Capacity rate × milliseconds / 1000 (whole samples); both counters 0.
  void Size(float rate, int32_t milliseconds);
  // Zeroes every item and both counters.
  void Reset();
  // Stores one sample; answers whether the ring is full.
  bool Add(float sample);
  // The mean of the items up to the write position; 0 for an empty ring.
  float Mean() const;

  size_t Capacity() const { return items_.size(); }
  size_t Written() const { return written_; }
  bool IsFull() const { return !items_.empty() && written_ >= items_.size(); }

 private:
  std::vector<float> items_;
  size_t position_ = 0;
  size_t written_ = 0;
};
