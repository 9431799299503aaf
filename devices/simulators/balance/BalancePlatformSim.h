// A simulated balance platform behind the stand-in device manager library
// (built as "MBPDLL"): the raw and filtered (x, y) values it has buffered,
// its calibration and connection answers, as a test or tool sets them.
#pragma once

#include <cstdint>
#include <deque>

#include "devices/peripherals/ZeveVodazovDeviceManager.h"

struct BalancePlatformSim {
  bool present = true;
  int32_t connectResult = 0;
  bool calibrating = false;
  bool calibrated = false;
  double percent = 0;
  std::deque<ZeveVodazovPro::PointF> raw;
  std::deque<ZeveVodazovPro::PointF> filtered;
  // A faulty manager hands back this many points beyond what was asked.
  int32_t extraPoints = 0;
  // What the manager saw: its connection and window, the messages it
  // handled, managers alive.
  bool connected = false;
  intptr_t window = 0;
  int32_t messagesHandled = 0;
  int32_t managers = 0;
};

extern "C" BalancePlatformSim* BalancePlatformSim_State();

// The message the platform's driver posts to the connected window when
// values arrive; the manager handles it and nothing else.
inline constexpr int32_t kBalancePlatformDataMessage = 0x0400 + 0x42;
// The platform's raw values span 0 to 65534, centred on 32767.
inline constexpr float kBalancePlatformCentre = 32767.0f;
