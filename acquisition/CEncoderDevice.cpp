/*
 * Drives one encoder through the device bridge's single entry function: it binds that function,
 * opens a device slot, connects the channels and then reads their samples step by step. Channels
 * are added before Open, which builds its input mask from them and may change their rates, so
 * block buffers are sized after it. During a stream, GetBlocksAvailable tells how many blocks wait
 * and ReadBlock lets the channels pull and filter them through ReadSamplesFromDevice. The
 * blockComplete flag then holds off further reading until ClearBlockFlags. Calls to the bridge
 * pass deviceSlot and are serialised by callLock_.
 */
#include "acquisition/CEncoderDevice.h"

#include "acquisition/BridgeApi.h"
#include "acquisition/CChannelSet.h"
#include "acquisition/ChannelSetNumbers.h"
#include "datafiles/EncoderModelCodes.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/SessionValues.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "win32/Message.h"
#include "win32/Module.h"

#include <algorithm>

namespace {

constexpr int kRatedFamily = 5;

// Releases the call lock also when the bridge throws.
class CallLockGuard {
 public:
  explicit CallLockGuard(CRITICAL_SECTION& lock) : lock_(lock) { EnterCriticalSection(&lock_); }
  ~CallLockGuard() { LeaveCriticalSection(&lock_); }
  CallLockGuard(const CallLockGuard&) = delete;
  CallLockGuard& operator=(const CallLockGuard&) = delete;

 private:
  CRITICAL_SECTION& lock_;
};

}  // namespace

CEncoderDevice::CEncoderDevice(int encoderNumber, CChannelSet* set) : encoderNumber(encoderNumber), set(set) {
  InitializeCriticalSection(&callLock_);
}

// Close comes before the lock is deleted because its bridge calls enter that lock.
CEncoderDevice::~CEncoderDevice() {
  if (set && set->closeDevicesOnDelete) Close();
  channels.clear();
  DeleteCriticalSection(&callLock_);
}

int CEncoderDevice::CallApi(unsigned code, void* params) {
  if (!apiFunction) return -1;
  CallLockGuard guard(callLock_);
  return apiFunction(deviceSlot, code, params);
}

// The words are copied into a zeroed block, so those left out reach the bridge as 0. The list must
// not exceed kBridgeWordCount, as the copy does not check it. Whatever the bridge writes back is
// dropped here; a caller that needs it, such as ConnectChannel, builds its own block and uses
// CallApi.
int CEncoderDevice::CallWords(unsigned code, std::initializer_list<BridgeWord> words) {
  BridgeWord params[kBridgeWordCount] = {};
  std::copy(words.begin(), words.end(), params);
  return CallApi(code, params);
}

// An override wins over the program's loaded module, and that module wins over a library loaded
// here. Only the last is kept in library, so ReleaseApi never frees a module that the program
// owns.
bool CEncoderDevice::TakeApiFunction() {
  acq::AcquisitionValues& program = acq::Acquisition().m_values;
  if (program.apiFunctionOverride) {
    apiFunction = program.apiFunctionOverride;
    return true;
  }
  HMODULE module = program.bridgeModule;
  if (!module) {
    // The handle is kept between calls, so repeated binding takes one library reference, matching
    // the one FreeLibrary in ReleaseApi.
    if (!library) library = LoadLibrary(kDevbridgeLibrary);
    module = library;
  }
  if (!module) return false;
  apiFunction = reinterpret_cast<APIFUNCTION>(GetProcAddress(module, kAPIFunctionExport));
  return apiFunction != nullptr;
}

bool CEncoderDevice::BindApi() {
  if (!TakeApiFunction()) return false;
  return CallWords(kBridgeResetChannelMap, {}) == 0;
}

void CEncoderDevice::ReleaseApi() {
  if (library) {
    FreeLibrary(library);
    library = nullptr;
  }
  // The pointer may lead into the library just unloaded; once it is null, CallApi answers -1
  // instead of jumping there.
  apiFunction = nullptr;
}

