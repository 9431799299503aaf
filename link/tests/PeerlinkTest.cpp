// The client library loaded by name, against a server played byte for byte
// on a loopback socket, on a stepped clock: the poll's results, the kind
// rules, the value queue, the stream's odd cases and the datagrams.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "LinkPeers.h"
#include "SteppedClock.h"
#include "link/PeerlinkApi.h"
#include "win32/WinError.h"

namespace {

using link_test::Bytes;
using link_test::Eventually;
using link_test::Floats;
using link_test::Ints;
using link_test::Peer;
using qzlink::ChannelFormat;
using qzlink::ChannelState;

constexpr DWORD kOutOfRange = 0xA0040203;
// The channel no test uses, which Handled() sends through.
constexpr int kFence = qzlink::kChannels - 1;

using Api = link_test::PeerlinkApi;

class Peerlink : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(library_.Loaded());
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = link_test::Address("127.0.0.1", 0);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(fd, 4), 0);
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    listener_ = Peer(fd);
    port_ = ntohs(address.sin_port);
  }
  void TearDown() override { api.terminate(); }

  // Connects the library and takes its connection with its handshake.
  void Connect() {
    ASSERT_EQ(api.initialize(512), 1);
    api.setPort(port_);
    ASSERT_EQ(api.connectW(u"127.0.0.1"), 1);
    Accept();
  }
  void Accept() {
    server_ = Peer(::accept(listener_.Fd(), nullptr, nullptr));
    ASSERT_TRUE(server_.Open());
    libraryStream_ = LibraryStream();
    ASSERT_GE(libraryStream_, 0);
    const auto ack = server_.Next();
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->type, 9);
    EXPECT_EQ(ack->count, 0);
    ASSERT_EQ(ack->Text().rfind("ACKNOWLEDGED_FROM 127.0.0.1 ", 0), 0u) << ack->Text();
    datagramPort_ = static_cast<uint16_t>(std::stoi(ack->Text().substr(28)));
    const auto ready = server_.Next();
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->Text(), "READY");
  }
  void Send(int32_t identifier, int32_t type, const Bytes& payload, int32_t count) {
    server_.Write(qzlink::BuildPacket(identifier, type, count, payload));
  }
  void Values(int32_t channel, std::initializer_list<float> values) {
    Send(channel, 3, Floats(values), static_cast<int32_t>(values.size()));
  }
  // A session as the main program opens it: client id, mode, state running.
  void OpenSession(int32_t clientId = 42) {
    Send(9999, 6, Ints({clientId}), 1);
    Send(0, 14, Ints({1}), 1);
    Send(0, 13, Ints({1}), 1);
  }
  int Poll(int count = 64, int first = 0) { return api.getStates(states_.data(), &count, first); }
  // Polls until the result is no longer `from` (the receive thread is a
  // moment behind the writes).
  int PollPast(int from) {
    int result = from;
    Eventually([&] { return (result = Poll()) != from; });
    return result;
  }
  // The library's end of the stream, found among this process's sockets by
  // its two ports.
  int LibraryStream() const {
    sockaddr_in peer{};
    socklen_t size = sizeof peer;
    if (::getpeername(server_.Fd(), reinterpret_cast<sockaddr*>(&peer), &size) != 0) return -1;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      const int fd = std::atoi(entry.path().filename().c_str());
      sockaddr_in local{}, remote{};
      socklen_t localSize = sizeof local, remoteSize = sizeof remote;
      if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 || local.sin_family != AF_INET ||
          ::getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &remoteSize) != 0)
        continue;
      if (local.sin_port == peer.sin_port && remote.sin_port == htons(port_)) return fd;
    }
    return -1;
  }
  // Waits until the library's receive thread has read every byte sent so
  // far: none is left in our socket's queue (the library's kernel has them
  // all) nor in the library's. Read, not handled: a packet's last bytes may
  // still be on their way through the thread.
  bool ReadByLibrary() {
    return Eventually([&] {
      int unsent = 0;
      int unread = 0;
      ::ioctl(server_.Fd(), TIOCOUTQ, &unsent);
      ::ioctl(libraryStream_, FIONREAD, &unread);
      return unsent == 0 && unread == 0;
    });
  }
  // Waits until the library has handled every packet sent so far: the
  // stream is read in order by one thread, so a packet after them that
  // flips the last channel's several-values flag comes through last.
  bool Handled() {
    const bool several = api.getDataSampleRate(kFence) != 0;
    Send(kFence, 3, several ? Floats({0}) : Floats({0, 0}), several ? 1 : 2);
    return Eventually([&] { return (api.getDataSampleRate(kFence) != 0) != several; });
  }
  // Waits until n values of the channel have been queued (the packet that
  // brings them sets the change flags in the same step), taking them.
  bool Queued(int channel, int n) {
    int taken = 0;
    return Eventually([&] {
      std::array<float, 64> values{};
      int32_t count = 0;
      if (api.getActionData(channel, static_cast<int>(values.size()), values.data(), &count, nullptr) == 1)
        taken += count;
      return taken >= n;
    });
  }
  int Kind(int channel) {
    std::array<ChannelFormat, 64> formats{};
    int count = 64;
    EXPECT_EQ(api.getFormats(formats.data(), &count, 0), 1);
    return formats[channel].kind;
  }
  // Up to a session with its first values read: state receiving.
  void Receiving() {
    Connect();
    OpenSession();
    Values(0, {1});
    Values(0, {2});
    ASSERT_GE(PollPast(0), 0x80);
  }

  testsupport::SteppedClock clock_;
  link_test::Library library_{AURELON_PEERLINK_LIBRARY};
  Api api{library_};
  Peer listener_;
  Peer server_;
  int libraryStream_ = -1;
  uint16_t port_ = 0;
  uint16_t datagramPort_ = 0;
  std::array<ChannelState, 64> states_{};
};

