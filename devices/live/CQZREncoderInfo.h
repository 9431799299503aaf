// The description of one encoder beside its protocol: each field with a flag
// telling whether the value has been received.
#pragma once

#include <cstring>

#include "devices/live/CQZRBase.h"

struct QZRDeviceClock {
  uint8_t bySec, byMin, byHour, byDay, byMonth, byDayOfWeek, byYear;
};
static_assert(sizeof(QZRDeviceClock) == 7);

class CQZREncoderInfo : public CQZRBase {
 public:
  CQZREncoderInfo() { SetClassName(u"CQZREncoderInfo"); }
  std::ostream& Dump(std::ostream& out) const override;

#define QZR_INFO_FIELD(Name, Type, member, flag)          \
  void Set##Name(Type value) {                            \
    member = value;                                       \
    flag = true;                                          \
  }                                                       \
  bool Get##Name(Type& value) const {                     \
    value = member;                                       \
    return flag;                                          \
  }
  QZR_INFO_FIELD(BatteryLevel, int32_t, m_sInfo.liBatteryLevel, m_bBatteryLevel)
  QZR_INFO_FIELD(PhysicalChannelCount, int32_t, m_sInfo.liPhysicalChannelCount, m_bPhysicalChannelCount)
  QZR_INFO_FIELD(ConnectionType, int32_t, m_sInfo.liConnectionType, m_bConnectionType)
  QZR_INFO_FIELD(ModelType, int32_t, m_sInfo.liModelType, m_bModelType)
  QZR_INFO_FIELD(FirmwareRevision, int32_t, m_sInfo.liFirmwareRevision, m_bFirmwareRevision)
  QZR_INFO_FIELD(HardwareRevision, int32_t, m_sInfo.liHardwareRevision, m_bHardwareRevision)
  QZR_INFO_FIELD(ProtocolType, int32_t, m_sInfo.liProtocolType, m_bProtocolType)
  QZR_INFO_FIELD(SensorStatus, uint32_t, m_sInfo.libmSensorStatus, m_bSensorStatus)
  QZR_INFO_FIELD(SensorEvent, uint32_t, m_sInfo.libmSensorEvent, m_bSensorEvent)
  QZR_INFO_FIELD(EncoderID, int32_t, m_sInfo.liEncoderID, m_bEncoderID)
  QZR_INFO_FIELD(Resolution, int32_t, m_sInfo.liResolution, m_bResolution)
  QZR_INFO_FIELD(Span, double, m_sInfo.lfSpan, m_bSpan)
#undef QZR_INFO_FIELD

  // Cut to 8 characters; null gives an empty text.
  void SetSerialNumber(const TCHAR* text);
  bool GetSerialNumber(const TCHAR*& text) const {
    text = m_sInfo.szSerialNumber;
    return m_bSerialNumber;
  }
  // Null stores seven zero bytes.
  void SetRTCDateTime(const uint8_t* clock);
  bool GetRTCDateTime(QZRDeviceClock& clock) const {
    clock = m_sInfo.sRTCDateTime;
    return m_bRTCDateTime;
  }
  bool IsClockZero() const;

  // Battery by encoder model: percentage and volts.
  double GetBatteryLevelPct() const;
  double GetBatteryLevelVolt() const;

 private:
  bool m_bBatteryLevel = false, m_bPhysicalChannelCount = false, m_bConnectionType = false, m_bModelType = false,
       m_bFirmwareRevision = false, m_bHardwareRevision = false, m_bProtocolType = false, m_bSensorStatus = false,
       m_bSensorEvent = false, m_bEncoderID = false, m_bResolution = false, m_bSpan = false,
       m_bSerialNumber = false, m_bRTCDateTime = false;
  struct {
    int32_t liBatteryLevel = 0;
    int32_t liPhysicalChannelCount = 0;
    int32_t liConnectionType = 0;
    int32_t liModelType = 0;
    int32_t liFirmwareRevision = 0;
    int32_t liHardwareRevision = 0;
    int32_t liProtocolType = 0;
    uint32_t libmSensorStatus = 0;
    uint32_t libmSensorEvent = 0;
    int32_t liEncoderID = 0;
    int32_t liResolution = 0;
    double lfSpan = 0;
    TCHAR szSerialNumber[9] = {};
    QZRDeviceClock sRTCDateTime{};
  } m_sInfo;
};
