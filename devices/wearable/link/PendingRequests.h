// The requests that wait for their answers, by ascending request id. An
// answer goes to the oldest request of its name.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "devices/wearable/protocol/AsyncHandler.h"

namespace QZR::Orvo {

class PendingRequests {
 public:
  // A handler with the next id (the counter wraps at 64 bits).
  std::shared_ptr<Utils::AsyncHandler> Register(const std::string& expectedName);
  // Offers an answer from the oldest request on; false when none takes it.
  bool Offer(const std::shared_ptr<Commands::CommandBase>& answer);
  void Remove(uint64_t id);
  // Empties the table and restarts the ids at 0 (each open of a link).
  void Reset();
  void SetNextIdForTesting(uint64_t id);
  size_t Size();

 private:
  std::mutex lock_;
  std::map<uint64_t, std::shared_ptr<Utils::AsyncHandler>> table_;
  uint64_t next_ = 0;
};

}  // namespace QZR::Orvo
