// The state of one device's channel rate conversion: decimators that pass a
// value whenever their accumulator crosses a whole number, and linear
// interpolators that multiply the slow channels' rate first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace QZR {

struct Decimator {
  int32_t outputRate;
  int32_t inputRate;
  double step;
  double accumulator;
  int32_t lastPosition;

  // One value of the stream: true when it passes.
  bool Step();
  // Lost input values: the output values they would have given.
  int32_t Skip(double inputs);
  void Reset();
};

template <size_t N>
struct Interpolator {
  int32_t factor = N;
  std::array<float, N> output{};
  float previous = 0;
  bool first = true;

  // The N values from the previous input up to x, x last.
  const std::array<float, N>& Interpolate(float x) {
    if (first) {
      previous = x;
      first = false;
    }
    const float d = (x - previous) / static_cast<float>(N);
    float value = x;
    for (size_t i = N; i-- > 0;) {
      output[i] = value;
      value -= d;
    }
    previous = x;
    return output;
  }
};

struct DSPData {
  Decimator primary{256, 300, 256.0 / 300.0, 0, 0};
  Interpolator<3> conductanceUp;
  Decimator conductance{32, 45, 32.0 / 45.0, 0, 0};
  Interpolator<3> temperatureUp;
  Decimator temperature{32, 45, 32.0 / 45.0, 0, 0};
  std::array<Interpolator<2>, 3> axisUp;
  Decimator threeAxis{80, 150, 80.0 / 150.0, 0, 0};

  void Reset();
};

}  // namespace QZR