TEST_F(Peerlink, InitialiseAndArgumentChecks) {
  EXPECT_EQ(api.connectW(u"127.0.0.1"), 0);
  EXPECT_EQ(GetLastError(), 0xA0040211u);
  EXPECT_EQ(api.initialize(769), 0);
  EXPECT_EQ(GetLastError(), 0xA0040210u);
  EXPECT_EQ(api.initialize(512), 1);
  EXPECT_EQ(api.initialize(512), 1);
  EXPECT_EQ(Poll(), -1);
  EXPECT_EQ(GetLastError(), kOutOfRange);
  EXPECT_EQ(api.connectW(nullptr), 0);
  EXPECT_EQ(GetLastError(), 0xA0040202u);
  EXPECT_EQ(api.connectA(""), 0);
  EXPECT_EQ(GetLastError(), kOutOfRange);
  EXPECT_EQ(api.connectW(u"localhost"), 0) << "a dotted address only";
  EXPECT_NE(GetLastError(), 0u);
  api.setPort(link_test::FreePort());
  EXPECT_EQ(api.connectA("127.0.0.1"), 0) << "nobody listens";
  EXPECT_NE(GetLastError(), 0u);
  EXPECT_EQ(api.getDataSampleRate(0), -1);
}

TEST_F(Peerlink, PollThroughASession) {
  Connect();
  EXPECT_EQ(Poll(), 0);
  EXPECT_EQ(api.connectW(u"127.0.0.9"), 1) << "already connected: nothing happens";
  pollfd waiting{listener_.Fd(), POLLIN, 0};
  EXPECT_EQ(::poll(&waiting, 1, 50), 0) << "no second connection";
  int count = 64;
  EXPECT_EQ(api.getStates(states_.data(), &count, 70), -1);
  count = 100;
  EXPECT_EQ(api.getStates(states_.data(), &count, 60), 0);
  EXPECT_EQ(count, 4) << "lowered to the channels there are";

  OpenSession();
  Values(0, {1});
  ASSERT_TRUE(Queued(0, 1));
  EXPECT_EQ(Poll(), 0) << "one value packet: the poll waits for the second";
  Values(0, {2, 3});
  const int first = PollPast(0);
  EXPECT_EQ(first & 0x80, 0x80);
  EXPECT_EQ(first & 0x203, 0x203) << first;
  EXPECT_EQ(states_[0].last, 3);
  EXPECT_EQ(states_[0].minimum, 1);
  EXPECT_EQ(states_[0].maximum, 3);
  EXPECT_EQ(states_[0].count, 3);
  EXPECT_EQ(api.getDataSampleRate(0), 128);
  int32_t value = 0;
  EXPECT_EQ(api.getClientId(&value), 1);
  EXPECT_EQ(value, 42);
  EXPECT_EQ(api.getSessionState(&value), 1);
  EXPECT_EQ(value, 1);

  // No values for more than 500 ms: stale, and the next data is news.
  clock_.Advance(std::chrono::milliseconds(600));
  EXPECT_EQ(Poll(), -6);
  EXPECT_EQ(Poll(), -6);
  Values(0, {4});
  const int again = PollPast(-6);
  EXPECT_EQ(again & 0x101, 0x101) << again;
  EXPECT_EQ(states_[0].count, 1);

  // Paused: stale on every poll but the one that brings the state.
  Send(0, 13, Ints({2}), 1);
  EXPECT_TRUE(Eventually([&] { return (Poll() & 0x200) == 0x200; })) << "running until the state comes";
  EXPECT_EQ(api.getSessionState(&value), 1);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(Poll(), -6);

  // The server goes: lost, and one connect makes a new link.
  server_.Close();
  EXPECT_EQ(PollPast(-6), -5);
  EXPECT_EQ(api.connectW(u"127.0.0.1"), 1);
  Accept();
  EXPECT_EQ(Poll(), 0);
}

