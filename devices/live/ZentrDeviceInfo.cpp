/*
 * Collects a device's description from register values that arrive one at a time. Each setter
 * stores its value and raises a flag; IsComplete reads the flags to tell when the description can
 * be used, and toString prints "Not set" for what has not arrived.
 */
#include "devices/live/ZentrDeviceInfo.h"

#include <cstdio>

namespace com_veltrane_zentr_parser {

void ZentrDeviceInfo::SetRevisions(uint16_t value) {
  // Firmware is in the high byte, hardware in the low one: 0x1A03 gives 26 and 3.
  m_firmwareRevision = value >> 8;
  m_hardwareRevision = value & 0xFF;
  m_bRevisions = true;
}

// Several indexes can lead to one field, and index 17 sets three fields at once. An unknown index
// returns before field 0 is touched.
bool ZentrDeviceInfo::SetNFRD(uint8_t fieldIndex, uint8_t divisor) {
  auto set = [&](int field, float value) {
    m_NFRD[field] = value;
    m_bNFRD[field] = true;
  };
  switch (fieldIndex) {
    case 2:
    case 13: set(1, divisor); break;
    case 3:
    case 14: set(2, divisor); break;
    case 17:
      for (int field = 3; field <= 5; ++field) set(field, divisor);
      break;
    case 27: set(6, divisor); break;
    default: return false;
  }
  // The fast sample runs at the frame rate itself.
  set(0, 1.0f);
  return true;
}

// `pair` must be 0 to 3, as it is not checked. The high byte is the first character: 0x4142 stores
// "AB".
void ZentrDeviceInfo::SetSerialPair(int pair, uint16_t value) {
  m_SN[pair][0] = static_cast<char>(value >> 8);
  m_SN[pair][1] = static_cast<char>(value & 0xFF);
  m_bSN[pair] = true;
  for (bool present : m_bSN)
    if (!present) return;
  // The four rows lie together as eight characters without a terminator, hence the explicit
  // length. The string stays empty until all pairs are in, which IsComplete relies on; a later
  // pair rebuilds it at once.
  m_serial.assign(&m_SN[0][0], 8);
}

bool ZentrDeviceInfo::IsComplete() const {
  if (!(m_bConfig && m_bNFR && m_bRevisions && m_bProtocolRevision && m_bBatteryLevel && !m_serial.empty())) return false;
  for (bool valid : m_bNFRD)
    if (!valid) return false;
  // Application flags came with firmware 26.
  return m_firmwareRevision < 26 || m_bAppFlags;
}

std::string ZentrDeviceInfo::toString() const {
  std::string text = "ZentrDeviceInfo.toString() :";
  char value[64];
  // Copies the shown text at once, so the one `value` buffer can be reused for the next field.
  auto line = [&](const char* name, bool valid, const char* shown) {
    text += "\n";
    text += name;
    text += valid ? shown : "Not set";
  };
  std::snprintf(value, sizeof value, "0x%04X", m_config);
  line("m_config               = ", m_bConfig, value);
  std::snprintf(value, sizeof value, "0x%04X", m_appFlags);
  line("m_appFlags             = ", m_bAppFlags, value);
  if (m_bAppFlags && (m_appFlags & kBattLevelCritical)) text += "\n\tZENTR_DEFS_APP_FLAGS_BATT_LEVEL_CRITICAL";
  if (m_bAppFlags && (m_appFlags & kBattLevelLow)) text += "\n\tZENTR_DEFS_APP_FLAGS_BATT_LEVEL_LOW";
  std::snprintf(value, sizeof value, "%6.3f", m_NFR);
  line("m_NFR                  = ", m_bNFR, value);
  std::snprintf(value, sizeof value, "%d", m_firmwareRevision);
  line("m_firmwareRevision     = ", m_bRevisions, value);
  std::snprintf(value, sizeof value, "%d", m_hardwareRevision);
  line("m_hardwareRevision     = ", m_bRevisions, value);
  // 0x0102 is shown as "1.2".
  std::snprintf(value, sizeof value, "%d.%d", m_protocolRevision >> 8, m_protocolRevision & 0xFF);
  line("m_protocolRevision     = ", m_bProtocolRevision, value);
  std::snprintf(value, sizeof value, "%d millivolts", m_batteryLevel);
  line("getBatteryLevel()      = ", m_bBatteryLevel, value);
  for (int i = 0; i < 7; ++i) {
    char name[40];
    std::snprintf(name, sizeof name, "m_NFRD[%d]              = ", i);
    std::snprintf(value, sizeof value, "%6.3f", m_NFRD[i]);
    line(name, m_bNFRD[i], value);
  }
  for (int i = 0; i < 4; ++i) {
    char name[40];
    std::snprintf(name, sizeof name, "m_SN[%d]                = ", i);
    std::snprintf(value, sizeof value, "%c%c", m_SN[i][0], m_SN[i][1]);
    line(name, m_bSN[i], value);
  }
  line("getSerialNumberString()= ", !m_serial.empty(), m_serial.c_str());
  return text;
}

}  // namespace com_veltrane_zentr_parser
