/*
 * Put is the one place that writes to the socket; Send and Flush build on it and share queue_,
 * which holds only bytes older than anything the next Send brings.
 */
#include "link/PendingSender.h"

#include <sys/socket.h>

#include <cerrno>

namespace qzlink {

// Writes until the socket would block and returns the count taken, which may be short or 0.
// MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end the process.
long PendingSender::Put(int fd, std::span<const uint8_t> bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t put = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (put > 0) {
      sent += static_cast<size_t>(put);
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    return -1;
  }
  return static_cast<long>(sent);
}

PendingSender::Result PendingSender::Flush(int fd) {
  if (queue_.empty()) return Result::kSent;
  const long put = Put(fd, queue_);
  if (put < 0) return Result::kFailed;
  // Only the part taken leaves the front, so the rest keeps its order.
  queue_.erase(queue_.begin(), queue_.begin() + put);
  return queue_.empty() ? Result::kSent : Result::kQueued;
}

PendingSender::Result PendingSender::Send(int fd, std::span<const uint8_t> bytes) {
  const Result flushed = Flush(fd);
  if (flushed == Result::kFailed) return flushed;
  if (flushed == Result::kQueued) {
    // With a limit of 10 and 8 bytes waiting, 2 more are queued but 3 overflow, leaving the queue
    // as it was.
    if (queue_.size() + bytes.size() > limit_) return Result::kOverflow;
    queue_.insert(queue_.end(), bytes.begin(), bytes.end());
    return Result::kQueued;
  }
  const long put = Put(fd, bytes);
  if (put < 0) return Result::kFailed;
  if (static_cast<size_t>(put) == bytes.size()) return Result::kSent;
  // The rest must follow whatever the limit, or the stream loses its step.
  queue_.assign(bytes.begin() + put, bytes.end());
  return Result::kQueued;
}

}  // namespace qzlink