TEST_F(Peerlink, ClientIdReadEarlyHoldsThePollUntilTheNextSession) {
  Connect();
  Send(9999, 6, Ints({7}), 1);
  // Until the receive thread has taken the id there is none to read, and
  // asking changes nothing.
  int32_t id = 0;
  ASSERT_TRUE(Eventually([&] { return api.getClientId(&id) == 1; }));
  EXPECT_EQ(id, 7);
  EXPECT_EQ(api.getClientId(&id), 0);
  EXPECT_EQ(GetLastError(), 0xA0040212u);
  Values(1, {1, 2});
  Values(1, {3});
  EXPECT_EQ(PollPast(0), -4);
  EXPECT_EQ(Poll(), -4);
  OpenSession(8);
  Values(1, {4, 5});
  Values(1, {6});
  // The receive thread may have taken the session and the first values but
  // not yet the second: the poll then answers 0 and waits for them.
  int result = -4;
  Eventually([&] { return (result = Poll()) != -4 && result != 0; });
  EXPECT_GE(result, 0x80);
}

TEST_F(Peerlink, WithoutDataReadyGoesAgainEveryHalfSecond) {
  Connect();
  clock_.Advance(std::chrono::milliseconds(499));
  EXPECT_EQ(Poll(), 0);
  EXPECT_EQ(server_.Read(1, 100).size(), 0u);
  clock_.Advance(std::chrono::milliseconds(1));
  EXPECT_EQ(Poll(), 0);
  const auto again = server_.Next();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Text(), "READY");
}

TEST_F(Peerlink, KindRules) {
  struct Step {
    int32_t type;
    std::vector<float> values;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int kind;
  };
  const Case cases[] = {
      {"one packet decides nothing", {{3, {1}}}, 0},
      {"single values 0 and 1", {{3, {0}}, {3, {1}}, {3, {0}}}, 1},
      {"then 0.5", {{3, {0}}, {3, {1}}, {3, {0.5f}}}, 2},
      {"two values in a later packet", {{3, {1, 2}}, {3, {3, 4}}}, 2},
      {"a threshold", {{4, {5}}}, 2},
      {"a scale", {{3, {0}}, {3, {1}}, {7, {0}}}, 3},
      {"never lower after a scale", {{8, {10}}, {3, {0}}, {3, {1}}, {4, {1}}}, 3},
  };
  Receiving();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const int channel = static_cast<int>(i) + 1;
    for (const Step& step : cases[i].steps) {
      Bytes payload(step.values.size() * 4);
      std::memcpy(payload.data(), step.values.data(), payload.size());
      Send(channel, step.type, payload, static_cast<int32_t>(step.values.size()));
    }
  }
  ASSERT_TRUE(Handled());
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(Kind(static_cast<int>(i) + 1), cases[i].kind) << cases[i].name;
}

