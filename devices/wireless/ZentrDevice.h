// A Zentr sensor in a session: opens its transport, switches the stream on
// and off, waits up to 8 s for the stream to synchronise, feeds received
// bytes to its protocol and delivers the parsed frames, and declares the
// link silent after 600 ms of the session's ticks without a valid frame.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "devices/wireless/GenericDevice.h"
#include "devices/wireless/ZentrProtocol.h"

namespace QZR {

class ZentrDevice final : public GenericDevice {
 public:
  static constexpr int32_t kSilenceMs = 600;
  static constexpr std::chrono::milliseconds kSynchronisationWait{8000};

  ZentrDevice(std::shared_ptr<CommunicationInterface> transport, const ZentrDeviceRecord& record,
              const ZentrKeyTable& keys = ZentrKeyTable::Library());
  ~ZentrDevice() override;

  void Tick(int32_t elapsed) override;
  int32_t Connect(bool keepStreaming) override;
  int32_t Open() override;
  int32_t Close() override;
  int32_t SetMagnitudeUnit(int32_t unit) override;
  bool IsConnected() override { return transport_->IsConnected(); }
  int32_t GetTypeCode() const override { return 4; }
  int32_t Start() override;
  int32_t Stop() override;
  int32_t GetKind() const override { return kKindZentr; }

  // Joins the threads started by connection changes.
  void AwaitStatusThreads();

 private:
  void OnBytes(const uint8_t* bytes, int32_t count);
  void OnStatusChanged();
  // On the status thread: the stream follows the link, switched on once.
  void FollowLink();
  int32_t StartLocked();
  int32_t StopLocked();
  void Deliver(const FramePtr& frame);
  void SetSynchronised(bool synchronised);

  std::atomic<int32_t> silence_{0};
  // The stream is on by the link's own report, not by a caller: Connect
  // takes it over. Guarded by deviceLock_.
  bool linkStarted_ = false;
  ZentrProtocol protocol_;
  std::mutex deviceLock_;
  std::mutex threadsLock_;
  std::vector<std::thread> statusThreads_;
};

}  // namespace QZR
