// Making a CDBChannelSet ready for a live session, a replay or an export:
// loaded from its channel-set file, told the program's options, connected to
// its encoders and given its buffers at the block rate.
#include "acquisition/CDBChannelSet.h"

#include "acquisition/AcquisitionValues.h"
#include "datafiles/ChannelLabels.h"
#include "acquisition/ComputationLibrary.h"
#include "datafiles/ChannelSetInspections.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/SessionValues.h"
#include "datafiles/TextNumbers.h"
#include "db/ProgramObjects.h"

namespace {

constexpr int kTextIncompatibleZScoreLibrary = 268;
constexpr int kTextCannotLoadChannels = 842;
constexpr int kTextCannotConnectChannels = 843;
constexpr int kTextCannotAllocateBuffers = 844;
constexpr int kTextInvalidAlgorithmSettings = 845;
constexpr int kZScoreLibraryIncompatible = -3;
constexpr int kErrorNoBlockLength = 3001;
// The evoked-potential generators wait this long after a start.
constexpr float kGeneratorStartDelay = 5.0f;

}  // namespace

bool CDBChannelSet::ConnectChannelSet(const CString& path, bool celsius, HWND owner,
                                      const TReplacedInput* replacedInputs) {
  // A live session start asked for the age before the session window opened.
  if (mode != acq::kModeLive) {
    g_nClientAge = 0;
    g_bZScore = false;
    const int age = PrepareClientAgeForZScore(owner);
    if (age == 0) ShowSessionWarning(owner, kTextClientAgeUndefined);
    if (age <= 0) return false;
  }
  acq::ComputationLibrary& library = acq::Computation();
  if (g_bZScore) {
    library.SetZScoreMethod(ZScoreTwoSiteMode ? 1 : 0);
    if (library.GetZScoreStatus() == kZScoreLibraryIncompatible)
      ShowSessionWarning(owner, kTextIncompatibleZScoreLibrary);
  }
  if (!LoadChannels(path, false)) {
    ShowSessionWarning(owner, kTextCannotLoadChannels);
    return false;
  }
  library.SetProcessingPollRate(int32_t(blockRate));
  temperatureCelsius = celsius ? 1 : 0;
  library.SetNotchFilterOption(acq::Acquisition().m_values.notch60Hz ? 1 : 0);
  library.SetClientAge(g_nClientAge);
  library.SetEPGeneratorInitDelay(kGeneratorStartDelay);
  unitWord = g_nCurrentUnit;
  weightUnit = g_nForceUnit;
  TakeReplacedInputs(replacedInputs);
  if (!ConnectEncoders(false)) {
    ShowSessionWarning(owner, kTextCannotConnectChannels);
    return false;
  }
  ActivateAllChannels();
  if (!SetDeliveryRate(blockRate)) {
    ShowSessionWarning(owner, kTextCannotAllocateBuffers);
    if (acq::Acquisition().m_values.lastAcquisitionError == kErrorNoBlockLength)
      ShowSessionWarning(owner, kTextInvalidAlgorithmSettings);
    return false;
  }
  return true;
}

// The walk stops at the end mark, or at the table's end should every entry
// be in use. A number that is not one of the set's inputs is passed over by
// SetFixedChannel.
void CDBChannelSet::TakeReplacedInputs(const TReplacedInput* replacedInputs) {
  if (!replacedInputs) return;
  for (int i = 0; i < kReplacedInputEntries && replacedInputs[i].nChannel != -1; ++i) {
    const TReplacedInput& input = replacedInputs[i];
    if (input.nChannel == 0) continue;
    SetFixedChannel(FixedChannelRecord{input.nChannel, input.fValue, uint32_t(input.nRate)});
  }
}

bool CDBChannelSet::FindVirtChannel(int number, TVirtChannelView& view) {
  const CVirtChannel* channel = FindVirtChannel(number);
  if (!channel) return false;
  view.fConstant2 = channel->settableValue;
  view.bSettingsEdited = channel->editedSettings != nullptr;
  view.pEditedSettings = channel->editedSettings.get();
  return true;
}

bool CDBChannelSet::FindPhysChannelHandle(int number, int32_t& deviceHandle) {
  const CPhysChannel* channel = FindPhysChannel(number);
  if (!channel) return false;
  deviceHandle = int32_t(channel->handle);
  return true;
}
