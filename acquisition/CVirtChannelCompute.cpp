// One step's computation of a virtual channel: gather the input blocks,
// apply waiting settings, match the input lengths, call the library and keep
// the output value.
#include "acquisition/CChannelSet.h"
#include "acquisition/CVirtChannel.h"
#include "acquisition/ComputationLibrary.h"
#include "acquisition/ResampleCopy.h"
#include "datafiles/SessionEventRecords.h"

#include <algorithm>

namespace {

bool IsAnyOf(uint32_t algorithm, std::initializer_list<uint32_t> list) {
  return std::find(list.begin(), list.end(), algorithm) != list.end();
}

// Samples of an input for this step: one frame for frame outputs, else the
// step's blocks of its stream.
uint32_t InputCount(CChannel* input) {
  // A stream of 32 samples per block with 2 blocks this step counts 64; a frame of 32 stays 32
  // however many blocks the step has.
  const CVirtChannel* v = AsVirtual(input);
  if (v && v->IsFrameOutput()) return uint32_t(input->samplesPerBlock);
  return uint32_t(input->samplesPerBlock) * input->blocksThisStep;
}

bool IsStream(CChannel* input) {
  // A channel that is not virtual counts as a stream.
  const CVirtChannel* v = AsVirtual(input);
  return !v || !v->IsFrameOutput();
}

// Where output sample i of n reads a stream input of `count` samples; a
// frame input is handed whole at every sample, from its start.
uint64_t StreamOffset(CChannel* input, uint32_t count, uint32_t i, uint32_t n) {
  if (!IsStream(input)) return 0;
  // With 64 input samples for 256 outputs, output 10 reads sample 10 * 64 / 256 = 2. The product
  // is taken in 64 bits so that it cannot overflow.
  return count == n ? i : uint64_t(i) * count / n;
}

TPrivateData* StateOf(CChannel* channel) {
  CVirtChannel* v = AsVirtual(channel);
  return v ? v->privateData : nullptr;
}

}  // namespace

uint32_t CVirtChannel::StepSamples() const {
  // The product is formed in 64 bits and capped at the buffer's capacity, so loops over the step
  // stay inside the buffer.
  return uint32_t(std::min<int64_t>(int64_t(samplesPerBlock) * blocksThisStep, capacity));
}

// Of several changes due in one step the last in the list wins. A value takes effect at once,
// while a settings block only waits for ApplyPendingSettings.
bool CVirtChannel::TakeRecordedChanges() {
  bool block = false;
  for (const TMultiSettings& change : set->DueChanges()) {
    if (change.number != int(number)) continue;
    if (ChangesSettings(change.kind)) {
      pendingSettings = std::make_unique<TVirtChannelSettings>(change.settings);
      settingsPending = 1;
      block = true;
    }
    if (ChangesValue(change.kind)) settableValue = change.value;
  }
  return block;
}

bool CVirtChannel::ApplyPendingSettings() {
  if (!settingsPending || !settings || !pendingSettings) return false;
  *settings = *pendingSettings;
  // Must follow the copy, which would overwrite it. The flag tells the library of the new block
  // and is lowered again after a computation.
  settings->SettingsChanged = 1;
  pendingSettings.reset();
  settingsPending = 0;
  // In stored mode only these algorithms rebuild their outputs; the others go on with the buffers
  // they have.
  if (set->mode != acq::kModeStored || IsAnyOf(algorithm, {28, 54, 59, 67, 68, 69, 70, 71})) return Resize();
  return false;
}

float* CVirtChannel::WithoutRejected(CChannel* input, float* samples, uint32_t count,
                                     std::vector<float>& copy) const {
  // Frames have no time per sample, so they pass through unchanged, as does a null pointer.
  if (!samples || !IsStream(input) || input->rate == 0) return samples;
  const double blockTime = set->currentTime;
  const double sessionTime = set->GetSessionTime();
  bool copied = false;
  // Every segment of the channel that overlaps the block counts, not only
  // the first: two short segments can fall within one block.
  for (const TSessionSegment& s : set->RejectionSegments()) {
    if (s.channel != int32_t(input->number) || s.end <= blockTime || s.start > sessionTime) continue;
    // The samples belong to the input channel and other channels may read them, so blanking works
    // on a copy, made only once a segment overlaps.
    if (!copied) copy.assign(samples, samples + count);
    copied = true;
    for (uint32_t i = 0; i < count; ++i) {
      // Each sample is timed at its end, and both segment limits are inclusive. At rate 4 from
      // time 10, the samples fall at 10.25, 10.5, 10.75 and 11; a segment from 10.3 to 10.6 blanks
      // only the second.
      const double t = blockTime + double(i + 1) / input->rate;
      if (s.start <= t && t <= s.end) copy[i] = acq::kNoData;
    }
  }
  return copied ? copy.data() : samples;
}

