#include "link/ClientInput.h"

#include <cstring>

namespace qzlink {

bool ClientInput::Received(size_t count, const std::function<void(const Packet&)>& handle) {
  held_ += count;
  size_t at = 0;
  while (held_ - at > 2) {
    const ScanResult scan = ScanPacket(std::span(buffer_).subspan(at, held_ - at), kStreamLimit, true);
    // A packet is judged on its whole header: a short start waits for more.
    if (scan.what == Scan::kBroken && held_ - at < kHeaderSize) break;
    if (scan.what == Scan::kBroken) return false;
    if (scan.what == Scan::kNeedMore) break;
    if (scan.what == Scan::kPacket) handle(scan.packet);
    at += scan.size;
  }
  std::memmove(buffer_.data(), buffer_.data() + at, held_ - at);
  held_ -= at;
  return true;
}

}  // namespace qzlink
