// A Zentr protocol fed by the sensor simulator, for the wireless library's
// tests: the key table holds the simulator's key among made-up ones.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/simulators/ZentrSensorFrames.h"
#include "devices/wireless/ZentrProtocol.h"

namespace zentrtest {

inline std::string KeyFileText(const sim::ZentrSensorSettings& sensor) { return sim::ZentrKeyFileText(sensor); }

struct SensorLink {
  explicit SensorLink(sim::ZentrSensorSettings settings = {}) : sensor(settings), protocol(record, keys) {
    EXPECT_TRUE(keys.Parse(KeyFileText(settings)));
    protocol.Start(QZR::Protocol::kModeBinary);
  }
  void Feed(const std::vector<uint8_t>& bytes) { protocol.AppendBytes(bytes.data(), bytes.size()); }
  // The next n frames of the sensor, delivered one notification each.
  std::vector<QZR::FramePtr> Send(size_t n) {
    for (size_t i = 0; i < n; ++i) Feed(sensor.Frames(1));
    return Drain();
  }
  std::vector<QZR::FramePtr> Drain() {
    std::vector<QZR::FramePtr> frames;
    while (auto frame = protocol.TakeFrame()) frames.push_back(frame);
    return frames;
  }
  // Frames until the protocol reports synchronisation (at most two seconds).
  void Synchronise() {
    for (int i = 0; i < 600 && !protocol.Synchronised(); ++i) Feed(sensor.Frames(1));
    ASSERT_TRUE(protocol.Synchronised());
    Drain();
  }
  // Frames until one of this kind is queued.
  QZR::FramePtr NextOfKind(QZR::MeasurementKind kind) {
    for (int i = 0; i < 600; ++i)
      for (auto& frame : Send(1))
        if (frame->kind == kind) return frame;
    ADD_FAILURE() << "no frame of kind " << kind;
    return std::make_shared<QZR::Zentr_Frame>();
  }

  ZentrDeviceRecord record{};
  QZR::ZentrKeyTable keys;
  sim::ZentrSensorFrames sensor;
  QZR::ZentrProtocol protocol;
};

}  // namespace zentrtest
