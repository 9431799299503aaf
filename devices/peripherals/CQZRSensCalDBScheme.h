// How a sensor of one sensor type and unit type is zeroed or calibrated:
// the steps the wizard runs, read from the schemes file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devices/peripherals/CCalSamples.h"

enum QZRSENSCAL_SCHEME_TYPES : int32_t {
  QZRSENSCAL_SCHT_ZEROING = 0,
  QZRSENSCAL_SCHT_CALIBRATION = 1,
};

enum class SensCalStepKind : int32_t { None = 0, DetailsEntry = 1, PointEntry = 2, PointSettle = 3, PointCal = 4 };

struct CQZRSensCalDBSchemeStep {
  CCalSamples samples;
  std::u16string message;
  std::u16string invalidEntryMessage;
  SensCalStepKind kind = SensCalStepKind::None;
  int32_t durationMs = 0;
  float minimum = 0.0f;
  float maximum = 0.0f;
  // What the user entered in a point entry step.
  float userEntry = 0.0f;
};

struct CQZRSensCalDBScheme {
  std::vector<CQZRSensCalDBSchemeStep> steps;
  QZRSENSCAL_SCHEME_TYPES kind = QZRSENSCAL_SCHT_CALIBRATION;
  std::u16string unitSuffix;
  int32_t sensorType = -1;
  int32_t unitType = -1;
};
