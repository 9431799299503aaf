// A wireless sensors library for tests: the enumerated radios and scanned
// sensors the test describes, sample queues per channel handle, and every
// call recorded by name.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "devices/wireless/WireluxApi.h"

struct FakeWireluxState {
  // (link type, kind) of each enumerated record.
  std::vector<std::pair<int32_t, int32_t>> enumerated;
  std::vector<std::string> scanned;  // names of the sensors a scan finds
  std::vector<std::string> stored;
  std::map<uint64_t, std::vector<float>> samples;  // by channel handle
  int32_t batteryStatus = 0;
  float battery[2] = {77.0f, 3.5f};
  std::vector<std::string> calls;
};

extern "C" FakeWireluxState* FakeWirelux_State();
