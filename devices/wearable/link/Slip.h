// SLIP-style framing: 0xC0 delimits a frame, whose first byte is the package
// type; 0xDB escapes a 0xC0 (0xDB 0xDC) or a 0xDB (0xDB 0xDD) in the payload.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "devices/wearable/link/AnyBlob.h"
#include "devices/wearable/link/PackageType.h"

namespace QZR::Protocol {

inline constexpr uint8_t kFrameEnd = 0xC0;
inline constexpr uint8_t kFrameEscape = 0xDB;
inline constexpr int32_t kMaxPayload = 32768;
inline constexpr int32_t kReceiveBuffer = 65536;

// Frames a payload of 1 to 32768 bytes into blob (exact length); false, with
// nothing written, for a null or empty or oversize payload or no memory.
bool Encode(uint8_t type, const uint8_t* payload, int32_t length, Utils::AnyBlob<char>& blob);

struct Package {
  uint32_t type = Unknown;
  std::shared_ptr<Utils::AnyBlob<char>> blob;
};

class Slip {
 public:
  Slip();
  virtual ~Slip() = default;
  Slip(const Slip&) = delete;
  Slip& operator=(const Slip&) = delete;

  // Forgets the partial frame and every waiting package; decoding stops
  // until enable().
  void reset();
  void enable() { enabled_ = 1; }
  // The number of packages waiting after these bytes.
  size_t decode(const uint8_t* bytes, size_t count);
  // The oldest package, or {'K', none}.
  Package pop();

 private:
  void Byte(uint8_t b);
  void EndFrame();
  size_t Waiting();

  std::atomic<uint8_t> enabled_{0};
  uint8_t inFrame_ = 0;
  uint8_t escape_ = 0;
  int32_t length_ = 0;
  std::unique_ptr<uint8_t[]> buffer_;
  std::mutex decodeLock_;
  std::mutex queueLock_;
  std::deque<Package> queue_;
};

}  // namespace QZR::Protocol
