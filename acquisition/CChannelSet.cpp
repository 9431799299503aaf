/*
 * Owns a session's encoders, virtual channels, constants and consumers, and keeps the links
 * between them. Once the lists are filled, ConnectEncoders turns the virtual channels' input
 * numbers into pointers, and SetDeliveryRate then sizes the buffers; outside stored mode it
 * refuses a set that is not connected. Number lookups choose a list by the number's range and
 * search it in order. Settings edits and processing resets hold virtualLock while they change
 * virtual channels, so that a step does not meet a half-made change.
 */
#include "acquisition/CChannelSet.h"

#include "acquisition/ComputationLibrary.h"
#include "datafiles/ChannelLabels.h"
#include "datafiles/ChannelSetQueries.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"

#include <algorithm>

CChannelSet::CChannelSet() {
  InitializeCriticalSection(&consumerLock);
  InitializeCriticalSection(&virtualLock);
  InitializeCriticalSection(&deviceLock);
  InitializeCriticalSection(&recordingLock);
}

// The locks are deleted last, once the objects that work under them are gone.
CChannelSet::~CChannelSet() {
  RemoveAll(true);
  CloseLiveValuesMemory();
  DeleteCriticalSection(&consumerLock);
  DeleteCriticalSection(&virtualLock);
  DeleteCriticalSection(&deviceLock);
  DeleteCriticalSection(&recordingLock);
}

// Takes none of the set's locks, so no step may be running. The encoders go after
// closeDevicesOnDelete is written, so the flag already holds this call's choice while they are
// destroyed.
void CChannelSet::RemoveAll(bool closeDevices) {
  // Consumers and virtual channels point at the encoders' channels: they go first.
  for (auto& consumer : consumers) consumer.reset();
  consumerCount = 0;
  for (auto& channel : virtualChannels) channel.reset();
  virtualCount = 0;
  for (auto& constant : constants) constant.reset();
  constantCount = 0;
  closeDevicesOnDelete = closeDevices ? 1 : 0;
  for (auto& encoder : encoders) encoder.reset();
  connected = 0;
  abandonAfterMemoryFailure = 0;
  memoryWarningShown = 0;
  blockRate = deliveryRate = 0;
  // The pointer is dropped without freeing the memory it points at.
  data = nullptr;
  dataSize = position = segmentStart = 0;
  valuesPerSecond = 0;
  ResetPosition();
}

// Rewinds the position, the clock and the backlog figures, and drops a saved write position. The
// data buffer, the play range and segmentStart keep their values.
void CChannelSet::ResetPosition() {
  position = savedPosition = 0;
  currentTime = lastFilledTime = deliveredTime = 0.0;
  writePositionSaved = 0;
  backlogGrowing = 0;
  largestBacklog = 0;
  bloodPressureRequest = 0;
  applyAtPendingTime = 1;
}

bool CChannelSet::AddVirtChannel(std::unique_ptr<CVirtChannel>& channel) {
  if (!channel || FindVirtChannel(int(channel->number)) || virtualCount >= acq::kMaxVirtualChannels) return false;
  channel->set = this;
  virtualChannels[virtualCount++] = std::move(channel);
  return true;
}

bool CChannelSet::AddConstantChannel(std::unique_ptr<CGenConstantChannel>& channel) {
  if (!channel || FindConstant(int(channel->number)) || constantCount >= acq::kMaxConstants) return false;
  channel->set = this;
  constants[constantCount++] = std::move(channel);
  return true;
}

// The encoder is taken by value, so one refused for a bad or occupied slot is destroyed on return,
// unlike a refused channel, which its caller keeps.
bool CChannelSet::SetEncoder(int slot, std::unique_ptr<CEncoderDevice> encoder) {
  if (slot < 0 || slot >= acq::kMaxEncoders || encoders[size_t(slot)]) return false;
  encoders[size_t(slot)] = std::move(encoder);
  return true;
}

