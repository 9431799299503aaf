// The link's packets as bytes: the writer's layout, the reader's verdict on
// every kind of stream start, the payload checks, and the server's reading
// of what a client sends.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "LinkPeers.h"
#include "link/ClientInput.h"
#include "link/LinkPacket.h"
#include "link/PendingSender.h"
#include "link/ServerInput.h"

namespace {

using link_test::Bytes;
using link_test::Floats;
using qzlink::Scan;

Bytes Packet(int32_t length, int32_t type = 3, int32_t count = 0) {
  Bytes bytes(std::max<int32_t>(length, 20));
  qzlink::PacketHeader header{'!', {0, 0, 0}, length, 1, type, count};
  std::memcpy(bytes.data(), &header, sizeof header);
  bytes.resize(std::max<int32_t>(length, 8));
  return bytes;
}

TEST(LinkProtocol, ReadyAndHandshakeTextsAsTheServerExpectsThem) {
  const Bytes ready = qzlink::BuildText("READY", 1);
  ASSERT_EQ(ready.size(), 26u);
  qzlink::PacketHeader header;
  std::memcpy(&header, ready.data(), sizeof header);
  EXPECT_EQ(header.marker, '!');
  EXPECT_EQ(header.identifier, 9999);
  EXPECT_EQ(header.type, 9);
  EXPECT_EQ(header.count, 1);
  EXPECT_EQ(ready.back(), 0);
  EXPECT_EQ(qzlink::HandshakeText("ACKNOWLEDGED_FROM", "127.0.0.1", 40001), "ACKNOWLEDGED_FROM 127.0.0.1 40001 ");
  EXPECT_EQ(qzlink::HandshakeText(std::string(80, 'x'), "1.2.3.4", 1).size(), 63u);
}

TEST(LinkProtocol, StreamStarts) {
  Bytes acked = {'A', 'c', 'k'};
  const Bytes values = qzlink::BuildPacket(2, 3, 2, Floats({1.5f, 2.5f}));
  acked.insert(acked.end(), values.begin(), values.end());
  struct Case {
    const char* name;
    Bytes bytes;
    size_t limit;
    bool skipAck;
    Scan what;
    size_t size;
  };
  const Case cases[] = {
      {"Ack first", acked, 4096, true, Scan::kAck, 3},
      {"Ack not skipped by the server", acked, 1024, false, Scan::kBroken, 0},
      {"two bytes wait", {'A', 'c'}, 4096, true, Scan::kNeedMore, 0},
      {"header incomplete", Bytes(values.begin(), values.begin() + 19), 4096, true, Scan::kNeedMore, 0},
      {"payload incomplete", Bytes(values.begin(), values.end() - 1), 4096, true, Scan::kNeedMore, 0},
      {"whole packet", values, 4096, true, Scan::kPacket, 28},
      {"no marker", Bytes(20, 'x'), 4096, true, Scan::kBroken, 0},
      {"length below the header", Packet(19), 4096, true, Scan::kBroken, 0},
      {"length at the limit", Packet(4096), 4096, true, Scan::kPacket, 4096},
      {"length above the limit", Packet(4097), 4096, true, Scan::kBroken, 0},
      {"above the server's limit", Packet(1025), 1024, false, Scan::kBroken, 0},
  };
  for (const Case& c : cases) {
    const qzlink::ScanResult scan = qzlink::ScanPacket(c.bytes, c.limit, c.skipAck);
    EXPECT_EQ(scan.what, c.what) << c.name;
    EXPECT_EQ(scan.size, c.size) << c.name;
  }
  const qzlink::ScanResult scan = qzlink::ScanPacket(values, 4096, true);
  EXPECT_EQ(scan.packet.identifier, 2);
  EXPECT_EQ(scan.packet.FloatAt(1), 2.5f);
}

// The client judges a packet only once its whole header is there: a stream
// that starts badly ends the link when the twentieth byte arrives, not before.
TEST(LinkProtocol, ClientJudgesAStreamOnlyOnAWholeHeader) {
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"no marker", Bytes(20, 'x')},
      {"length above the limit", Packet(4097)},
  };
  for (const auto& c : cases) {
    qzlink::ClientInput input;
    const auto take = [&](size_t from, size_t to) {
      std::memcpy(input.FreeSpace().data(), c.bytes.data() + from, to - from);
      return input.Received(to - from, [](const qzlink::Packet&) {});
    };
    EXPECT_TRUE(take(0, 19)) << c.name;
    EXPECT_FALSE(take(19, 20)) << c.name;
  }
}

TEST(LinkProtocol, PayloadMustFitItsCount) {
  struct Case {
    int32_t type;
    int32_t count;
    Bytes payload;
    bool fits;
  };
  const Case cases[] = {
      {3, 2, Floats({1, 2}), true},  {3, 3, Floats({1, 2}), false}, {3, -1, {}, false},
      {4, 1, Floats({1}), true},     {6, 1, Floats({1, 2}), false}, {9, 1, {'R', 0}, true},
      {9, 1, {'R', 'E'}, false},     {9, 0, {}, false},             {12, 5, {1}, true},
  };
  for (const Case& c : cases) {
    const Bytes bytes = qzlink::BuildPacket(0, c.type, c.count, c.payload);
    const qzlink::ScanResult scan = qzlink::ScanPacket(bytes, 4096, false);
    ASSERT_EQ(scan.what, Scan::kPacket);
    EXPECT_EQ(qzlink::PayloadFits(scan.packet), c.fits) << "type " << c.type << " count " << c.count;
  }
}