bool CEncoderDevice::Open(const TCHAR* name) {
  if (!TakeApiFunction()) {
    Close();
    return false;
  }
  deviceName = name;
  channelMask = channelBits;
  temperatureCelsius = set->temperatureCelsius;
  weightUnit = set->weightUnit;
  // Fixed channels need no sensor, so their bits leave the mask that CheckSensorStatus later
  // demands. The bit comes from the last digit of the number: channel 13 gives (13 - 1) % 10 = 2,
  // which clears 0x0004.
  for (const auto& channel : channels)
    if (channel->fixedValue) channelMask &= uint16_t(~(1u << ((channel->number - 1) % 10)));

  BridgeOpenSlotBlock block{};
  block.encoderNumber = encoderNumber;
  block.deviceSlot = deviceSlot;
  block.channelMask = channelMask;
  block.temperatureCelsius = temperatureCelsius;
  block.currentInMilliamps = currentUnit;
  block.weightUnit = weightUnit;
  block.deviceName = deviceName;
  const int result = CallApi(kBridgeOpenEncoderSlot, &block);
  if (result == 3) ShowWarningMessageId(nullptr, 2144);
  if (result != 0) return false;
  // Taken over only on success, and before SetModelType and ConnectChannel, whose calls already
  // need the new slot.
  deviceSlot = block.deviceSlot;

  const int family = g_nCurrentEncoderProtocol;
  if (acq::Acquisition().m_values.multiEEG && (family == 2 || family == 3)) SetModelType();
  for (const auto& channel : channels) {
    // A fixed channel counts as connected without a bridge call; the first other channel that is
    // refused ends the opening.
    if (!channel->fixedValue && !ConnectChannel(*channel)) return false;
    channel->connected = 1;
  }
  if (name) CallWords(kBridgeSetPlaybackSpeed, {});
  return true;
}

// Words 0, 1, 3 and 5 carry the request. The bridge answers in the same block: word 1 returns the
// rate, which replaces the one asked for, and word 4 the handle used for later reads.
bool CEncoderDevice::ConnectChannel(CPhysChannel& channel) {
  BridgeWord p[kBridgeWordCount] = {};
  p[0] = channel.number;
  p[1] = channel.rate;
  p[3] = channel.sensorType;
  p[5] = acq::Acquisition().m_values.multiEEG ? 1 : 0;
  if (CallApi(kBridgeConnectChannel, p) != 0) return false;
  channel.rate = uint32_t(p[1]);
  // Below number 40 the last digit decides, whatever rate the bridge answered: 14 gets 256 and 12
  // gets 32. Numbers from 40 up keep the bridge's rate.
  if (g_nCurrentEncoderProtocol == kWirelessFamily && channel.number < 40) {
    // The wireless sensors' first and fourth inputs run at 256/s, the others at 32/s.
    const uint32_t input = channel.number % 10;
    channel.rate = input == 1 || input == 4 ? 256 : 32;
  }
  channel.handle = uint32_t(p[4]);
  return true;
}

void CEncoderDevice::SetModelType() {
  const DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  if (!table.SetEncoderModelType) return;
  const int index = encoderNumber - 1;
  // Model ids are looked up for encoders 1 to 4 only; any other number asks with -1.
  const int id = index >= 0 && index < 4 ? acq::Acquisition().m_values.encoderModelIds[size_t(index)] : -1;
  try {
    // The bridge takes 0 for an encoder id without a model code of its own.
    const int32_t model = GetEncoderModelCode(id);
    table.SetEncoderModelType(deviceSlot, model < 0 ? 0 : model);
  } catch (...) {
    // The model type only refines the encoder's EEG set-up.
  }
}

bool CEncoderDevice::ReopenConnections() {
  if (!TakeApiFunction()) return false;
  return CallWords(kBridgeCloseLiveConnections, {1}) != 1;
}

// The stream is stopped before its connections are closed, and both need the entry that ReleaseApi
// then forgets. Without a bound bridge only the release runs, so a second Close makes no bridge
// call.
void CEncoderDevice::Close() {
  if (apiFunction) {
    CallWords(kBridgeControlAcquisition, {acq::kStreamStop});
    CallWords(kBridgeCloseLiveConnections, {0});
  }
  ReleaseApi();
}

void CEncoderDevice::AutoZeroEmg() {
  const DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  if (acq::Acquisition().m_values.emgAutoZeroOff || !table.SetAutoZero) return;
  for (const auto& channel : channels) {
    // Fixed channels were never connected and so have no handle from the bridge to zero.
    if (channel->fixedValue || (channel->sensorType != 0 && channel->sensorType != 19)) continue;
    try {
      table.SetAutoZero(int32_t(channel->handle), 1.0f);
    } catch (...) {
      // A channel that cannot zero itself still delivers.
    }
  }
}

bool CEncoderDevice::StartStream() {
  if (CallWords(kBridgeControlAcquisition, {acq::kStreamStart}) != 0) return false;
  AutoZeroEmg();
  return true;
}

