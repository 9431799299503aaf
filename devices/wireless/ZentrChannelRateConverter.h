// Turns a Zentr device's channels (primary 300/s, conductance and
// temperature 15/s, three-axis 75/s) into the fixed rates 256, 32 and 80
// values a second, frame by frame, and a frame's lost-sample counts into
// counts of missing output values for the rings to fill. One state per
// device handle; runs under the session's lock.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "devices/wireless/DSPData.h"
#include "devices/wireless/ZentrFrame.h"

namespace QZR {

// The values one frame gives; NaN where the conversion gave none.
struct ConvertedValues {
  float primary;
  std::array<float, 3> conductance;
  std::array<float, 3> temperature;
  std::array<std::array<float, 2>, 3> axes;  // by axis, then position
  int32_t missingPrimary;
  int32_t missingConductance;
  int32_t missingTemperature;
  int32_t missingThreeAxis;
};

class ZentrChannelRateConverter {
 public:
  // Keeps an existing state of the handle.
  void Create(uint64_t device);
  bool Has(uint64_t device) const { return states_.count(device) != 0; }
  // The device's state must exist.
  ConvertedValues Convert(uint64_t device, const Zentr_Frame& frame);
  void ResetAll();

 private:
  std::map<uint64_t, std::shared_ptr<DSPData>> states_;
};

}  // namespace QZR
