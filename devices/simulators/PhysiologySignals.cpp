#include "devices/simulators/PhysiologySignals.h"

#include "devices/simulators/ZentrStream.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace sim {
namespace {

constexpr double kFramesPerSecond = 2048.0;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Raw counts per microvolt of the EEG and EMG inputs (3000 uV over 15 bits).
constexpr double kCountsPerMicrovolt = 32767.0 / 3000.0;
constexpr double kHeartPeriod = 60.0 / 68.0;  // seconds, 68 beats a minute

// Deterministic white noise in [-1, 1] from a frame and a stream tag.
double Noise(uint32_t sequence, uint32_t tag) {
  uint32_t x = sequence * 0x9E3779B1u ^ (tag + 1) * 0x85EBCA77u;
  x ^= x >> 15;
  x *= 0x2C1B3C6Du;
  x ^= x >> 12;
  x *= 0x297A2D39u;
  x ^= x >> 15;
  return static_cast<double>(x) / 2147483647.5 - 1.0;
}

// Noise smoothed over a few frames: below some 200 Hz, as a skin surface
// passes it.
double SmoothNoise(uint32_t sequence, uint32_t tag) {
  double sum = 0;
  for (uint32_t k = 0; k < 6; ++k) sum += Noise(sequence - k, tag);
  return sum / 2.5;
}

double Eeg(double t, uint32_t sequence, int channel) {
  const double phase = channel * 0.7;
  // Alpha comes and goes over some twelve seconds, as with eyes closing.
  const double envelope = 0.55 + 0.45 * std::sin(kTwoPi * t / 12.0 + phase);
  const double alpha = 28.0 * envelope * envelope * std::sin(kTwoPi * 10.0 * t + phase);
  const double background = 9.0 * std::sin(kTwoPi * 2.3 * t + 1.1 * phase) + 6.0 * std::sin(kTwoPi * 5.6 * t + 0.4) +
                            3.0 * std::sin(kTwoPi * 18.5 * t + phase) + 2.0 * std::sin(kTwoPi * 23.0 * t);
  return (alpha + background + 3.0 * SmoothNoise(sequence, static_cast<uint32_t>(channel))) * kCountsPerMicrovolt;
}

// The muscle's activity: two seconds of effort in every five, rising and
// falling smoothly, over a resting tone.
double EmgEnvelope(double t) {
  const double inCycle = std::fmod(t, 5.0);
  const double effort = inCycle < 2.0 ? std::sin(std::numbers::pi * inCycle / 2.0) : 0.0;
  return 2.0 + 60.0 * effort;
}

constexpr double kEmgCountsPerUnit = 40.0;

double Emg(double t, uint32_t sequence) { return EmgEnvelope(t) * Noise(sequence, 20) * kEmgCountsPerUnit; }

// The activity as a level, as an EMG trainer reports it: the envelope,
// a little unsteady, never below 0.
double EmgLevel(double t, uint32_t sequence) {
  return EmgEnvelope(t) * (1.0 + 0.1 * Noise(sequence, 21)) * kEmgCountsPerUnit;
}

// Seconds since the last heartbeat.
double SinceBeat(double t) { return std::fmod(t, kHeartPeriod); }

double Gauss(double x, double centre, double width) {
  const double d = (x - centre) / width;
  return std::exp(-0.5 * d * d);
}

// The ECG at the skin, in mV: P wave, Q, an R wave of some 1.1 mV, S, and
// the T wave.
double EcgMillivolts(double t) {
  const double s = SinceBeat(t);
  return 0.12 * Gauss(s, 0.10, 0.020) - 0.10 * Gauss(s, 0.19, 0.008) + 1.10 * Gauss(s, 0.21, 0.010) -
         0.22 * Gauss(s, 0.235, 0.010) + 0.30 * Gauss(s, 0.44, 0.045);
}

// The pulse wave, from -3000 counts to some 6000 at its peak, with the
// second (dicrotic) wave that follows it.
double Pulse(double t) {
  const double s = SinceBeat(t + 0.2);  // the wave reaches the finger after the R wave
  return 9000.0 * (Gauss(s, 0.15, 0.06) + 0.35 * Gauss(s, 0.40, 0.08)) - 3000.0;
}

// What the current encoders' BVP sensor reads of the wave: some 40 % from
// trough to peak, as a finger gives it. The beat detector keeps the second
// wave out by its height (half of the last beat's) only for beats under
// 50 %: at the wave's full 110 % a session that began in about a fifth of
// the beat took the second wave for a beat and held on to it, reading 104
// and 199 beats a minute in turn.
constexpr double kSensorPulseShare = 0.36;

int16_t Counts(double value) { return static_cast<int16_t>(std::clamp(std::lround(value), -32767L, 32767L)); }

// The skin's conductance, in µS: a level of some 1 to 7 that wanders over
// three minutes, and every 20 s a response that rises within seconds by
// up to some 4.5 and fades.
double SkinConductanceMicrosiemens(double t) {
  const double inCycle = std::fmod(t, 20.0);
  const double response = inCycle > 6.0 ? (inCycle - 6.0) * std::exp(-(inCycle - 6.0) / 2.5) : 0.0;
  return 4.0 + 3.0 * std::sin(kTwoPi * t / 180.0) + 5.0 * response;
}

// The skin's temperature at a finger, in °C: some 32.2 to 33.8, drifting
// over four minutes.
double SkinCelsius(double t) { return 33.0 + 0.8 * std::sin(kTwoPi * t / 240.0); }

// A breathing belt's stretch, in %: some 25 to 65, a breath every 4.2 s
// on a slower sway.
double BreathingPercent(double t) {
  return 45.0 + 18.0 * std::sin(kTwoPi * t / 4.2) + 2.4 * std::sin(kTwoPi * t / 31.0);
}

// What the current encoders count of a volt at an input: 16384 counts over
// their span of 2.4 √2 V (the older encoders count as many a volt).
constexpr double kCountsPerVolt = 16384.0 / (2.4 * std::numbers::sqrt2);

// A sensor whose output in volts follows what it measures in a straight
// line: the volts a unit of it gives, and what it measures at 0 V.
struct LinearSensor {
  double voltsPerUnit;
  double atZeroVolts;
};

// The sensors of the current encoders' default layout, as the maker
// calibrates them: the skin temperature sensor (°C), the skin conductance
// sensor (µS), the ECG sensor, which amplifies the skin's mV 50 times, and
// the breathing belt (%).
constexpr LinearSensor kTemperatureSensor{0.0468705921, 27.67012161};
constexpr LinearSensor kConductanceSensor{0.0416944409, 17.986088};
constexpr LinearSensor kEcgSensor{0.05, 0.0};
constexpr LinearSensor kBreathingSensor{0.0093222085, 44.44444444444};

// The counts an input reads of what its sensor measures.
double SensorCounts(const LinearSensor& sensor, double value) {
  return (value - sensor.atZeroVolts) * sensor.voltsPerUnit * kCountsPerVolt;
}

// The Zentr's skin conductance register for a conductance: the device
// measures through a divider of 4950 counts, n = 4950 / (1.1213 + 3.3223 / µS).
int32_t ZentrConductanceRegister(double microsiemens) {
  return static_cast<int32_t>(std::lround(4950.0 / (1.12126243114471436 + 3.3222590900550 / microsiemens)));
}

// The Zentr's temperature register for a skin temperature: near 2830 the
// register reads 32.89 °C, 0.0231 °C a count, and over the skin's few
// degrees its curve stays within some 0.005 °C of that line.
int32_t ZentrTemperatureRegister(double celsius) {
  return static_cast<int32_t>(std::lround(2830.0 + (celsius - 32.89) / 0.0231));
}

constexpr double kZentrFramesPerSecond = 300.0;

// The older encoders' inputs, by what they carry, as inputs of the current
// encoders' default layout.
constexpr int kLegacyInputs[] = {0, 2, 3, 4, 5, 6, 7, 8};
constexpr int kEmgInput = 2;
constexpr int kPulseInput = 5;
// The Oskr headset's EEG channels in its frames' source (ZentrStream.h).
constexpr int kOskrFirstEeg = 7;

}  // namespace

