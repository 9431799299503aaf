// One request in flight: the waiting caller and the receive thread meet here.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "devices/wearable/protocol/CommandBase.h"

namespace QZR::Utils {

class AsyncHandler {
 public:
  static constexpr std::chrono::milliseconds kWait{3000};

  AsyncHandler(uint64_t id, std::string expected) : id_(id), expected_(std::move(expected)) {}
  virtual ~AsyncHandler() = default;

  uint64_t Id() const { return id_; }
  // Takes the answer when its name is the expected one (exact comparison).
  bool Offer(const std::shared_ptr<Orvo::Commands::CommandBase>& answer);
  // 0 when an answer came, 1 when none came within the wait (on the
  // injectable clock).
  int Wait();
  std::shared_ptr<Orvo::Commands::CommandBase> Answer();

 private:
  const uint64_t id_;
  std::mutex lock_;
  std::condition_variable condition_;
  const std::string expected_;
  std::shared_ptr<Orvo::Commands::CommandBase> answer_;
};

}  // namespace QZR::Utils
