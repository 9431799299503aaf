// A channel whose samples are kept, ten seconds of them, in a ring that the
// application drains.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "devices/wearable/acquisition/Channel.h"
#include "devices/wearable/acquisition/SimpleCircularBuffer.h"

namespace QZR::Utils {

class AnalogChannel : public Channel {
 public:
  virtual float Scale(float x) const { return x; }
  virtual void Push(float x, bool skipScaling) {
    ring.Write(skipScaling ? x : Scale(x));
  }

  std::string name;
  SimpleCircularBuffer<float> ring;
  // Written by the application's threads, read by the receive thread.
  std::atomic<uint16_t> rate{2048};
  std::atomic<uint8_t> enabled{0};
};

}  // namespace QZR::Utils
