#include "devices/wireless/ZentrChannelRateConverter.h"

#include <limits>

namespace QZR {
namespace {

constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

// Interpolates a slow channel and decimates the interpolated values into out
// by their position.
template <size_t N>
void Resample(Interpolator<N>& up, Decimator& down, float value, std::array<float, N>& out) {
  const auto& values = up.Interpolate(value);
  for (size_t i = 0; i < N; ++i)
    if (down.Step()) out[i] = values[i];
}

}  // namespace

void ZentrChannelRateConverter::Create(uint64_t device) {
  states_.try_emplace(device, std::make_shared<DSPData>());
}

ConvertedValues ZentrChannelRateConverter::Convert(uint64_t device, const Zentr_Frame& frame) {
  DSPData& d = *states_.at(device);
  ConvertedValues out{kNone, {kNone, kNone, kNone}, {kNone, kNone, kNone}, {}, 0, 0, 0, 0};
  for (auto& axis : out.axes) axis = {kNone, kNone};
  if (frame.lostPrimary) out.missingPrimary = d.primary.Skip(frame.lostPrimary);
  if (frame.lostConductance) out.missingConductance = d.conductance.Skip(3.0 * frame.lostConductance);
  if (frame.lostTemperature) out.missingTemperature = d.temperature.Skip(3.0 * frame.lostTemperature);
  if (frame.lostThreeAxis) out.missingThreeAxis = d.threeAxis.Skip(2.0 * frame.lostThreeAxis);
  if (d.primary.Step()) out.primary = frame.primaryValue;
  switch (frame.kind) {
    case kMeasureConductance:
      Resample(d.conductanceUp, d.conductance, frame.conductance, out.conductance);
      break;
    case kMeasureTemperature:
      Resample(d.temperatureUp, d.temperature, frame.temperature, out.temperature);
      break;
    case kMeasureThreeAxis: {
      std::array<const std::array<float, 2>*, 3> values{};
      for (int axis = 0; axis < 3; ++axis) values[axis] = &d.axisUp[axis].Interpolate(frame.axes[axis]);
      for (int position = 0; position < 2; ++position) {
        if (!d.threeAxis.Step()) continue;
        for (int axis = 0; axis < 3; ++axis) out.axes[axis][position] = (*values[axis])[position];
      }
      break;
    }
    default:
      break;
  }
  return out;
}

void ZentrChannelRateConverter::ResetAll() {
  for (auto& [device, state] : states_) state->Reset();
}

}  // namespace QZR
