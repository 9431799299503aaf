#include "link/ServerInput.h"

#include <cstring>

namespace qzlink {

ServerInput::Outcome ServerInput::Received(size_t count) {
  held_ += count;
  Outcome outcome = Outcome::kWaiting;
  size_t at = 0;
  for (;;) {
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
