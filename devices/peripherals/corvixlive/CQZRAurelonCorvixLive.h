// QZRAurelonCorvixLive: the maker's EMG trainer on USB, opened through the
// command set library QZCmd. It switches the trainer's stream on, reads the
// trainer's description block from its memory, takes the channel table,
// calibration gains and offsets and sensor ids from its tuples, and hands the
// raw stream bytes to the live encoder control, which decodes them itself.
#pragma once

#include <array>
#include <cstdint>

#include "com/DispatchImpl.h"
#include "com/Object.h"
#include "devices/live/CQZRSession.h"
#include "devices/peripherals/IQZRAurelonCorvixLive.h"

inline constexpr const OLECHAR* kQZRAurelonCorvixLiveProgId = u"QZRAurelonCorvixLiveCtrl.QZRAurelonCorvixLive.1";
inline constexpr const OLECHAR* kQZRAurelonCorvixLiveIndependentProgId =
    u"QZRAurelonCorvixLiveCtrl.QZRAurelonCorvixLive";

enum AURELON_CORVIX_CHARGING_STATES : LONG {
  ACV_CHGST_OFF = 0,
  ACV_CHGST_FAST = 1,
  ACV_CHGST_SLOW = 2,
  ACV_CHGST_SOFT = 3,
  ACV_CHGST_RESTART = 4,
};

enum AURELON_CORVIX_POWER_SOURCES : LONG {
  ACV_PWRSRC_ALKALINE = 0,
  ACV_PWRSRC_BATTERY_PACK = 1,
  ACV_PWRSRC_USB = 2,
  ACV_PWRSRC_EXTERNAL = 3,
};

class CQZRAurelonCorvixLive final
    : public com::Object<com::DispatchImpl<IQZRAurelonCorvixLive, CQZRAurelonCorvixLive>> {
 public:
  // The product name the trainer reports on USB.
  static constexpr const char* kProductName = "Veltrane Aurelon Device";
  // What the object holds of a trainer: larger declarations are refused.
  static constexpr uint32_t kDescriptionCapacity = 4096;
  static constexpr int32_t kMaxPhysicalChannels = 16;

  ~CQZRAurelonCorvixLive();

  HRESULT OpenConnection(LONG port) override;
  HRESULT Close() override;
  HRESULT StartDataStream() override;
  HRESULT StopDataStream() override;
  HRESULT ReadDataStreamBytes(BYTE* buffer, LONG size, LONG* copied) override;
  HRESULT get_RecordedChannelCount(LONG* count) override;
  HRESULT get_PhysicalChannelCount(LONG* count) override;
  HRESULT get_PhysicalChannelIndex(LONG active, LONG* physical) override;
  HRESULT get_SensorConnectedBitmask(LONG* mask) override;
  HRESULT get_ModelType(LONG* type) override;
  HRESULT get_FirmwareVersion(LONG* version) override;
  HRESULT get_HardwareVersion(LONG* version) override;
  HRESULT get_PhysicalChannelOffset(LONG channel, DOUBLE* offset) override;
  HRESULT get_PhysicalChannelGain(LONG channel, DOUBLE* gain) override;
  HRESULT get_PhysicalChannelOffsetAdjustment(LONG channel, DOUBLE* adjustment) override;
  HRESULT get_SensorID(LONG channel, LONG* id) override;
  HRESULT get_SerialNumber(BSTR* serial) override;
  HRESULT get_SupplyVoltage(FLOAT* volts) override;

  // Members the engine does not use, reached through dispatch.
  HRESULT get_ChargingState(LONG* state);
  HRESULT get_PowerSource(LONG* source);
  HRESULT get_PortNumber(LONG* port);
  HRESULT get_NominalEncoderGain(DOUBLE* gain);
  HRESULT get_Opened(LONG* opened);
  HRESULT Purge();

  static std::span<const com::DispatchMember<CQZRAurelonCorvixLive>> DispatchMembers(
      std::type_identity<IQZRAurelonCorvixLive>);

 private:
  // The object's own error numbers, answered as 0x80040000 + 220 + n.
  enum ControlError : int {
    kNotOpened = 2,
    kBadDescription = 4,
    kTupleMissing = 8,
    kPurgeTimeout = 9,
  };

  HRESULT ControlFailure(int error) const;
  HRESULT LibraryFailure(int32_t code) const;
  HRESULT InvalidBuffer() const;
  bool IsOpen() const { return m_port >= 0; }
  // Closes, leaving the failure that led to it as the thread's error.
  void CloseKeepingError();
  // Steps after the trainer answered: stream, where its description block
  // lies, the block, tables.
  HRESULT SwitchStreamOn(LONG port);
  HRESULT LocateDescription(uint32_t& address, uint32_t& size) const;
  HRESULT ReadDescription(uint32_t address, uint32_t size);
  HRESULT ReadMemory(uint32_t address, uint32_t size, uint8_t* buffer) const;
  HRESULT ParseDescription(uint32_t size);
  HRESULT ReadCalibration();
  void MarkClosed();
  // Hands `take` the power state: source, millivolts, charging state.
  template <class Take>
  HRESULT WithPowerState(Take&& take);
  // Reads a required tuple value of the session, E_UNEXPECTED when absent.
  HRESULT SessionValue(uint16_t id, uint32_t occurrence, LONG* value) const;
  HRESULT CheckChannel(LONG channel, const void* result) const;

  LONG m_port = -1;
  bool m_opened = false, m_streamEnabled = false, m_streamRunning = false;
  LONG m_physicalCount = -1, m_tableLength = -1;
  LONG m_sensorMask = 0;
  std::array<uint8_t, kDescriptionCapacity> m_description{};
  CQZRSession m_session;
  std::array<double, kMaxPhysicalChannels> m_offset{}, m_gain{}, m_offsetAdjustment{};
};
