#include "devices/wearable/link/PendingRequests.h"

namespace QZR::Orvo {

std::shared_ptr<Utils::AsyncHandler> PendingRequests::Register(const std::string& expectedName) {
  std::lock_guard guard(lock_);
  auto handler = std::make_shared<Utils::AsyncHandler>(next_, expectedName);
  table_[next_] = handler;
  ++next_;
  return handler;
}

bool PendingRequests::Offer(const std::shared_ptr<Commands::CommandBase>& answer) {
  std::lock_guard guard(lock_);
  for (auto& [id, handler] : table_)
    if (handler->Offer(answer)) return true;
  return false;
}

void PendingRequests::Remove(uint64_t id) {
  std::lock_guard guard(lock_);
  table_.erase(id);
}

void PendingRequests::Reset() {
  std::lock_guard guard(lock_);
  table_.clear();
  next_ = 0;
}

void PendingRequests::SetNextIdForTesting(uint64_t id) {
  std::lock_guard guard(lock_);
  next_ = id;
}

size_t PendingRequests::Size() {
  std::lock_guard guard(lock_);
  return table_.size();
}

}  // namespace QZR::Orvo
