// The receiving side of a device's framing: a receive buffer that the
// transport's bytes are appended to, the queue of parsed frames the device
// takes them from, and the running state. The framing itself is the derived
// class's ParseBuffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "devices/wireless/ZentrDeviceRecord.h"
#include "devices/wireless/ZentrFrame.h"

namespace QZR {

using FramePtr = std::shared_ptr<Zentr_Frame>;

enum TemperatureUnit : int32_t { kCelsius = 0, kFahrenheit = 1, kKelvin = 2 };

class Protocol {
 public:
  static constexpr size_t kBufferSize = 2048;
  static constexpr int32_t kModeBinary = 1;

  // owner: the device's own copy of its record, which parsing writes into.
  explicit Protocol(ZentrDeviceRecord& owner);
  virtual ~Protocol() = default;
  Protocol(const Protocol&) = delete;
  Protocol& operator=(const Protocol&) = delete;

  virtual void Reset();
  virtual void Stop();
  virtual void Start(int32_t mode);
  virtual void AppendBytes(const uint8_t* data, size_t length);

  // The oldest parsed frame, or null when the queue is empty.
  FramePtr TakeFrame();
  size_t QueueSize() const;
  void SetTemperatureUnit(int32_t unit) { temperatureUnit_ = unit; }
  int32_t TemperatureUnit() const { return temperatureUnit_; }
  bool Running() const;

 protected:
  // Called with the lock held.
  virtual bool ParseBuffer() { return false; }
  void ClearQueue();
  void Enqueue(FramePtr frame);
  // A zero-filled frame; a frame that every owner has let go is reused, so
  // steady streaming allocates nothing per frame.
  FramePtr NewFrame();

  ZentrDeviceRecord& owner_;
  int32_t mode_ = 0;
  uint8_t buffer_[kBufferSize]{};
  size_t length_ = 0;
  mutable std::mutex lock_;
  bool running_ = false;
  int32_t temperatureUnit_ = kCelsius;

 private:
  // The queue: a ring over queue_, oldest at head_.
  std::vector<FramePtr> queue_;
  size_t head_ = 0;
  size_t count_ = 0;
  std::vector<FramePtr> recycled_;
  size_t nextRecycled_ = 0;
};

}  // namespace QZR
