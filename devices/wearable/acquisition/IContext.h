// What a Host feeds while its recorder streams: received messages, stream
// headers, and its own open and close. A context must be configured (given
// an owner and a callback) before it starts.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "devices/wearable/link/BinaryPackage.h"
#include "devices/wearable/protocol/CommandBase.h"

namespace QZR::Utils {

class IContext {
 public:
  using Notification = std::function<void(int32_t, int32_t, void*)>;

  virtual ~IContext() = default;
  virtual uint64_t OnMessage(const Orvo::Commands::CommandBase& message) = 0;
  virtual uint64_t OnStreamHeader(const Orvo::Protocol::StreamHeader& header) = 0;
  virtual void SetOwner(void* owner) { owner_ = owner; }
  virtual void SetCallback(Notification callback) { callback_ = std::move(callback); }
  virtual bool IsRunning() const { return running_; }
  virtual uint64_t Start() {
    running_ = true;
    return 0;
  }
  virtual uint64_t Stop() {
    running_ = false;
    return 0;
  }
  virtual uint64_t Configure(bool active) {
    configured_ = active;
    return 0;
  }
  virtual bool IsConfigured() const { return configured_; }

 protected:
  std::atomic<bool> running_{false};
  std::atomic<bool> configured_{false};
  void* owner_ = nullptr;
  Notification callback_;
};

}  // namespace QZR::Utils