bool CEncoderDevice::StopStream() {
  const bool ok = CallWords(kBridgeControlAcquisition, {acq::kStreamStop}) == 0;
  // The sensor state is cleared even when the bridge refuses the stop, so that the next stream
  // counts its misses from zero.
  sensorWarning = 0;
  sensorMissCount = 0;
  reserved = -1;
  return ok;
}

bool CEncoderDevice::PauseStream() { return CallWords(kBridgeControlAcquisition, {acq::kStreamPause}) == 0; }
bool CEncoderDevice::ResumeStream() { return CallWords(kBridgeControlAcquisition, {acq::kStreamResume}) == 0; }

// The message is posted once, at the fourth miss or, for the wireless family, the sixth. After
// that sensorWarning blocks repeats until a restart or StopStream clears it. Misses add up to 10
// at most and need not follow each other; suppressed warnings keep the count at zero.
void CEncoderDevice::NoteMissingSensor() {
  acq::AcquisitionValues& program = acq::Acquisition().m_values;
  const bool suppressed = program.sensorWarningsSuppressed;
  sensorMissCount = suppressed ? 0 : std::min<uint32_t>(sensorMissCount + 1, 10);
  const uint32_t threshold = g_nCurrentEncoderProtocol == kWirelessFamily ? 6 : 4;
  if (sensorMissCount < threshold || sensorWarning || suppressed) return;
  sensorWarning = 1;
  if (window) PostMessage(window, acq::kMsgSensorLost, 0, 1);
}

bool CEncoderDevice::CheckSensorStatus(HWND sessionWindow) {
  window = sessionWindow;
  // An answer of -1 means no status, not an absent sensor, and is not counted as a miss. Otherwise
  // every bit of channelMask must be set: with mask 0x0005 an answer of 0x0007 passes, while
  // 0x0004 lacks input 1 and fails.
  const int mask = CallWords(kBridgeGetSlotSensorStatus, {});
  if (mask == -1) return false;
  // A sensor on an input the set does not use is no reason to stop.
  if ((uint16_t(mask) & channelMask) != channelMask) {
    NoteMissingSensor();
    return false;
  }
  acq::AcquisitionValues& program = acq::Acquisition().m_values;
  // Reached only when all needed sensors answer. The stream then restarts if a loss had been
  // reported and a restart was requested; the message ends in 0 where the report of the loss ended
  // in 1.
  if (sensorWarning && program.restartRequested) {
    CallWords(kBridgeControlAcquisition, {acq::kStreamStart});
    sensorWarning = 0;
    sensorMissCount = 0;
    program.restartRequested = false;
    if (window) PostMessage(window, acq::kMsgSensorLost, 0, 0);
  }
  return true;
}

// The default call takes the handle first and the number second, while the other three take them
// the other way round.
int CEncoderDevice::GetSamplesAvailable(uint32_t handle, uint32_t number) {
  if (acq::IsBalanceChannel(int(number))) return CallWords(kBridgeGetBalanceSamplesAvailable, {BridgeWord(number), BridgeWord(handle)});
  switch (g_nCurrentEncoderProtocol) {
    case kRatedFamily: return CallWords(kBridgeGetSamplesAvailableRated, {BridgeWord(number), BridgeWord(handle)});
    case kWirelessFamily: return CallWords(kBridgeGetWirelessSamplesAvailable, {BridgeWord(number), BridgeWord(handle)});
    default: return CallWords(kBridgeGetSamplesAvailable, {BridgeWord(handle), BridgeWord(number)});
  }
}

// A recorded session offers one block at a time. A live encoder offers what its slowest channel
// can fill, 100 at most: at rate 256 and block rate 8 a block is 32 samples, so 80 waiting samples
// give 80 * 8 / 256 = 2 blocks. A channel with less than one block, or a failed query, makes the
// answer 0. A limit of 0 or less sets no cap.
int CEncoderDevice::GetBlocksAvailable(int limit) {
  if (blockComplete) return 0;
  int blocks = 1;
  if (!deviceName) {
    blocks = 100;
    const uint32_t blockRate = set->blockRate;
    for (const auto& channel : channels) {
      if (!channel->IsActiveInput() || channel->HasFullBlock()) continue;
      const int samples = GetSamplesAvailable(channel->handle, channel->number);
      const int perBlock = int(channel->rate / blockRate);
      if (samples < perBlock || perBlock <= 0) return 0;
      blocks = std::min(blocks, int(int64_t(samples) * blockRate / channel->rate));
    }
  }
  if (limit > 0 && limit < blocks) blocks = limit;
  return blocks;
}

