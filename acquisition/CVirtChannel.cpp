/*
 * Holds the lifecycle of a computed channel: building it, sizing its outputs, clearing or
 * restarting them, and answering queries about its value, settings and spectrum. The algorithm
 * number fixes an algorithm type at construction, and that type decides whether the output is one
 * current value, a list of items or a block read straight from the buffer. Setup sizes everything
 * from the block length the library reports, so the set and the input pointers must be in place
 * before it runs. Resets and restarts also leave marks in the library's state object, which exists
 * only once a computation has created it.
 */
#include "acquisition/CVirtChannel.h"

#include "acquisition/CChannelSet.h"
#include "acquisition/ComputationLibrary.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"

#include <algorithm>

namespace {

// What a restart clears, by algorithm.
enum class RestartKind { Keep, Value, Items };

// An algorithm not listed keeps its last output over a restart; only its state object is told.
RestartKind RestartKindOf(uint32_t algorithm) {
  switch (algorithm) {
    case 9: case 53: case 61: case 77: case 94:
    case 10: case 11: case 12: case 13: case 14: case 23: case 24: case 25: case 26: case 27:
    case 46: case 56: case 65: case 76: case 78: case 89: case 92: case 93:
      return RestartKind::Value;
    case 95: case 96:
      return RestartKind::Items;
    default:
      return RestartKind::Keep;
  }
}

}  // namespace

CVirtChannel::CVirtChannel(uint32_t number, uint32_t algorithm, int input1Number, int input2Number,
                           std::unique_ptr<TVirtChannelSettings> settings, const TCHAR* name, int16_t outputRate,
                           int16_t secondParameter)
    : CChannel(number, kVirtualChannel, name),
      input1Number(input1Number),
      input2Number(input2Number),
      settings(std::move(settings)),
      algorithmType(uint32_t(acq::Computation().GetAlgorithmType(algorithm))),
      algorithm(algorithm) {
  this->outputRate = outputRate;
  this->secondParameter = secondParameter;
}

// The library creates the state object through a plain pointer, but the channel owns it and frees
// it here.
CVirtChannel::~CVirtChannel() { delete privateData; }

// The flag is set before the inputs are visited, so an input shared by several channels is walked
// once and a loop of channels would end.
void CVirtChannel::Activate() {
  if (active) return;
  active = 1;
  if (input1) input1->Activate();
  if (input2) input2->Activate();
}

// The index matters for type 2 only. No-data is never returned from the items or the current
// value: both read as 0 instead.
float CVirtChannel::GetValueAt(short index) {
  switch (algorithmType) {
    case 4:
    case 6:
      return blockReady && samplesPerBlock > 0 ? data[size_t(samplesPerBlock - 1)] : 0.0f;
    case 2: {
      const bool any = std::any_of(items.begin(), items.end(), acq::IsValid);
      if (!any || index < 0 || size_t(index) >= items.size()) return 0.0f;
      return acq::IsValid(items[size_t(index)]) ? items[size_t(index)] : 0.0f;
    }
    case 3:
      return 0.0f;
    default:
      return acq::IsValid(currentValue) ? currentValue : 0.0f;
  }
}

void CVirtChannel::AllocateItems(int n) {
  items.clear();
  itemCount = 0;
  if (!IsArrayType() || n <= 0) return;
  items.assign(size_t(n), algorithmType == 2 ? acq::kNoData : 0.0f);
  itemCount = uint32_t(n);
}