CPhysChannel* CChannelSet::FindPhysChannel(int number) const {
  for (const auto& encoder : encoders)
    if (encoder)
      if (CPhysChannel* channel = encoder->FindChannel(uint32_t(number))) return channel;
  return nullptr;
}

CVirtChannel* CChannelSet::FindVirtChannel(int number) const {
  for (uint32_t i = 0; i < virtualCount; ++i)
    if (int(virtualChannels[i]->number) == number) return virtualChannels[i].get();
  return nullptr;
}

CGenConstantChannel* CChannelSet::FindConstant(int number) const {
  for (uint32_t i = 0; i < constantCount; ++i)
    if (int(constants[i]->number) == number) return constants[i].get();
  return nullptr;
}

// A number that is neither physical nor virtual is looked up among the constants, so zero or a
// negative number normally ends as null.
CChannel* CChannelSet::FindChannel(int number) const {
  if (acq::IsPhysicalNumber(number)) return FindPhysChannel(number);
  if (acq::IsVirtualNumber(number)) return FindVirtChannel(number);
  return FindConstant(number);
}

CEncoderDevice* CChannelSet::GetEncoder(int index) const {
  return index >= 0 && index < acq::kMaxEncoders ? encoders[size_t(index)].get() : nullptr;
}

// Counts slots 0 to 3 only; an encoder in the fifth slot is left out.
int CChannelSet::GetEncoderCount() const {
  return int(std::count_if(encoders.begin(), encoders.begin() + 4, [](const auto& e) { return e != nullptr; }));
}

uint32_t CChannelSet::GetChannelHandle(int number) const {
  const CPhysChannel* channel = FindPhysChannel(number);
  return channel ? channel->handle : 0;
}

// The samples may be null when the channel has no buffer yet, even though the result is true. The
// sensor record is written for physical channels only; for others it keeps what the caller put
// there.
bool CChannelSet::GetChannelData(int number, float*& out, uint32_t& blocks, uint32_t& rate, SensorInfo* sensor) const {
  CChannel* channel = FindChannel(number);
  if (!channel) return false;
  out = channel->Data();
  blocks = blocksThisStep;
  rate = channel->rate;
  if (sensor)
    if (const CPhysChannel* physical = FindPhysChannel(number)) *sensor = physical->sensor;
  return true;
}

bool CChannelSet::ResolveInput(CVirtChannel& channel, int number, CChannel*& input, bool second) {
  input = FindChannel(number);
  if (!input) {
    connected = 0;
    return false;
  }
  if (second && acq::IsConstantNumber(number)) channel.input2Constant = 1;
  return true;
}

// With virtual channels present, the set counts as connected only if at least one has a positive
// first input, or uses algorithm 94 or 95 with both inputs -1. A single channel with inputs 0 and
// 5 resolves channel 5 but still returns false. An input number that finds no channel ends the
// pass at once.
bool CChannelSet::ResolveInputs() {
  connected = virtualCount == 0 ? 1 : 0;
  for (uint32_t i = 0; i < virtualCount; ++i) {
    CVirtChannel& channel = *virtualChannels[i];
    if (channel.input1Number > 0) {
      connected = 1;
      if (!ResolveInput(channel, channel.input1Number, channel.input1, false)) return false;
    } else {
      channel.input1 = nullptr;
      if (channel.input1Number == -1 && channel.input2Number == -1 &&
          (channel.algorithm == 94 || channel.algorithm == 95)) {
        // Changing -1 to 0 makes the test below mark the second input as constant instead of
        // absent.
        channel.input2Number = 0;
        connected = 1;
      }
    }
    if (channel.input2Number != 0 && channel.input2Number != -1) {
      if (!ResolveInput(channel, channel.input2Number, channel.input2, true)) return false;
    } else {
      // Both 0 and -1 leave the pointer null; input2Constant tells them apart, 1 for 0 and 0 for
      // -1.
      channel.input2 = nullptr;
      channel.input2Constant = channel.input2Number == 0 ? 1 : 0;
    }
  }
  return connected != 0;
}

