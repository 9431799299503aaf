// The parser of stream packets ('B' payloads): two flag bits, a 14-bit
// sequence number and up to two big-endian 16-bit samples.
#pragma once

#include <cstdint>

#include "devices/wearable/link/AnyBlob.h"

namespace QZR::Orvo::Protocol {

#pragma pack(push, 1)
struct StreamHeader {
  uint8_t aPresent = 0;
  uint8_t bPresent = 0;
  int16_t a = 0;  // keeps an earlier packet's value when this one has none
  int16_t b = 0;
  uint16_t sequence = 0;
  uint8_t valid = 0;
  uint8_t reserved = 0;
};
#pragma pack(pop)
static_assert(sizeof(StreamHeader) == 10);

class BinaryPackage {
 public:
  enum FRAME_TYPE : int32_t { Stream = 0, NotParsed = 2 };

  virtual ~BinaryPackage() = default;
  // Reads one stream packet into the kept header; false (and nothing
  // changed) when the packet is shorter than its flags require.
  virtual bool Parse(const Utils::AnyBlob<char>& blob, FRAME_TYPE* type, const StreamHeader** header);

  const StreamHeader& Header() const { return header_; }

 private:
  StreamHeader header_;
};

}  // namespace QZR::Orvo::Protocol
