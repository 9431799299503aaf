// The protocol generator's output record as its readers see it: 15 values
// in which integers travel as 32-bit integer bit patterns and times and
// intervals as floats.
#pragma once

#include <cstdint>
#include <cstring>

namespace vcl {

enum GeneratorField : uint32_t {
  kStimulusNumber = 0,
  kFinished = 1,
  kNextKind = 2,
  kNextIti = 3,
  kNextIsi = 4,
  kProtocolType = 5,
  kRunState = 6,
  kCurrentKind = 7,
  kPreviousCycleStart = 8,
  kCycleEnd = 9,
  kFirstStimulusTime = 10,
  kSecondStimulusTime = 11,
  kFinishedWhenPlanned = 12,
  kStimuliA = 13,
  kStimuliB = 14,
  kGeneratorFields = 15,
};

inline uint32_t RecordInteger(const float* record, GeneratorField field) {
  uint32_t value;
  std::memcpy(&value, &record[field], sizeof value);
  return value;
}

}  // namespace vcl
