// What the channel model uses of the device bridge: the export APIFunction
// with its direct command codes (parameter blocks of pointer-sized words,
// and the open-slot block of code 12), and two entries of the device
// function table.
#pragma once

#include "devices/bridge/Devbridge.h"
#include "win32/WinTypes.h"

#include <cstdint>

namespace acq {

using ApiWord = BridgeWord;
using ApiFunction = APIFUNCTION;
inline constexpr int kApiWordCount = kBridgeWordCount;

inline constexpr const char* kApiFunctionName = kAPIFunctionExport;
inline constexpr const TCHAR* kBridgeLibraryName = kDevbridgeLibrary;

enum ApiCode : unsigned {
  kApiReadChannelSamples = kBridgeReadChannelSamples,
  kApiConnectChannel = kBridgeConnectChannel,
  kApiCloseLiveConnections = kBridgeCloseLiveConnections,
  kApiControlAcquisition = kBridgeControlAcquisition,
  kApiOpenEncoderSlot = kBridgeOpenEncoderSlot,
  kApiSetSwitchState = kBridgeSetSwitchState,
  kApiGetSlotSensorStatus = kBridgeGetSlotSensorStatus,
  kApiSetPlaybackSpeed = kBridgeSetPlaybackSpeed,
  kApiGetSamplesAvailable = kBridgeGetSamplesAvailable,
  kApiGetPlaybackPosition = kBridgeGetPlaybackPosition,
  kApiGetPlaybackEnd = kBridgeGetPlaybackEnd,
  kApiGetSamplesAvailableRated = kBridgeGetSamplesAvailableRated,
  kApiReadChannelSamplesRated = kBridgeReadChannelSamplesRated,
  kApiGetWirelessSamplesAvailable = kBridgeGetWirelessSamplesAvailable,
  kApiReadWirelessSamples = kBridgeReadWirelessSamples,
  kApiGetBalanceSamplesAvailable = kBridgeGetBalanceSamplesAvailable,
  kApiReadBalanceSamples = kBridgeReadBalanceSamples,
  kApiSetMasterEncoder = kBridgeSetMasterEncoder,
  kApiGetEventInputState = kBridgeGetEventInputState,
  kApiSetEventOutputState = kBridgeSetEventOutputState,
  kApiSetSyncSendTrigger = kBridgeSetSyncSendTrigger,
  kApiSetSyncWaitTrigger = kBridgeSetSyncWaitTrigger,
  kApiSetSyncProcessPeriodic = kBridgeSetSyncProcessPeriodic,
  kApiSetSyncSendPeriodic = kBridgeSetSyncSendPeriodic,
  kApiSetSyncSendPeriodicInterval = kBridgeSetSyncSendPeriodicInterval,
  kApiGetGlobalTickRate = kBridgeGetGlobalTickRate,
  kApiGetEncoderTicksAhead = kBridgeGetEncoderTicksAhead,
  kApiResetChannelMap = kBridgeResetChannelMap,
  kApiWaitForSync = kBridgeWaitForSync,
};

// Commands of kApiControlAcquisition.
enum StreamCommand : ApiWord { kStreamStart = 0, kStreamStop = 1, kStreamPause = 2, kStreamResume = 3 };

}  // namespace acq
