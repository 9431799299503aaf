// The control settings that detection, the engine and its protocols read
// (times in milliseconds).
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
  // The Zentr parser's diagnostic switches (0 off): the byte backlog dumped
  // on a bad frame, every register and counter event, the processor usage.
  int32_t debugShowZentrChecksumInfo = 0;
  int32_t debugShowZentrParserStateInfo = 0;
  int32_t debugShowZentrCpuUsageInfo = 0;
};