LegacySource PhysiologyLegacySource(double ticksPerSecond, bool emgOnly, CurrentSample sample) {
  return [ticksPerSecond, emgOnly, sample](int channel, uint32_t tick) -> int32_t {
    const auto sequence = static_cast<uint32_t>(tick * (kFramesPerSecond / ticksPerSecond));
    if (emgOnly) return static_cast<int32_t>(std::lround(EmgLevel(sequence / kFramesPerSecond, sequence) / 4));
    const int input = channel < 0 || channel >= 8 ? kEmgInput : kLegacyInputs[channel];
    // The EEG and the EMG fit the 13 bits as they are, and their sensors
    // then show them at the skin as the current encoders' do; the other
    // signals are brought into the 13 bits.
    const bool skinSignal = input == 0 || input == kEmgInput;
    const int32_t counts = input == kPulseInput ? PhysiologyPulseWave(sequence) : sample(input, sequence);
    return counts / (skinSignal ? 1 : 8);
  };
}

int32_t PhysiologyOskrSample(int channel, uint32_t sequence) {
  constexpr uint32_t kFramesPerOskrFrame = 2048 / 256;
  if (channel == kOskrFirstEeg || channel == kOskrFirstEeg + 1)
    return PhysiologySample(channel - kOskrFirstEeg, sequence * kFramesPerOskrFrame);
  return ZentrDefaultSample(channel, sequence);
}

