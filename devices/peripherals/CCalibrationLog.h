// The calibration log: each completed zeroing or calibration appended as a
// plain-text entry to the control's log file. Also the names of sensor
// types and unit types that the log and the wizard show.
#pragma once

#include <string>

#include "devices/peripherals/CQZRSensCalDBChannel.h"

class CCalibrationLog {
 public:
  virtual ~CCalibrationLog() = default;

  // Appends the entry of the last run for `record` (the record after the
  // run); false when the path is empty or the file cannot be opened.
  bool Write(const std::u16string& path, const CQZRSensCalDBChannel& record) const;

  float nominal[2] = {0.0f, 0.0f};
  float measured[2] = {0.0f, 0.0f};
  float previousOffset = 0.0f;
  float previousGain = 0.0f;
  float newOffset = 0.0f;
  float newGain = 0.0f;
  int32_t kind = -1;  // -1 nothing yet, 0 zeroing, 1 calibration
  std::u16string unitSuffix;
};

// "Force", "Kilogram", ... from the control's own string table; a sensor type
// outside the table has the empty name, a unit type the "= ???" form.
std::u16string SensorTypeName(int32_t sensorType);
std::u16string UnitTypeName(int32_t unitType);
