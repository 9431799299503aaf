// A sensor inside a session: the base answers for devices the library does
// not stream from; ZentrDevice streams a Zentr sensor. The session owns its
// devices through shared pointers and hears from them through the frame and
// status callbacks.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

#include "devices/wireless/CommunicationInterface.h"
#include "devices/wireless/Protocol.h"

namespace QZR {

enum DeviceResult : int32_t {
  kDeviceOk = 0,
  kDeviceNoLink = 2,
  kDeviceAlreadyStreaming = 5,
  kDeviceNotSynchronised = 7,
};

enum DeviceKind : int32_t { kKindOther = 1, kKindZentr = 4, kKindVanth = 8 };

// The kind a device's name gives: "Zentr…" 4, "Vanth…" 8, any other 1.
DeviceKind DeviceKindFromName(std::string_view name);

class GenericDevice {
 public:
  using FrameCallback = std::function<void(GenericDevice*, const FramePtr&, void*)>;
  using StatusCallback = std::function<void(GenericDevice*, void*)>;

  GenericDevice(std::shared_ptr<CommunicationInterface> transport, const ZentrDeviceRecord& record);
  virtual ~GenericDevice() = default;
  GenericDevice(const GenericDevice&) = delete;
  GenericDevice& operator=(const GenericDevice&) = delete;

  virtual void Tick(int32_t) {}
  virtual int32_t Connect(bool) { return kDeviceOk; }
  virtual int32_t Open() { return kDeviceOk; }
  virtual int32_t Close() { return kDeviceOk; }
  virtual int32_t SetMagnitudeUnit(int32_t unit);
  virtual bool IsConnected() { return false; }
  virtual int32_t GetTypeCode() const { return 0; }
  virtual int32_t BeforeClose() { return 0; }
  // Reserved for a device class that needs one more step; none does yet.
  virtual int32_t SpareHook() { return 0; }
  virtual int32_t Start() { return kDeviceOk; }
  virtual int32_t Stop() { return kDeviceOk; }
  virtual int32_t GetKind() const { return kKindOther; }

  void SetCallbacks(FrameCallback frame, StatusCallback status, void* user);
  void SetHandle(uint64_t handle) { handle_ = handle; }
  uint64_t Handle() const { return handle_; }
  const ZentrDeviceRecord& Record() const { return record_; }
  bool Synchronised() const;

 protected:
  std::shared_ptr<CommunicationInterface> transport_;
  int32_t temperatureUnit_ = 0;
  ZentrDeviceRecord record_;
  bool streaming_ = false;
  std::condition_variable connectCondition_;
  mutable std::mutex connectLock_;
  bool synchronised_ = false;
  void* user_ = nullptr;
  FrameCallback frameCallback_;
  StatusCallback statusCallback_;
  uint64_t handle_ = 0;
};

}  // namespace QZR
