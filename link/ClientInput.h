// What the server has sent a client and the client has not yet read: at
// most one packet of 4096 bytes, with the "Ack" tokens a peer may put
// between packets skipped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "link/LinkPacket.h"

namespace qzlink {

class ClientInput {
 public:
  std::span<uint8_t> FreeSpace() { return std::span(buffer_).subspan(held_); }
  // Hands every packet that count more received bytes complete to handle;
  // false when the bytes are no link stream (the connection is to end).
  bool Received(size_t count, const std::function<void(const Packet&)>& handle);
  void Clear() { held_ = 0; }

 private:
  std::array<uint8_t, kStreamLimit> buffer_{};
  size_t held_ = 0;
};

}  // namespace qzlink
