// The control settings that detection and the engine read (milliseconds).
#pragma once

#include <cstdint>

struct QZRDetectSettings {
  int32_t detectTime19200 = 600;  // the 19200 bit/s probe waits 16 times this
  int32_t detectTime38400 = 1000;
  int32_t detectTime9600 = 600;
  int32_t detectTimeAurelonFlex = 500;
  int32_t detectTimeAurelonPro = 500;
  int32_t detectTimeUDP = 1000;
  int32_t detectTimeTCP = 1500;  // also the file probe
  int32_t defaultEncoderTimeoutPeriod = 1000;
};
