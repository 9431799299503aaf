// Zentr sensors through the wireless sensors library (Wirelux), which the
// bridge binds by ordinal on first use: the presence probe, the session of
// the sensors a Bluetooth LE scan found, and the session's variants of the
// codes and table entries.
#pragma once

#include <cstdint>

#include "devices/bridge/CLibrary.h"
#include "devices/bridge/Devbridge.h"
#include "devices/wireless/WireluxApi.h"

namespace bridge {

class CWirelessSession {
 public:
  ~CWirelessSession();

  // Whether the library loads (it is freed again at once).
  static bool ProbeWirelessLibrary();
  // Opens a session when the library enumerates a Zentr radio and the scan
  // finds sensors; false sends the family to the live control.
  bool OpenWirelessSession(DWORD clientThread);
  void CloseWirelessSession();
  bool IsOpen() const { return session_ != 0; }

  int32_t DeviceCount();
  void ListDevices(int32_t max, int32_t* matchCount, int32_t* otherCount, int32_t* matchIndexes,
                   char16_t** matchNames, int32_t nameSize, char16_t** otherNames);
  int32_t AssignDeviceHandle(const char16_t* serial, int32_t handle);
  int32_t ConnectChannel(int32_t slot, BridgeWord* p, bool celsius, bool threeAxis);
  int32_t ControlAcquisition(int32_t command);
  int32_t SensorMask(int32_t slot);
  // Code 1: the second battery value, or nothing on a library failure.
  bool SlotBattery(int32_t slot, float* level);
  // Entry 13: the first battery value; -1 (no reading) when the library
  // fails, since the value it leaves would be shown as an empty battery.
  float Battery(int32_t handle);
  int32_t SamplesAvailable(int32_t channelNumber, QZR_NG_HANDLE channelHandle);
  int32_t ReadSamples(int32_t channelNumber, QZR_NG_HANDLE channelHandle, float* buffer, int32_t count);

  // How long the scan for sensors listens.
  static constexpr DWORD kScanMilliseconds = 8000;

 private:
  bool Bind();

  CLibrary library_;
#define WIRELUX_FUNCTION(name, ordinal) decltype(&::name) name = nullptr;
#include "devices/bridge/WireluxFunctions.inc"
#undef WIRELUX_FUNCTION
  QZR_NG_HANDLE session_ = 0;
};

}  // namespace bridge
