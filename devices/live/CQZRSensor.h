// What an encoder reported about the sensor on one input, and the fixed
// tables of sensor types (gain, offset, base unit) and units (scale, offset
// from their base unit).
#pragma once

#include "devices/live/CQZRBase.h"

struct QZRSensorDescriptor {
  int32_t zeroOffsetSlot;
  int32_t sensorType;
  int32_t baseUnit;
  double gain;
  double offset;
};

struct QZRUnitDescriptor {
  int32_t unitType;
  int32_t unitClass;
  double scale;
  double offset;
};

class CQZRSensor : public CQZRBase {
 public:
  CQZRSensor();
  std::ostream& Dump(std::ostream& out) const override;

  void SetSensorType(int32_t type);
  void SetState(int32_t state);
  int32_t GetState() const { return m_liState; }
  int32_t GetSensorID() const { return m_liState == -1 ? -1 : m_liSensorID; }
  void StoreSensorID(int32_t id) { m_liSensorID = id; }
  int32_t GetSensorType() const { return m_liSensorType; }
  bool IsConnected() const { return m_bConnected; }
  void SetConnected(bool connected) { m_bConnected = connected; }
  double GetGain() const { return m_lfSensorGain; }
  double GetOffset() const { return m_lfSensorOffset; }
  double GetZeroOffset() const;
  void SetZeroOffset(double value, int32_t slot);

  static bool IsUnitTypeValid(int32_t sensorType, int32_t unitType);
  static bool IsKnownSensorType(int32_t type);
  // Row indexes; a missing key throws CQZRAPI_Exception.
  static int32_t GetSensorTypeDescriptorIndex(int32_t type);
  static int32_t GetUnitTypeDescriptorIndex(int32_t unit);
  static const QZRSensorDescriptor& SensorDescriptor(int32_t index);
  static const QZRUnitDescriptor& UnitDescriptor(int32_t index);

 private:
  bool m_bConnected = false;
  int32_t m_liSensorID = 0;
  int32_t m_liSensorType = 0;
  int32_t m_liState = -1;
  double m_lfSensorGain = 1.0;
  double m_lfSensorOffset = 0.0;
  double m_lfZeroOffsets[3] = {0, 0, 0};
};
