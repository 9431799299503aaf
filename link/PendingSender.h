// Sends on a non-blocking socket without ever waiting and without putting
// the stream out of step: what the socket does not take now waits here, in
// order, up to a limit, and goes out before anything newer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qzlink {

class PendingSender {
 public:
  enum class Result {
    kSent,      // every byte, the waiting ones included, is with the socket
    kQueued,    // some bytes wait here for the socket
    kOverflow,  // the bytes would exceed the limit: nothing of them was taken
    kFailed,    // the socket failed
  };

  explicit PendingSender(size_t limit) : limit_(limit) {}

  Result Send(int fd, std::span<const uint8_t> bytes);
  // Hands waiting bytes to the socket.
  Result Flush(int fd);
  bool Waiting() const { return !queue_.empty(); }
  size_t WaitingBytes() const { return queue_.size(); }
  void Clear() { queue_.clear(); }

 private:
  // Bytes the socket took, or -1 when it failed.
  static long Put(int fd, std::span<const uint8_t> bytes);

  size_t limit_;
  std::vector<uint8_t> queue_;
};

}  // namespace qzlink
