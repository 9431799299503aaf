#include "devices/wearable/protocol/AsyncHandler.h"

#include "win32/Time.h"

namespace QZR::Utils {

bool AsyncHandler::Offer(const std::shared_ptr<Orvo::Commands::CommandBase>& answer) {
  if (!answer || answer->Name() != expected_) return false;
  {
    // An answered request waits no more: a second answer of the same name
    // belongs to the next request, whose caller would otherwise time out.
    std::lock_guard guard(lock_);
    if (answer_) return false;
    answer_ = answer;
  }
  condition_.notify_all();
  return true;
}

int AsyncHandler::Wait() {
  std::unique_lock lock(lock_);
  return win32::CurrentClock().WaitFor(lock, condition_, kWait, [this] { return answer_ != nullptr; }) ? 0 : 1;
}

std::shared_ptr<Orvo::Commands::CommandBase> AsyncHandler::Answer() {
  std::lock_guard guard(lock_);
  return answer_;
}

}  // namespace QZR::Utils