int CEncoderDevice::ReadSamplesFromDevice(uint32_t number, uint32_t handle, float* buffer, int32_t capacity,
                                          int32_t& count) {
  // Asking for nothing succeeds without a bridge call. CPhysChannel::ReadSamples does so when a
  // negative correction cancels the whole block.
  if (count <= 0) {
    count = 0;
    return 0;
  }
  if (!apiFunction) return -1;
  unsigned code = kBridgeReadChannelSamples;
  if (acq::IsBalanceChannel(int(number)))
    code = kBridgeReadBalanceSamples;
  else if (g_nCurrentEncoderProtocol == kRatedFamily)
    code = kBridgeReadChannelSamplesRated;
  else if (g_nCurrentEncoderProtocol == kWirelessFamily)
    code = kBridgeReadWirelessSamples;
  try {
    if (overflow && count > capacity) {
      // Too far behind: drop the oldest samples and keep the newest.
      discard_.resize(size_t(capacity));
      // With capacity 100 and 250 asked for, this discards 100 and then 50 samples, leaving 100
      // for the real read. A failed or empty answer ends the loop, which otherwise would not
      // advance.
      for (int32_t excess = count - capacity; excess > 0;) {
        const int32_t piece = std::min(excess, capacity);
        BridgeWord p[kBridgeWordCount] = {BridgeWord(number), BridgeWord(handle), reinterpret_cast<BridgeWord>(discard_.data()), piece};
        if (CallApi(code, p) != 0 || p[3] <= 0) break;
        excess -= int32_t(p[3]);
      }
      count = capacity;
    }
    BridgeWord p[kBridgeWordCount] = {BridgeWord(number), BridgeWord(handle), reinterpret_cast<BridgeWord>(buffer), count};
    const int result = CallApi(code, p);
    // Word 3 carries the samples wanted into the call and the samples delivered out of it;
    // ReadSamples compares the two.
    count = int32_t(p[3]);
    return result;
  } catch (...) {
    count = 0;
    return -1;
  }
}

void CEncoderDevice::ReadPass(bool oneBlock, int ticksAhead) {
  for (const auto& channel : channels) {
    if (!channel->active || channel->HasFullBlock()) continue;
    channel->blocksThisStep = blocksToRead;
    // Converts the encoder's lead from ticks to samples: at rate 256 and tick rate 32, 3 ticks
    // make 256 / 32 * 3 = 24. ReadSamples compares this total with what it has already corrected.
    // A rate below the tick rate divides to 0 and gives no correction.
    channel->adjustExpected =
        set->encoderTickRate >= 1 ? int32_t(channel->rate / uint32_t(set->encoderTickRate) * ticksAhead) : 0;
    const int result = channel->ReadAndFilter();
    if (result != 0) {
      acq::Acquisition().m_values.lastAcquisitionError = oneBlock ? 1 : result;
      return;
    }
  }
}

bool CEncoderDevice::ReadBlock(bool oneBlock) {
  if (blockComplete) return true;
  // Held for the whole step, so calls from other threads cannot fall between the channel reads. A
  // critical section may be entered again by its owner, so the nested CallApi calls do not block.
  CallLockGuard guard(callLock_);
  int ticksAhead = 0;
  const int family = g_nCurrentEncoderProtocol;
  if (set->encodersSynchronised && (family == 0 || family == 1) && set->GetEncoderCount() > 1 &&
      set->encoderTickRate > 0) {
    BridgeWord p[kBridgeWordCount] = {};
    // Zero is handled as the failed query here, unlike in most calls of this class. The message
    // goes out once per run of failures, as the flag is cleared only by a query that works.
    if (CallApi(kBridgeGetEncoderTicksAhead, p) == 0) {
      if (!syncWarningPosted && window) PostMessage(window, acq::kMsgSyncQueryFailed, 0, 0);
      syncWarningPosted = 1;
    } else {
      syncWarningPosted = 0;
      ticksAhead = int(p[0]);
    }
  }
  if (oneBlock) blocksToRead = 1;
  set->blocksThisStep = blocksToRead;
  // A channel that came short gets up to two more tries, while full ones are skipped. If it still
  // falls short, blockComplete stays 0 and the next call continues from the samples already held.
  // With no active channel the step is complete at once.
  for (int pass = 0; pass < 3 && !blockComplete; ++pass) {
    ReadPass(oneBlock, ticksAhead);
    const bool complete = std::all_of(channels.begin(), channels.end(),
                                      [](const auto& c) { return !c->active || c->HasFullBlock(); });
    if (complete) blockComplete = 1;
  }
  return blockComplete != 0;
}

