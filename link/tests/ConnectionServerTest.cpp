// The server library loaded by name, against plain sockets on loopback
// addresses playing its clients: handshake, replay, results of sends,
// percentages, client names, the viewer computers, and peers that lie,
// stall or come in crowds.
#include <gtest/gtest.h>

#include <set>

#include "LinkPeers.h"
#include "link/ConnectionServerApi.h"
#include "link/ViewerComputers.h"
#include "win32/Registry.h"
#include "win32/WinError.h"

namespace {

using link_test::Bytes;
using link_test::Eventually;
using link_test::Floats;
using link_test::Ints;
using link_test::Peer;

// Each test gets a fresh fixture: the exports are looked up by name in the loaded library and
// called through pointers typed from the API header, on a port found free beforehand. Tests talk
// to the server through sockets and these exports alone.
class ConnectionServer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first, before any test writes the list of viewers under HKEY_CURRENT_USER.
    link_test::PrivateRegistry();
    ASSERT_TRUE(library_.Loaded());
    start = library_.Get<decltype(cxsStart)>("cxsStart");
    stop = library_.Get<decltype(cxsStop)>("cxsStop");
    running = library_.Get<decltype(cxsIsRunning)>("cxsIsRunning");
    send = library_.Get<decltype(cxsSend)>("cxsSend");
    sendPacket = library_.Get<decltype(cxsSendPacket)>("cxsSendPacket");
    sendPercentage = library_.Get<decltype(cxsSendPercentage)>("cxsSendPercentage");
    clients = library_.Get<decltype(cxsGetNumberOfConnectedClients)>("cxsGetNumberOfConnectedClients");
    clientName = library_.Get<decltype(cxsGetClientName)>("cxsGetClientName");
    // A missing export ends the test here rather than in a call through a null pointer.
    ASSERT_TRUE(start && stop && running && send && sendPacket && sendPercentage && clients && clientName);
    port_ = link_test::FreePort();
  }
  void TearDown() override {
    // TearDown also runs when SetUp failed, and then the pointer may still be null. Stopping and
    // removing the viewers keeps both out of the next test.
    if (stop) stop();
    SetViewers(nullptr);
  }

  // Sets the list of viewer computers, or with null removes it.
  static void SetViewers(const char16_t* names) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, qzlink::ViewerComputers::kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                             &key, nullptr),
              ERROR_SUCCESS);
    if (names == nullptr) {
      RegDeleteValue(key, qzlink::ViewerComputers::kValue);
    } else {
      RegSetValueEx(key, qzlink::ViewerComputers::kValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(names),
                    static_cast<DWORD>((std::char_traits<char16_t>::length(names) + 1) * 2));
    }
    RegCloseKey(key);
  }

  // The start answers 1 even when it fails, so the running state is what proves it.
  void Start() {
    ASSERT_EQ(start(port_), 1);
    ASSERT_EQ(running(), 1);
  }
  // A client that said READY and is listed.
  Peer ReadyClient(const char* text = "READY") {
    // Counting from the present number lets a test add a client while others are connected. On
    // return the client is listed, but its READY may not have been read yet, so a first send
    // should be retried as SendWhenReady does.
    const int before = clients();
    Peer peer = Peer::Connect(port_);
    EXPECT_TRUE(peer.Open());
    peer.Write(qzlink::BuildText(qzlink::HandshakeText("ACKNOWLEDGED_FROM", "127.0.0.1", 5), 0));
    peer.Ready(text);
    EXPECT_TRUE(Eventually([&] { return clients() == before + 1; }));
    return peer;
  }
  // Sends until every listed client is ready (the wait thread reads READY
  // a moment after it arrives).
  void SendWhenReady(int32_t identifier, int32_t type, std::initializer_list<float> values) {
    // A send answers 0 while any client is not ready, yet it still reaches those that are.
    // Retrying can therefore give an early client the same packet more than once, and callers
    // should not count what arrives.
    const Bytes payload = Floats(values);
    EXPECT_TRUE(Eventually([&] {
      return send(identifier, type, payload.data(), static_cast<int32_t>(values.size())) == 1;
    }));
  }

  link_test::Library library_{AURELON_SERVER_LIBRARY};
  uint16_t port_ = 0;
  decltype(cxsStart)* start = nullptr;
  decltype(cxsStop)* stop = nullptr;
  decltype(cxsIsRunning)* running = nullptr;
  decltype(cxsSend)* send = nullptr;
  decltype(cxsSendPacket)* sendPacket = nullptr;
  decltype(cxsSendPercentage)* sendPercentage = nullptr;
  decltype(cxsGetNumberOfConnectedClients)* clients = nullptr;
  decltype(cxsGetClientName)* clientName = nullptr;
};

