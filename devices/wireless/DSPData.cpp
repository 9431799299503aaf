#include "devices/wireless/DSPData.h"

namespace QZR {

bool Decimator::Step() {
  accumulator += step;
  const auto position = static_cast<int32_t>(accumulator);
  if (position == lastPosition) return false;
  lastPosition = position;
  return true;
}

int32_t Decimator::Skip(double inputs) {
  accumulator += inputs * step;
  const auto position = static_cast<int32_t>(accumulator);
  if (position == lastPosition) return 0;
  const auto missing = static_cast<int32_t>(accumulator - lastPosition);
  lastPosition = position;
  return missing;
}

void Decimator::Reset() {
  accumulator = 0;
  lastPosition = 0;
}

void DSPData::Reset() {
  for (Decimator* d : {&primary, &conductance, &temperature, &threeAxis}) d->Reset();
  conductanceUp.first = true;
  temperatureUp.first = true;
  for (auto& axis : axisUp) axis.first = true;
}

}  // namespace QZR
