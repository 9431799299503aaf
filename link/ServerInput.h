// What one client has sent the server: its unread bytes, at most one
// packet of 1024 bytes. The server only listens for "READY" and passes over
// bytes outside packets; a client whose packets are not packets of the link
// is to be dropped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "link/LinkPacket.h"

namespace qzlink {

class ServerInput {
 public:
  enum class Outcome { kWaiting, kReady, kBroken };

  // Where the next receive goes.
  std::span<uint8_t> FreeSpace() { return std::span(buffer_).subspan(held_); }
  // Reads the packets that count more received bytes complete; kReady the
  // first time a packet says "READY".
  Outcome Received(size_t count);
  bool Ready() const { return ready_; }
  size_t Held() const { return held_; }

 private:
  std::array<uint8_t, kClientLimit> buffer_{};
  size_t held_ = 0;
  bool ready_ = false;
};

}  // namespace qzlink