TEST_F(ConnectionServer, LateClientGetsTheKeptPacketsInTheOrderTheirKeysFirstCame) {
  Start();
  const Bytes id = Ints({42});
  // The identifier 5 is replaced for type 6, which is why 9999 is expected below. With no client
  // connected the send counts as a success.
  EXPECT_EQ(sendPacket(5, 6, id.data(), 4, 1), 1);  // no client: delivered to all
  EXPECT_EQ(send(0, 14, Ints({1}).data(), 1), 1);
  EXPECT_EQ(send(0, 13, Ints({3}).data(), 1), 1);
  EXPECT_EQ(send(2, 4, Floats({10}).data(), 1), 1);
  EXPECT_EQ(send(2, 7, Floats({-5}).data(), 1), 1);
  EXPECT_EQ(send(2, 3, Floats({1, 2, 3}).data(), 3), 1);  // values are never kept
  EXPECT_EQ(send(3, 4, Floats({30}).data(), 1), 1);
  EXPECT_EQ(send(2, 4, Floats({20}).data(), 1), 1);  // replaces the first threshold of 2
  EXPECT_EQ(send(0, 13, Ints({1}).data(), 1), 1);

  Peer peer = ReadyClient("ready");
  struct Expected {
    int32_t identifier, type;
    float value;
  };
  // A kept packet is keyed by identifier and type, and a newer one takes over the place of the
  // older. So {2, 4} arrives with 20 but still ahead of {2, 7}, and {0, 13} stays third although
  // it was sent again last. Values are compared for the threshold types 4 and 7 only.
  const Expected expected[] = {{9999, 6, 0}, {0, 14, 0}, {0, 13, 0}, {2, 4, 20}, {2, 7, -5}, {3, 4, 30}};
  for (const Expected& e : expected) {
    const auto packet = peer.Next();
    ASSERT_TRUE(packet) << "type " << e.type;
    EXPECT_EQ(packet->type, e.type);
    EXPECT_EQ(packet->identifier, e.identifier);
    if (e.type == 4 || e.type == 7) EXPECT_EQ(packet->Float(), e.value);
  }
  // The type 3 packet sent earlier would show up here if it had been kept.
  EXPECT_EQ(peer.Read(1, 100).size(), 0u) << "nothing but the kept packets";
  SendWhenReady(1, 3, {7.5f});
  const auto live = peer.Next();
  ASSERT_TRUE(live);
  EXPECT_EQ(live->type, 3);
  EXPECT_EQ(live->Float(), 7.5f);
}

TEST_F(ConnectionServer, ClientNeverReadyGetsNothingAndMakesSendsFail) {
  Start();
  Peer silent = Peer::Connect(port_);
  // A client is counted as soon as it is accepted, before it says READY.
  ASSERT_TRUE(Eventually([&] { return clients() == 1; }));
  EXPECT_EQ(send(0, 3, Floats({1}).data(), 1), 0);
  EXPECT_EQ(send(0, 13, Ints({1}).data(), 1), 0);
  EXPECT_EQ(silent.Read(1, 100).size(), 0u);
  EXPECT_EQ(clients(), 1);
  silent.Close();
  EXPECT_TRUE(Eventually([&] { return clients() == 0; }));
  // With the silent client gone nobody is left to wait for, so the same send succeeds.
  EXPECT_EQ(send(0, 3, Floats({1}).data(), 1), 1);
}

TEST_F(ConnectionServer, StoppedServerSendsNothingAndStartsAgainWithAnEmptyStore) {
  // A stopped server answers 0, whereas a running one without clients answers 1, as two sends
  // further down.
  EXPECT_EQ(send(0, 13, Ints({1}).data(), 1), 0);
  Start();
  EXPECT_EQ(start(port_), 1) << "already running";
  EXPECT_EQ(send(0, 13, Ints({2}).data(), 1), 1);
  stop();
  EXPECT_EQ(running(), 0);
  EXPECT_EQ(send(0, 14, Ints({2}).data(), 1), 0);
  Start();
  Peer peer = ReadyClient();
  // The type 13 packet sent before the stop would be replayed here if the store had survived.
  EXPECT_EQ(peer.Read(1, 200).size(), 0u) << "no replay after a restart";
  SendWhenReady(0, 4, {1});
  ASSERT_TRUE(peer.Next());
}

TEST_F(ConnectionServer, PortInUseLeavesTheServerStopped) {
  Peer holder;
  // A plain listening socket takes the port first, so the server's own attempt has to fail.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = link_test::Address("127.0.0.1", port_);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(fd, 1), 0);
  // The peer takes over the socket, so it is closed when the test ends.
  holder = Peer(fd);
  EXPECT_EQ(start(port_), 1) << "the start is answered, its failure shows in the running state";
  EXPECT_EQ(running(), 0);
}

