/*
 * Builds and reads the link's packets and keeps no state between calls. The reading side checks
 * marker and length before it hands out a packet, whose payload is a view into the caller's bytes
 * and lives no longer than they do. The count is still untested then, so PayloadFits has to accept
 * a packet before its numbers are read by index.
 */
#include "link/LinkPacket.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace qzlink {
namespace {

PacketHeader HeaderAt(std::span<const uint8_t> bytes) {
  PacketHeader header;
  std::memcpy(&header, bytes.data(), sizeof header);
  return header;
}

bool HoldsNumbers(int32_t type) {
  switch (type) {
    case kValues:
    case kThreshold1:
    case kThreshold2:
    case kClientId:
    case kScaleMin:
    case kScaleMax:
    case kSessionState:
    case kSessionMode:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Copies the bytes because a payload need not be aligned for a float. The index is not checked:
// index * 4 + 4 must stay within the payload.
float Packet::FloatAt(size_t index) const {
  float value;
  std::memcpy(&value, payload.data() + index * 4, 4);
  return value;
}

int32_t Packet::IntAt(size_t index) const {
  int32_t value;
  std::memcpy(&value, payload.data() + index * 4, 4);
  return value;
}

std::string_view Packet::Text() const {
  const auto* begin = reinterpret_cast<const char*>(payload.data());
  return std::string_view(begin, std::find(begin, begin + payload.size(), '\0') - begin);
}

std::vector<uint8_t> BuildPacket(int32_t identifier, int32_t type, int32_t count, std::span<const uint8_t> payload) {
  // The length includes the header: a payload of 4 bytes gives 24.
  PacketHeader header{kMarker, {0, 0, 0}, static_cast<int32_t>(kHeaderSize + payload.size()), identifier, type, count};
  std::vector<uint8_t> packet(kHeaderSize + payload.size());
  std::memcpy(packet.data(), &header, kHeaderSize);
  // An empty span may hold a null pointer, which memcpy must not be given.
  if (!payload.empty()) std::memcpy(packet.data() + kHeaderSize, payload.data(), payload.size());
  return packet;
}

std::vector<uint8_t> BuildText(std::string_view text, int32_t count) {
  std::vector<uint8_t> payload(text.begin(), text.end());
  payload.push_back(0);
  return BuildPacket(kNoChannel, kText, count, payload);
}

std::string HandshakeText(std::string_view word, std::string_view address, int port) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*s %.*s %d ", static_cast<int>(word.size()), word.data(),
                static_cast<int>(address.size()), address.data(), port);
  return text;
}

ScanResult ScanPacket(std::span<const uint8_t> bytes, size_t limit, bool skipAck) {
  if (skipAck) {
    // Fewer than three bytes would let the comparison below read past the span.
    if (bytes.size() <= 2) return {};
    if (std::memcmp(bytes.data(), "Ack", 3) == 0) return {Scan::kAck, 3, {}};
  }
  if (bytes.empty()) return {};
  if (bytes[0] != static_cast<uint8_t>(kMarker)) return {Scan::kBroken, 0, {}};
  if (bytes.size() < 8) return {};
  int32_t length;
  std::memcpy(&length, bytes.data() + 4, 4);
  // Tested before waiting for the rest, so a bad length breaks the stream at once instead of
  // stalling it. The subspan below relies on a length of at least 20.
  if (length < static_cast<int32_t>(kHeaderSize) || static_cast<size_t>(length) > limit) return {Scan::kBroken, 0, {}};
  if (bytes.size() < static_cast<size_t>(length)) return {};
  const PacketHeader header = HeaderAt(bytes);
  return {Scan::kPacket, static_cast<size_t>(length),
          {header.identifier, header.type, header.count, bytes.subspan(kHeaderSize, length - kHeaderSize)}};
}

bool ReadDatagram(std::span<const uint8_t> bytes, Packet* packet) {
  if (bytes.size() > kClientLimit) return false;
  const ScanResult scan = ScanPacket(bytes, kClientLimit, false);
  // Bytes left over after the packet make the datagram invalid; *packet then stays untouched.
  if (scan.what != Scan::kPacket || scan.size != bytes.size()) return false;
  *packet = scan.packet;
  return true;
}

bool PayloadFits(const Packet& packet) {
  if (packet.count < 0) return false;
  // A count of 3 needs exactly 12 bytes.
  if (HoldsNumbers(packet.type)) return static_cast<size_t>(packet.count) * 4 == packet.payload.size();
  if (packet.type == kText) return std::find(packet.payload.begin(), packet.payload.end(), 0) != packet.payload.end();
  return true;
}

bool SaysReady(const Packet& packet) {
  const std::string_view text = packet.Text();
  if (text.size() == packet.payload.size()) return false;  // no zero byte
  // Clearing bit 0x20 turns a small letter into its capital: 'r' (0x72) becomes 'R' (0x52).
  return text.size() == 5 && std::equal(text.begin(), text.end(), "READY",
                                        [](char a, char b) { return (a & ~0x20) == b; });
}

std::string DottedAddress(uint32_t address) {
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", address >> 24, (address >> 16) & 255, (address >> 8) & 255,
                address & 255);
  return text;
}

float PercentOf(float value, float minimum, float maximum) {
  float range = maximum - minimum;
  if (range == 0) range = 1;
  // The negated test also sends a NaN to 100. Between 10 and 30, a value of 15 gives 5 / 20 * 100
  // = 25.
  if (!(value < maximum)) return 100;
  if (value < minimum) return 0;
  return (value - minimum) / range * 100;
}

}  // namespace qzlink
