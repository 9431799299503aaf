/*
 * Builds a whole superframe at once, then hands it out frame by frame. tick_ and frame_ advance
 * together, so at frame 0 tick_ is the time of the superframe's first sample. Changed settings
 * show from the next superframe built, not in the one being sent.
 */
#include "devices/simulators/MultiplexedStream.h"

#include "devices/simulators/SevenBitEncoding.h"

namespace sim {

MultiplexedStream::MultiplexedStream(MultiplexedModel model, LegacySettings settings, LegacySource source)
    : model_(model), settings_(settings), source_(std::move(source)) {}

int32_t MultiplexedStream::DetectWord(int input) const {
  if (detect_[static_cast<size_t>(input)]) return *detect_[static_cast<size_t>(input)];
  // With a sensor status of 0x05, inputs 0 and 2 give -4000 and input 1 gives 0.
  return (settings_.sensorStatus >> input) & 1 ? -4000 : 0;
}

// The X word of a frame, written straight into the superframe; the checksum
// and end marker are added once everything before them is in.
void MultiplexedStream::PutX(std::vector<uint8_t>& out, size_t frame, uint32_t tick) const {
  const bool brevant = model_ == MultiplexedModel::Brevant;
  const size_t period = brevant ? 10 : 8;
  const size_t slot = frame % period;
  const size_t checksumFrame = FramesPerSuperframe() - 2;
  // Slots 0 to 5 carry channels 2 to 7: with a period of 8, frame 9 is slot 1 and carries channel
  // 3.
  if (slot < 6 && frame < checksumFrame) {
    PutDataWord(out, source_(static_cast<int>(slot) + 2, tick));
    return;
  }
  if (frame == checksumFrame) {
    // The sum covers the superframe so far, including this frame's own A and B words.
    PutControlWord(out, 0xC0, ByteSum(out.data(), out.size()));
    return;
  }
  if (frame == checksumFrame + 1) {
    out.push_back(0xFF);
    out.push_back(0x00);
    return;
  }
  if (brevant) {
    if (frame == 26) PutDataWord(out, settings_.statusWord);
    else if (frame == 27) PutShortControlWord(out, static_cast<uint32_t>(settings_.serialNumber));
    else PutDataWord(out, DetectWord(static_cast<int>(frame < 10 ? frame - 6 : frame - 12)));
    return;
  }
  switch (frame) {
    case 6: PutDataWord(out, settings_.statusWord); break;
    case 7: PutControlWord(out, 0xC0, settings_.sensorStatus); break;
    case 14: PutControlWord(out, 0xC2, 0); break;
    default: PutShortControlWord(out, static_cast<uint32_t>(settings_.serialNumber)); break;  // frame 15
  }
}

void MultiplexedStream::BuildSuperframe() {
  superframe_.clear();
  for (size_t frame = 0; frame < FramesPerSuperframe(); ++frame) {
    const uint32_t tick = tick_ + static_cast<uint32_t>(frame);
    PutDataWord(superframe_, source_(0, tick));
    PutDataWord(superframe_, source_(1, tick));
    PutX(superframe_, frame, tick);
    if (model_ == MultiplexedModel::Lumeric) PutDataWord(superframe_, 0);
  }
}

void MultiplexedStream::AppendFrame(std::vector<uint8_t>& out) {
  if (frame_ == 0) BuildSuperframe();
  const auto begin = superframe_.begin() + static_cast<long>(frame_ * FrameSize());
  std::vector<uint8_t> frame(begin, begin + static_cast<long>(FrameSize()));
  Emit(frame, out);
  ++tick_;
  frame_ = (frame_ + 1) % FramesPerSuperframe();
}

// Skipped frames leave pending faults untouched. Superframes are still built on the way: from
// frame 20 of 24, a jump of 10 builds the next one and stops at its frame 6.
void MultiplexedStream::JumpCounter(uint32_t skipped) {
  for (uint32_t i = 0; i < skipped; ++i) {
    if (frame_ == 0) BuildSuperframe();
    ++tick_;
    frame_ = (frame_ + 1) % FramesPerSuperframe();
  }
}

}  // namespace sim