TEST_F(ConnectionServer, PercentagesForValuesAndThresholdsOnly) {
  Start();
  Peer peer = ReadyClient();
  struct Case {
    int32_t type;
    float value, minimum, maximum, sent;
  };
  // Types 3, 4 and 5 are mapped: 5 in 0 to 10 becomes 50, 1e38 is held at 100, -3 at 0, and an
  // empty range from 7 to 7 gives 100. Types 7 and 8 arrive unchanged.
  const Case cases[] = {
      {3, 5, 0, 10, 50}, {3, 1e38f, 0, 10, 100}, {4, 7, 7, 7, 100}, {5, -3, 0, 10, 0},
      {7, 5, 0, 10, 5},  {8, 1e38f, 0, 10, 1e38f},
  };
  for (const Case& c : cases) {
    // Only the first case may need a retry, while READY is still unread. It has type 3, which is
    // not kept, so failed tries leave nothing to be replayed in front of the expected packet.
    ASSERT_TRUE(Eventually([&] { return sendPercentage(1, c.type, &c.value, 1, c.minimum, c.maximum) == 1; }));
    const auto packet = peer.Next();
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->type, c.type);
    EXPECT_FLOAT_EQ(packet->Float(), c.sent) << "type " << c.type << " value " << c.value;
  }
}

TEST_F(ConnectionServer, ClientNamesByIndex) {
  Start();
  // The text put in beforehand tells a buffer left alone from one that was emptied.
  char16_t name[1025] = u"untouched";
  EXPECT_EQ(clientName(0, name, 1025), 0);
  EXPECT_EQ(std::u16string(name), u"untouched") << "no client listed";
  Peer first = ReadyClient();
  Peer second = ReadyClient();
  // Two clients are listed. Index 3 leaves the buffer alone, while index 2, equal to the count,
  // empties it; both answer 0. With no client at all, index 0 also equals the count, yet the
  // buffer above stayed untouched.
  EXPECT_EQ(clientName(3, name, 1025), 0);
  EXPECT_EQ(std::u16string(name), u"untouched") << "index beyond the count";
  EXPECT_EQ(clientName(2, name, 1025), 0);
  EXPECT_EQ(std::u16string(name), u"") << "index equal to the count";
  ASSERT_EQ(clientName(0, name, 1025), 1);
  EXPECT_EQ(std::u16string(name), u"localhost");
  // The index is valid in both calls, so it is the null buffer and the zero size that are refused.
  EXPECT_EQ(clientName(1, nullptr, 1025), 0);
  EXPECT_EQ(clientName(1, name, 0), 0);
}

TEST_F(ConnectionServer, ListensOnLoopbackOnlyUnlessViewersAreNamed) {
  Start();
  EXPECT_FALSE(Peer::Connect(port_, "127.0.0.2").Open()) << "not listening beyond 127.0.0.1";
  stop();
  // All of 127.x.x.x reaches this machine, so different loopback addresses can play different
  // computers. The second name does not resolve and must not spoil the first.
  SetViewers(u"127.0.0.2; nosuchhost.invalid");
  Start();
  Peer named = Peer::Connect(port_, "127.0.0.2", "127.0.0.2");
  Peer stranger = Peer::Connect(port_, "127.0.0.3", "127.0.0.3");
  Peer local = Peer::Connect(port_, "127.0.0.2", "127.0.0.1");
  // Even the stranger's connection opens: the server accepts it first and closes it afterwards.
  // The local client is admitted without being named.
  ASSERT_TRUE(named.Open() && stranger.Open() && local.Open());
  EXPECT_TRUE(stranger.ClosedWithin(2000));
  EXPECT_TRUE(Eventually([&] { return clients() == 2; }));
  named.Ready();
  local.Ready();
  // No values means a packet with count 0 and no payload, which is allowed.
  SendWhenReady(0, 13, {});
  EXPECT_TRUE(named.Next());
  EXPECT_TRUE(local.Next());
}

TEST_F(ConnectionServer, LyingClientsAreDroppedAndOthersCarryOn) {
  Start();
  Peer honest = ReadyClient();
  const Bytes lies[] = {
      qzlink::BuildPacket(9999, 9, 1, Bytes(1100, 'A')),                  // longer than the buffer
      qzlink::BuildPacket(9999, 9, 1, Bytes{'R', 'E', 'A', 'D', 'Y'}),    // text without its zero
      qzlink::BuildPacket(1, 3, 5, Floats({1})),                          // count beyond the payload
  };
  // Each liar is seen in the count before it sends and seen gone afterwards, so the next round
  // starts from the honest client alone.
  for (const Bytes& lie : lies) {
    Peer liar = Peer::Connect(port_);
    ASSERT_TRUE(Eventually([&] { return clients() == 2; }));
    ::send(liar.Fd(), lie.data(), lie.size(), MSG_NOSIGNAL);
    EXPECT_TRUE(liar.ClosedWithin(2000)) << lie.size();
    EXPECT_TRUE(Eventually([&] { return clients() == 1; }));
  }
  // The honest client has to be still connected and still served after all three.
  SendWhenReady(0, 3, {1});
  EXPECT_TRUE(honest.Next());
}

