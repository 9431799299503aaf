// A ".RAW" recording opened through the encoder engine as a connection:
// detection, set-up, channels on every input and delivery, on a stepped
// clock so that a run takes no real time.
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "devices/live/CQZRAPI_Exception.h"
#include "devices/live/CQZRChannel.h"
#include "devices/live/CQZREncoder.h"
#include "devices/live/QZRApiTypes.h"
#include "devices/live/tests/TestSupport.h"
#include "win32/Utf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteScratchFile("input.RAW", data, size);
  live_test::SteppedClockScope time;
  live_test::RecordingLive live;
  live.running = true;
  std::vector<std::unique_ptr<CQZRChannel>> channels;
  CQZREncoder encoder;
  encoder.SetLiveIntimate(&live);
  try {
    if (!encoder.Open(win32::FromUtf8(path).c_str())) return 0;
    for (int step = 0; step < 400; ++step) {
      time.clock.Advance(std::chrono::milliseconds(10));
      encoder.Process();
      if (encoder.GetState() == QZRAPI_ES_ONLINE && channels.empty()) {
        for (int32_t input = 0; input < encoder.GetPhysicalChannelCount(); ++input) {
          channels.push_back(std::make_unique<CQZRChannel>());
          channels.back()->SetHandle(input);
          if (encoder.AddChannel(channels.back().get(), input) != 0) channels.pop_back();
        }
        encoder.StartChannels(false);
      }
      for (auto& channel : channels) {
        float buffer[512];
        int32_t count = 512;
        channel->ReadData(buffer, count);
      }
    }
  } catch (const CQZRAPI_Exception&) {
    // The engine's way of refusing a connection.
  }
  return 0;
}
