// A physical channel: one input of an encoder, read through the device
// bridge and filtered by its sensor type.
#pragma once

#include "acquisition/CChannel.h"
#include "signal/IIRFilter.h"

#include <array>
#include <memory>

class CEncoderDevice;

// What the sensor table gives a channel: its range and the criterion the
// sensor is checked against (none when criterionAlgorithm is 0 or less).
struct SensorInfo {
  float displayLow = 0.0f;
  float displayHigh = 0.0f;
  float criterionMin = 0.0f;
  float criterionMax = 0.0f;
  int32_t criterionAlgorithm = 0;
  int32_t checkCriterion = 0;
};

class CPhysChannel : public CChannel {
 public:
  CPhysChannel(uint32_t number, uint32_t sensorType, const TCHAR* name, uint32_t keptValue);

  float GetValue() override { return currentValue; }
  // A block-rate consumer of a physical channel follows its latest value.
  float BlockRateValue() const override { return currentValue; }

  // Reads this step's samples and filters them: 0, or -1 when the read failed.
  int ReadAndFilter();
  // Forgets the filter state (the notch keeps its own).
  void ResetFilters();
  bool IsActiveInput() const { return active && !fixedValue; }
  bool HasFullBlock() const { return blockReady != 0; }

  uint8_t fixedValue = 0;
  float fixedLevel = 0.0f;
  float smoothState = -100000.0f;
  int32_t adjustDone = 0;
  int32_t adjustExpected = 0;
  int32_t adjustPending = 0;
  float currentValue = acq::kNoData;
  float lowLimit = 0.0f;
  float highLimit = 0.0f;
  SensorInfo sensor;
  uint8_t primed = 0;
  uint8_t connected = 0;
  uint32_t sensorType;
  uint32_t keptValue;
  uint32_t handle = 0;
  CEncoderDevice* encoder = nullptr;

 private:
  struct FilterDeleter {
    void operator()(IIRFilter* filter) const { FreeIIRFilterPtr(filter); }
  };
  using Filter = std::unique_ptr<IIRFilter, FilterDeleter>;

  // Reads `count` samples into the buffer with the drift correction applied;
  // false when the device gave fewer than asked.
  bool ReadSamples(float* buffer, int32_t capacity, int32_t& count);
  // Filters in place; count becomes 0 when a filter failed.
  void Process(float* samples, int32_t& count);
  void Smooth(float* samples, int32_t count, double alpha);
  // Designs the filter on first use; false (filter forgotten) on a failure.
  bool Design(Filter& filter, int kind, int order, double fLow, double fHigh);
  bool Apply(Filter& filter, float* samples, int32_t count);
  bool RunFilter(Filter& filter, int kind, int order, double fLow, double fHigh, float* samples, int32_t count) {
    return Design(filter, kind, order, fLow, fHigh) && Apply(filter, samples, count);
  }
  bool SettleLowPass(float first);

  Filter filter_;
  Filter notch_;
  std::vector<double> work_;
};
