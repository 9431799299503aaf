// What the Zentr frame parser reports to its owner.
#pragma once

#include <cstdint>

namespace com_veltrane_zentr_parser {

class ZentrFrameCallbacks {
 public:
  virtual void onFrame(const uint8_t* frame, int32_t frameType, int32_t registerIndex, uint16_t registerValue) = 0;
  virtual void onFrameSyncFound() = 0;
  virtual void onFrameSyncLost() = 0;
  virtual void onFrameCountMismatch() = 0;
  virtual void onStatusBlock() = 0;
  virtual void onGap(int64_t frames, int64_t milliseconds) = 0;
  virtual ~ZentrFrameCallbacks() = default;
};

// What the parser's protocol reports to an encoder protocol.
class ZentrParserCallbacks {
 public:
  virtual void onSample(int32_t channel, double value) = 0;
  virtual void onGap(int64_t frames) = 0;
  virtual void onSyncLost() = 0;
  virtual void onSyncFound() = 0;
  virtual void onStatusBlock() = 0;
  virtual ~ZentrParserCallbacks() = default;
};

}  // namespace com_veltrane_zentr_parser
