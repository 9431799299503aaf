#include "acquisition/CPhysChannel.h"

#include "acquisition/CChannelSet.h"
#include "acquisition/CEncoderDevice.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"

#include <algorithm>

namespace {

// Sensor type codes of the sensor table that get their own processing.
bool IsEkg(uint32_t t) { return t == 4; }
bool IsPulse(uint32_t t) { return t == 5; }
bool IsRawEmg(uint32_t t) { return t == 0 || t == 19 || t == 1000; }
bool IsEeg(uint32_t t) { return t == 3 || t == 12 || t == 15; }
bool IsRmsEmg(uint32_t t) { return t == 1 || t == 2; }
bool IsSlowSignal(uint32_t t) { return t == 6 || t == 7 || t == 8 || t == 20; }

constexpr double kNotchHalfWidth = 0.5;
constexpr double kPulseLowPass = 10.0;
constexpr double kEmgLowEdge = 20.0;
constexpr double kEmgHighEdge = 500.0;

}  // namespace

CPhysChannel::CPhysChannel(uint32_t number, uint32_t sensorType, const TCHAR* name, uint32_t keptValue)
    : CChannel(number, kPhysicalChannel, name), sensorType(sensorType), keptValue(keptValue) {}

void CPhysChannel::ResetFilters() {
  primed = 0;
  if (filter_) ResetIIRFilter(filter_.get());
}

int CPhysChannel::ReadAndFilter() {
  if (!active) return 0;
  const uint32_t blockRate = set ? set->blockRate : 0;
  if (blockRate == 0 || capacity <= 0) return -1;
  const int32_t room = capacity - int32_t(std::min<uint32_t>(fillCount, uint32_t(capacity)));
  int32_t count = std::min<int32_t>(int32_t(rate / blockRate * blocksThisStep), room);
  float* at = data.data() + (capacity - room);
  int result = 0;
  if (fixedValue) {
    std::fill(at, at + count, fixedLevel);
  } else if (!ReadSamples(at, room, count)) {
    count = 0;
    result = -1;
  } else {
    Process(at, count);
  }
  fillCount = std::min<uint32_t>(fillCount + uint32_t(std::max(count, 0)), uint32_t(capacity));
  blockReady = fillCount >= rate / blockRate ? 1 : 0;
  currentValue = blockReady ? data[fillCount - 1] : acq::kNoData;
  return result;
}

bool CPhysChannel::ReadSamples(float* buffer, int32_t room, int32_t& count) {
  const int32_t perBlock = int32_t(rate / set->blockRate);
  int32_t correction = adjustExpected - adjustDone - adjustPending;
  int32_t ask = count + correction;
  if (ask > room) {
    ask = perBlock;
    blocksThisStep = 1;
    correction = 0;
  }
  int32_t got = std::max(ask, 0);
  if (encoder->ReadSamplesFromDevice(number, handle, buffer, room, got) < 0 || got < ask) return false;
  count = got;
  if (correction > 0) {
    count = std::max(got - correction, 0);
  } else if (correction < 0 && got >= 2 && got - correction <= room) {
    // Stretch the last step of the block over the missing samples.
    const int32_t missing = -correction;
    const float previous = buffer[got - 2];
    const float last = buffer[got - 1];
    const float step = (last - previous) / float(missing);
    for (int32_t k = 0; k < missing; ++k) buffer[got - 1 + k] = previous + step * float(k + 1);
    buffer[got - 1 + missing] = last;
    count = got + missing;
  }
  adjustDone += correction + adjustPending;
  adjustPending = 0;
  return true;
}

void CPhysChannel::Smooth(float* samples, int32_t count, double alpha) {
  if (count <= 0) return;
  if (!primed) {
    smoothState = samples[0];
    primed = 1;
  }
  double state = smoothState;
  for (int32_t i = 0; i < count; ++i) {
    state += alpha * (double(samples[i]) - state);
    samples[i] = float(state);
  }
  smoothState = float(state);
}

