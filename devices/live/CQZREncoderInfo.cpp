#include "devices/live/CQZREncoderInfo.h"

#include <sstream>

#include "win32/Utf.h"

void CQZREncoderInfo::SetSerialNumber(const TCHAR* text) {
  size_t i = 0;
  for (; text && text[i] && i < 8; ++i) m_sInfo.szSerialNumber[i] = text[i];
  m_sInfo.szSerialNumber[i] = 0;
  m_bSerialNumber = true;
}

void CQZREncoderInfo::SetRTCDateTime(const uint8_t* clock) {
  if (clock)
    std::memcpy(&m_sInfo.sRTCDateTime, clock, 7);
  else
    std::memset(&m_sInfo.sRTCDateTime, 0, 7);
  m_bRTCDateTime = true;
}

bool CQZREncoderInfo::IsClockZero() const {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&m_sInfo.sRTCDateTime);
  for (size_t i = 0; i < 7; ++i)
    if (bytes[i]) return false;
  return true;
}

namespace {

double QuorvelPlusPercent(double r) {
  constexpr double raw[] = {2800, 2500, 2050, 1800, 1700, 1370};
  constexpr double pct[] = {100, 76.5, 13.5, 3.5, 1.7, 0};
  if (r > 2800) return 100;
  for (size_t i = 1; i < std::size(raw); ++i)
    if (raw[i] < r) return (r - raw[i]) / (raw[i - 1] - raw[i]) * (pct[i - 1] - pct[i]) + pct[i];
  return 0;
}

// Linear between an empty and a full level, clamped.
double Linear(double r, double empty, double full, bool fullInclusive, bool emptyInclusive) {
  if (fullInclusive ? r >= full : r > full) return 100;
  if (emptyInclusive ? r <= empty : r < empty) return 0;
  return (r - empty) / (full - empty) * 100;
}

}  // namespace

double CQZREncoderInfo::GetBatteryLevelPct() const {
  const double r = m_sInfo.liBatteryLevel;
  switch (m_sInfo.liModelType) {
    case 1:
    case 2: return Linear(r, 2500, 3950, false, false);
    case 3: return (r == 4095 || r == 0) ? 0 : QuorvelPlusPercent(r);
    case 4: return r >= 2550 ? 100 : r < 1350 ? 0 : (r - 1350) * 100 / 1200;
    case 5:
    case 6: return Linear(r, 3500, 5900, true, true);
    case 7: return Linear(r, 3400, 4900, true, true);
    case 10: return Linear(r, 3600, 4150, false, true);
    default: return 0;
  }
}

double CQZREncoderInfo::GetBatteryLevelVolt() const {
  if (!m_bModelType) return 0;
  const double r = m_sInfo.liBatteryLevel;
  switch (m_sInfo.liModelType) {
    case 1:
    case 2: return (r - 2046) * 0.0010776 + 6.85;
    case 3: return (r - 1330) * 0.002 + 3.0;
    case 4: return (r - 1800) * 0.0005 + 1.1;
    default: return r / 1000;
  }
}

std::ostream& CQZREncoderInfo::Dump(std::ostream& out) const {
  auto text = [](auto value) {
    std::ostringstream stream;
    stream << value;
    return stream.str();
  };
  DumpHeader(out);
  const std::pair<const char*, bool> flags[] = {
      {"T_BOOL m_bBatteryLevel", m_bBatteryLevel},       {"T_BOOL m_bPhysicalChannelCount", m_bPhysicalChannelCount},
      {"T_BOOL m_bConnectionType", m_bConnectionType},   {"T_BOOL m_bModelType", m_bModelType},
      {"T_BOOL m_bFirmwareRevision", m_bFirmwareRevision}, {"T_BOOL m_bHardwareRevision", m_bHardwareRevision},
      {"T_BOOL m_bProtocolType", m_bProtocolType},       {"T_BOOL m_bSensorStatus", m_bSensorStatus},
      {"T_BOOL m_bSensorEvent", m_bSensorEvent},         {"T_BOOL m_bEncoderID", m_bEncoderID},
      {"T_BOOL m_bResolution", m_bResolution},           {"T_BOOL m_bSpan", m_bSpan},
      {"T_BOOL m_bSerialNumber", m_bSerialNumber},       {"T_BOOL m_bRTCDateTime", m_bRTCDateTime}};
  for (const auto& [label, value] : flags) DumpLine(out, label, Flag(value));
  DumpLine(out, "m_sInfo.liBatteryLevel", text(m_sInfo.liBatteryLevel));
  DumpLine(out, "m_sInfo.liPhysicalChannelCount", text(m_sInfo.liPhysicalChannelCount));
  DumpLine(out, "m_sInfo.liConnectionType", text(m_sInfo.liConnectionType));
  DumpLine(out, "m_sInfo.liModelType", text(m_sInfo.liModelType));
  DumpLine(out, "m_sInfo.liFirmwareRevision", Hex8(static_cast<uint32_t>(m_sInfo.liFirmwareRevision)));
  DumpLine(out, "m_sInfo.liFirmwareRevision", Hex8(static_cast<uint32_t>(m_sInfo.liHardwareRevision)));
  DumpLine(out, "m_sInfo.liProtocolType", text(m_sInfo.liProtocolType));
  DumpLine(out, "m_sInfo.libmSensorStatus", Hex8(m_sInfo.libmSensorStatus));
  DumpLine(out, "m_sInfo.libmSensorEvent", Hex8(m_sInfo.libmSensorEvent));
  DumpLine(out, "m_sInfo.liEncoderID", text(m_sInfo.liEncoderID));
  DumpLine(out, "m_sInfo.liResolution", text(m_sInfo.liResolution));
  DumpLine(out, "m_sInfo.liResolution", text(m_sInfo.liResolution));
  DumpLine(out, "m_sInfo.lfSpan", text(m_sInfo.lfSpan));
  DumpLine(out, "m_sInfo.szSerialNumber", "\"" + win32::ToUtf8(m_sInfo.szSerialNumber) + "\"");
  const auto& c = m_sInfo.sRTCDateTime;
  DumpLine(out, "m_sInfo.sRTCDateTime.bySec", text(int(c.bySec)));
  DumpLine(out, "m_sInfo.sRTCDateTime.byMin", text(int(c.byMin)));
  DumpLine(out, "m_sInfo.sRTCDateTime.byHour", text(int(c.byHour)));
  DumpLine(out, "m_sInfo.sRTCDateTime.byDay", text(int(c.byDay)));
  DumpLine(out, "m_sInfo.sRTCDateTime.byDayOfWeek", text(int(c.byDayOfWeek)));
  DumpLine(out, "m_sInfo.sRTCDateTime.byMonth", text(int(c.byMonth)));
  DumpLine(out, "m_sInfo.sRTCDateTime.byYear", text(int(c.byYear)));
  DumpFooter(out);
  return out;
}
