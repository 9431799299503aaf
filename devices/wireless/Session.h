// A session of the wireless library: the records the caller stored, the
// devices it entered under its own handles (0 to 63, one readiness bit
// each), their connected channels with one ring each, and the tick worker.
// Frames of synchronised Zentr sensors go through the device's rate
// converter into the rings while the session runs; status changes reach the
// caller's thread as message 32882.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "devices/wireless/CircularBuffer.h"
#include "devices/wireless/GenericDevice.h"
#include "devices/wireless/ZentrChannelRateConverter.h"

namespace QZR {

enum SessionResult : int32_t { kSessionOk = 0, kIndexOutOfRange = 1, kCannotCreate = 2, kNotFound = 3, kAlready = 5 };

class Session {
 public:
  static constexpr uint32_t kStatusMessage = 0x8072;
  static constexpr uint64_t kHandles = 64;
  // The link a device record needs, or null when none can be made.
  using TransportFactory = std::function<std::shared_ptr<CommunicationInterface>(const ZentrDeviceRecord&)>;

  Session(uint32_t callerThread, TransportFactory transports);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void StoreDevice(const ZentrDeviceRecord& record);
  int32_t StoredCount() const;
  int32_t GetStored(uint32_t index, ZentrDeviceRecord& out) const;
  int32_t FindStored(const char* serialNumber, ZentrDeviceRecord& out) const;

  void AddDevice(const ZentrDeviceRecord& record, uint64_t handle);
  void Exchange(uint64_t a, uint64_t b);
  void SetMagnitudeUnit(uint64_t handle, int32_t unit);
  // percent and volts of the device's own record; untouched when unknown.
  void GetBattery(uint64_t handle, float& percent, float& volts) const;
  // The kind of the record entered under the handle; 0 when none is.
  int32_t EnteredKind(uint64_t handle) const;
  int32_t ConnectChannel(uint64_t handle, int32_t channel, int32_t& rate, uint64_t& key);

  int32_t Start();
  int32_t Stop();
  int32_t Pause();
  int32_t Resume();
  int32_t Available(uint64_t key, int32_t& count) const;
  int32_t GetData(uint64_t key, float* buffer, int32_t& count);

 private:
  struct DeviceEntry {
    uint64_t handle = 0;
    ZentrDeviceRecord record{};
    std::shared_ptr<GenericDevice> device;
    bool active = false;
  };
  struct ChannelEntry {
    uint64_t device;
    uint64_t key;
    int32_t index;
    std::shared_ptr<CircularBuffer<float>> ring;
  };
  enum State : int32_t { kCreated, kStarted, kPaused, kResumed, kStopped };

  std::shared_ptr<GenericDevice> MakeDevice(const ZentrDeviceRecord& record, uint64_t handle);
  void OnFrame(GenericDevice* device, const FramePtr& frame);
  void OnStatus(GenericDevice* device);
  void WriteChannels(uint64_t handle, const ConvertedValues& values);
  void Discard();  // every ring emptied, every converter reset
  void Post(uint64_t handle, int32_t code) const;
  void Work();
  static bool Routed(int32_t state) { return state != kCreated && state != kStopped; }

  std::thread worker_;
  uint64_t readiness_ = 0;
  uint64_t previousReadiness_ = 0;
  ZentrChannelRateConverter converters_;
  std::map<uint64_t, DeviceEntry> devices_;
  std::map<uint64_t, ChannelEntry> channels_;
  std::vector<ZentrDeviceRecord> stored_;
  std::map<uint64_t, std::map<int32_t, uint64_t>> channelIndex_;
  mutable std::mutex lock_;
  std::condition_variable wake_;
  uint32_t callerThread_;
  int32_t state_ = kCreated;
  TransportFactory transports_;
};

}  // namespace QZR