bool CVirtChannel::GatherInputs(Inputs& in, bool applyRejection) {
  acq::ComputationLibrary& library = acq::Computation();
  // Algorithm 95 works with or without input 1; algorithm 94 never looks at it.
  const bool takesNoInput = algorithm == 94 || (algorithm == 95 && !input1);
  if (!takesNoInput) {
    if (!input1 || !input1->blockReady) {
      if (!input1 || (algorithm != 86 && algorithm != 100)) {
        blockReady = 0;
        return false;
      }
      blockReady = algorithm == 100 ? 1 : 0;
      const bool restartReady = privateData && acq::StateWord(*privateData, 8) != 0;
      // Without an input block, algorithms 86 and 100 go on only at time zero or when state word 8
      // is set. Otherwise the step ends here, with the ready flag just chosen: 1 for algorithm
      // 100, 0 for 86.
      if (set->currentTime != 0.0 && !restartReady) return false;
      in.withoutInput = true;
    } else {
      in.data1 = input1->Data();
      in.count1 = InputCount(input1);
    }
  }
  // A missing second input is no failure: its data stays null and its count 0.
  if (input2 && !input2Constant) {
    if (!input2->blockReady) {
      blockReady = 0;
      return false;
    }
    in.data2 = input2->Data();
    in.count2 = InputCount(input2);
  }
  if (input2Constant) {
    // A constant channel's present value replaces the stored one at every step. The library then
    // gets the address of the member, as an input of one sample.
    if (input2 && input2->kind == kConstantChannel) settableValue = input2->BlockRateValue();
    in.data2 = &settableValue;
    in.count2 = 1;
  }
  // Blanking comes before length matching, because segments are located with each input's own
  // rate.
  if (applyRejection) {
    in.data1 = WithoutRejected(input1, in.data1, in.count1, rejected1_);
    if (!input2Constant) in.data2 = WithoutRejected(input2, in.data2, in.count2, rejected2_);
  }
  // Told at every step, since the library object serves all virtual channels and would otherwise
  // keep the setting of the one before.
  library.SecondInputAsConstant(input2Constant != 0);
  if (in.data1 && in.data2 && !input2Constant) MatchLengths(in);
  return true;
}

void CVirtChannel::MatchLengths(Inputs& in) {
  const CVirtChannel* second = AsVirtual(input2);
  // Frames keep their own length; only two streams of different lengths are matched. As the counts
  // differ, the longer one is at least 1.
  if (in.count1 == in.count2 || !IsStream(input1) || !IsStream(input2)) return;
  if (second && second->algorithmType == 3) return;
  const uint32_t longer = std::max(in.count1, in.count2);
  // One buffer is enough because only the shorter input is rewritten: with counts of 64 and 256,
  // the first is brought to 256 and the second stays in place.
  matched_.assign(longer, 0.0f);
  // Repeating the marker over the block would count it many times. Against 32 samples of input 1,
  // it becomes 31 zeros followed by the marker.
  const bool epochInput = second && (second->algorithm == 94 ||
                                     (second->algorithm == 95 && second->settings && second->settings->Option == 1));
  if (epochInput) {
    // An epoch marker counts once, at the end of the block.
    matched_[longer - 1] = in.data2[0];
    in.data2 = matched_.data();
    in.count2 = longer;
    return;
  }
  if (in.count1 < in.count2) {
    acq::ResampleCopy(in.data1, matched_.data(), in.count1, longer);
    in.data1 = matched_.data();
    in.count1 = longer;
  } else {
    acq::ResampleCopy(in.data2, matched_.data(), in.count2, longer);
    in.data2 = matched_.data();
    in.count2 = longer;
  }
}

bool CVirtChannel::PrepareState(Inputs& in) {
  // Only these algorithms need their state object before the library call, because words of the
  // inputs' states are copied into it. The others go straight to the call, which receives the
  // state pointer's address.
  if (!IsAnyOf(algorithm, {49, 58, 78})) return true;
  if (!privateData) {
    try {
      if (acq::Computation().CreatePrivateData(algorithm, in.data1, &privateData) == 1) return false;
    } catch (...) {
      blockReady = 0;
      return false;
    }
  }
  TPrivateData* first = StateOf(input1);
  TPrivateData* second = StateOf(input2);
  if (algorithm == 49 && second) acq::StateWord(*privateData, 7) = acq::StateWord(*second, 7);
  // Both inputs keep the word in slot 7, so the second one's goes to slot 6 here to leave room for
  // the first.
  if (algorithm == 58) {
    if (first) acq::StateWord(*privateData, 7) = acq::StateWord(*first, 7);
    if (second) acq::StateWord(*privateData, 6) = acq::StateWord(*second, 7);
  }
  if (algorithm == 78 && first) acq::StateWord(*privateData, 7) = acq::StateWord(*first, 7);
  return true;
}

