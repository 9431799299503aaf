// A channel: one stream of float samples at one rate, known by its number
// in the channel set. Physical channels (1 to 100) are read from an encoder
// input, virtual channels (101 to 500) are computed from other channels,
// general constants (above 500) are single values. Every channel keeps the
// block buffer of the current acquisition step, sized for one second.
#pragma once

#include "acquisition/AcquisitionConstants.h"
#include "mfc/CString.h"

#include <cstdint>
#include <vector>

class CChannelSet;

enum ChannelKind : uint32_t { kPhysicalChannel = 0, kVirtualChannel = 1, kConstantChannel = 2 };

class CChannel {
 public:
  CChannel(uint32_t number, ChannelKind kind, const TCHAR* name);
  virtual ~CChannel() = default;
  CChannel(const CChannel&) = delete;
  CChannel& operator=(const CChannel&) = delete;

  virtual void Activate() { active = 1; }
  virtual float GetValue() { return 0.0f; }
  // The value a block-rate consumer repeats for every block of a step.
  virtual float BlockRateValue() const { return 0.0f; }

  // One second of samples at samplesPerBlock per block; false (and no
  // buffer) when the memory cannot be had.
  bool AllocateBlockBuffer(int32_t samplesPerBlock);
  float* Data() { return data.empty() ? nullptr : data.data(); }

  uint8_t blockReady = 0;
  uint32_t rate = 0;
  CChannelSet* set = nullptr;
  uint32_t fillCount = 0;
  uint32_t number;
  std::vector<float> data;
  int32_t samplesPerBlock = 0;
  CString name;
  int32_t outputRate = 0;
  int32_t secondParameter = 0;
  std::vector<uint8_t> validity;
  int32_t capacity = 0;
  uint32_t blocksThisStep = 1;
  ChannelKind kind;
  uint8_t active = 1;
};
