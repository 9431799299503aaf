// Frames and stream packets of the recorder link, decoded whole and split
// at every byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "devices/wearable/link/BinaryPackage.h"
#include "devices/wearable/link/Slip.h"

namespace {

using Bytes = std::vector<uint8_t>;
using QZR::Protocol::Slip;

// A popped package copied into plain values, so that whole lists can be compared with ==.
struct Decoded {
  char type;
  Bytes payload;
  bool operator==(const Decoded&) const = default;
};

std::vector<Decoded> Drain(Slip& slip) {
  std::vector<Decoded> out;
  // The null blob marks the end of the queue. A package with an empty payload still has a blob, so
  // its length must not be used as the end test.
  for (auto package = slip.pop(); package.blob; package = slip.pop()) {
    const auto* p = reinterpret_cast<const uint8_t*>(package.blob->data());
    out.push_back({static_cast<char>(package.type), Bytes(p, p + package.blob->length())});
  }
  return out;
}

// Feeds the stream in two calls to one decoder, so its state must carry over the cut. A split of 0
// or of the full size makes one call empty.
std::vector<Decoded> DecodeSplit(const Bytes& stream, size_t split) {
  Slip slip;
  slip.enable();
  slip.decode(stream.data(), split);
  slip.decode(stream.data() + split, stream.size() - split);
  return Drain(slip);
}

struct FrameCase {
  Bytes stream;
  std::vector<Decoded> packages;
};

TEST(SlipFraming, DecodesTheFrameTableWholeAndSplitAtEveryByte) {
  // 0xC0 delimits frames and the first byte after it is the type. The rows show that repeated
  // delimiters make no package, bytes before the first delimiter are dropped, an unknown type
  // comes out as 'K', and 0xDB with a byte other than 0xDC or 0xDD after it loses both bytes. 0xDB
  // 0xDC gives 0xC0, and 0xDB 0xDD gives 0xDB.
  const FrameCase cases[] = {
      {{0xC0, 0xC0, 0x41, 0x7B, 0x7D, 0xC0}, {{'A', {0x7B, 0x7D}}}},
      {{0x00, 0x11, 0xC0, 0x45, 0x31, 0xC0}, {{'E', {0x31}}}},
      {{0xC0, 0x58, 0x01, 0xC0}, {{'K', {0x01}}}},
      {{0xC0, 0x41, 0xDB, 0x41, 0x42, 0xC0}, {{'A', {0x42}}}},
      {{0xC0, 0x41, 0xDB, 0xDC, 0xDB, 0xDD, 0xC0}, {{'A', {0xC0, 0xDB}}}},
      {{0xC0, 0x48, 0xC0, 0xC0, 0x42, 0x05, 0xC0}, {{'H', {}}, {'B', {0x05}}}},
  };
  for (const auto& c : cases)
    for (size_t split = 0; split <= c.stream.size(); ++split)
      EXPECT_EQ(DecodeSplit(c.stream, split), c.packages) << "split at " << split;
}

TEST(SlipFraming, ReportsWaitingPackagesAndIgnoresBytesWhileDisabled) {
  const Bytes two = {0xC0, 0x41, 0x31, 0xC0, 0xC0, 0x45, 0x32, 0xC0};
  Slip slip;
  EXPECT_EQ(slip.decode(two.data(), two.size()), 0u) << "created disabled";
  slip.enable();
  // The result counts the packages waiting to be popped, here an 'A' and an 'E'.
  EXPECT_EQ(slip.decode(two.data(), two.size()), 2u);
  slip.reset();
  const auto empty = slip.pop();
  // An unknown frame type is also 'K', so the null blob is what tells an empty queue.
  EXPECT_EQ(empty.type, 'K');
  EXPECT_FALSE(empty.blob);
}

TEST(SlipFraming, EncodesWithEscapesAndBoundsThePayload) {
  QZR::Utils::AnyBlob<char> blob;
  const uint8_t payload[] = {0xC0, 0xDB, 0x41};
  ASSERT_TRUE(QZR::Protocol::Encode('A', payload, 3, blob));
  const auto* p = reinterpret_cast<const uint8_t*>(blob.data());
  EXPECT_EQ(Bytes(p, p + blob.length()), (Bytes{0xC0, 0x41, 0xDB, 0xDC, 0xDB, 0xDD, 0x41, 0xC0}));

  const Bytes large(32769, 0xC0);
  EXPECT_TRUE(QZR::Protocol::Encode('A', large.data(), 32768, blob));
  // Every 0xC0 doubles when escaped, and two delimiters and the type add three: 65539 bytes for
  // the largest payload.
  EXPECT_EQ(blob.length(), 2 * 32768 + 3);
  Slip slip;
  slip.enable();
  slip.decode(reinterpret_cast<const uint8_t*>(blob.data()), static_cast<size_t>(blob.length()));
  const auto decoded = Drain(slip);
  ASSERT_EQ(decoded.size(), 1u);
  EXPECT_EQ(decoded[0].payload.size(), 32768u) << "the largest payload comes back whole";

  EXPECT_FALSE(QZR::Protocol::Encode('A', large.data(), 32769, blob));
  EXPECT_FALSE(QZR::Protocol::Encode('A', large.data(), 0, blob));
  EXPECT_FALSE(QZR::Protocol::Encode('A', nullptr, 3, blob));
}

TEST(SlipFraming, AFrameWithoutEndLosesItselfOnlyAndDecodingGoesOn) {
  Bytes stream = {0xC0, 0x41};
  // 70000 bytes exceed even the longest escaped frame. The next delimiter ends the lost frame, and
  // the 'E' frame after it decodes as usual.
  stream.insert(stream.end(), 70000, 0x20);
  stream.insert(stream.end(), {0xC0, 0xC0, 0x45, 0x33, 0xC0});
  Slip slip;
  slip.enable();
  slip.decode(stream.data(), stream.size());
  EXPECT_EQ(Drain(slip), (std::vector<Decoded>{{'E', {0x33}}}));
}

TEST(SlipFraming, BlobTextLeavesZeroBytesOut) {
  QZR::Utils::AnyBlob<char> blob;
  const char bytes[] = {0x7B, 0x00, 0x7D};
  ASSERT_TRUE(blob.allocate(bytes, 3));
  EXPECT_EQ(blob.toText(), "{}");
}

TEST(SlipFraming, ParsesStreamPacketsKeepingAbsentSamples) {
  using QZR::Orvo::Protocol::BinaryPackage;
  struct Case {
    Bytes packet;
    bool ok, aPresent, bPresent;
    uint16_t sequence;
    int16_t a, b;
  };
  // The first two bytes are big-endian: the top bit says A is present, the next one B, and the low
  // 14 bits are the sequence. 0xBFFF is A alone with sequence 16383, and 0xFF9C is the sample
  // -100.
  const Case cases[] = {
      {{0xC0, 0x05, 0x00, 0x64, 0xFF, 0x9C}, true, true, true, 5, 100, -100},
      {{0x40, 0x05, 0xFF, 0xFF}, true, false, true, 5, 100, -1},  // A kept from the packet before
      {{0xBF, 0xFF, 0x80, 0x00}, true, true, false, 16383, -32768, -1},
      {{0xC0, 0x01, 0x00}, false, false, false, 0, 0, 0},  // too short for its flags
  };
  // One parser serves the whole table, because an absent sample keeps its last value: the third
  // row's B of -1 comes from the second row. The order of the rows matters.
  BinaryPackage parser;
  for (const auto& c : cases) {
    QZR::Utils::AnyBlob<char> blob;
    blob.allocate(reinterpret_cast<const char*>(c.packet.data()), static_cast<int32_t>(c.packet.size()));
    BinaryPackage::FRAME_TYPE type = BinaryPackage::NotParsed;
    const QZR::Orvo::Protocol::StreamHeader* header = nullptr;
    ASSERT_EQ(parser.Parse(blob, &type, &header), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(type, BinaryPackage::Stream);
    EXPECT_EQ(header->aPresent, c.aPresent);
    EXPECT_EQ(header->bPresent, c.bPresent);
    EXPECT_EQ(header->sequence, c.sequence);
    EXPECT_EQ(header->a, c.a);
    EXPECT_EQ(header->b, c.b);
  }
}

}  // namespace