void CVirtChannel::ComputeBlock(Inputs& in, int outLength, uint32_t outRate) {
  const CVirtChannel* first = AsVirtual(input1);
  // These outputs are computed at the rate of input 1. The pointer is not null here: GatherInputs
  // has already turned away algorithms 81 and 86 without an input.
  if (algorithm == 81 || algorithm == 86 || (first && first->algorithmType == 4)) outRate = uint32_t(input1->outputRate);
  TPrivateData* firstState = StateOf(input1);
  // Passed on before the call, so that the library sees the input's present word in this
  // computation.
  if ((algorithm == 86 || algorithm == 100) && privateData && firstState)
    acq::StateWord(*privateData, 10) = acq::StateWord(*firstState, 10);
  int result = -1;
  try {
    result = acq::Computation().ProcessVirtualChannel(algorithm, in.data1, in.data2, Data(), in.count1, in.count2,
                                                      settings.get(), outRate, &privateData);
  } catch (...) {
    // Items, current value and the settings-changed flag stay as they were, so a new settings
    // block is still announced at the next computation.
    blockReady = 0;
    return;
  }
  if (privateData) {
    // The restart mark set by RestartOutput has now been seen by the library; left standing, it
    // would restart the algorithm at every block.
    acq::StateWord(*privateData, 1) = 0;
    const CVirtChannel* source = AsVirtual(input1);
    if (algorithm == 76 && source && source->privateData && (source->algorithm == 109 || source->algorithm == 110))
      acq::StateWord(*source->privateData, 3) = acq::StateWord(*privateData, 3);
  }
  blockReady = result == 0 ? 1 : 0;
  // A run without an input block that leaves state word 8 at zero keeps the previous output and
  // the settings-changed flag.
  if (in.withoutInput && (!privateData || acq::StateWord(*privateData, 8) == 0)) return;
  if (settings) settings->SettingsChanged = 0;
  if (privateData && IsAnyOf(algorithm, {35, 36, 37, 38, 49, 58, 84, 102, 105})) {
    // Read before the next line, which for algorithm 58 overwrites the same word with one from
    // input 1.
    libraryValue = acq::StateWord(*privateData, 4);
    if (algorithm == 58 && firstState) acq::StateWord(*privateData, 4) = acq::StateWord(*firstState, 6);
  }
  if (blockReady) KeepOutput(outLength);
}

void CVirtChannel::KeepOutput(int outLength) {
  if (IsArrayType()) {
    // A block that starts with no-data holds no result, so the items of the last good block
    // remain.
    if (algorithmType == 4 && !acq::IsValid(data[0])) return;
    const size_t n = std::min(items.size(), data.size());
    std::copy(data.begin(), data.begin() + ptrdiff_t(n), items.begin());
    return;
  }
  // These types have no single latest value; their consumers read the block itself.
  if (algorithmType == 3 || algorithmType == 7) return;
  const uint32_t count = outLength > 0 ? uint32_t(samplesPerBlock) : StepSamples();
  // Searching from the end finds the latest valid sample: 5, 7, no-data keeps 7. A block without a
  // valid sample leaves the previous value standing.
  for (uint32_t i = count; i > 0; --i) {
    if (acq::IsValid(data[i - 1])) {
      currentValue = data[i - 1];
      break;
    }
  }
  // A single value per block is repeated over the step's blocks: with 4 blocks, the first value
  // also fills places 1 to 3. The capacity bounds the fill.
  if (outLength == 1 && blocksThisStep > 1)
    std::fill(data.begin() + 1, data.begin() + std::min<ptrdiff_t>(ptrdiff_t(blocksThisStep), capacity), data[0]);
}

bool CVirtChannel::ComputesByBlock() const {
  return (algorithm == 83 || algorithm == 84) && settings && settings->Option == 1;
}

// A block within a segment of all channels holds the channel's output.
void CVirtChannel::HoldRejectedBlock(int outLength) {
  // The library is not called for a held block, so its state does not advance. Arrays repeat their
  // items; other outputs repeat the current value, or 0 when there is none yet.
  if (IsArrayType()) {
    std::copy(items.begin(), items.begin() + ptrdiff_t(std::min(items.size(), data.size())), data.begin());
  } else if (algorithmType != 3) {
    std::fill(data.begin(), data.begin() + ptrdiff_t(StepSamples()), GetValueAt(0));
  }
  blockReady = 1;
  KeepOutput(outLength);
}

bool CVirtChannel::InputSampleValid(CChannel* input, uint32_t i, uint32_t n) const {
  if (!input || input->validity.empty()) return true;
  // Validity of an input at another length is stretched or thinned to ours.
  const uint64_t count = InputCount(input);
  // With 64 input samples for 256 outputs, output 130 looks at flag 32. A place beyond the flags
  // counts as valid.
  const uint64_t at = count == n ? i : uint64_t(i) * count / n;
  return at >= input->validity.size() || input->validity[at] != 0;
}

