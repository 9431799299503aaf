// The EMG trainer live object for tests: a trainer with configurable channel
// tables whose stream is made of 2N + 1-byte frames (N active channels), and
// queries that can be made to fail.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "NoDispatch.h"
#include "com/Bstr.h"
#include "devices/peripherals/IQZRAurelonCorvixLive.h"

namespace live_test {

// Test data goes in through PushFrames or PushBytes and waits in one byte queue, which
// ReadDataStreamBytes drains from the front. The public tables are read at each call, so a test
// can change an answer at any time. Most getters hand a small action to Channel, Query or Opened,
// which check the channel range, then failQueries, then the open flag; the action runs only when
// the checks pass, so a failed call leaves the output untouched.
class FakeAurelonCorvixLive final : public NoDispatchObject<IQZRAurelonCorvixLive> {
 public:
  // The trainer's tables.
  LONG physicalCount = 4;
  // The index is the active channel, the value its physical channel. The size also sets the frame
  // length: three entries make 7-byte frames.
  std::vector<LONG> activeToPhysical{0, 1, 2};
  // Indexed by physical channel and bounded only by physicalCount, so a test that raises the count
  // must add entries here too.
  std::vector<LONG> sensorIds{50, 1, 52, 53};
  LONG connectedMask = 0b1101;
  LONG model = 7;
  std::u16string serial = u"EMG00042";
  FLOAT volts = 4.25f;
  bool failQueries = false;  // versions, gains, offsets and voltage fail
  bool failOpen = false;

  // Appends `frames` frames; active channel k of frame f carries value(k, f),
  // a 14-bit signed number.
  void PushFrames(int frames, const std::function<int(int k, int f)>& value) {
    // framesMade_ runs on across calls: after PushFrames(10, ...) the next call starts with f =
    // 10, so a signal continues without a jump.
    for (int f = 0; f < frames; ++f, ++framesMade_) {
      stream_.push_back(0x80);
      for (size_t k = 0; k < activeToPhysical.size(); ++k) {
        // The mask keeps the low 14 bits in two's complement, sent as two 7-bit halves, high half
        // first. 300 becomes 0x02 0x2C and -1 becomes 0x7F 0x7F. Neither half can have its top bit
        // set, so only the 0x80 that starts a frame has it.
        const int v = value(static_cast<int>(k), framesMade_) & 0x3FFF;
        stream_.push_back(static_cast<uint8_t>(v >> 7));
        stream_.push_back(static_cast<uint8_t>(v & 0x7F));
      }
    }
  }
  // Raw bytes do not advance framesMade_, so they leave the numbering of later frames alone.
  void PushBytes(std::vector<uint8_t> bytes) { stream_.insert(stream_.end(), bytes.begin(), bytes.end()); }
  bool IsOpen() const { return open_; }
  bool IsStreaming() const { return streaming_; }

  HRESULT OpenConnection(LONG port) override {
    if (failOpen) return E_FAIL;
    open_ = true;
    port_ = port;
    return S_OK;
  }
  HRESULT Close() override {
    open_ = streaming_ = false;
    return S_OK;
  }
  HRESULT StartDataStream() override { return Opened([&] { streaming_ = true; }); }
  HRESULT StopDataStream() override { return Opened([&] { streaming_ = false; }); }
  HRESULT ReadDataStreamBytes(BYTE* buffer, LONG size, LONG* copied) override {
    return Opened([&] {
      // A negative size counts as 0; it must be raised before the cast, which would turn -1 into a
      // huge length. With 10 bytes queued and size 4, 4 are copied and 6 stay; an empty queue
      // gives S_OK and 0 copied.
      const size_t n = std::min(stream_.size(), static_cast<size_t>(std::max<LONG>(size, 0)));
      std::copy_n(stream_.begin(), n, buffer);
      stream_.erase(stream_.begin(), stream_.begin() + static_cast<long>(n));
      *copied = static_cast<LONG>(n);
    });
  }
  HRESULT get_RecordedChannelCount(LONG* count) override {
    return Opened([&] { *count = static_cast<LONG>(activeToPhysical.size()); });
  }
  HRESULT get_PhysicalChannelCount(LONG* count) override {
    return Opened([&] { *count = physicalCount; });
  }
  HRESULT get_PhysicalChannelIndex(LONG active, LONG* physical) override {
    // The index is checked before the open flag, so a bad index gives E_INVALIDARG even on a
    // closed device.
    if (active < 0 || active >= static_cast<LONG>(activeToPhysical.size())) return E_INVALIDARG;
    return Opened([&] { *physical = activeToPhysical[static_cast<size_t>(active)]; });
  }
  HRESULT get_SensorConnectedBitmask(LONG* mask) override {
    return Opened([&] { *mask = connectedMask; });
  }
  HRESULT get_ModelType(LONG* type) override {
    return Opened([&] { *type = model; });
  }
  HRESULT get_FirmwareVersion(LONG* version) override { return Query([&] { *version = 0x0102; }); }
  HRESULT get_HardwareVersion(LONG* version) override { return Query([&] { *version = 3; }); }
  HRESULT get_PhysicalChannelOffset(LONG channel, DOUBLE* offset) override {
    // The value differs by channel so that a mix-up shows: channel 2 has offset 12.75 and gain
    // 2.5.
    return Channel(channel, [&] { *offset = 10.75 + channel; });
  }
  HRESULT get_PhysicalChannelGain(LONG channel, DOUBLE* gain) override {
    return Channel(channel, [&] { *gain = 0.5 + channel; });
  }
  HRESULT get_PhysicalChannelOffsetAdjustment(LONG channel, DOUBLE* adjustment) override {
    return Channel(channel, [&] { *adjustment = -1198.2565519199993; });
  }
  HRESULT get_SensorID(LONG channel, LONG* id) override {
    if (channel < 0 || channel >= physicalCount) return E_INVALIDARG;
    return Opened([&] { *id = sensorIds[static_cast<size_t>(channel)]; });
  }
  HRESULT get_SerialNumber(BSTR* text) override {
    return Opened([&] { *text = SysAllocString(serial.c_str()); });
  }
  HRESULT get_SupplyVoltage(FLOAT* out) override { return Query([&] { *out = volts; }); }

 private:
  template <class Action>
  HRESULT Opened(Action action) {
    if (!open_) return E_FAIL;  // "Device not opened."
    action();
    return S_OK;
  }
  template <class Action>
  HRESULT Query(Action action) {
    return failQueries ? E_FAIL : Opened(action);
  }
  template <class Action>
  HRESULT Channel(LONG channel, Action action) {
    if (channel < 0 || channel >= physicalCount) return E_INVALIDARG;
    return Query(action);
  }

  std::vector<uint8_t> stream_;
  int framesMade_ = 0;
  LONG port_ = -1;
  bool open_ = false;
  bool streaming_ = false;
};

}  // namespace live_test
