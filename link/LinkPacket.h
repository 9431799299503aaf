// The link's packets: a 20-byte header ("!", padding, total length,
// identifier, type, count) and the payload, little-endian, back to back on
// the stream. One writer and one reader over byte spans serve the server,
// the client and the harnesses that feed them lying peers.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qzlink {

static_assert(std::endian::native == std::endian::little, "the wire is little-endian");

#pragma pack(push, 1)
struct PacketHeader {
  char marker;
  uint8_t padding[3];
  int32_t length;
  int32_t identifier;
  int32_t type;
  int32_t count;
};
#pragma pack(pop)
static_assert(sizeof(PacketHeader) == 20);

inline constexpr char kMarker = '!';
inline constexpr size_t kHeaderSize = sizeof(PacketHeader);
// The longest packet on the stream towards a client, and the longest a
// client sends (the server's per-client buffer) or a datagram holds.
inline constexpr size_t kStreamLimit = 4096;
inline constexpr size_t kClientLimit = 1024;
inline constexpr int32_t kNoChannel = 9999;
inline constexpr int kChannels = 64;
inline constexpr uint16_t kDefaultPort = 1000;

enum PacketType : int32_t {
  kEndOfLink = 1,
  kValues = 3,
  kThreshold1 = 4,
  kThreshold2 = 5,
  kClientId = 6,
  kScaleMin = 7,
  kScaleMax = 8,
  kText = 9,
  kSessionState = 13,
  kSessionMode = 14,
};

struct Packet {
  int32_t identifier = 0;
  int32_t type = 0;
  int32_t count = 0;
  std::span<const uint8_t> payload;

  float FloatAt(size_t index) const;
  int32_t IntAt(size_t index) const;
  // The text up to its zero byte (PayloadFits makes sure one is there).
  std::string_view Text() const;
};

// A whole packet: header and payload.
std::vector<uint8_t> BuildPacket(int32_t identifier, int32_t type, int32_t count, std::span<const uint8_t> payload);
// A control text (identifier 9999, type 9) with its zero byte.
std::vector<uint8_t> BuildText(std::string_view text, int32_t count);
// "ACKNOWLEDGED_FROM" or "DISCONNECTION_FROM" with an address and port, as
// "%s %s %d " cut to 63 characters.
std::string HandshakeText(std::string_view word, std::string_view address, int port);

enum class Scan { kNeedMore, kPacket, kAck, kBroken };
struct ScanResult {
  Scan what = Scan::kNeedMore;
  size_t size = 0;  // bytes the packet or the "Ack" takes
  Packet packet;
};

// The next packet at the start of bytes, at most limit bytes long. With
// skipAck, the three bytes "Ack" a peer may put between packets are
// reported for skipping. A wrong marker or a length below the header or
// above the limit breaks the stream.
ScanResult ScanPacket(std::span<const uint8_t> bytes, size_t limit, bool skipAck);
// A datagram holds exactly one packet of at most 1024 bytes.
bool ReadDatagram(std::span<const uint8_t> bytes, Packet* packet);
// The payload agrees with the count (values and numbers are 4 bytes each)
// and a text holds its zero byte.
bool PayloadFits(const Packet& packet);
// Whether the packet's text is "READY", in any case.
bool SaysReady(const Packet& packet);

// An IPv4 address in host byte order as "a.b.c.d".
std::string DottedAddress(uint32_t address);

// A value as a percentage between minimum and maximum (a range of 0 is
// taken as 1): at or above the maximum 100, below the minimum 0.
float PercentOf(float value, float minimum, float maximum);

}  // namespace qzlink
