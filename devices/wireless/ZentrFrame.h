// One parsed 8-byte frame of a Zentr sensor, shared by the protocol's queue,
// the device and the session until the last of them lets go.
#pragma once

#include <cstdint>

namespace QZR {

enum FrameStatus : int32_t {
  kFrameValid = 0,
  kFrameChecksumError = 1,
  kFrameLinkSilent = 3,
  kFrameInvalidField = 4,
};

enum MeasurementKind : int32_t {
  kMeasureNone = 0,
  kMeasureTemperature = 1,
  kMeasureConductance = 2,
  kMeasureThreeAxis = 3,
  kMeasureBattery = 4,
  kMeasureAuxiliary = 5,
};

struct Zentr_Frame {
  FrameStatus status;
  MeasurementKind kind;
  float temperature;     // in the device's temperature unit
  float primaryValue;    // 0 to 100
  float conductance;     // microsiemens
  float batteryVoltage;  // volts
  float axes[3];         // counts of 1/64
  float batteryPercent;  // 1 to 100
  float auxiliary;
  uint8_t sequence;
  int16_t primarySample;  // descrambled
  uint16_t fieldValue;    // descrambled where the field is scrambled
  uint16_t fieldId;
  int16_t rawAxes[3];  // 10-bit two's-complement numbers
  bool synchronisationComplete;
  uint32_t lostPrimary;
  uint32_t lostAuxiliary;
  uint32_t lostTemperature;
  uint32_t lostThreeAxis;
  uint32_t lostConductance;
};

}  // namespace QZR
