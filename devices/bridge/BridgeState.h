// The bridge's process-wide state: which back end the last open chose, the
// live control, the slot table with its channel handle map, and the
// peripheral objects. One instance lives from load to unload; the bridge
// takes no lock around it (each encoder object serialises its own calls).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "com/ComPtr.h"
#include "devices/bridge/CCorvix3RatePattern.h"
#include "devices/bridge/CZentrRatePattern.h"
#include "devices/bridge/SensorCodes.h"
#include "devices/live/IQZRLive.h"
#include "devices/peripherals/IQZRSensCal.h"
#include "devices/peripherals/IQZRSessionMgr.h"

namespace bridge {

class CWearableManager;
class CWirelessSession;
class CBalancePlatform;

inline constexpr int kSlotCount = 5;
inline constexpr int kEncoderSlots = 4;
inline constexpr int kInputsPerSlot = 10;

struct SlotRecord {
  int32_t encoderHandle = -1;
  int32_t channelCount = 0;
  int32_t sensorStatus = 0;  // bit n: input n has a sensor
  UnitChoices units;
  bool openedByName = false;  // reads wait for data, channels force their sensor
  std::array<int32_t, kInputsPerSlot> channelHandles{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

struct BridgeState {
  BridgeState();
  ~BridgeState();

  bool wearableMode = false;
  int32_t openFamily = 0;
  int32_t storedFamily = -1;
  int32_t lastOpenCommand = 0;
  bool encoderInfoReady = false;

  CComPtr<IQZRLive2> live;
  // The holder cell the live control was created in (0: none), and the copy
  // taken whenever a control is created. An open that ends without a
  // control leaves the copy on the cell before; channels are then refused
  // rather than connected through a control that is gone.
  int32_t liveHolder = 0;
  int32_t liveHolderCheck = 0;
  CComPtr<IQZRSampleDelayAdj> sampleDelay;  // empty when the control has none

  std::array<SlotRecord, kSlotCount> slots;
  // Sensor types 22 and 23 are not given to the live control; their
  // channels' values are converted here instead.
  std::map<int32_t, int32_t> channelSensorTypes;
  CCorvix3RatePattern corvix3;
  CZentrRatePattern zentr;  // Zentr sensors read through the live control

  int16_t deviceKindCount = 0;
  std::array<int16_t, 10> deviceKinds{};

  CComPtr<IQZRSessionMgr> sessionManager;
  CComPtr<IQZRSensCal2> sensorCalibration;
  CComPtr<IQZRSensCalData> calibrationData;

  std::unique_ptr<CWearableManager> wearable;
  std::unique_ptr<CWirelessSession> wireless;
  std::unique_ptr<CBalancePlatform> balance;

  // The wearable recorder, the wireless session or neither.
  bool WirelessOpen() const;
  CWearableManager& Wearable();
  CBalancePlatform& Balance();
  void ResetChannelMap();
};

BridgeState& Bridge();
// Destroys the state at unload; nothing may reach Bridge() afterwards.
void ReleaseBridge();

}  // namespace bridge
