#include "devices/wearable/link/BinaryPackage.h"

namespace QZR::Orvo::Protocol {

namespace {
int16_t BigEndian16(const uint8_t* p) { return static_cast<int16_t>((p[0] << 8) | p[1]); }
}  // namespace

bool BinaryPackage::Parse(const Utils::AnyBlob<char>& blob, FRAME_TYPE* type, const StreamHeader** header) {
  const auto* p = reinterpret_cast<const uint8_t*>(blob.data());
  if (p == nullptr || blob.length() < 2) return false;
  const bool a = (p[0] & 0x80) != 0;
  const bool b = (p[0] & 0x40) != 0;
  if (blob.length() < 2 + 2 * (int(a) + int(b))) return false;
  header_.aPresent = a;
  header_.bPresent = b;
  header_.sequence = static_cast<uint16_t>(((p[0] & 0x3F) << 8) | p[1]);
  int offset = 2;
  if (a) {
    header_.a = BigEndian16(p + offset);
    offset += 2;
  }
  if (b) header_.b = BigEndian16(p + offset);
  header_.valid = 1;
  header_.reserved = 0;
  *type = Stream;
  *header = &header_;
  return true;
}

}  // namespace QZR::Orvo::Protocol