// The length n selects the layout: -1 is a failure, above 0 a fixed block, and 0 with an input
// means computing sample by sample. Input 2 must be set up first, because its rate is read here.
bool CVirtChannel::Setup() {
  items.clear();
  validity.clear();
  const uint32_t blockRate = set->blockRate;
  const int n = acq::Computation().GetRequiredBufferLength(algorithm, settings.get(), uint32_t(outputRate), number);
  if (n == -1) {
    acq::Acquisition().m_values.lastAcquisitionError = 3001;
    return false;
  }
  AllocateItems(n);
  if (!input1) {
    rate = uint32_t(std::max(n, 0)) * blockRate;
  } else if (n > 0) {
    // With n = 32 and a block rate of 8 the rate is 256, but type 7 takes the 32 as it is.
    rate = algorithmType == 7 ? uint32_t(n) : uint32_t(n) * blockRate;
  } else {
    // An output rate of 256 gives 512 for algorithm 83; a second input at 1024 raises that to
    // 1024, which at block rate 8 makes blocks of 128.
    rate = uint32_t(outputRate) * (algorithm == 83 ? 2 : 1);
    const CVirtChannel* second = AsVirtual(input2);
    if (second && second->algorithmType != 3) rate = std::max(rate, second->rate);
    // Only a channel computed sample by sample marks its samples; one that
    // delivers blocks reads as valid throughout.
    validity.assign(rate, 1);
  }
  rateFixed = 1;
  return AllocateBlockBuffer(n > 0 ? n : int32_t(rate / blockRate));
}

// A length of 0 or less returns false and leaves the present items and buffer untouched.
bool CVirtChannel::Resize() {
  const int n = acq::Computation().GetRequiredBufferLength(algorithm, settings.get(), uint32_t(outputRate), number);
  if (n <= 0) return false;
  AllocateItems(n);
  return AllocateBlockBuffer(n);
}

void CVirtChannel::ResetOutput() {
  currentValue = acq::kNoData;
  std::fill(items.begin(), items.end(), algorithmType == 2 ? acq::kNoData : 0.0f);
  if (privateData) privateData->resetAll = 1;
}

void CVirtChannel::RestartOutput() {
  // The mark stays until the next ComputeBlock, which clears it after the library call.
  if (privateData) acq::StateWord(*privateData, 1) = 1;
  switch (RestartKindOf(algorithm)) {
    case RestartKind::Items: std::fill(items.begin(), items.end(), acq::kNoData); break;
    case RestartKind::Value: currentValue = acq::kNoData; break;
    case RestartKind::Keep: break;
  }
}

void CVirtChannel::ClearBuffers() {
  std::fill(data.begin(), data.end(), 0.0f);
  std::fill(items.begin(), items.end(), 0.0f);
  std::fill(validity.begin(), validity.end(), uint8_t(1));
}

void CVirtChannel::NotifyResume() {
  if (privateData && (algorithm == 47 || algorithm == 51 || algorithm == 52)) acq::StateWord(*privateData, 9) = 1;
}

void CVirtChannel::NotifyRestartAlgorithm64() {
  if (privateData && algorithm == 64) acq::StateWord(*privateData, 9) = 1;
}

bool CVirtChannel::GetSettings(TVirtChannelSettings& out) const {
  if (!settings) return false;
  out = *settings;
  return true;
}

bool CVirtChannel::SetSettings(const TVirtChannelSettings& in) {
  if (!settings) return false;
  *settings = in;
  return true;
}

int CVirtChannel::GetSpectrumInfo(double& binWidth) {
  if (!settings) return 0;
  // The spectra keep their resolution code in Option; code 2 is the long
  // window of 32 bins.
  if (algorithm == 28 || algorithm == 29 || algorithm == 47) {
    const int code = settings->Option;
    if (code == 2) {
      binWidth = 1.0 / 64.0;
      return 32;
    }
    // At an output rate of 256, code 0 gives 64 bins of 1 Hz and code 1 gives 128 bins of 0.5 Hz:
    // both span 64 Hz.
    binWidth = code == 1 ? 0.5 : 1.0;
    return (outputRate / 4) * (code + 1);
  }
  int32_t fftSize = 0;
  acq::Computation().GetSpectrogramDimensions(algorithm, settings.get(), uint32_t(outputRate), &fftSize, int32_t(number));
  if (fftSize <= 0) return 0;
  // An output rate of 256 with an FFT size of 512 gives 256 bins of 0.25 Hz.
  binWidth = double(outputRate) / fftSize / 2.0;
  return fftSize / 2;
}

uint8_t CVirtChannel::GetInputOption(short input) const { return input == 1 && settings ? settings->Type : 0; }
