#include "devices/wireless/ZentrDevice.h"

#include <thread>

#include "win32/Time.h"

namespace QZR {

ZentrDevice::ZentrDevice(std::shared_ptr<CommunicationInterface> transport, const ZentrDeviceRecord& record,
                         const ZentrKeyTable& keys)
    : GenericDevice(std::move(transport), record), protocol_(record_, keys) {}

ZentrDevice::~ZentrDevice() {
  // The transport may outlive the device; it must not call back into it.
  if (transport_ && transport_->userData == this) {
    transport_->dataCallback = nullptr;
    transport_->statusCallback = nullptr;
    transport_->userData = nullptr;
  }
  AwaitStatusThreads();
}

int32_t ZentrDevice::Open() {
  if (!transport_) return kDeviceNoLink;
  if (transport_->IsConnected()) return kDeviceOk;
  transport_->dataCallback = [](CommunicationInterface*, const uint8_t* bytes, int32_t count, void* user) {
    static_cast<ZentrDevice*>(user)->OnBytes(bytes, count);
  };
  transport_->statusCallback = [](CommunicationInterface*, int32_t, void* user) {
    static_cast<ZentrDevice*>(user)->OnStatusChanged();
  };
  transport_->userData = this;
  return transport_->Open();
}

int32_t ZentrDevice::Close() {
  if (!transport_) return kDeviceNoLink;
  Stop();
  BeforeClose();
  transport_->Close();
  return kDeviceOk;
}

int32_t ZentrDevice::SetMagnitudeUnit(int32_t unit) {
  GenericDevice::SetMagnitudeUnit(unit);
  protocol_.SetTemperatureUnit(unit);
  return kDeviceOk;
}

int32_t ZentrDevice::Start() {
  std::lock_guard guard(deviceLock_);
  return StartLocked();
}

int32_t ZentrDevice::StartLocked() {
  if (!transport_->IsConnected()) return kDeviceNoLink;
  streaming_ = true;
  linkStarted_ = false;
  transport_->SetNotifications(true);
  protocol_.Start(Protocol::kModeBinary);
  return kDeviceOk;
}

int32_t ZentrDevice::Stop() {
  std::lock_guard guard(deviceLock_);
  return StopLocked();
}

int32_t ZentrDevice::StopLocked() {
  protocol_.Stop();
  streaming_ = false;
  linkStarted_ = false;
  transport_->SetNotifications(false);
  return transport_->IsConnected() ? kDeviceOk : kDeviceNoLink;
}

int32_t ZentrDevice::Connect(bool keepStreaming) {
  if (!transport_->IsConnected()) return kDeviceNoLink;
  {
    // The link's report after Open may already have switched the stream on
    // from its own thread: Connect takes that stream over rather than
    // starting a second time. Only a stream a caller started answers 5;
    // otherwise a working device would be refused whenever the report
    // happened to come first.
    std::lock_guard guard(deviceLock_);
    if (streaming_ && !linkStarted_) return kDeviceAlreadyStreaming;
    if (streaming_) {
      linkStarted_ = false;
    } else {
      SetSynchronised(false);
      StartLocked();
    }
  }
  bool synchronised;
  {
    std::unique_lock lock(connectLock_);
    synchronised = win32::CurrentClock().WaitFor(lock, connectCondition_, kSynchronisationWait,
                                                 [this] { return synchronised_; });
  }
  if (!keepStreaming) Stop();
  return synchronised ? kDeviceOk : kDeviceNotSynchronised;
}

void ZentrDevice::OnBytes(const uint8_t* bytes, int32_t count) {
  std::lock_guard guard(deviceLock_);
  if (!streaming_ || count <= 0) return;
  protocol_.AppendBytes(bytes, static_cast<size_t>(count));
  while (FramePtr frame = protocol_.TakeFrame()) Deliver(frame);
}

void ZentrDevice::Deliver(const FramePtr& frame) {
  if (frame->status == kFrameValid) {
    if (frame->synchronisationComplete) SetSynchronised(true);
    silence_ = 0;
  }
  if (frame->status == kFrameLinkSilent) SetSynchronised(false);
  if (frameCallback_) frameCallback_(this, frame, user_);
}

void ZentrDevice::SetSynchronised(bool synchronised) {
  {
    std::lock_guard guard(connectLock_);
    synchronised_ = synchronised;
  }
  if (synchronised) connectCondition_.notify_all();
}

void ZentrDevice::Tick(int32_t elapsed) {
  std::lock_guard guard(deviceLock_);
  if (silence_.fetch_add(elapsed) + elapsed < kSilenceMs || !Synchronised()) return;
  protocol_.ResetSync();
  auto silent = std::make_shared<Zentr_Frame>();
  silent->status = kFrameLinkSilent;
  Deliver(silent);
  silence_ = 0;
}

void ZentrDevice::OnStatusChanged() {
  // Both threads are joined before the device goes (and before its session
  // is released), so neither runs into a destroyed device or an unloaded
  // library.
  std::lock_guard guard(threadsLock_);
  statusThreads_.emplace_back([this] {
    if (statusCallback_) statusCallback_(this, user_);
  });
  statusThreads_.emplace_back([this] { FollowLink(); });
}

void ZentrDevice::FollowLink() {
  std::lock_guard guard(deviceLock_);
  if (!transport_->IsConnected()) {
    StopLocked();
    return;
  }
  // A stream already on (a Connect under way, or an earlier report) is left
  // as it is: the stream starts once, since a second start would begin the
  // protocol again under a Connect waiting for it to synchronise.
  if (streaming_) return;
  StartLocked();
  linkStarted_ = true;
}

void ZentrDevice::AwaitStatusThreads() {
  for (;;) {
    std::vector<std::thread> threads;
    {
      std::lock_guard guard(threadsLock_);
      threads.swap(statusThreads_);
    }
    if (threads.empty()) return;
    for (auto& thread : threads) thread.join();
  }
}

}  // namespace QZR
