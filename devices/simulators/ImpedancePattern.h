// The test pattern an EEG sensor with impedance measurement puts on its own
// signal while the check runs: a falling step, a burst at an eighth of the
// sample rate whose amplitude and phase change in four segments as the
// sensor switches its electrodes against its internal reference, and a
// falling step at the end, between quiet stretches. Synthesised from the
// electrode impedances the simulated sensor is to show.
#pragma once

#include <array>
#include <complex>
#include <cstdint>
#include <vector>

#include "devices/simulators/AurelonStream.h"

namespace sim {

// The impedances measured in the four segments: the plus, minus and
// reference electrodes in turn, then the sensor's own reference path.
using SegmentImpedances = std::array<std::complex<double>, 4>;

// The sensor's series reference resistance, in kilo-ohms.
constexpr double kImpedanceReference = 27.183406829833984;

// One pattern at 256 samples per second with `quiet` samples of level 0
// before and after it. `endAmplitudeFactor` scales the end burst (a sensor
// whose pattern is distorted).
std::vector<float> ImpedancePattern(const SegmentImpedances& z, double endAmplitudeFactor = 1.0, int32_t quiet = 600);

// A sample source for the current encoders' streams that plays the pattern
// over and over on one 2048-per-second channel (each value eight times) and
// the default ramps on the others.
SampleSource ImpedancePatternSource(std::vector<float> pattern, int channel);

}  // namespace sim
