// The link to one recorder: the transport, the frame decoder, the stream
// parser and the requests waiting for answers. Received packages are
// handled on the transport's reader thread, which never waits for a device.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "devices/wearable/api/OrvoApi.h"
#include "devices/wearable/link/BatchSender.h"
#include "devices/wearable/link/BinaryPackage.h"
#include "devices/wearable/link/PendingRequests.h"
#include "devices/wearable/link/Slip.h"
#include "devices/wearable/protocol/CommandBase.h"
#include "devices/wearable/protocol/CommandFactory.h"
#include "devices/wearable/transport/IComm.h"

namespace QZR::Orvo {

// The 64-bit result of a device's non-zero "Status": 0x66 over the code,
// sign-extended (a negative code keeps the high word all ones).
inline uint64_t DeviceResult(int32_t status) {
  return static_cast<uint64_t>(static_cast<int64_t>(status)) | (uint64_t{ORVO_CLASS_DEVICE_ERROR} << 32);
}

class LinkEngine {
 public:
  struct Callbacks {
    std::function<void(std::shared_ptr<Commands::CommandResponse>)> event;
    std::function<void(std::shared_ptr<Commands::CommandBase>)> answer;
    std::function<void(const Protocol::StreamHeader&)> streamHeader;
    std::function<void(int32_t)> linkLost;
    std::function<void()> heartbeat;
    // A file-data package: its batch number and the bytes after it.
    std::function<void(uint32_t, const uint8_t*, size_t)> fileData;
  };
  // Makes the transport of a connection kind; tests may put their own.
  using TransportFactory = std::function<std::unique_ptr<Utils::IComm>(int32_t kind)>;

  LinkEngine();
  ~LinkEngine();

  // Set before OpenLink, so the reader never sees them change.
  void SetCallbacks(Callbacks callbacks) { callbacks_ = std::move(callbacks); }
  bool OpenLink(const Utils::ConnectionRecord& record);
  bool CloseLink();
  bool HasTransport() const { return Current() != nullptr; }
  bool IsOpen() const {
    const auto transport = Current();
    return transport && transport->IsOpen();
  }
  // The transport while it lives; a caller's copy keeps it alive through a
  // close on another thread.
  std::shared_ptr<Utils::IComm> Current() const {
    std::lock_guard guard(transportLock_);
    return transport_;
  }

  // Frames a caller's text as a command and writes it; no answer is awaited.
  uint64_t SendText(const std::string& text);

  // One request and its answer: registers the wait, sends the request's
  // text, waits at most 3000 ms; copyOut sees any answer that came, also one
  // with a non-zero status.
  template <typename Request, typename Response, typename... Args>
  uint64_t Run(const std::function<void(const Response&)>& copyOut, const Args&... args) {
    if (!HasTransport()) return OrvoStatus(ORVO_CLASS_NO_TRANSPORT, 0);
    const std::string name = Request(args...).Name();
    auto handler = pending_.Register(name);
    const std::string text = Commands::CommandFactory::Instance().BuildRequestText<Request>(args...);
    SendRequest(name, text);
    return Finish<Response>(*handler, copyOut);
  }

  PendingRequests& Pending() { return pending_; }
  BatchSender& Batches() { return batches_; }
  // Handles a block of received bytes (the transport's receive callback).
  void OnReceive(const uint8_t* bytes, int32_t count);

  static void SetTransportFactoryForTesting(TransportFactory factory);

 private:
  static void LinkLostEntry(void* context, int32_t value);
  void SendRequest(const std::string& name, const std::string& text);
  void WriteFrame(const std::string& text, bool trace);
  void Dispatch(const QZR::Protocol::Package& package);
  void OnJson(uint32_t type, const std::string& text);

  template <typename Response>
  uint64_t Finish(Utils::AsyncHandler& handler, const std::function<void(const Response&)>& copyOut) {
    const bool answered = handler.Wait() == 0;
    pending_.Remove(handler.Id());
    if (!answered) {
      TraceTimeout();
      return OrvoStatus(ORVO_CLASS_NO_ANSWER, 0);
    }
    const auto answer = std::dynamic_pointer_cast<Response>(handler.Answer());
    if (!answer) return OrvoStatus(ORVO_CLASS_NO_ANSWER, 0);
    if (copyOut) copyOut(*answer);
    if (answer->Status != 0) return DeviceResult(answer->Status);
    if (callbacks_.answer) callbacks_.answer(answer);
    return 0;
  }
  void TraceTimeout();

  PendingRequests pending_;
  Callbacks callbacks_;
  mutable std::mutex transportLock_;
  std::shared_ptr<Utils::IComm> transport_;
  Protocol::BinaryPackage parser_;
  QZR::Protocol::Slip decoder_;
  BatchSender batches_;
};

}  // namespace QZR::Orvo
