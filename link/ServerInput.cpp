#include "link/ServerInput.h"

#include <algorithm>
#include <cstring>

namespace qzlink {

ServerInput::Outcome ServerInput::Received(size_t count) {
  held_ += count;
  Outcome outcome = Outcome::kWaiting;
  size_t at = 0;
  for (;;) {
    // Bytes before a packet's marker are passed over: the server only
    // looks for the client's "READY" in what it sends.
    at = static_cast<size_t>(std::find(buffer_.begin() + at, buffer_.begin() + held_, kMarker) - buffer_.begin());
    const ScanResult scan = ScanPacket(std::span(buffer_).subspan(at, held_ - at), kClientLimit, false);
    if (scan.what == Scan::kBroken) return Outcome::kBroken;
    if (scan.what != Scan::kPacket) break;
    if (!PayloadFits(scan.packet)) return Outcome::kBroken;
    if (!ready_ && SaysReady(scan.packet)) {
      ready_ = true;
      outcome = Outcome::kReady;
    }
    at += scan.size;
  }
  std::memmove(buffer_.data(), buffer_.data() + at, held_ - at);
  held_ -= at;
  return outcome;
}

}  // namespace qzlink
