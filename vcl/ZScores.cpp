// EEG z-scores from the normative library: the library check, the z-score
// array of two or four channels (57), the joining of two channels into one
// input (83) and the percentage of selected z-scores inside a band (87).
#include "vcl/Algorithms.h"
#include "vcl/OrvanelVCL.h"
#include "vcl/StateAcquisition.h"
#include "vcl/TPrivateData11.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace vcl {
namespace {

bool TwoChannelMode() { return Library().zScoreMethod != 0; }

struct MeasureArrays {
  explicit MeasureArrays(const ZScoreLayout& layout) : layout(layout) {
    for (int g = 0; g < 6; ++g) groups[size_t(g)].assign(size_t(layout.groups[g]), 0.0f);
  }
  int32_t Compute(ZScoreCompute compute, int32_t session, const float* samples) {
    return compute(session, samples, groups[0].data(), groups[1].data(), groups[2].data(), groups[3].data(),
                   groups[4].data(), groups[5].data());
  }
  void CopyTo(float* output) const {
    for (const std::vector<float>& group : groups) output = std::copy(group.begin(), group.end(), output);
  }
  const ZScoreLayout& layout;
  std::array<std::vector<float>, 6> groups;
};

// Starts this channel's session; false when it cannot (the library is
// released then, to be tried again at the next reset or settings change).
bool StartSession(TPrivateData11& s, const TVirtChannelSettings& settings, uint32_t rate, bool isNew) {
  const bool two = TwoChannelMode();
  if (isNew) {
    if (!Library().zScoreStatus) return false;
    s.module.Load();
  }
  s.EndSession();
  const uint8_t indexes[4] = {settings.Type, settings.Order, uint8_t(settings.Ripple), uint8_t(settings.Damping)};
  s.ready = false;
  s.compute = nullptr;
  if (const ZScoreInitial initial = s.module.Initial(two)) {
    s.session = initial(5, 0, indexes, int32_t(rate), float(Library().clientAge), settings.Option, 0);
    s.sessionTwoChannels = two;
  }
  if (s.session < 1) s.session = 0;
  s.compute = s.module.Compute(two);
  if (s.session >= 1 && s.compute) {
    s.ready = true;
    s.sampleCount = 0;
    return true;
  }
  s.EndSession();
  s.module.Unload();
  s.compute = nullptr;
  return false;
}

// The samples of one position: two channels side by side on the two
// inputs, or four channels as two halves of each input.
void PositionSamples(const VclCall& call, const ZScoreLayout& layout, uint32_t i, float* samples) {
  if (layout.twoChannels) {
    samples[0] = call.input1[i];
    samples[1] = call.Second(i);
    return;
  }
  const uint32_t half = call.length1 / 2;
  samples[0] = call.input1[i];
  samples[1] = call.input1[half + i];
  samples[2] = call.Second(i);
  samples[3] = call.Second(half + i);
}

// The library is fed EEG values: a held sample goes in as its channel's
// last valid one, never as the marker.
void HoldSamples(TPrivateData11& s, const ZScoreLayout& layout, float* samples) {
  for (int c = 0; c < layout.channels; ++c) {
    float& held = s.heldSamples[size_t(c)];
    if (IsValid(samples[c])) held = samples[c];
    else samples[c] = held;
  }
}

}  // namespace

int ZScores(const VclCall& call) {
  if (uint32_t(Library().clientAge) > 200) return kInvalidSettings;
  const int64_t warmUp = int64_t(std::ceil(0.5 * call.rate));
  TPrivateData11* state;
  const Acquired acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  TPrivateData11& s = *state;
  if ((IsFresh(acquired) || call.settings->SettingsChanged) &&
      !StartSession(s, *call.settings, call.rate, acquired == Acquired::New))
    return kInvalidSettings;
  if (!s.ready) return kInvalidSettings;

  const ZScoreLayout& layout = ZScoreLayout::For(s.sessionTwoChannels);
  MeasureArrays arrays(layout);
  const uint32_t positions = layout.twoChannels ? call.length1 : call.length1 / 2;
  const auto noData = [&](int result) {
    std::fill(call.output, call.output + layout.items, kNoData);
    return result;
  };
  float samples[4];
  for (uint32_t i = 0; i < positions; ++i) {
    PositionSamples(call, layout, i, samples);
    if (std::any_of(samples, samples + layout.channels, IsMissing))
      return noData(s.sampleCount < warmUp ? kInvalidSettings : kOutputValid);
  }
  for (uint32_t i = 0; i < positions; ++i) {
    PositionSamples(call, layout, i, samples);
    HoldSamples(s, layout, samples);
    if (arrays.Compute(s.compute, s.session, samples) < 0) return noData(kInvalidSettings);
  }
  s.sampleCount += int32_t(positions);
  if (s.sampleCount < warmUp) return noData(kInvalidSettings);
  arrays.CopyTo(call.output);
  return kOutputValid;
}

int ZScoreInputs(const VclCall& call) {
  std::copy(call.input1, call.input1 + call.length1, call.output);
  for (uint32_t i = 0; i < call.length1; ++i) call.output[call.length1 + i] = call.Second(i);
  return kOutputValid;
}

// With no measure selected there is no percentage to give.
int ZScoreBandPercentage(const VclCall& call) {
  const uint32_t items = uint32_t(ZScoreLayout::For(TwoChannelMode()).items);
  if (call.length1 == 0 || call.length1 % items != 0) return kInvalidSettings;
  const float* newest = call.input1 + (call.length1 - items);
  const TVirtChannelSettings& s = *call.settings;
  int selected = 0, inside = 0;
  for (uint32_t k = 0; k < items; ++k) {
    if (!s.OptionSelection[k]) continue;
    ++selected;
    if (s.Coefficient1 <= newest[k] && newest[k] <= s.Coefficient2) ++inside;
  }
  if (selected == 0) return kInvalidSettings;
  call.output[0] = 100.0f * float(inside) / float(selected);
  return kOutputValid;
}

}  // namespace vcl

// Checked once before a session with z-score channels: the library must be
// present, recent enough, and start a session with the current method.
int GetZScoreStatus() {
  vcl::LibraryState& library = vcl::Library();
  library.zScoreStatus = 0;
  vcl::ZScoreModule module;
  if (!module.Load()) return vcl::kZScoreMissing;
  if (module.VersionNumber() < vcl::kZScoreLeastVersion) return vcl::kZScoreTooOld;
  const bool two = library.zScoreMethod != 0;
  const uint8_t indexes[4] = {0, 1, 2, 3};
  int32_t handle = 0;
  if (const vcl::ZScoreInitial initial = module.Initial(two)) {
    handle = initial(5, 0, indexes, 256, 12.0f, 0, 0);
    if (handle >= 1) {
      if (const vcl::ZScoreFinal final = module.Final(two)) final(handle);
    }
  }
  // No Initial entry, or a handle below 1, cannot start the channels'
  // sessions either.
  if (handle < 1) return vcl::kZScoreRefused;
  library.zScoreStatus = 1;
  return vcl::kZScoreUsable;
}
