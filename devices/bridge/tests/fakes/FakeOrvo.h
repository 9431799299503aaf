// A wearable link library for tests: recorders described by the test, every
// call recorded by name.
#pragma once

#include <string>
#include <vector>

#include "devices/wearable/api/OrvoApi.h"

struct FakeOrvoRecorder {
  std::string serial;
  bool online = true;
  bool sensorConnected[2] = {true, true};
  uint16_t sensorIds[2] = {ORVO_SENSOR_OWN_A, ORVO_SENSOR_OWN_B};
  float battery = 80.0f;
  ORVO_STATUS batteryStatus = 0;
  std::vector<float> samples[2];
};

struct FakeOrvoState {
  std::vector<FakeOrvoRecorder> recorders;
  OrvoSessionHeader fileHeader{};  // what every session file holds
  std::vector<std::string> calls;
  OrvoConnectionConfig lastConfig{1, 1, 1, 1, 1, {}};  // what ORVO_DeviceOpenConnectionEx got last
};

extern "C" FakeOrvoState* FakeOrvo_State();
