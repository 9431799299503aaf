/*
 * Carries out one numbered command: Dispatch picks a handler by code, and the handler picks the
 * back end from the shared bridge state each time it is called. Inputs and results share the same
 * parameter words, so a handler reads its inputs before results overwrite them. A slot is opened
 * first, which fills its record and units; channels are then connected from that record,
 * acquisition is started, and samples are read by the handles the connection delivered. Where a
 * live call is guarded, a COM exception becomes an answer code whose meaning differs by command.
 */
#include "devices/bridge/Dispatch.h"

#include <cstdint>

#include "com/BstrT.h"
#include "devices/bridge/BridgeState.h"
#include "devices/bridge/CBalancePlatform.h"
#include "devices/bridge/CWearableManager.h"
#include "devices/bridge/CWirelessSession.h"
#include "devices/bridge/ComCheck.h"
#include "devices/bridge/Devbridge.h"
#include "devices/bridge/Entries.h"
#include "devices/bridge/LiveRouting.h"
#include "win32/Thread.h"

namespace bridge {

namespace {

constexpr int kNotHandled = -1;

bool DispatchWearable() { return Bridge().wearableMode; }
bool DispatchWireless() { return Bridge().WirelessOpen(); }
IQZRLive2& DispatchLive() { return live::Control(); }

// Checked before a slot number indexes the slot table: a negative number cast to size_t would
// become a huge index.
bool IsEncoderSlot(int slot) { return slot >= 0 && slot < kEncoderSlots; }

// A live call answering `failure` when the control refuses it (or is not
// there).
template <class F>
int GuardedDispatch(F call, int failure) {
  try {
    return call();
  } catch (const _com_error&) {
    return failure;
  }
}

// Codes 0, 22, 24 and 26 deliver their count in p[3]; a failed handler
// delivers none and answers 1.
template <class F>
int DeliverCount(BridgeWord* p, F handler) {
  // The handler runs before p[3] is written, so it can still read the requested count from there.
  // 40 samples give p[3] = 40 and answer 0; none gives p[3] = 0 and answer 0; an exception becomes
  // -1 and gives p[3] = 0 and answer 1. The answer is what separates an empty read from a failed
  // one.
  const int32_t count = GuardedDispatch(handler, -1);
  p[3] = count < 0 ? 0 : count;
  return count < 0 ? 1 : 0;
}

float* Buffer(const BridgeWord* p) { return BridgeWordPointer<float>(p[2]); }

int ReadChannelSamples(int slot, BridgeWord* p) {
  // The handle is in p[1] here, but in p[0] for SamplesAvailable.
  const auto h = static_cast<int32_t>(p[1]);
  const auto count = static_cast<int32_t>(p[3]);
  return DeliverCount(p, [&] {
    if (DispatchWearable()) return Bridge().Wearable().ReadSamples(slot, h, Buffer(p), count);
    return live::ReadChannelSamples(slot, h, Buffer(p), count);
  });
}

int GetSlotBatteryLevel(int slot, BridgeWord* p) {
  // p[0] is written only on success, so on answer 1 it still holds what the caller put there. A
  // negative level from the recorder means no reading and counts as a failure.
  float level = 0;
  if (DispatchWireless()) {
    if (!Bridge().wireless->SlotBattery(slot, &level)) return 1;
  } else if (DispatchWearable()) {
    level = Bridge().Wearable().Battery(slot);
    if (level < 0) return 1;
  } else if (!GuardedDispatch([&] { return Check(DispatchLive().get_BatteryLevelPct(slot, &level)) >= 0; }, false)) {
    return 1;
  }
  p[0] = BridgeFloatWord(level);
  return 0;
}

int ConnectChannel(int slot, BridgeWord* p) {
  BridgeState& state = Bridge();
  // The balance slot goes past both modes to the live routine, which fills in its block without
  // touching the control, so the platform connects whichever back end is open.
  if (slot != kBridgeBalanceSlot && DispatchWireless()) {
    if (!IsEncoderSlot(slot)) return -1;
    return state.wireless->ConnectChannel(slot, p, state.slots[static_cast<size_t>(slot)].units.celsius,
                                          state.openFamily == kBridgeFamilyZentr);
  }
  if (slot != kBridgeBalanceSlot && DispatchWearable()) return state.Wearable().ConnectChannel(slot, p);
  return live::ConnectChannel(slot, p);
}

// p[0] = 0 only closes; any other value also reopens with the stored command. If the reopening
// returns a success code other than S_OK, both interfaces are released, so state.live is empty and
// the next open by name makes a new control.
int CloseLiveConnections(const BridgeWord* p) {
  if (DispatchWearable() || DispatchWireless()) return 0;
  return GuardedDispatch(
      [&] {
        Check(DispatchLive().CloseConnections());
        if (p[0] == 0) return 0;
        LONG scanned = 0;
        LONG detected = 0;
        if (Check(DispatchLive().OpenConnections(Bridge().lastOpenCommand, 10000, &scanned, &detected)) == S_OK)
          return 0;
        Bridge().sampleDelay.Release();
        Bridge().live.Release();
        return 1;
      },
      1);
}

// Clears the converters that the rated and wireless reads go through, and what the balance
// platform holds, so a new run does not begin with state from the last one.
void ResetRateState() {
  BridgeState& state = Bridge();
  state.corvix3.Reset();
  state.zentr.Reset();
  if (state.balance) state.balance->ResetPhase();
  for (int i = 0; i < state.deviceKindCount && i < static_cast<int>(state.deviceKinds.size()); ++i)
    if (state.deviceKinds[static_cast<size_t>(i)] == kBridgeBalanceKind && state.balance) state.balance->Drain();
}

int ControlAcquisition(int slot, const BridgeWord* p) {
  const auto command = static_cast<int32_t>(p[0]);
  if (DispatchWireless()) {
    Bridge().zentr.Reset();
    return Bridge().wireless->ControlAcquisition(command);
  }
  if (DispatchWearable()) return Bridge().Wearable().ControlAcquisition(slot, command);
  const bool ok = GuardedDispatch(
      [&] {
        // Commands 0 and 3 start, 1 and 2 stop; any other value calls nothing on the control but
        // still resets the rate state and answers 0. Unlike live::StartChannels, starting here
        // does not wait for synchronisation, which the caller can poll for with the wait command.
        if (command == 0 || command == 3) Check(DispatchLive().StartChannels());
        if (command == 1 || command == 2) Check(DispatchLive().StopChannels());
        return true;
      },
      false);
  if (!ok) return -1;
  ResetRateState();
  return 0;
}

// The units are kept in the slot record because ConnectInput later picks a sensor's unit from
// them, so they must be stored before a channel is connected.
void TakeUnits(SlotRecord& slot, const BridgeOpenSlotBlock& block) {
  slot.units.celsius = block.temperatureCelsius != 0;
  slot.units.currentInMilliamps = block.currentInMilliamps != 0;
  slot.units.weightUnit = block.weightUnit;
}

// Opens the live control on the named device; answers code 12's result.
int OpenByName(const char16_t* name) {
  try {
    live::CreateLiveControl();
    // CreateLiveControl can return without a control and without throwing, when the interface is
    // not supported; this call then throws, so that case also answers 2.
    live::Control();
  } catch (const _com_error&) {
    return 2;
  }
  return GuardedDispatch(
      [&] {
        LONG encoder = -1;
        Check(DispatchLive().OpenConnection(_bstr_t(name).copy(false), 10000, &encoder));
        // Only handle 0 is accepted; -1 stays if no encoder was opened. The interfaces are
        // released on a mismatch because the next open by name would otherwise find state.live set
        // and skip the connection.
        if (encoder != 0) {
          Bridge().sampleDelay.Release();
          Bridge().live.Release();
          return 1;
        }
        Check(DispatchLive().RegisterClientThreadId(static_cast<LONG>(GetCurrentThreadId())));
        Check(DispatchLive().put_NotificationMask(-1));
        return 0;
      },
      1);
}

// Encoder numbers start at 1 and slots at 0, so number 3 opens slot 2. Answers 0 when the slot is
// open, -1 for a number out of range or a refused recorder binding, 1 for a missing recorder, and
// 2, 1 or 3 when the control, the connection or the encoder list fails.
int OpenEncoderSlot(BridgeOpenSlotBlock& block) {
  BridgeState& state = Bridge();
  if (block.encoderNumber == kBridgeBalanceSlot + 1) {
    block.deviceSlot = kBridgeBalanceSlot;
    SlotRecord& balance = state.slots[kBridgeBalanceSlot];
    balance.sensorStatus = 3;
    balance.channelCount = 2;
    balance.openedByName = false;
    state.encoderInfoReady = true;
    return 0;
  }
  const int s = block.encoderNumber - 1;
  // A number outside 1-5 would name a record past the slot table.
  if (!IsEncoderSlot(s)) return -1;
  SlotRecord& slot = state.slots[static_cast<size_t>(s)];
  if (DispatchWearable()) {
    if (state.Wearable().BindFromSettings(s) == 1) return -1;
    if (!state.Wearable().HasDevice(s)) return 1;
  } else if (!DispatchWireless()) {
    const bool byName = block.deviceName != nullptr;
    // Marked here too: a slot table that FillEncoderInfo no longer fills
    // (a balance platform was bound) must still read this device as named.
    if (byName) slot.openedByName = true;
    if (byName && !state.live)
      if (const int result = OpenByName(block.deviceName); result != 0) return result;
    if (!live::FillEncoderInfo(byName)) return 3;
  }
  // Later live commands pass the slot number to the control as an encoder handle, so a live open
  // delivers the handle; the other two back ends are addressed by slot index.
  block.deviceSlot = DispatchWearable() || DispatchWireless() ? s : slot.encoderHandle;
  TakeUnits(slot, block);
  return 0;
}

// The table is cleared before the three groups fill it, so an entry that none of them sets is
// null.
int FillFunctionTable(DeviceFunctionTable* table) {
  if (table == nullptr) return -1;
  *table = DeviceFunctionTable{};
  FillDeviceEntries(*table);
  FillPeripheralEntries(*table);
  FillWearableEntries(*table);
  return 0;
}

int SensorStatus(int slot) {
  if (slot == kBridgeBalanceSlot) return 3;
  if (DispatchWireless()) return Bridge().wireless->SensorMask(slot);
  if (DispatchWearable()) return Bridge().Wearable().SensorMask(slot);
  return GuardedDispatch(
      [&] {
        LONG status = 0;
        Check(DispatchLive().get_SensorStatus(slot, &status));
        return status;
      },
      -1);
}

int SamplesAvailable(int slot, const BridgeWord* p) {
  if (slot == kBridgeBalanceSlot) return 16;
  const auto h = static_cast<int32_t>(p[0]);
  if (DispatchWearable()) return Bridge().Wearable().SamplesAvailable(slot, h);
  // A failure answers 0, the same as no samples yet, so the caller cannot tell the two apart here.
  return GuardedDispatch([&] { return live::GetSamplesAvailable(h); }, 0);
}

// A live getter of the slot's encoder; -1 in wearable mode or on error.
int LiveValue(HRESULT (IQZRLive::*getter)(LONG, LONG*), int slot) {
  if (DispatchWearable()) return -1;
  return GuardedDispatch(
      [&] {
        LONG value = 0;
        Check((DispatchLive().*getter)(slot, &value));
        return value;
      },
      -1);
}

// A live setter; 0 once set, -1 in wearable mode or on error.
template <class F>
int LiveSet(F set) {
  // The setter may hand back a plain HRESULT or throw; Check turns a failed HRESULT into the
  // exception that the guard maps to -1, so both end the same way.
  if (DispatchWearable()) return -1;
  return GuardedDispatch(
      [&] {
        Check(set());
        return 0;
      },
      -1);
}

int EventInputState(int slot) {
  if (DispatchWearable()) return -1;
  return GuardedDispatch(
      [&] {
        LONG state = 0;
        Check(DispatchLive().get_EventInputState(slot, &state));
        return state != 0 ? 1 : 0;
      },
      -1);
}

int SetSync(HRESULT (IQZRLive2::*setter)(LONG), const BridgeWord* p) {
  return LiveSet([&] { return (DispatchLive().*setter)(static_cast<LONG>(p[0])); });
}

// A success without an encoder also throws, so callers may use the result without a null test. The
// returned pointer holds its own reference, which lasts to the end of the calling expression.
CComPtr<IQZREncoder> EncoderView(int slot) {
  CComPtr<IQZREncoder> encoder;
  Check(DispatchLive().get_Encoder(slot, &encoder));
  if (!encoder) throw _com_error(E_POINTER);
  return encoder;
}

// Here 1 means delivered and 0 failed, the reverse of the reading commands. The ticks lose their
// fraction: 12.9 becomes 12 and -0.5 becomes 0.
int TicksAhead(int slot, BridgeWord* p) {
  if (DispatchWearable()) return 0;
  return GuardedDispatch(
      [&] {
        FLOAT ticks = 0;
        Check(EncoderView(slot)->get_TicksAhead(&ticks));
        p[0] = static_cast<BridgeWord>(static_cast<int32_t>(ticks));
        return 1;
      },
      0);
}

// Blocks the calling thread for up to 900 ms, since the first poll does not sleep. A failed state
// query ends the wait at once with 0, and a missing control throws to the guard in Dispatch.
int WaitForSync() {
  if (DispatchWearable()) return 0;
  // Ten polls, 100 ms apart: a wait that fails answers at the last poll.
  for (int i = 0; i < 10; ++i) {
    if (i > 0) Sleep(100);
    LONG state = 0;
    if (FAILED(DispatchLive().get_SyncState(&state))) return 0;
    if (state == QZRAPI_SST_SUCCEEDED) return 1;
  }
  return 0;
}

int RatedAvailable(const BridgeWord* p) {
  if (DispatchWearable()) return 0;
  return GuardedDispatch(
      [&] { return live::GetSamplesAvailableRated(static_cast<int32_t>(p[0]), static_cast<int32_t>(p[1])); }, 0);
}

int RatedRead(BridgeWord* p) {
  return DeliverCount(p, [&] {
    if (DispatchWearable()) return 0;
    return live::ReadChannelSamplesRated(static_cast<int32_t>(p[0]), static_cast<int32_t>(p[1]), Buffer(p),
                                         static_cast<int32_t>(p[3]));
  });
}

// Zentr sensors come through the wireless session, or through the live
// control with the rates converted here.
int WirelessAvailable(const BridgeWord* p) {
  const auto number = static_cast<int32_t>(p[0]);
  // The same word is read as the session's handle type here and as a 32-bit live channel handle
  // below, so the caller must pass a handle that belongs to the mode in force.
  if (DispatchWireless()) return Bridge().wireless->SamplesAvailable(number, static_cast<QZR_NG_HANDLE>(p[1]));
  if (DispatchWearable()) return 0;
  return GuardedDispatch([&] { return live::GetWirelessSamplesAvailable(number, static_cast<int32_t>(p[1])); }, 0);
}

int WirelessRead(BridgeWord* p) {
  return DeliverCount(p, [&] {
    const auto number = static_cast<int32_t>(p[0]);
    if (DispatchWireless())
      return Bridge().wireless->ReadSamples(number, static_cast<QZR_NG_HANDLE>(p[1]), Buffer(p),
                                            static_cast<int32_t>(p[3]));
    if (DispatchWearable()) return 0;
    return live::ReadWirelessSamples(number, static_cast<int32_t>(p[1]), Buffer(p), static_cast<int32_t>(p[3]));
  });
}

int BalanceRead(BridgeWord* p) {
  return DeliverCount(p, [&] {
    return Bridge().Balance().ReadSamples(static_cast<int32_t>(p[0]), Buffer(p), static_cast<int32_t>(p[3]));
  });
}

}  // namespace

// params is an array of words for the plain commands, but an open-slot block or a function table
// for two others. The code alone decides how it is read and nothing here can check it, so the
// caller must pair code and block correctly.
int Dispatch(int slot, unsigned code, void* params) {
  auto* p = static_cast<BridgeWord*>(params);
  switch (code) {
    case kBridgeReadChannelSamples: return ReadChannelSamples(slot, p);
    case kBridgeGetSlotBatteryLevel: return GetSlotBatteryLevel(slot, p);
    case kBridgeConnectChannel: return ConnectChannel(slot, p);
    case kBridgeCloseLiveConnections: return CloseLiveConnections(p);
    case kBridgeControlAcquisition: return ControlAcquisition(slot, p);
    case kBridgeOpenEncoderSlot: return OpenEncoderSlot(*static_cast<BridgeOpenSlotBlock*>(params));
    case kBridgeFillFunctionTable: return FillFunctionTable(static_cast<DeviceFunctionTable*>(params));
    // Switch, playback speed and rewind answer whether the value was set;
    // a caller cannot tell a refusal otherwise.
    case kBridgeSetSwitchState:
      return LiveSet([&] { return DispatchLive().put_SwitchState(slot, static_cast<uint8_t>(p[0])); });
    case kBridgeGetSlotSensorStatus: return SensorStatus(slot);
    case kBridgeSetPlaybackSpeed:
      return LiveSet([&] { return DispatchLive().put_PlaybackSpeed(slot, -1.0f); });
    case kBridgeGetSamplesAvailable: return SamplesAvailable(slot, p);
    case kBridgeGetPlaybackPosition: return LiveValue(&IQZRLive::get_PlaybackPosition, slot);
    case kBridgeGetPlaybackStart: return LiveValue(&IQZRLive::get_PlaybackStart, slot);
    case kBridgeGetPlaybackEnd: return LiveValue(&IQZRLive::get_PlaybackEnd, slot);
    case kBridgeGetSamplesAvailableRated: return RatedAvailable(p);
    case kBridgeReadChannelSamplesRated: return RatedRead(p);
    case kBridgeGetWirelessSamplesAvailable: return WirelessAvailable(p);
    case kBridgeReadWirelessSamples: return WirelessRead(p);
    case kBridgeGetBalanceSamplesAvailable: return Bridge().Balance().SamplesAvailable(static_cast<int32_t>(p[0]));
    case kBridgeReadBalanceSamples: return BalanceRead(p);
    case kBridgeSetMasterEncoder:
      return LiveSet([&] { return DispatchLive().put_MasterEncoderHND(slot); });
    case kBridgeGetEventInputState: return EventInputState(slot);
    case kBridgeSetEventOutputState:
      return LiveSet([&] { return EncoderView(slot)->put_EventOutputState(static_cast<LONG>(p[0])); });
    case kBridgeSetSyncSendTrigger: return SetSync(&IQZRLive2::put_SyncSendTrigger, p);
    case kBridgeSetSyncWaitTrigger: return SetSync(&IQZRLive2::put_SyncWaitTrigger, p);
    case kBridgeSetSyncProcessPeriodic: return SetSync(&IQZRLive2::put_SyncProcessPeriodic, p);
    case kBridgeSetSyncSendPeriodic: return SetSync(&IQZRLive2::put_SyncSendPeriodic, p);
    case kBridgeSetSyncSendPeriodicInterval: return SetSync(&IQZRLive2::put_SyncSendPeriodicInterval, p);
    case kBridgeGetGlobalTickRate: {
      if (DispatchWearable()) return -1;
      return GuardedDispatch(
          [] {
            LONG rate = 0;
            Check(DispatchLive().get_GlobalTickRate(&rate));
            return rate;
          },
          -1);
    }
    case kBridgeGetEncoderTicksAhead: return TicksAhead(slot, p);
    case kBridgeResetChannelMap: Bridge().ResetChannelMap(); return 0;
    case kBridgeRewindPlayback:
      // The start is asked for each time, so a recording that begins at 500 rewinds to 500, not to
      // 0.
      return LiveSet([&] {
        LONG start = 0;
        Check(DispatchLive().get_PlaybackStart(slot, &start));
        return DispatchLive().put_PlaybackPosition(slot, start);
      });
    case kBridgeWaitForSync:
      return GuardedDispatch([] { return WaitForSync(); }, 0);
    default: return kNotHandled;
  }
}

}  // namespace bridge
