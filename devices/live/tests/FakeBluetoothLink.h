// The Bluetooth link component for tests: a ten-channel Flex encoder whose
// link, once streaming, hands frames straight to the engine's callbacks
// each time it is serviced, as the real component does. Its device name and
// serial text can be made to fail, and its link can go down.
#pragma once

#include <optional>
#include <string>

#include "com/Bstr.h"
#include "com/Object.h"
#include "devices/live/IQZRBluetoothLink.h"

namespace live_test {

// A test sets the public fields, and the engine drives the object through its three interfaces.
// Frames flow only after SetPacketCallbacks, OpenDevice and StartStreaming, and then only inside
// Service, which calls the callbacks on the caller's own thread before it returns. The getters
// answer from fixed values, the public fields or the counters that Service keeps.
class FakeBluetoothLink final
    : public com::Object<IQZRBluetoothLinkConsumer, IQZRBluetoothLinkControl, IQZRBluetoothLinkInfo> {
 public:
  // Empty optionals make the matching text getter return E_FAIL; an empty string would still
  // succeed.
  std::optional<std::u16string> deviceName = u"HCIBT:00:11:22:AA:BB:CC";
  std::optional<std::u16string> serialText = u"BT000017";
  LONG encoderId = 17;
  LONG timeoutPeriod = -1;
  // Clearing this makes get_IsOpen answer 0 and Service deliver nothing, but opened_ and
  // streaming_ stay set, so setting it again resumes the frames where they stopped.
  bool linkUp = true;
  int framesPerService = 64;
  // Made by the test: how often the engine asked.
  int connects = 0;
  int opens = 0;

  HRESULT SetPacketCallbacks(CQZRPacketCallbacks* callbacks) override {
    // The pointer is borrowed: the callbacks must outlive the last Service call that may use them.
    callbacks_ = callbacks;
    return S_OK;
  }
  HRESULT get_IsOpen(LONG* open) override { return Answer(open, opened_ && linkUp ? 1 : 0); }
  HRESULT get_TimeoutPeriod(LONG* ms) override { return Answer(ms, timeoutPeriod); }

  HRESULT Connect() override {
    ++connects;
    return S_OK;
  }
  HRESULT OpenDevice(BSTR) override {
    ++opens;
    opened_ = true;
    return S_OK;
  }
  HRESULT Close() override {
    // Closing also ends streaming, so a reopened link needs StartStreaming again before it
    // delivers.
    opened_ = streaming_ = false;
    return S_OK;
  }
  HRESULT Service() override;
  HRESULT StartStreaming() override {
    // On a link that is not open this fails and also leaves streaming off.
    streaming_ = opened_;
    return opened_ ? S_OK : E_FAIL;
  }
  HRESULT StopStreaming() override {
    streaming_ = false;
    return S_OK;
  }
  HRESULT get_ServicedCount(LONG* bytes) override { return Answer(bytes, serviced_); }
  HRESULT get_DeviceName(BSTR* name) override { return Text(name, deviceName); }

  HRESULT get_StatusWord(LONG* word) override { return Answer(word, 4100); }
  HRESULT get_ChannelCount(LONG* count) override { return Answer(count, 10); }
  HRESULT get_SerialNumber(LONG* number) override { return Answer(number, encoderId); }
  HRESULT get_EncoderModelType(LONG* type) override { return Answer(type, 6); }
  HRESULT get_FirmwareVersion(LONG* version) override { return Answer(version, 0x0205); }
  HRESULT get_HardwareVersion(LONG* version) override { return Answer(version, 2); }
  HRESULT get_SensorStatus(LONG* status) override { return Answer(status, 0x3FF); }
  HRESULT get_ProtocolType(LONG* type) override { return Answer(type, 7); }
  HRESULT get_SensorState(LONG channel, LONG* state) override { return Channel(channel, state, 2); }
  HRESULT get_SensorType(LONG channel, LONG* type) override { return Channel(channel, type, 50); }
  HRESULT get_StatusBlockCount(LONG* count) override { return Answer(count, statusBlocks_); }
  HRESULT get_SerialString(BSTR* text) override { return Text(text, serialText); }
  HRESULT get_ChannelSampleRate(LONG channel, FLOAT* rate) override { return Channel(channel, rate, 2048.0f); }
  HRESULT get_TickRate(FLOAT* rate) override { return Answer(rate, 2048.0f); }

  bool IsStreaming() const { return streaming_; }

 private:
  // T is deduced from both arguments, so the value must have exactly the type of the output, such
  // as 2048.0f for a FLOAT.
  template <class T>
  static HRESULT Answer(T* out, T value) {
    *out = value;
    return S_OK;
  }
  template <class T>
  static HRESULT Channel(LONG channel, T* out, T value) {
    return (channel >= 0 && channel < 10) ? Answer(out, value) : E_INVALIDARG;
  }
  static HRESULT Text(BSTR* out, const std::optional<std::u16string>& text) {
    if (!text) return E_FAIL;
    *out = SysAllocString(text->c_str());
    return S_OK;
  }

  CQZRPacketCallbacks* callbacks_ = nullptr;
  bool opened_ = false;
  bool streaming_ = false;
  LONG serviced_ = 0;
  LONG statusBlocks_ = 0;
  uint32_t frame_ = 0;
};

inline HRESULT FakeBluetoothLink::Service() {
  // Cleared before the early return, so a service that delivers nothing reports 0 and not the
  // count of the one before.
  serviced_ = 0;
  if (!opened_ || !linkUp || !streaming_ || !callbacks_) return S_OK;
  // frame_ is not reset by Close or a new start, so the ramp and the status block rhythm continue
  // across services.
  for (int i = 0; i < framesPerService; ++i, ++frame_) {
    float values[10];
    // Each channel is the ramp plus its own number: frame 1005 gives channel 3 the value 5 + 3 =
    // 8.
    for (int c = 0; c < 10; ++c) values[c] = static_cast<float>((frame_ % 1000) + c);
    callbacks_->OnSamples(4, values, 0, 0);
    // A status block every 32 frames, as a Flex encoder sends one.
    if (frame_ % 32 == 31) {
      // Counted before the callback, so a handler that asks for the block count already sees this
      // one. The first 64 frames bring two blocks, at frames 31 and 63.
      ++statusBlocks_;
      callbacks_->OnStatusUpdate();
    }
  }
  // Reported as 25 bytes a frame, so the default 64 frames make 1600.
  serviced_ = framesPerService * 25;
  return S_OK;
}

}  // namespace live_test
