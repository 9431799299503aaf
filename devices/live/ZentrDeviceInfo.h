// The description a Zentr or Oskr device spreads over its register cycle,
// each field with the flag that says it has arrived.
#pragma once

#include <cstdint>
#include <string>

namespace com_veltrane_zentr_parser {

class ZentrDeviceInfo {
 public:
  static constexpr uint16_t kBattLevelCritical = 0x8000;  // ZENTR_DEFS_APP_FLAGS_BATT_LEVEL_CRITICAL
  static constexpr uint16_t kBattLevelLow = 0x4000;       // ZENTR_DEFS_APP_FLAGS_BATT_LEVEL_LOW

  void SetConfig(uint16_t value) { m_config = value; m_bConfig = true; }
  void SetAppFlags(uint16_t value) { m_appFlags = value; m_bAppFlags = true; }
  void SetNFR() { m_NFR = 300.0f; m_bNFR = true; }
  void SetRevisions(uint16_t value);
  void SetProtocolRevision(uint16_t value) { m_protocolRevision = value; m_bProtocolRevision = true; }
  void SetBatteryLevel(uint16_t millivolts) { m_batteryLevel = millivolts; m_bBatteryLevel = true; }
  // The divisor of one field, by the field's register index; false when the
  // index names no field with a divisor.
  bool SetNFRD(uint8_t fieldIndex, uint8_t divisor);
  // A pair of serial number characters (registers 23 to 26).
  void SetSerialPair(int pair, uint16_t value);

  bool IsComplete() const;
  float NFR() const { return m_NFR; }
  float NFRD(int field) const { return m_NFRD[field]; }
  uint16_t FirmwareRevision() const { return m_firmwareRevision; }
  uint16_t HardwareRevision() const { return m_hardwareRevision; }
  uint16_t BatteryLevel() const { return m_batteryLevel; }
  const std::string& SerialNumberString() const { return m_serial; }
  std::string toString() const;

 private:
  uint16_t m_config = 0;
  uint16_t m_appFlags = 0;
  float m_NFR = 0;
  uint16_t m_firmwareRevision = 0;
  uint16_t m_hardwareRevision = 0;
  uint16_t m_protocolRevision = 0;
  uint16_t m_batteryLevel = 0;
  float m_NFRD[7] = {};
  char m_SN[4][2] = {};
  std::string m_serial;
  bool m_bConfig = false, m_bAppFlags = false, m_bNFR = false, m_bRevisions = false;
  bool m_bProtocolRevision = false, m_bBatteryLevel = false;
  bool m_bNFRD[7] = {};
  bool m_bSN[4] = {};
};

}  // namespace com_veltrane_zentr_parser