TEST_F(Peerlink, QueueKeepsTheNewest1024Values) {
  Receiving();
  std::vector<float> values(1000);
  for (int i = 0; i < 1000; ++i) values[i] = static_cast<float>(i);
  Bytes payload(4000);
  std::memcpy(payload.data(), values.data(), 4000);
  Send(5, 3, payload, 1000);
  Send(5, 3, Bytes(payload.begin(), payload.begin() + 400), 100);
  ASSERT_TRUE(Handled());
  std::vector<float> out(2000);
  int32_t count = 0;
  int32_t dropped = 0;
  EXPECT_EQ(api.getActionData(5, 2000, out.data(), &count, &dropped), 1);
  EXPECT_EQ(count, 1024);
  EXPECT_EQ(dropped, 76);
  EXPECT_EQ(out[0], 76.0f);
  EXPECT_EQ(out[1023], 99.0f);
  EXPECT_EQ(api.getActionData(5, 0, out.data(), &count, nullptr), -1);
  EXPECT_EQ(GetLastError(), kOutOfRange);
}

TEST_F(Peerlink, StreamOddities) {
  Receiving();
  // "Ack" twice before a packet, split across receives.
  const Bytes packet = qzlink::BuildPacket(2, 3, 1, Floats({9}));
  server_.Write({'A', 'c'});
  ASSERT_TRUE(ReadByLibrary());
  server_.Write({'k', 'A', 'c', 'k', packet[0], packet[1]});
  ASSERT_TRUE(ReadByLibrary());
  server_.Write(Bytes(packet.begin() + 2, packet.end()));
  // A packet of the longest length: 1019 values.
  Send(3, 3, Bytes(4076, 0), 1019);
  // A count that does not fit its bytes is dropped, the stream goes on.
  Send(4, 3, Floats({1}), 2);
  ASSERT_TRUE(Handled());
  float value = 0;
  int32_t count = 0;
  EXPECT_EQ(api.getActionData(2, 1, &value, &count, nullptr), 1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(value, 9);
  std::vector<float> many(2000);
  api.getActionData(3, 2000, many.data(), &count, nullptr);
  EXPECT_EQ(count, 1019);
  api.getActionData(4, 2000, many.data(), &count, nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_GT(Poll(), 0);
  // One byte longer than the stream allows ends the link.
  Send(0, 2, Bytes(4077, 0), 0);
  EXPECT_EQ(PollPast(Poll()), -5);
}

TEST_F(Peerlink, ServerStoppingMidPacketEndsTheLink) {
  Receiving();
  const Bytes packet = qzlink::BuildPacket(1, 3, 4, Floats({1, 2, 3, 4}));
  server_.Write(Bytes(packet.begin(), packet.begin() + 25));
  ASSERT_TRUE(ReadByLibrary());
  EXPECT_GE(Poll(), 0) << "half a packet waits";
  server_.Close();
  EXPECT_TRUE(Eventually([&] { return Poll() == -5; }));
}

TEST_F(Peerlink, DatagramsOnlyFromTheServer) {
  Receiving();
  auto datagram = [&](const char* from, const Bytes& bytes) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in source = link_test::Address(from, 0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source);
    sockaddr_in to = link_test::Address("127.0.0.1", datagramPort_);
    ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    ::close(fd);
  };
  datagram("127.0.0.2", Bytes(30, 'x'));
  datagram("127.0.0.2", qzlink::BuildPacket(0, 13, 1, Ints({3})));
  // One from the server behind them: the socket's queue is read in order by
  // one thread, so once its values show, the strangers' have been handled.
  datagram("127.0.0.1", qzlink::BuildPacket(kFence, 3, 2, Floats({0, 0})));
  ASSERT_TRUE(Eventually([&] { return api.getDataSampleRate(kFence) != 0; }));
  Values(0, {5});
  EXPECT_GT(PollPast(0), 0) << "a stranger's datagrams change nothing";
  int32_t state = 0;
  EXPECT_EQ(api.getSessionState(&state), 1);
  EXPECT_EQ(state, 1);
  datagram("127.0.0.1", qzlink::BuildPacket(0, 13, 1, Ints({4})));
  EXPECT_TRUE(Eventually([&] { return (Poll() & 0x200) != 0; }));
  datagram("127.0.0.1", Bytes(30, 'x'));
  EXPECT_TRUE(Eventually([&] { return Poll() == -5; }));
}

TEST_F(Peerlink, DisconnectSaysGoodbye) {
  Connect();
  api.disconnect();
  const auto goodbye = server_.Next();
  ASSERT_TRUE(goodbye);
  EXPECT_EQ(goodbye->Text().rfind("DISCONNECTION_FROM 127.0.0.1 ", 0), 0u);
  EXPECT_TRUE(server_.ClosedWithin(1000));
  EXPECT_EQ(Poll(), -1);
}

}  // namespace
