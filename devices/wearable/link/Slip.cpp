#include "devices/wearable/link/Slip.h"

namespace QZR::Protocol {

bool Encode(uint8_t type, const uint8_t* payload, int32_t length, Utils::AnyBlob<char>& blob) {
  if (payload == nullptr || length <= 0 || length > kMaxPayload) return false;
  if (!blob.allocate(nullptr, 2 * length + 3)) return false;
  char* out = blob.data();
  int32_t n = 0;
  out[n++] = static_cast<char>(kFrameEnd);
  out[n++] = static_cast<char>(type);
  for (int32_t i = 0; i < length; ++i) {
    const uint8_t b = payload[i];
    if (b == kFrameEnd || b == kFrameEscape) {
      out[n++] = static_cast<char>(kFrameEscape);
      out[n++] = static_cast<char>(b == kFrameEnd ? 0xDC : 0xDD);
    } else {
      out[n++] = static_cast<char>(b);
    }
  }
  out[n++] = static_cast<char>(kFrameEnd);
  blob.setLength(n);
  return true;
}

Slip::Slip() : buffer_(new uint8_t[kReceiveBuffer]) { reset(); }

void Slip::reset() {
  {
    std::lock_guard guard(decodeLock_);
    inFrame_ = 0;
    escape_ = 0;
    length_ = 0;
    enabled_ = 0;
  }
  std::lock_guard guard(queueLock_);
  queue_.clear();
}

size_t Slip::decode(const uint8_t* bytes, size_t count) {
  if (bytes == nullptr || !enabled_) return 0;
  {
    std::lock_guard guard(decodeLock_);
    for (size_t i = 0; i < count; ++i) Byte(bytes[i]);
  }
  return Waiting();
}

size_t Slip::Waiting() {
  std::lock_guard guard(queueLock_);
  return queue_.size();
}

void Slip::Byte(uint8_t b) {
  if (!inFrame_) {
    if (b == kFrameEnd) {
      inFrame_ = 1;
      escape_ = 0;
    }
    return;
  }
  if (b == kFrameEnd) {
    if (length_ > 0) EndFrame();
    escape_ = 0;
    return;
  }
  if (b == kFrameEscape) {
    escape_ = 1;
    return;
  }
  if (escape_) {
    escape_ = 0;
    if (b == 0xDC) b = kFrameEnd;
    else if (b == 0xDD) b = kFrameEscape;
    else return;  // an invalid pair is dropped, the frame goes on
  }
  // A frame that never ends loses itself only: the bytes gathered so far are
  // dropped and the decoder waits for the next delimiter, still enabled.
  if (length_ == kReceiveBuffer) {
    length_ = 0;
    inFrame_ = 0;
    return;
  }
  buffer_[length_++] = b;
}

void Slip::EndFrame() {
  Package package;
  package.type = IsKnownPackageType(buffer_[0]) ? buffer_[0] : static_cast<uint8_t>(Unknown);
  package.blob = std::make_shared<Utils::AnyBlob<char>>();
  package.blob->allocate(reinterpret_cast<const char*>(buffer_.get() + 1), length_ - 1);
  length_ = 0;
  inFrame_ = 0;
  std::lock_guard guard(queueLock_);
  queue_.push_back(std::move(package));
}

Package Slip::pop() {
  std::lock_guard guard(queueLock_);
  if (queue_.empty()) return {};
  Package package = std::move(queue_.front());
  queue_.pop_front();
  return package;
}

}  // namespace QZR::Protocol