bool CEncoderDevice::SetSwitchState(bool on) { return CallWords(kBridgeSetSwitchState, {on ? 1 : 0}) == 0; }
bool CEncoderDevice::SetMasterEncoder() { return CallWords(kBridgeSetMasterEncoder, {}) == 0; }
int CEncoderDevice::GetEventInputState() { return CallWords(kBridgeGetEventInputState, {}); }
bool CEncoderDevice::SetEventOutputState(int state) { return CallWords(kBridgeSetEventOutputState, {state}) == 0; }
bool CEncoderDevice::SetSyncValue(unsigned code, int value) { return CallWords(code, {value}) == 0; }
int CEncoderDevice::GetGlobalTickRate() { return CallWords(kBridgeGetGlobalTickRate, {}); }
int CEncoderDevice::GetSyncState() { return CallWords(kBridgeWaitForSync, {}); }
int CEncoderDevice::GetPlaybackPosition() { return CallWords(kBridgeGetPlaybackPosition, {}); }

bool CEncoderDevice::AddChannel(std::unique_ptr<CPhysChannel>& channel, const SensorInfo& sensor) {
  // On refusal the pointer is untouched; it is moved from only in the last step, after everything
  // has been set.
  if (!channel || FindChannel(channel->number) || channels.size() >= acq::kMaxEncoderChannels) return false;
  channel->encoder = this;
  channel->set = set;
  if (!acq::IsBalanceChannel(int(channel->number))) {
    channel->sensor = sensor;
    const bool temperature = channel->sensorType == 7 || channel->sensorType == 20;
    if (temperature && g_nTemperatureUnit != 0) {
      // Converts the display range from Celsius to Fahrenheit: 20 becomes 68 and 40 becomes 104.
      // The limits are copied further down, so they follow the converted range.
      channel->sensor.displayLow = sensor.displayLow * 1.8f + 32.0f;
      channel->sensor.displayHigh = sensor.displayHigh * 1.8f + 32.0f;
    }
    if (sensor.criterionAlgorithm <= 0) {
      channel->sensor.criterionAlgorithm = channel->sensor.checkCriterion = 0;
      channel->sensor.criterionMin = channel->sensor.criterionMax = 0.0f;
    }
    channel->lowLimit = channel->sensor.displayLow;
    channel->highLimit = channel->sensor.displayHigh;
  }
  // Uses the same bit rule as Open, which starts its mask from these bits.
  channelBits |= uint16_t(1u << ((channel->number - 1) % 10));
  channels.push_back(std::move(channel));
  return true;
}

CPhysChannel* CEncoderDevice::FindChannel(uint32_t number) const {
  for (const auto& channel : channels)
    if (channel->number == number) return channel.get();
  return nullptr;
}

bool CEncoderDevice::AllocateChannelBuffers(uint32_t blockRate) {
  for (const auto& channel : channels)
    if (!channel->AllocateBlockBuffer(int32_t(channel->rate / blockRate))) return false;
  return true;
}

// The samples stay in the buffers; zeroing fillCount makes the next read overwrite them from the
// start.
void CEncoderDevice::ClearBlockFlags() {
  blockComplete = 0;
  for (const auto& channel : channels) {
    channel->blockReady = 0;
    channel->fillCount = 0;
  }
}

void CEncoderDevice::ResetCounters() {
  syncWarningPosted = 0;
  overflow = 0;
  // The three are cleared together because ReadSamples corrects by expected minus done minus
  // pending; one left over would add or drop samples in the next block.
  for (const auto& channel : channels) channel->adjustExpected = channel->adjustDone = channel->adjustPending = 0;
}

void CEncoderDevice::ResetFilters() {
  for (const auto& channel : channels) channel->ResetFilters();
}

bool CEncoderDevice::HasRoomFor(uint32_t blocks) const {
  return std::all_of(channels.begin(), channels.end(), [&](const auto& c) {
    // The product is formed in 64 bits so that a large block count cannot wrap and seem to fit.
    return int64_t(blocks) * (c->rate / set->blockRate) <= c->capacity;
  });
}

// Pending samples are taken off the next correction and then booked as done: with 24 expected,
// none done and 8 pending, ReadSamples corrects 16 and books 24. A second call before that read
// replaces the value rather than adding to it.
void CEncoderDevice::AdjustSamples(int ticks) {
  if (set->encoderTickRate <= 0) return;
  for (const auto& channel : channels)
    if (channel->active && !channel->HasFullBlock())
      channel->adjustPending = ticks * int32_t(channel->rate / uint32_t(set->encoderTickRate));
}

void CEncoderDevice::ActivateChannels() {
  for (const auto& channel : channels) channel->Activate();
}
