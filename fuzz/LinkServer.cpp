// What a client sends the link's server, cut into receives whose size the
// input chooses: the server's reading of its per-client buffer ("READY"
// found, a lying client given up) never reads past a packet nor holds more
// than its buffer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "link/ServerInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t unit = 1 + data[0] % 64 * 17;
  qzlink::ServerInput input;
  for (size_t at = 1; at < size;) {
    const std::span<uint8_t> space = input.FreeSpace();
    if (space.empty()) std::abort();  // a full buffer must have been given up
    const size_t n = std::min({size - at, unit, space.size()});
    std::memcpy(space.data(), data + at, n);
    at += n;
    if (input.Received(n) == qzlink::ServerInput::Outcome::kBroken) break;
  }
  return 0;
}
