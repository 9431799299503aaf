/*
 * Copies bytes both ways between a terminal and one end of a socket pair on its own thread, so
 * that its user can treat the terminal as a socket.
 */
#include "devices/simulators/TerminalRelay.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sim {

namespace {
constexpr int kRelayPollMs = 50;
}

int TerminalRelay::Start() {
  int pair[2];
  if (!terminal_.Open() || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return -1;
  relayEnd_ = pair[0];
  stop_ = false;
  thread_ = std::thread(&TerminalRelay::Copy, this);
  // The caller owns this end; Stop closes only the other.
  return pair[1];
}

void TerminalRelay::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  // Closed only after the join, since the thread polls this descriptor.
  if (relayEnd_ >= 0) ::close(relayEnd_);
  relayEnd_ = -1;
  terminal_.Close();
}

void TerminalRelay::Copy() {
  uint8_t block[4096];
  while (!stop_) {
    pollfd waits[2] = {{terminal_.MasterFd(), POLLIN, 0}, {relayEnd_, POLLIN, 0}};
    // The timeout lets the loop notice `stop_` within some 50 ms when nothing arrives.
    if (::poll(waits, 2, kRelayPollMs) <= 0) continue;
    if (waits[0].revents & POLLIN) {
      const long got = terminal_.Read(block, sizeof block);
      if (got > 0 && ::send(relayEnd_, block, static_cast<size_t>(got), MSG_NOSIGNAL) < 0) return;
    }
    if (waits[1].revents & (POLLIN | POLLHUP)) {
      const long got = ::recv(relayEnd_, block, sizeof block, 0);
      if (got <= 0) return;  // the simulator dropped its end
      if (!terminal_.Write(block, static_cast<size_t>(got))) return;
    }
  }
}

}  // namespace sim
