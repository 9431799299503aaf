/*
 * Makes frames by the clock on a worker thread and hands them to the sink in batches. A lock
 * guards the generator while a batch is made but not while it is sent, so a slow sink doesn't hold
 * up WithStream. Completed rounds are counted as passes, and AwaitPass waits on that count.
 */
#include "devices/simulators/StreamPump.h"

#include <algorithm>
#include <chrono>

namespace sim {

void StreamPump::Start(Sink sink) {
  // Assigning to a thread that is still joinable would end the program, so the old one is joined
  // first.
  Stop();
  stop_ = false;
  made_ = 0;
  running_ = true;
  thread_ = std::thread([this, sink = std::move(sink)] { Loop(sink); });
}

void StreamPump::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  running_ = false;
}

void StreamPump::WithStream(const std::function<void(EncoderStream&)>& action) {
  std::lock_guard guard(lock_);
  action(stream_);
}

void StreamPump::Loop(Sink sink) {
  using namespace std::chrono;
  const auto start = steady_clock::now();
  const double frameRate = stream_.FrameRate() * speed_;
  std::vector<uint8_t> batch;
  while (!stop_) {
    const double elapsed = duration<double>(steady_clock::now() - start).count();
    // Counting from the start makes up for late wake-ups and keeps fractions: at 2048 a second, 5
    // ms give 10 frames but 25 ms give 51.
    const uint64_t due = std::min(static_cast<uint64_t>(elapsed * frameRate), limit_.load());
    batch.clear();
    {
      std::lock_guard guard(lock_);
      for (; made_ < due; ++made_) {
        if (paused_)
          stream_.JumpCounter(1);
        else
          stream_.AppendFrame(batch);
      }
    }
    if (!batch.empty()) {
      if (!sink(batch.data(), batch.size())) break;
      framesSent_ += batch.size() / stream_.FrameSize();
    }
    {
      std::lock_guard guard(passLock_);
      ++passes_;
    }
    passed_.notify_all();
    std::this_thread::sleep_for(milliseconds(5));
  }
  running_ = false;
  passed_.notify_all();
}

bool StreamPump::AwaitPass() {
  std::unique_lock lock(passLock_);
  // The pass under way may have begun before the call: the one after it.
  const uint64_t until = passes_ + 2;
  return passed_.wait_for(lock, std::chrono::minutes(1), [&] { return passes_ >= until || !running_; }) &&
         passes_ >= until;
}

}  // namespace sim
