// What every simulated encoder stream offers the servers that carry it: its
// frame size and rate, the next frame's bytes, and the fault switches
// (a corrupted checksum, bytes dropped, a counter jump) that act on the next
// frame made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim {

class EncoderStream {
 public:
  virtual ~EncoderStream() = default;

  virtual size_t FrameSize() const = 0;
  virtual double FrameRate() const = 0;
  double ByteRate() const { return FrameRate() * static_cast<double>(FrameSize()); }
  // Appends the next frame to out and advances.
  virtual void AppendFrame(std::vector<uint8_t>& out) = 0;
  std::vector<uint8_t> Frames(size_t count);
  virtual void JumpCounter(uint32_t skipped) = 0;
  // The event output state a device echoes in its frames (when it has one).
  virtual void SetEventOutput(bool) {}
  virtual bool EventOutput() const { return false; }
  // The serial line speed the device sends at, in bits per second; 0 for
  // streams that reach the suite only over USB, the network or files.
  virtual unsigned LineSpeed() const { return 0; }

  void CorruptNextChecksum() { corruptNext_ = true; }
  void DropFromNextFrame(size_t bytes) { dropNext_ = bytes; }

 protected:
  // Applies the pending fault switches to a finished frame whose checksum is
  // its last byte and appends what remains of it.
  void Emit(std::vector<uint8_t>& frame, std::vector<uint8_t>& out);
  // Spoils a finished frame so that its receiver must reject it: by default
  // its checksum, the last byte.
  virtual void Corrupt(std::vector<uint8_t>& frame) const { frame.back() ^= 0x5A; }

 private:
  bool corruptNext_ = false;
  size_t dropNext_ = 0;
};

}  // namespace sim