TEST(LinkProtocol, DatagramHoldsExactlyOnePacket) {
  const Bytes packet = qzlink::BuildPacket(0, 13, 1, link_test::Ints({2}));
  qzlink::Packet read;
  EXPECT_TRUE(qzlink::ReadDatagram(packet, &read));
  Bytes longer = packet;
  longer.push_back(0);
  EXPECT_FALSE(qzlink::ReadDatagram(longer, &read));
  EXPECT_FALSE(qzlink::ReadDatagram(Bytes(packet.begin(), packet.end() - 1), &read));
  EXPECT_FALSE(qzlink::ReadDatagram(Packet(1025), &read));
}

TEST(LinkProtocol, ServerHearsReadyInAnyCaseAcrossReceives) {
  qzlink::ServerInput input;
  Bytes bytes = qzlink::BuildText("ACKNOWLEDGED_FROM 127.0.0.1 1 ", 0);
  const Bytes ready = qzlink::BuildText("ready", 1);
  bytes.insert(bytes.end(), ready.begin(), ready.end());
  // One byte at a time: every split falls somewhere.
  int readies = 0;
  for (uint8_t byte : bytes) {
    input.FreeSpace()[0] = byte;
    const auto outcome = input.Received(1);
    ASSERT_NE(outcome, qzlink::ServerInput::Outcome::kBroken);
    readies += outcome == qzlink::ServerInput::Outcome::kReady;
  }
  EXPECT_EQ(readies, 1);
  EXPECT_TRUE(input.Ready());
  EXPECT_EQ(input.Held(), 0u);
  // A second READY changes nothing.
  std::memcpy(input.FreeSpace().data(), ready.data(), ready.size());
  EXPECT_EQ(input.Received(ready.size()), qzlink::ServerInput::Outcome::kWaiting);
}

TEST(LinkProtocol, ServerPassesOverBytesBeforeAPacket) {
  const Bytes ready = qzlink::BuildPacket(9999, 9, 1, Bytes{'R', 'E', 'A', 'D', 'Y', 0});
  qzlink::ServerInput input;
  const Bytes stray{'x', 'y'};
  std::memcpy(input.FreeSpace().data(), stray.data(), stray.size());
  EXPECT_EQ(input.Received(stray.size()), qzlink::ServerInput::Outcome::kWaiting);
  EXPECT_EQ(input.Held(), 0u) << "nothing of them is kept";
  Bytes bytes{'z'};
  bytes.insert(bytes.end(), ready.begin(), ready.end());
  std::memcpy(input.FreeSpace().data(), bytes.data(), bytes.size());
  EXPECT_EQ(input.Received(bytes.size()), qzlink::ServerInput::Outcome::kReady);
  EXPECT_EQ(input.Held(), 0u);
}

TEST(LinkProtocol, ServerGivesUpOnPacketsThatAreNoPacketsOfTheLink) {
  const Bytes cases[] = {
      Packet(1025),
      Packet(19),
      qzlink::BuildPacket(9999, 9, 1, Bytes{'R', 'E', 'A', 'D', 'Y'}),  // no zero byte
  };
  for (const Bytes& bytes : cases) {
    qzlink::ServerInput input;
    const size_t n = std::min(bytes.size(), input.FreeSpace().size());
    std::memcpy(input.FreeSpace().data(), bytes.data(), n);
    EXPECT_EQ(input.Received(n), qzlink::ServerInput::Outcome::kBroken) << bytes.size();
  }
}

// What a full socket does not take waits, in order and up to the limit,
// and nothing ever blocks: the stream stays in step.
TEST(LinkProtocol, PartialSendsKeepTheStreamInStep) {
  int ends[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  const int small = 4096;
  ::setsockopt(ends[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  ::setsockopt(ends[1], SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  qzlink::PendingSender sender(10000);
  Bytes sent;
  qzlink::PendingSender::Result result = qzlink::PendingSender::Result::kSent;
  for (int i = 0; result == qzlink::PendingSender::Result::kSent; ++i) {
    const Bytes packet = qzlink::BuildPacket(i, 3, 16, Bytes(64, static_cast<uint8_t>(i)));
    result = sender.Send(ends[0], packet);
    sent.insert(sent.end(), packet.begin(), packet.end());
  }
  ASSERT_EQ(result, qzlink::PendingSender::Result::kQueued);
  const size_t waiting = sender.WaitingBytes();
  EXPECT_EQ(sender.Send(ends[0], Bytes(20000, 1)), qzlink::PendingSender::Result::kOverflow);
  EXPECT_EQ(sender.WaitingBytes(), waiting) << "nothing of an overflowing packet is taken";
  // The reader drains; the rest follows and the bytes arrive as sent.
  Bytes received(sent.size());
  size_t got = 0;
  while (got < received.size()) {
    sender.Flush(ends[0]);
    const ssize_t n = ::recv(ends[1], received.data() + got, received.size() - got, MSG_DONTWAIT);
    if (n > 0) got += static_cast<size_t>(n);
  }
  EXPECT_EQ(received, sent);
  EXPECT_FALSE(sender.Waiting());
  ::close(ends[0]);
  ::close(ends[1]);
}

TEST(LinkProtocol, Percentages) {
  struct Case {
    float value, minimum, maximum, percent;
  };
  const Case cases[] = {
      {5, 0, 10, 50},   {10, 0, 10, 100}, {11, 0, 10, 100}, {-1, 0, 10, 0}, {3, 3, 3, 100},
      {2, 3, 3, 0},     {1e38f, 0, 10, 100}, {0.5f, 0, 0, 100}, {-0.5f, 0, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(qzlink::PercentOf(c.value, c.minimum, c.maximum), c.percent)
        << c.value << " in " << c.minimum << ".." << c.maximum;
}

}  // namespace
