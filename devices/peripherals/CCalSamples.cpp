#include "devices/peripherals/CCalSamples.h"

#include <algorithm>

void CCalSamples::Size(float rate, int32_t milliseconds) {
  const auto samples = static_cast<int64_t>(rate) * std::max<int32_t>(milliseconds, 0) / 1000;
  items_.assign(static_cast<size_t>(std::max<int64_t>(samples, 0)), 0.0f);
  position_ = 0;
  written_ = 0;
}

void CCalSamples::Reset() {
  std::fill(items_.begin(), items_.end(), 0.0f);
  position_ = 0;
  written_ = 0;
}

bool CCalSamples::Add(float sample) {
  // An empty ring has nowhere to put a sample; its step cannot run.
  if (items_.empty()) return false;
  if (position_ == items_.size()) position_ = 0;
  items_[position_++] = sample;
  ++written_;
  return written_ >= items_.size();
}

float CCalSamples::Mean() const {
  if (position_ == 0) return 0.0f;
  // Summed in double so a long ring does not drift; the mean is a float.
  double sum = 0.0;
  for (size_t i = 0; i < position_; ++i) sum += items_[i];
  return static_cast<float>(sum / static_cast<double>(position_));
}
