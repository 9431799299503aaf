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

// The record handed to a reader as its input, or null when the input is too
// short to hold one.
inline const float* GeneratorRecordOf(const float* input, uint32_t length) {
  return input && length >= kGeneratorFields ? input : nullptr;
}

// The stimulus a reader of the record relates time t to. Single stimuli:
// the current one until its cycle ends, then the next one. Pairs: the
// current kind, at its first stimulus (or its second, for the reaction
// measures).
struct Stimulus {
  double time;
  uint32_t kind;
};

inline Stimulus SelectStimulus(const float* record, double t, bool second) {
  if (RecordInteger(record, kProtocolType) < 2) {
    if (t < record[kCycleEnd]) return {record[kPreviousCycleStart], RecordInteger(record, kCurrentKind)};
    return {record[kFirstStimulusTime], RecordInteger(record, kNextKind)};
  }
  return {record[second ? kSecondStimulusTime : kFirstStimulusTime], RecordInteger(record, kCurrentKind)};
}

// The kind a reader counts: B stimuli for Order 2, else A stimuli.
inline uint32_t SelectedKind(uint8_t order) { return order >= 2 ? 1 : 0; }

}  // namespace vcl
