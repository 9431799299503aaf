// Reading and changing the settings and values of a loaded channel set
// while a session runs: what the session window and the settings dialogs
// ask of it.
#include "acquisition/CDBChannelSet.h"

#include <algorithm>
#include <exception>

#include "acquisition/AcquisitionValues.h"
#include "acquisition/ChannelSetNumbers.h"
#include "acquisition/ComputationLibrary.h"
#include "datafiles/SettingsColumns.h"

namespace {

constexpr int kLastVirtualChannel = 500;

// A failure of the work answers false (or 0) rather than a success with
// an unfilled result.
template <class Result, class Work>
Result Guarded(Result failed, Work&& work) {
  try {
    return work();
  } catch (const std::exception&) {
    return failed;
  }
}

void CopyRunningFields(const TVirtChannelSettings& from, TVirtChannelSettings& to, int algorithm) {
  CopyNumericSettingsColumns(from, to);
  to.reserved2 = from.reserved2;
  if (algorithm == kBandAlgorithm) {
    const int bands = std::clamp<int>(from.AveragingFactor, 0, kMaxBands);
    std::copy_n(from.BandLCF, bands, to.BandLCF);
    std::copy_n(from.BandHCF, bands, to.BandHCF);
    std::copy_n(from.BandGain, bands, to.BandGain);
  } else if (algorithm == kSelectionAlgorithm) {
    std::copy(std::begin(from.OptionSelection), std::end(from.OptionSelection), to.OptionSelection);
  }
}

}  // namespace

bool CDBChannelSet::SetChannelValue(int number, float value) {
  if (number > kLastVirtualChannel) return CChannelSet::SetChannelValue(number, value);
  if (acq::Acquisition().m_values.settingsFrozen) return true;
  return Guarded(false, [&] {
    CVirtChannel* channel = FindVirtChannel(number);
    if (!channel) return false;
    SetLock lock(virtualLock);
    channel->settableValue = value;
    return true;
  });
}

bool CDBChannelSet::SetVirtChannelSettings(int number, const TVirtChannelSettings* block, bool setConstant,
                                           float constant) {
  return Guarded(false, [&] {
    CVirtChannel* channel = FindVirtChannel(number);
    if (!channel || (block && !channel->settings)) return false;
    SetLock lock(virtualLock);
    if (setConstant) channel->settableValue = constant;
    if (!block) return true;
    if (!channel->pendingSettings) channel->pendingSettings = std::make_unique<TVirtChannelSettings>();
    *channel->pendingSettings = *block;
    *channel->settings = *block;
    channel->editedSettings = std::make_unique<TVirtChannelSettings>(*block);
    channel->settingsPending = 1;
    channel->settings->SettingsChanged = 1;
    const int n = acq::Computation().GetRequiredBufferLength(channel->algorithm, channel->pendingSettings.get(),
                                                             uint32_t(channel->outputRate), int32_t(number));
    if (n > 0 && n != channel->samplesPerBlock) channel->rate = uint32_t(n) * blockRate;
    return true;
  });
}

bool CDBChannelSet::GetVirtChannelSettings(int number, TVirtChannelSettings& block, int& algorithm) {
  return Guarded(false, [&] {
    const CVirtChannel* channel = FindVirtChannel(number);
    if (!channel) return false;
    algorithm = int(channel->algorithm);
    if (!channel->settings) return true;
    SetLock lock(virtualLock);
    const TVirtChannelSettings& source = channel->pendingSettings ? *channel->pendingSettings : *channel->settings;
    CopyRunningFields(source, block, algorithm);
    return true;
  });
}

bool CDBChannelSet::GetVirtChannelValue(int number, float& value) {
  return Guarded(false, [&] {
    const CVirtChannel* channel = FindVirtChannel(number);
    if (!channel) return false;
    value = channel->settableValue;
    return true;
  });
}

int CDBChannelSet::GetEPGeneratorSeed(int index) { return acq::Computation().GetEPGeneratorSeed(int16_t(index)); }

bool CDBChannelSet::GetConstantValue(int number, float& value) {
  const CGenConstantChannel* constant = FindConstant(number);
  if (!constant) return false;
  value = constant->value;
  return true;
}

int CDBChannelSet::GetChannelRate(int number) {
  if (acq::IsPhysicalNumber(number)) {
    const CPhysChannel* channel = FindPhysChannel(number);
    return channel ? int(channel->rate) : 0;
  }
  const CVirtChannel* channel = FindVirtChannel(number);
  return channel ? int(channel->rate) : 0;
}

int CDBChannelSet::GetSpectrumBins(int number, double& binWidth) {
  return Guarded(0, [&] {
    const CVirtChannel* channel = FindVirtChannel(number);
    CVirtChannel* source = channel ? FindVirtChannel(channel->input1Number) : nullptr;
    return source ? source->GetSpectrumInfo(binWidth) : 0;
  });
}

bool CDBChannelSet::GetInputSettingsFlag(int number, int input, int index, uint8_t& flag) {
  return Guarded(false, [&] {
    const CVirtChannel* channel = FindVirtChannel(number);
    if (!channel) return false;
    const CChannel* feeding = input == 1 ? channel->input1 : channel->input2;
    if (!feeding || feeding->kind != kVirtualChannel || index != 1) return false;
    const auto* source = static_cast<const CVirtChannel*>(feeding);
    if (!source->settings) return false;
    flag = source->GetInputOption(1);
    return true;
  });
}