bool CPhysChannel::Design(Filter& filter, int kind, int order, double fLow, double fHigh) {
  if (filter) return true;
  filter.reset(AllocIIRFilterPtr(kind, order));
  if (filter && Bw_CascadeCoef(double(rate), fLow, fHigh, filter.get()) >= 0) return true;
  filter.reset();
  return false;
}

bool CPhysChannel::Apply(Filter& filter, float* samples, int32_t count) {
  work_.resize(size_t(count) * 2);
  double* in = work_.data();
  double* out = in + count;
  std::copy(samples, samples + count, in);
  if (IIRCascadeFiltering(in, count, filter.get(), out) < 0) {
    filter.reset();
    return false;
  }
  std::transform(out, out + count, samples, [](double v) { return float(v); });
  return true;
}

// A pulse signal starts far from zero: running the fresh low-pass over four
// seconds of the first sample lets it start where the signal is.
bool CPhysChannel::SettleLowPass(float first) {
  const size_t settle = size_t(rate) * 4;
  work_.assign(settle * 2, double(first));
  if (IIRCascadeFiltering(work_.data(), ptrdiff_t(settle), filter_.get(), work_.data() + settle) < 0) {
    filter_.reset();
    return false;
  }
  primed = 1;
  return true;
}

// A filter is designed only where its edges lie below the channel's
// Nyquist frequency: above it the signal holds nothing for the filter to
// pass or remove, and a design that fails there would leave the channel
// without data at every step, which stalls the whole recording (an EKG or
// pulse input on a slow input of an older encoder).
void CPhysChannel::Process(float* samples, int32_t& count) {
  if (count <= 0) return;
  const acq::AcquisitionValues& program = acq::Acquisition().m_values;
  const double mains = program.notch60Hz ? 60.0 : 50.0;
  const double nyquist = rate / 2.0;
  const bool mainsBelowNyquist = mains + kNotchHalfWidth < nyquist;
  bool ok = true;
  if (IsEkg(sensorType)) {
    if (rate > 256) Smooth(samples, count, 500.0 / rate);
    ok = RunFilter(filter_, HIGHPASS, 4, 0.5, 0.0, samples, count);
    if (ok && program.notchEKG && mainsBelowNyquist)
      ok = RunFilter(notch_, BANDSTOP, 3, mains - kNotchHalfWidth, mains + kNotchHalfWidth, samples, count);
  } else if (IsPulse(sensorType)) {
    if (kPulseLowPass < nyquist) {
      const bool fresh = !filter_;
      ok = Design(filter_, LOWPASS, 4, kPulseLowPass, 0.0);
      if (ok && (fresh || !primed)) ok = SettleLowPass(samples[0]);
      if (ok) ok = Apply(filter_, samples, count);
    }
  } else if (IsRawEmg(sensorType)) {
    // Below 1000 samples/s the pass band cannot reach 500 Hz; the band then
    // ends where the rate allows, so that slow EMG inputs still deliver.
    if (nyquist > kEmgHighEdge)
      ok = RunFilter(filter_, BANDPASS, 4, kEmgLowEdge, kEmgHighEdge, samples, count);
    else if (nyquist > kEmgLowEdge)
      ok = RunFilter(filter_, HIGHPASS, 4, kEmgLowEdge, 0.0, samples, count);
    if (ok && program.notchEMG && mainsBelowNyquist)
      ok = RunFilter(notch_, BANDSTOP, 3, mains - kNotchHalfWidth, mains + kNotchHalfWidth, samples, count);
  } else if (IsEeg(sensorType)) {
    if (program.notchEEG && mainsBelowNyquist)
      ok = RunFilter(notch_, BANDSTOP, 3, mains - kNotchHalfWidth, mains + kNotchHalfWidth, samples, count);
  } else if (IsRmsEmg(sensorType)) {
    if (program.rmsEmgClampNegative) std::replace_if(samples, samples + count, [](float v) { return v < 0; }, 0.0f);
  } else if (IsSlowSignal(sensorType)) {
    Smooth(samples, count, 5.0 / rate);
  }
  if (!ok) count = 0;
}
