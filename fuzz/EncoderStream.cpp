// The byte streams encoders send (from a link or a ".RAW" file): framing,
// checksums, the status block and sequence tracking of the current stream
// formats, of the wireless devices' frames and of the older encoders'
// 7-bit word streams,
// fed in blocks of a size the input chooses, then everything the engine
// reads from the decoder.
#include <cstdint>
#include <memory>

#include "devices/live/CQZREncoder.h"
#include "devices/live/CQZRPacketCallbacks.h"

namespace {

class Consumer final : public CQZRPacketCallbacks {
 public:
  explicit Consumer(CQZRProtocol3& protocol) : protocol_(protocol) {}
  // The engine reads the status as it changes.
  void OnStatusUpdate() override {
    protocol_.GetSerialString();
    protocol_.GetDeviceClock();
    protocol_.GetSensorStatus();
  }
  // Reads every value a layout carries, as the engine does; only layout 0's
  // count is a number of samples (layouts 12 and 13 carry a tick in it).
  void OnSamples(int layout, float* values, int, int count) override {
    int n = 1;
    switch (layout) {
      case 0: n = count; break;
      case 2: n = 2; break;
      case 3: n = 3; break;
      case 4: n = 10; break;
      default: break;
    }
    for (int i = 0; i < n; ++i) sum_ += values[i];
  }
  void OnGap(int) override {}
  void OnFrameIndexReset() override {}
  void OnPacket(CQZRPacket3*) override {}
  void OnPacketError(CQZRPacket3*) override {}

 private:
  CQZRProtocol3& protocol_;
  float sum_ = 0;
};

void Decode(CQZRProtocol3& protocol, const uint8_t* data, size_t size, size_t block) {
  Consumer consumer(protocol);
  protocol.Initialize();
  protocol.ResetStatistics();
  protocol.SetConsumer(&consumer);
  for (size_t at = 0; at < size; at += block) protocol.Parse(data + at, static_cast<int>(std::min(block, size - at)));
  protocol.IsDetected();
  protocol.GetSerialString();
  protocol.GetStreamQuality();
  for (int32_t input = 0; input < 16; ++input) {
    protocol.GetChannelSampleRate(input);
    protocol.GetSensorType(input);
    protocol.GetSensorState(input);
  }
  protocol.SetConsumer(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t block = 1 + data[0] * 4u;
  // Every byte-stream protocol the engine creates, in its probing order.
  for (int32_t type : {7, 6, 3, 4, 1, 2, 5, 10, 11}) Decode(*CQZREncoder::CreateProtocol(type), data + 1, size - 1, block);
  return 0;
}
