// Power and magnitude spectra of the newest window of one channel, once per
// call; the window slides over the usable samples.
#include "vcl/Algorithms.h"
#include "vcl/StateAcquisition.h"
#include "vcl/TPrivateData4.h"

#include "signal/Analysis.h"

#include <algorithm>
#include <cmath>

namespace vcl {
namespace {

struct SpectrumShape {
  int32_t points;      // N
  int32_t decimation;  // take one of every `decimation` usable samples
  int32_t bins;
  float binWidth;
};

// Option 2 is a long, slow window: 256 points at 4 per second.
SpectrumShape SpectrumShapeOf(uint8_t option, uint32_t rate) {
  if (option == 2) return {256, std::max(1, int32_t(rate / 4)), 32, 1.0f / 64.0f};
  const int32_t seconds = option + 1;
  // Bins exist at the two EEG rates only; any other rate still slides its
  // window and reports bin 0.
  int32_t bins = 0;
  if (rate == 256) bins = 64 * seconds;
  if (rate == 2048) bins = 512 * seconds;
  return {seconds * int32_t(rate), 1, bins, 1.0f / float(seconds)};
}

// The window is a ring: `head` is the next position to write, `held` the
// samples gathered (up to its capacity).
void Gather(TPrivateData4& s, const SpectrumShape& shape, double x) {
  if (s.count++ % shape.decimation != 0) return;
  const int32_t capacity = int32_t(s.window.size());
  s.window[size_t(s.head)] = x;
  s.head = (s.head + 1) % capacity;
  s.held = std::min(s.held + 1, capacity);
}

// The newest N samples, mean removed, shaped by the window `Order` names;
// answers the coherent gain h that the power spectrum divides by.
double PrepareFrame(TPrivateData4& s, const SpectrumShape& shape, uint8_t order) {
  const int32_t capacity = int32_t(s.window.size());
  const int32_t start = (s.head - shape.points + capacity) % capacity;
  double mean = 0.0;
  for (int32_t i = 0, from = start; i < shape.points; ++i, from = from + 1 == capacity ? 0 : from + 1) {
    s.frame[size_t(i)] = s.window[size_t(from)];
    mean += s.frame[size_t(i)];
  }
  mean /= double(shape.points);
  for (double& v : s.frame) v -= mean;
  WindowConst constants{};
  switch (order) {
    case 0: HanWin(s.frame.data(), shape.points); return 1.0;
    case 1: ScaledWindow(s.frame.data(), shape.points, HANNING_, &constants); return 1.0;
    case 2: ScaledWindow(s.frame.data(), shape.points, HANNING_, &constants); return constants.coherentgain;
    default: return 1.0;
  }
}

}  // namespace

int SpectrumOfChannel(const VclCall& call) {
  const TVirtChannelSettings& settings = *call.settings;
  if (settings.Option > 2) return kInvalidSettings;
  const SpectrumShape shape = SpectrumShapeOf(settings.Option, call.rate);
  if (shape.points == 0) return kInvalidSettings;
  TPrivateData4* state;
  const Acquired acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  if (IsFresh(acquired) || state->binCount != shape.bins || int32_t(state->frame.size()) != shape.points) {
    state->window.assign(size_t(shape.points + 10), 0.0);
    state->frame.assign(size_t(shape.points), 0.0);
    state->held = 0;
    state->head = 0;
    state->count = 0;
    state->binCount = shape.bins;
    state->binWidth = shape.binWidth;
  }
  bool anyUsable = false;
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float x = call.input1[i];
    if (!IsUsable(x)) continue;
    anyUsable = true;
    if (IsValid(x)) state->heldValue = x;
    Gather(*state, shape, state->heldValue);
  }
  if (state->held < shape.points) return kNoNewResult;

  const double h = PrepareFrame(*state, shape, settings.Order);
  // |X_k|^2 / N^2 for both: the magnitude spectrum is its square root.
  double* power = state->frame.data();
  Spectrum(power, shape.points);
  if (call.algorithm == 28) {
    const double scale = settings.Type ? 2.0 / h : 1.0;
    for (int32_t k = 0; k < shape.bins; ++k) call.output[k] = float(power[k] * scale);
  } else {
    for (int32_t k = 0; k < shape.bins; ++k) call.output[k] = std::sqrt(float(power[k]));
  }
  call.output[0] = anyUsable ? 0.0f : kNoData;
  return kOutputValid;
}

}  // namespace vcl