// Does nothing on a connected set unless reopen is asked. In live mode a reopen ends once the
// devices are open and leaves the input pointers as they are; in other modes it only resolves the
// inputs again.
bool CChannelSet::ConnectEncoders(bool reopen) {
  if (connected && !reopen) return true;
  if (mode == acq::kModeLive) {
    if (CEncoderDevice* first = encoders[0].get()) {
      first->BindApi();
      if (reopen && !first->ReopenConnections()) return false;
    }
    for (const auto& encoder : encoders)
      if (encoder && !encoder->Open(nullptr)) return false;
    if (reopen) return true;
  }
  return ResolveInputs();
}

// blockRate must be set first, because the buffer sizes derive from it. The encoders' buffers are
// allocated even when the rate is unchanged; virtual channels and consumers are set up again only
// for a new rate.
bool CChannelSet::SetDeliveryRate(uint32_t rate) {
  if (blockRate == 0) return false;
  if (mode != acq::kModeStored && (rate == 0 || !connected)) return false;
  for (const auto& encoder : encoders)
    if (encoder && !encoder->AllocateChannelBuffers(blockRate)) return false;
  if (rate == deliveryRate) return true;
  deliveryRate = rate;
  for (uint32_t i = 0; i < virtualCount; ++i)
    if (!virtualChannels[i]->Setup()) return false;
  for (uint32_t i = 0; i < consumerCount; ++i)
    if (consumers[i] && !consumers[i]->Allocate(-1, false)) return false;
  return true;
}

bool CChannelSet::CheckSensors(HWND sessionWindow) {
  // Kept in every mode, although only live mode checks sensors.
  window = sessionWindow;
  if (mode != acq::kModeLive) return true;
  for (const auto& encoder : encoders)
    if (encoder && !encoder->CheckSensorStatus(sessionWindow)) return false;
  return true;
}

bool CChannelSet::SetFixedChannel(const FixedChannelRecord& record) {
  CPhysChannel* channel = FindPhysChannel(record.number);
  if (!channel) return false;
  channel->fixedValue = 1;
  channel->fixedLevel = record.value;
  channel->rate = record.rate;
  return true;
}

// With frozen settings the block is dropped but the result is true, so callers carry on as if it
// had been stored. A second edit made before the first is taken overwrites it: only the latest
// block is pending.
bool CChannelSet::StoreVirtChannelSettings(int number, const TVirtChannelSettings& block) {
  if (acq::Acquisition().m_values.settingsFrozen) return true;
  CVirtChannel* channel = FindVirtChannel(number);
  if (!channel) return false;
  SetLock lock(virtualLock);
  if (!channel->pendingSettings) channel->pendingSettings = std::make_unique<TVirtChannelSettings>();
  *channel->pendingSettings = block;
  // Raised only after the whole block is copied, and under the lock, so a holder of virtualLock
  // never finds the flag set over a partial block.
  channel->settingsPending = 1;
  channel->editedSettings = std::make_unique<TVirtChannelSettings>(block);
  return true;
}

bool CChannelSet::SetChannelValue(int number, float value) {
  // A review on another channel set than the recorded one: the stored values
  // name the recorded set's channels, so none of them is taken.
  if (acq::Acquisition().m_values.settingsFrozen) return true;
  if (CGenConstantChannel* constant = FindConstant(number)) {
    constant->value = value;
    return true;
  }
  if (CVirtChannel* channel = FindVirtChannel(number)) {
    channel->settableValue = value;
    return true;
  }
  return false;
}

// Writing mode directly would leave the computation library in the old mode, so changes go through
// here.
void CChannelSet::SetProcessingMode(int32_t newMode) {
  mode = newMode;
  acq::Computation().SetChannelProcessingMode(newMode);
}