// The server looks only for "READY": stray bytes before it cost nothing.
TEST_F(ConnectionServer, BytesOutsidePacketsArePassedOver) {
  Start();
  Peer client = Peer::Connect(port_);
  ASSERT_TRUE(client.Open());
  ASSERT_TRUE(Eventually([&] { return clients() == 1; }));
  // Thirty bytes that form no packet stand ahead of the real READY.
  client.Write(Bytes(30, 'x'));
  client.Ready();
  SendWhenReady(0, 3, {1});
  EXPECT_TRUE(client.Next());
  EXPECT_EQ(clients(), 1);
}

TEST_F(ConnectionServer, ClientStoppingMidPacketHoldsNobodyUp) {
  Start();
  Peer honest = ReadyClient();
  Peer halting = Peer::Connect(port_);
  const Bytes ready = qzlink::BuildText("READY", 1);
  // Only the first ten bytes of a READY packet are written, so the server is left waiting for the
  // rest.
  halting.Write(Bytes(ready.begin(), ready.begin() + 10));
  ASSERT_TRUE(Eventually([&] { return clients() == 2; }));
  Peer late = ReadyClient();
  EXPECT_EQ(send(0, 13, Ints({1}).data(), 1), 0) << "the halting client is not ready";
  // The send answered 0, yet the ready clients have the packet. The late one may get it live or,
  // if its READY is read afterwards, by replay; either way it arrives.
  EXPECT_TRUE(honest.Next());
  EXPECT_TRUE(late.Next());
  halting.Close();
  EXPECT_TRUE(Eventually([&] { return clients() == 2; }));
  // With the halting client gone, a send can succeed for everybody again.
  SendWhenReady(0, 13, {});
}

TEST_F(ConnectionServer, ClientThatNeverReadsIsDroppedWithoutStallingSends) {
  Start();
  Peer stalled = ReadyClient();
  // A small receive buffer makes the connection fill up sooner.
  int receiveBuffer = 4096;
  ::setsockopt(stalled.Fd(), SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  // Each send carries 4000 bytes. The loop below stops as soon as the client is dropped, and 50000
  // rounds are its upper bound.
  const std::vector<float> block(1000, 1.0f);
  int failed = 0;
  // Kernel buffers and the bounded backlog fill, the send answers 0 while
  // the rest waits, and at the overflow the client goes.
  for (int i = 0; i < 50000 && clients() == 1; ++i) failed += send(0, 3, block.data(), 1000) == 0;
  EXPECT_GT(failed, 0);
  EXPECT_TRUE(Eventually([&] { return clients() == 0; }));
  // Nobody is connected any more, so the send counts as a success again.
  EXPECT_EQ(send(0, 3, block.data(), 1000), 1);
}

// However many viewers connect, each one is listed, and the oldest one's
// READY is read as well as the newest's.
TEST_F(ConnectionServer, EveryClientOfManyIsListedAndRead) {
  Start();
  std::vector<Peer> peers;
  // Nobody says READY until all 70 are connected and counted.
  for (int i = 0; i < 70; ++i) peers.push_back(Peer::Connect(port_));
  ASSERT_TRUE(Eventually([&] { return clients() == 70; }));
  // A client that was accepted and then dropped again would be noticed here.
  for (Peer& peer : peers) EXPECT_FALSE(peer.ClosedWithin(20));
  for (Peer& peer : peers) peer.Ready();
  // This succeeds only once the READY of all 70 has been read, the first one's included.
  SendWhenReady(0, 13, {});
  for (Peer& peer : peers) EXPECT_TRUE(peer.Next());
}

TEST_F(ConnectionServer, RefusesPacketsNoClientCouldRead) {
  Start();
  // 1020 floats are 4080 bytes and exceed the payload limit, while 1019 floats, 4076 bytes, still
  // fit. No client is connected, so the 1 below means accepted, not received.
  const std::vector<float> tooMany(1020, 0.0f);
  EXPECT_EQ(send(0, 3, tooMany.data(), 1020), 0);
  EXPECT_EQ(send(0, 3, tooMany.data(), 1019), 1);
  // Null data is refused here because one element is promised; the negative count below is refused
  // although its data is valid.
  EXPECT_EQ(send(0, 3, nullptr, 1), 0);
  EXPECT_EQ(sendPacket(0, 3, tooMany.data(), 4, -1), 0);
}

}  // namespace
