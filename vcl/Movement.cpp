// Wireless-sensor movement: per processing block the sensor delivers five
// (x, y, z) triplets at the block's start; each algorithm turns them into
// five values and stretches those to sixteen outputs.
#include "vcl/Algorithms.h"
#include "vcl/LibraryState.h"
#include "vcl/StateAcquisition.h"
#include "vcl/TPrivateData20.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vcl {
namespace {

constexpr size_t kTriplets = 5;
constexpr uint32_t kStretched = 16;
using Five = std::array<float, kTriplets>;

// A block holds rate / poll rate values, and a call as many whole blocks as
// its input has room for.
uint32_t BlockLength(uint32_t rate) {
  const int32_t poll = Library().pollRate;
  return std::max<uint32_t>(1, rate / uint32_t(poll > 0 ? poll : 16));
}

// Five values to sixteen: three stretches of four, then p3 to p4 in thirds.
std::array<float, kStretched> Stretch(const Five& p) {
  std::array<float, kStretched> out{};
  for (size_t k = 0; k < 3; ++k)
    for (size_t m = 0; m < 4; ++m) out[4 * k + m] = p[k] + float(m) * (p[k + 1] - p[k]) / 4.0f;
  for (size_t m = 0; m < 4; ++m) out[12 + m] = p[3] + float(m) * (p[4] - p[3]) / 3.0f;
  return out;
}

// Runs every whole block of the call: `values` turns a block's triplets
// into five values, `emit` writes one stretched value. The result is 2 when
// the input ends inside a block.
template <class Values, class Emit>
int ForEachBlock(const VclCall& call, Values values, Emit emit) {
  const uint32_t length = BlockLength(call.rate);
  const uint32_t blocks = call.length1 / length;
  for (uint32_t b = 0; b < blocks; ++b) {
    const float* triplets = call.input1 + size_t(b) * length;
    const auto stretched = Stretch(values(triplets, length));
    for (uint32_t i = 0; i < std::min(length, kStretched); ++i) call.output[size_t(b) * length + i] = emit(stretched[i]);
  }
  return call.length1 % length ? kNoNewResult : kOutputValid;
}

void Derive(TPrivateData20& s, const TVirtChannelSettings& settings, uint32_t rate) {
  using P = TPrivateData20;
  s.movementThreshold = (P::kTopThreshold - P::kStillThreshold) * (1.0f - settings.Coefficient2) + P::kStillThreshold;
  s.burstThreshold = P::kBurstFactor * s.movementThreshold;
  s.confirmation = int32_t(float(rate) * P::kConfirmationSeconds + 0.5f);
  s.smoothing = 1.0f - settings.Coefficient1;
  s.derived = true;
  s.Restart();
}

// How far each triplet departs from the slowly followed gravity direction.
Five Movements(TPrivateData20& s, const float* t, uint32_t available) {
  Five movement{};
  for (size_t k = 0; k < kTriplets && 3 * k + 2 < available; ++k) {
    const std::array<float, 3> v{t[3 * k], t[3 * k + 1], t[3 * k + 2]};
    if (!s.hasReference) {
      const float length = std::max(1.0f, std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
      for (size_t a = 0; a < 3; ++a) s.reference[a] = v[a] / length;
      s.hasReference = true;
    } else {
      for (size_t a = 0; a < 3; ++a) s.reference[a] += s.smoothing * (v[a] - s.reference[a]);
    }
    float squares = 0.0f;
    for (size_t a = 0; a < 3; ++a) squares += (v[a] - s.reference[a]) * (v[a] - s.reference[a]);
    movement[k] = std::sqrt(squares);
  }
  return movement;
}

void StillStep(TPrivateData20& s, float x) {
  if (s.count == 0 && x < s.movementThreshold) return;
  s.largest = std::max(s.largest, x);
  ++s.count;
  if (x >= s.movementThreshold) {
    if (s.count < s.confirmation) return;
    s.motion = TPrivateData20::Motion::Moving;
  } else if (s.largest >= s.burstThreshold) {
    s.motion = TPrivateData20::Motion::Burst;
  }
  s.count = 0;
  s.largest = 0.0f;
}

void MovingStep(TPrivateData20& s, float x) {
  if (x >= TPrivateData20::kStillThreshold) {
    s.count = 0;
    return;
  }
  if (++s.count < s.confirmation) return;
  s.motion = TPrivateData20::Motion::Still;
  s.count = 0;
}

// Moving (100) or not (0) after this value; a burst is reported once and is
// then still.
float MotionStep(TPrivateData20& s, float x) {
  using Motion = TPrivateData20::Motion;
  switch (s.motion) {
    case Motion::Unknown:
      s.count = 0;
      s.largest = 0.0f;
      s.motion = x >= s.movementThreshold ? Motion::Moving : Motion::Still;
      break;
    case Motion::Burst: s.motion = Motion::Still; [[fallthrough]];
    case Motion::Still: StillStep(s, x); break;
    case Motion::Moving: MovingStep(s, x); break;
  }
  return s.motion == Motion::Moving ? kTrue : kFalse;
}

}  // namespace

// 106: the movement; 107: the moving or still state.
int SensorMovement(const VclCall& call) {
  TPrivateData20* state;
  if (AcquireState(call.state, state) == Acquired::Failed) return kNoStateObject;
  TPrivateData20& s = *state;
  if (!s.derived || call.settings->SettingsChanged) Derive(s, *call.settings, call.rate);
  const auto movements = [&](const float* t, uint32_t length) { return Movements(s, t, length); };
  if (call.algorithm == 106) return ForEachBlock(call, movements, [](float x) { return x; });
  return ForEachBlock(call, movements, [&](float x) { return MotionStep(s, x); });
}

// 108: one axis of the triplets (Type 0 x, 1 y, any other z).
int SensorAxis(const VclCall& call) {
  const size_t axis = std::min<size_t>(call.settings->Type, 2);
  const auto values = [&](const float* t, uint32_t length) {
    Five p{};
    for (size_t k = 0; k < kTriplets && 3 * k + axis < length; ++k) p[k] = t[3 * k + axis];
    return p;
  };
  return ForEachBlock(call, values, [](float x) { return x; });
}

}  // namespace vcl