// Sample mode: one output sample at a time, so that a segment of all
// channels holds the output exactly over its span.
void CVirtChannel::ComputeSamples(Inputs& in, uint32_t outRate) {
  const uint32_t n = std::min<uint32_t>(StepSamples(), uint32_t(data.size()));
  if (n == 0 || outRate == 0 || !PrepareState(in)) return;
  acq::ComputationLibrary& library = acq::Computation();
  if (validity.size() < n) validity.resize(n, 1);
  // Both are saved before the loop, which overwrites them: a segment already running at the first
  // sample must continue the output of the step before.
  const float held = currentValue;
  const uint8_t heldValidity = validity[n - 1];
  for (uint32_t i = 0; i < n; ++i) {
    // An invalid input sample skips the library, so its state does not advance. This test precedes
    // the one for segments, so such a sample is no-data even inside a segment.
    if (!InputSampleValid(input1, i, n) || (!input2Constant && !InputSampleValid(input2, i, n))) {
      data[i] = acq::kNoData;
      validity[i] = 0;
      continue;
    }
    const double time = set->currentTime + double(i) / outRate;
    if (set->AllChannelsRejectedAt(time)) {
      // Each held sample copies its predecessor, which carries the last output before the segment
      // across its whole span.
      data[i] = i > 0 ? data[i - 1] : held;
      validity[i] = i > 0 ? validity[i - 1] : heldValidity;
      continue;
    }
    float* first = in.data1 ? in.data1 + StreamOffset(input1, in.count1, i, n) : nullptr;
    float* second = in.data2;
    // A constant is a single value, so its pointer must not move with the sample index.
    if (second && !input2Constant) second += StreamOffset(input2, in.count2, i, n);
    library.SetPrevTime(time);
    int result = -1;
    try {
      result = library.ProcessVirtualChannel(algorithm, first, second, &data[i], first ? 1 : 0, second ? 1 : 0,
                                             settings.get(), outRate, &privateData);
    } catch (...) {
      // A throw costs only this sample: it is marked invalid and the loop goes on.
      result = -1;
    }
    validity[i] = result == 0 ? 1 : 0;
    blockReady = validity[i];
    if (result == 0 && !IsArrayType() && algorithmType != 3 && acq::IsValid(data[i])) currentValue = data[i];
  }
  // Lowered after the loop rather than inside it, so the first sample the library computes still
  // finds it raised, even when earlier ones were skipped.
  if (settings) settings->SettingsChanged = 0;
}

bool CVirtChannel::Compute(bool applyRejection) {
  if (!active) {
    if (algorithm == 64) blockReady = 0;
    return false;
  }
  // Recorded changes are taken before waiting settings are applied, so a block due in this step
  // already shapes this step's output.
  const bool newBlock = TakeRecordedChanges();
  const bool resized = ApplyPendingSettings();
  if (newBlock && algorithm == 57) set->CollectZScoreSiteNames();
  acq::ComputationLibrary& library = acq::Computation();
  // Asked after the settings are applied, because the length can depend on them.
  const int outLength = library.GetRequiredBufferLength(algorithm, settings.get(), uint32_t(outputRate), number);
  library.SetCurrentVCNumber(int32_t(number));
  library.SetCurrentTime(set->GetSessionTime());
  // The time of the block's start; ComputeSamples moves it on for each sample.
  library.SetPrevTime(set->currentTime);
  // The request is made once for the whole set: the first active channel to get here passes it on
  // and clears it.
  if (set->bloodPressureRequest) {
    library.RequestBloodPressureUnitStart();
    set->bloodPressureRequest = 0;
  }
  // One value per block means the output runs at the block rate, whatever output rate the channel
  // has.
  const uint32_t outRate = outLength == 1 ? set->blockRate : uint32_t(outputRate);
  Inputs in;
  if (!GatherInputs(in, applyRejection)) return resized;
  // A length of 0 marks a sample-by-sample algorithm. Only with rejection applied is it computed
  // one sample at a time; otherwise the whole step goes to the library in one call.
  if (applyRejection && outLength == 0 && !ComputesByBlock()) {
    ComputeSamples(in, outRate);
    return resized;
  }
  // Block outputs are held or computed as a whole, so one test at the session time decides for the
  // entire block.
  if (applyRejection && algorithm != 83 && set->AllChannelsRejectedAt(set->GetSessionTime())) {
    HoldRejectedBlock(outLength);
    return resized;
  }
  if (!PrepareState(in)) return false;
  ComputeBlock(in, outLength, outRate);
  return resized;
}
