/*
 * Collects frames in batches and applies the pending faults to each finished frame as it is
 * appended.
 */
#include "devices/simulators/EncoderStream.h"

#include <algorithm>

namespace sim {

std::vector<uint8_t> EncoderStream::Frames(size_t count) {
  std::vector<uint8_t> out;
  out.reserve(count * FrameSize());
  for (size_t i = 0; i < count; ++i) AppendFrame(out);
  return out;
}

void EncoderStream::Emit(std::vector<uint8_t>& frame, std::vector<uint8_t>& out) {
  if (corruptNext_ && !frame.empty()) Corrupt(frame);
  corruptNext_ = false;
  // Dropping 10 bytes from a 6-byte frame removes 6; the excess isn't carried over.
  const size_t drop = std::min(dropNext_, frame.size());
  dropNext_ = 0;
  out.insert(out.end(), frame.begin() + static_cast<long>(drop), frame.end());
}

}  // namespace sim