void CChannelSet::ResetAllProcessing() {
  // Done before virtualLock is entered, which keeps encoder work out of that lock's scope.
  ResetEncoderFilters();
  {
    SetLock lock(virtualLock);
    for (uint32_t i = 0; i < virtualCount; ++i) {
      virtualChannels[i]->ResetOutput();
      virtualChannels[i]->RestartOutput();
    }
  }
  processingReset = 1;
}

// The lighter reset: outputs restart, but ResetOutput is not called and the encoder filters keep
// their state.
void CChannelSet::ResetVirtualChannels() {
  SetLock lock(virtualLock);
  for (uint32_t i = 0; i < virtualCount; ++i) virtualChannels[i]->RestartOutput();
  settingsRestarted = 1;
}

void CChannelSet::ClearVirtualChannelBuffers() {
  for (uint32_t i = 0; i < virtualCount; ++i) virtualChannels[i]->ClearBuffers();
}

void CChannelSet::ResetEncoderCounters() {
  ForEachEncoder([](CEncoderDevice& e) { e.ClearBlockFlags(); });
}

void CChannelSet::ResetEncoderFilters() {
  ForEachEncoder([](CEncoderDevice& e) { e.ResetFilters(); });
}

void CChannelSet::ActivateAllChannels() {
  for (uint32_t i = 0; i < virtualCount; ++i) virtualChannels[i]->Activate();
  ForEachEncoder([](CEncoderDevice& e) { e.ActivateChannels(); });
}

void CChannelSet::NotifyVirtualResume() {
  SetLock lock(virtualLock);
  for (uint32_t i = 0; i < virtualCount; ++i) virtualChannels[i]->NotifyResume();
}

void CChannelSet::NotifyAlgorithm64() {
  SetLock lock(virtualLock);
  for (uint32_t i = 0; i < virtualCount; ++i) virtualChannels[i]->NotifyRestartAlgorithm64();
}

// Algorithms of type 2 give several values, and item picks one; the other channels ignore item and
// requiredLength. With requiredLength 8 and an algorithm that gives 4, the result is false and
// value is untouched.
bool CChannelSet::GetCurrentValue(int number, float& value, int requiredLength, int item) const {
  CChannel* channel = FindChannel(number);
  if (!channel) return false;
  if (CVirtChannel* v = AsVirtual(channel)) {
    if (v->algorithmType == 2) {
      const int n = acq::Computation().GetRequiredBufferLength(v->algorithm, v->settings.get(),
                                                               uint32_t(v->outputRate), int32_t(v->number));
      if (n < requiredLength) return false;
      value = v->GetValueAt(short(item));
    } else {
      value = v->GetValueAt(0);
    }
  } else {
    value = channel->GetValue();
  }
  // An invalid sample has already been written to value when this returns false, so callers must
  // test the result before using it.
  return acq::IsValid(value);
}

void CChannelSet::SetEncoderSwitch(int index, bool on) {
  if (CEncoderDevice* encoder = GetEncoder(index)) encoder->SetSwitchState(on);
}

void CChannelSet::AdjustEncoderSamples(int index, int blocks) {
  if (CEncoderDevice* encoder = GetEncoder(index)) encoder->AdjustSamples(blocks);
}

namespace {
constexpr uint32_t kZScoreAlgorithm = 57;
}  // namespace

// The first channel with the Z-score algorithm decides: if it has no settings, nothing is taken,
// even when a later one has them. Its Type, Order, Ripple and Damping fields carry the four site
// entries here, and the casts cut any fraction from the last two.
void CChannelSet::CollectZScoreSiteNames() const {
  for (uint32_t i = 0; i < virtualCount; ++i) {
    const CVirtChannel& channel = *virtualChannels[i];
    if (channel.algorithm != kZScoreAlgorithm) continue;
    if (!channel.settings) return;
    const TVirtChannelSettings& s = *channel.settings;
    TakeZScoreSiteNames({s.Type, s.Order, static_cast<int>(s.Ripple), static_cast<int>(s.Damping)}, ZScoreTwoSiteMode);
    return;
  }
}