namespace {

// The Zentr's accelerometer on a wrist at rest, in its 10-bit counts of
// 1/64 g: about 1 g down (Z), with a sway that follows the breath.
int32_t WristMotion(int axis, double t) {
  const double sway = std::sin(kTwoPi * t / 4.2);
  switch (axis) {
    case 0: return static_cast<int32_t>(std::lround(6.0 * sway));
    case 1: return static_cast<int32_t>(std::lround(4.0 + 3.0 * sway));
    default: return static_cast<int32_t>(std::lround(62.0 + 2.0 * sway));
  }
}

}  // namespace

int32_t PhysiologyZentrSample(int channel, uint32_t sequence) {
  const double t = sequence / kZentrFramesPerSecond;
  switch (channel) {
    case 0: {
      // 2048 is the middle of the pulse's 12 bits.
      const auto frame = static_cast<uint32_t>(std::lround(t * kFramesPerSecond));
      return 2048 + PhysiologyPulseWave(frame) / 4;
    }
    case 1: return ZentrConductanceRegister(SkinConductanceMicrosiemens(t));
    case 2: return ZentrTemperatureRegister(SkinCelsius(t));
    case 3:
    case 4:
    case 5: return WristMotion(channel - 3, t);
    default: return ZentrDefaultSample(channel, sequence);
  }
}

int16_t PhysiologySample(int channel, uint32_t sequence) {
  const double t = sequence / kFramesPerSecond;
  double value = 0;
  switch (channel) {
    case 0:
    case 1: value = Eeg(t, sequence, channel); break;
    case 2: value = Emg(t, sequence); break;
    case 3: value = SensorCounts(kTemperatureSensor, SkinCelsius(t)); break;
    case 4: value = SensorCounts(kConductanceSensor, SkinConductanceMicrosiemens(t)); break;
    case 5: value = kSensorPulseShare * Pulse(t); break;
    case 6: value = SensorCounts(kBreathingSensor, BreathingPercent(t)); break;
    case 7: value = SensorCounts(kEcgSensor, EcgMillivolts(t)); break;
    default: value = 4000.0 * std::sin(kTwoPi * t / (7.0 + channel)); break;
  }
  return Counts(value);
}

int16_t PhysiologyPulseWave(uint32_t sequence) { return Counts(Pulse(sequence / kFramesPerSecond)); }

}  // namespace sim
