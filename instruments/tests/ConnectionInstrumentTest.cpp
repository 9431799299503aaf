// The connection instrument: its target list text, the resampling of the
// blocks it sends, its target file, and the packets a client of the real
// connection server receives over a session's start, pause, resume and stop.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <thread>
#include <vector>

#include "MenuProbe.h"
#include "ProgramControls.h"
#include "ScreenFiles.h"
#include "acquisition/AcquisitionConstants.h"
#include "instruments/CBargraphInstrument.h"
#include "instruments/CConnectionInstrument.h"
#include "instruments/CLinegraphInstrument.h"
#include "instruments/ReviewState.h"
#include "link/ConnectionServerApi.h"
#include "link/tests/LinkPeers.h"
#include "win32/Path.h"

namespace {

using link_test::Peer;

// A target with a scale and thresholds of its own choosing.
class CTarget : public CTestInstrument {
 public:
  // `second` decides whether the instrument reports a second threshold. The percentage and on/off
  // targets leave it false, so the first threshold is the one they offer.
  CTarget(CScreen* screen, int controlId, bool second = false) : CTestInstrument(screen, controlId), second_(second) {}
  bool HasThreshold() override { return true; }
  bool HasSecondThreshold() override { return second_; }
  // The base fills the block first and the scale is overwritten afterwards. In the other order the
  // base could put its own scale back over the one the test chose.
  void GetThresholdBlock(ThresholdInfo& info) override {
    CInstrument::GetThresholdBlock(info);
    info.scaleMinimum = minimum;
    info.scaleMaximum = maximum;
  }
  // Public, so a test can change the scale between two sends. With the default of 0 to 50, a
  // threshold of 25 lies at 50 per cent.
  double minimum = 0.0, maximum = 50.0;

 private:
  bool second_;
};

class ConnectionInstrument : public ScreenFileTest {
 protected:
  // The base goes first because the target file is written below its folder. The free port goes
  // into that file, so the server a connection starts and the client made by ReadyClient meet on
  // the same port.
  void SetUp() override {
    ScreenFileTest::SetUp();
    link_test::PrivateRegistry();
    port = link_test::FreePort();
    WriteTargetFile("Target.xml", "<Target><TCPPort>" + std::to_string(port) + "</TCPPort></Target>");
  }
  // Puts back what outlives one test: the current folder, the running server, the client id and
  // the application folder. The base comes last, after the process has left any folder below the
  // test's own.
  void TearDown() override {
    // Running a target moves the process's current folder.
    std::filesystem::current_path(startFolder);
    cxsStop();
    g_nCurrentClientID = clientId;
    g_strAppFolder.Empty();
    ScreenFileTest::TearDown();
  }

  // Creates the folder when needed and replaces a file of the same name, so a test can rewrite its
  // target file. The stream is a temporary and closes at the end of its statement, so the text is
  // on disk before a connection reads it.
  void WriteTargetFile(const char* name, const std::string& text) {
    std::filesystem::create_directories(dir.path() / "Externals");
    std::ofstream(dir.path() / "Externals" / name) << text;
  }

  // A client that said READY; the server replays its kept packets to it.
  Peer ReadyClient() {
    // The checks here are EXPECT because an ASSERT can't be used in a function that returns a
    // value. A failed connection is therefore reported and the peer is still returned.
    Peer peer = Peer::Connect(port);
    EXPECT_TRUE(peer.Open());
    // The handshake text goes out before READY. The kept packets are replayed after READY, so a
    // test reads them as the first packets of this peer.
    peer.Write(qzlink::BuildText(qzlink::HandshakeText("ACKNOWLEDGED_FROM", "127.0.0.1", 5), 0));
    peer.Ready();
    return peer;
  }

  // The next packets, as (identifier, type, first value) with the value
  // read as an integer for the session packets and as a float otherwise.
  struct Seen {
    // As the tests use them, type 6 carries the client id, 13 the session's state (1 running, 2
    // paused, 3 stopped), 14 its mode, 3 a block of values, 4 and 5 the two thresholds, 7 and 8
    // the ends of the scale.
    int identifier, type;
    double value;
    // Lets std::find and EXPECT_EQ compare whole packets. The double is compared exactly, which
    // holds for the small whole numbers used here.
    bool operator==(const Seen&) const = default;
  };
  // Reads at most `n` packets and stops at the first one that doesn't come, so the result can be
  // shorter than `n`. Packets read here are gone: what a test leaves unread turns up in its next
  // read.
  static std::vector<Seen> Next(Peer& peer, int n) {
    std::vector<Seen> seen;
    for (int i = 0; i < n; ++i) {
      const auto packet = peer.Next();
      if (!packet) break;
      // Type 6, 13 and 14 hold an integer. Read as a float, a client id of 42 would come out as a
      // tiny fraction instead of 42.
      const bool integer = packet->type == 6 || packet->type == 13 || packet->type == 14;
      seen.push_back({packet->identifier, packet->type, integer ? packet->Int() : packet->Float()});
    }
    return seen;
  }

  // Plays one tick by hand: asks the connection for its input 0 and calls that callback with no
  // data and a count of 0. The values sent come from blocks forwarded earlier. A failed ASSERT
  // leaves this function, not the test that called it.
  static void Tick(CConnectionInstrument& connection) {
    InputDescriptor input;
    ASSERT_TRUE(connection.GetDataInput(0, input));
    ASSERT_EQ(input.channel, 0);
    ConsumerBlockInfo info;
    input.callback(nullptr, &info, 0, input.context);
  }

  // Whether the process has ended (gone, or ended and waiting to be reaped).
  static bool Ended(DWORD pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    // The program's name stands in parentheses and may itself hold spaces or parentheses, so the
    // search is for the last one. In "71 (sleep) S 1" the letter two places after it is S.
    return line.substr(line.rfind(')') + 2, 1) == "Z";
  }

  // Message boxes shown since the last look whose text holds `part`.
  int BoxesWith(const std::u16string& part) {
    // Counts the matches among the requests added since the previous call, then moves the mark
    // past all of them, matching or not. A second call without a new box gives 0.
    int n = 0;
    const auto requests = responder.Requests();
    for (size_t i = seenRequests; i < requests.size(); ++i)
      if (requests[i].kind == win32::ModalKind::MessageBox && requests[i].text.find(part) != std::u16string::npos) ++n;
    seenRequests = requests.size();
    return n;
  }

  uint16_t port = 0;
  // Taken when the fixture is constructed, before SetUp and before a test puts its own client id
  // into the global.
  const int clientId = g_nCurrentClientID;
  const std::filesystem::path startFolder = std::filesystem::current_path();
  size_t seenRequests = 0;
  // A member, so it is destroyed after the targets and connections that the test bodies make on it
  // as locals.
  CTestHost screen;
};

// Each entry is three numbers: index, control id and kind. Reading stops at the first fault and
// keeps the entries before it, so "5 16 3" after a bad entry is not read. Indexes run from 0 to
// 63: 63 is kept, 64 and -1 end the list. A missing ">>" costs nothing once the last three numbers
// are complete.
TEST_F(ConnectionInstrument, ReadsTheTargetListUpToItsEndOrItsFirstFault) {
  struct Case {
    const char16_t* text;
    std::vector<std::array<int, 3>> entries;  // index, control id, kind
  } cases[] = {
      {u"<< 0 12 1 3 15 2 >>", {{0, 12, 1}, {3, 15, 2}}},
      {u"<< >>", {}},
      {u"", {}},
      {u"<< 0 12 1 64 15 2 5 16 3 >>", {{0, 12, 1}}},
      {u"<< 0 12 1 -1 15 2 >>", {{0, 12, 1}}},
      {u"<< 0 12 1 3 x 2 5 16 3 >>", {{0, 12, 1}}},
      {u"<< 0 12 1 3 15", {{0, 12, 1}}},
      {u"<< 0 12 1 3 15 2", {{0, 12, 1}, {3, 15, 2}}},
      {u"<< 63 9 3 >>", {{63, 9, 3}}},
      {u"<< 1 99999999999 1 >>", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    // Zeroed afresh for each case, so an entry from the case before can't show up in this one.
    CConnectionInstrument::Entries entries{};
    CConnectionInstrument::ParseInputInstruments(c.text, entries);
    // Turns the fixed table back into a short list. A control id of 0 marks an unused place, and
    // the index is kept so that an entry in the wrong place is noticed.
    std::vector<std::array<int, 3>> read;
    for (int i = 0; i < CConnectionInstrument::kEntryCount; ++i)
      if (entries[i].controlId != 0) read.push_back({i, entries[i].controlId, entries[i].kind});
    EXPECT_EQ(read, c.entries);
  }
}

// `n` is the number of values wanted and `seed` the value for a gap with nothing before it. 16
// values to 8 takes every second one, and 2 to 8 repeats each four times. With 3 to 8, each is
// repeated 8 / 3 = 2 times, which fills 6 places, and the last value fills the other two.
TEST_F(ConnectionInstrument, ResamplesABlockToTheValuesItSends) {
  const float gap = acq::kNoData;
  struct Case {
    const char* what;
    std::vector<float> block;
    int n;
    float seed;
    std::vector<float> sent;
  } cases[] = {
      {"halved", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 8, 0, {0, 2, 4, 6, 8, 10, 12, 14}},
      {"each value four times", {1, 2}, 8, 0, {1, 1, 1, 1, 2, 2, 2, 2}},
      {"copied", {1, 2, 3}, 3, 0, {1, 2, 3}},
      {"no data takes the value before it", {gap, 2, gap, 4}, 4, 7, {7, 2, 2, 4}},
      {"the places left over take the last value", {1, 2, 3}, 8, 0, {1, 1, 2, 2, 3, 3, 3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The resampling changes the vector in place, so it gets a copy and the case itself stays as
    // written.
    std::vector<float> values = c.block;
    CConnectionInstrument::ResampleBlock(values, c.n, c.seed);
    EXPECT_EQ(values, c.sent);
  }
}

// A port of 0, an empty element and a missing one all give 1000.
TEST_F(ConnectionInstrument, TakesTheServersPortFromTheTargetFile) {
  struct Case {
    const char* text;
    int port;
  } cases[] = {
      {"<Target><TCPPort>1234</TCPPort></Target>", 1234},
      {"<Target><TCPPort>0</TCPPort></Target>", 1000},
      {"<Target><TCPPort></TCPPort></Target>", 1000},
      {"<Target><Path>x</Path></Target>", 1000},
  };
  // One connection serves all cases while the file changes under the same name, so the port has to
  // be read from the file at each call. A value remembered from the first case, 1234, would fail
  // the second.
  CConnectionInstrument connection(&screen);
  connection.m_targetApplication = u"Port.xml";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriteTargetFile("Port.xml", c.text);
    EXPECT_EQ(connection.TargetPort(), c.port);
  }
  // A name that leaves the target folder reads nothing.
  WriteTargetFile("Target.xml", "<Target><TCPPort>1234</TCPPort></Target>");
  // The first name leads back to the very file just written, which does hold a port. The empty
  // answer therefore comes from refusing a name with a folder in it, not from a file that isn't
  // there.
  for (const char16_t* name : {u"..\\Externals\\Target.xml", u"sub\\Target.xml", u"../Target.xml"}) {
    connection.m_targetApplication = name;
    EXPECT_TRUE(connection.ReadTargetXmlKey(u"TCPPort").IsEmpty());
  }
}

// Follows one client through a whole session. The packets are read strictly in turn, so one packet
// too many or too few at any step shifts the reads after it.
TEST_F(ConnectionInstrument, SendsTheSessionScalesThresholdsAndBlocksToAClient) {
  g_nCurrentClientID = 42;
  // One target of each kind the list below names: kind 1 sends its own values, 2 per cent of its
  // scale, 3 on or off. The control ids must match the list, where 12, 15 and 17 stand at the
  // indexes 0, 3 and 5; those indexes are the packets' identifiers.
  CTarget full(&screen, 12, true), percentage(&screen, 15), boolean(&screen, 17);
  full.m_threshold1 = 10;
  full.m_threshold2 = 20;
  full.minimum = -5;
  full.maximum = 40;
  percentage.m_threshold1 = 25;
  CConnectionInstrument connection(&screen);
  connection.m_targetApplication = u"Target.xml";
  CConnectionInstrument::ParseInputInstruments(u"<< 0 12 1 3 15 2 5 17 3 >>", connection.m_entries);
  // Starts the server and makes the connection the output forwarder of its targets. Until then a
  // block given to ForwardOutputBlock has no connection to go to.
  connection.ListenToCalls();
  ASSERT_TRUE(cxsIsRunning());
  EXPECT_EQ(connection.m_connectionState, CConnectionInstrument::kStateWaiting);
  EXPECT_EQ(full.m_outputForwarder, &connection);
  // The session starts before any client is there, so what the client reads first can only be the
  // server's replay.
  connection.StartDisplay();
  ASSERT_TRUE(connection.m_running);

  // A late client learns the session and every scale and threshold.
  Peer client = ReadyClient();
  const std::vector<Seen> kept = Next(client, 8);
  EXPECT_EQ(connection.ConnectedClientsText().Left(69),
            CString(u"Los equipos siguientes están conectados al instrumento de conexión:\n\n"))
      << "the clients' list begins with its heading";
  // The percentage target's threshold of 25 on its scale of 0 to 50 is 50 %.
  const std::vector<Seen> expected = {{9999, 6, 42}, {0, 14, 1}, {0, 13, 1}, {0, 7, -5},
                                      {0, 8, 40},    {0, 4, 10}, {0, 5, 20}, {3, 4, 50}};
  ASSERT_GE(kept.size(), expected.size());
  // The replay is checked for what it holds, not for its order. The size was asserted just before,
  // so a short replay ends the test there.
  for (const Seen& s : expected) EXPECT_NE(std::find(kept.begin(), kept.end(), s), kept.end()) << s.type;

  // A 256 Hz block of 16 values goes out as 8 at every tick, again and
  // again until a new one comes; the percentage target's block as per cent.
  std::vector<float> block(16);
  // The values equal their places, so 16 reduced to 8 reads 0, 2, 4 up to 14. The block sizes in
  // these tests fit 128 values a second: 16 * 128 / 256 = 8, and for the two values at 32 Hz 2 *
  // 128 / 32 = 8.
  for (int i = 0; i < 16; ++i) block[i] = float(i);
  ConsumerBlockInfo header;
  header.effectiveRate = 256;
  full.ForwardOutputBlock(block.data(), header, 16);
  header.effectiveRate = 32;
  // On the scale of 0 to 50 these are 50 and 100 per cent. Each is sent four times, so place 0
  // holds the first and place 7 the second.
  const float two[] = {25, 50};
  percentage.ForwardOutputBlock(two, header, 2);
  // The on/off target forwards no block. Its current state is sent at each tick as a single value,
  // 1 for active.
  boolean.m_outputActive = true;
  // No block is forwarded between the two ticks, so the second round shows that the last block is
  // kept and sent again. Within a tick the packets come in the order of the list: 0, 3, 5.
  for (int tick = 0; tick < 2; ++tick) {
    Tick(connection);
    auto packet = client.Next();
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->identifier, 0);
    EXPECT_EQ(packet->type, 3);
    // An ASSERT, because the loop below reads 8 values out of the packet.
    ASSERT_EQ(packet->count, 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(packet->Float(i), float(2 * i));
    packet = client.Next();
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->identifier, 3);
    ASSERT_EQ(packet->count, 8);
    EXPECT_EQ(packet->Float(0), 50.0f);
    EXPECT_EQ(packet->Float(7), 100.0f);
    packet = client.Next();
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->identifier, 5);
    EXPECT_EQ(packet->Float(), 1.0f);
  }

  // Only a changed scale is sent again, and it resends the percentage
  // thresholds.
  percentage.maximum = 100;
  // On the new scale of 0 to 100 the threshold of 25 is 25 per cent, where it was 50 before. The
  // other target's scale is unchanged and sends nothing; a stray packet would appear in the next
  // read, which has to begin with the pause.
  connection.SendScaleAndThresholds();
  EXPECT_EQ(Next(client, 1), (std::vector<Seen>{{3, 4, 25}}));

  // A live session paused at the session window: the pause is reported
  // once, nothing else is sent, and the first tick after it resumes.
  TheReviewState().paused = true;
  // Two ticks during the pause, of which the first reports state 2 and the second must stay
  // silent.
  Tick(connection);
  Tick(connection);
  TheReviewState().paused = false;
  Tick(connection);
  // The tick that resumes sends state 1 and then, still in the same tick, the values. The last of
  // the three is the first target's block, which begins with 0.
  EXPECT_EQ(Next(client, 3), (std::vector<Seen>{{0, 13, 2}, {0, 13, 1}, {0, 3, 0}}));
  // Takes the rest of that tick's packets out of the way, so the next read starts at the pause
  // made by hand.
  EXPECT_EQ(Next(client, 2).size(), 2u) << "the other two targets' values";

  connection.PauseDisplay();
  Tick(connection);  // nothing while paused
  connection.ResumeDisplay();
  connection.StopDisplay();
  // Values from the tick during the pause would stand between states 2 and 1 here. Stopping is
  // state 3.
  EXPECT_EQ(Next(client, 3), (std::vector<Seen>{{0, 13, 2}, {0, 13, 1}, {0, 13, 3}}));

  // A new start sends scales and thresholds again although none changed.
  connection.StartDisplay();
  const std::vector<Seen> again = Next(client, 7);
  EXPECT_EQ(again.front(), (Seen{9999, 6, 42}));
  EXPECT_NE(std::find(again.begin(), again.end(), Seen{0, 7, -5}), again.end());
  // The scale still ends at 100, so the threshold goes out as 25 per cent and not as the 50 of the
  // first start.
  EXPECT_NE(std::find(again.begin(), again.end(), Seen{3, 4, 25}), again.end());
  // The running state closes the start, so a client has the scales and thresholds before it learns
  // that the session runs.
  EXPECT_EQ(again.back(), (Seen{0, 13, 1}));

  // Undoes what ListenToCalls set up: the server stops, the targets lose their forwarder and the
  // state goes back to off.
  connection.CloseConnection();
  EXPECT_FALSE(cxsIsRunning());
  EXPECT_EQ(full.m_outputForwarder, nullptr);
  EXPECT_EQ(connection.m_connectionState, CConnectionInstrument::kStateOff);
}

// What the animation player sees: the real client library reads the same
// session through its polls.
TEST_F(ConnectionInstrument, ThePeerlinkClientReadsTheSessionScalesThresholdsAndValues) {
  g_nCurrentClientID = 42;
  CTarget full(&screen, 12, true), percentage(&screen, 15), boolean(&screen, 17);
  full.m_threshold1 = 10;
  full.m_threshold2 = 20;
  full.minimum = -5;
  full.maximum = 40;
  percentage.m_threshold1 = 25;
  CConnectionInstrument connection(&screen);
  connection.m_targetApplication = u"Target.xml";
  CConnectionInstrument::ParseInputInstruments(u"<< 0 12 1 3 15 2 5 17 3 >>", connection.m_entries);
  connection.ListenToCalls();
  connection.StartDisplay();

  // Declared after the connection and before the guard below. Locals are destroyed in reverse, so
  // the client is terminated first, then the library goes, then the connection.
  link_test::Library library(AURELON_PEERLINK_LIBRARY);
  ASSERT_TRUE(library.Loaded());
  const link_test::PeerlinkApi api(library);
  ASSERT_EQ(api.initialize(512), 1);
  api.setPort(port);
  ASSERT_EQ(api.connectA("127.0.0.1"), 1);
  // Ends the client library on every way out of the test, a failed ASSERT included, while its
  // functions are still loaded.
  struct Terminate {
    const link_test::PeerlinkApi& api;
    ~Terminate() { api.terminate(); }
  } terminate{api};
  // The replay after READY: the session mode comes right after the client
  // id (whose flag the first poll reads, so it stays unread here).
  int32_t mode = 0;
  // The packets reach the library on their own time, so the poll is repeated until it reports a
  // mode.
  ASSERT_TRUE(link_test::Eventually([&] { return api.getSessionMode(&mode) == 1; }));
  EXPECT_EQ(mode, 1);

  std::vector<float> block(16);
  for (int i = 0; i < 16; ++i) block[i] = float(i);
  ConsumerBlockInfo header;
  header.effectiveRate = 256;
  full.ForwardOutputBlock(block.data(), header, 16);
  header.effectiveRate = 32;
  const float two[] = {25, 50};
  percentage.ForwardOutputBlock(two, header, 2);
  boolean.m_outputActive = true;
  // Both ticks come before the values are read, so the library has to queue them: twice 8 values
  // for the first two targets and twice one for the on/off target.
  Tick(connection);
  Tick(connection);
  std::array<qzlink::ChannelState, 64> states{};
  int32_t polled = 0;
  ASSERT_TRUE(link_test::Eventually([&] {
    // The count is passed by address, so it is set to the array's size again for every attempt.
    int32_t count = 64;
    polled = api.getStates(states.data(), &count, 0);
    return polled >= 0x80;
  })) << "last poll " << polled;

  int32_t id = 0;
  ASSERT_EQ(api.getClientId(&id), 1);
  EXPECT_EQ(id, 42);
  int32_t state = 0;
  ASSERT_EQ(api.getSessionState(&state), 1);
  EXPECT_EQ(state, 1);
  std::array<qzlink::ChannelFormat, 64> formats{};
  int32_t count = 64;
  // The formats stand at the index from the target list, so 0, 3 and 5 are the three targets and
  // the places between them are unused.
  ASSERT_EQ(api.getFormats(formats.data(), &count, 0), 1);
  using Channels = qzlink::PeerChannels;
  EXPECT_EQ(formats[0].kind, Channels::kScaled);
  EXPECT_EQ(formats[0].scaleMin, -5.0f);
  EXPECT_EQ(formats[0].scaleMax, 40.0f);
  EXPECT_EQ(formats[0].threshold1, 10.0f);
  EXPECT_EQ(formats[0].threshold2, 20.0f);
  EXPECT_EQ(formats[3].threshold1, 50.0f) << "25 on a scale of 0 to 50, as per cent";
  EXPECT_EQ(formats[5].kind, Channels::kOnOff);

  // Two ticks of the 256 Hz block, each as 8 values; the percentage
  // target's block of two at 32 Hz as per cent, each value four times.
  std::array<float, 64> values{};
  int32_t taken = 0, dropped = 0;
  ASSERT_EQ(api.getActionData(0, 64, values.data(), &taken, &dropped), 1);
  ASSERT_EQ(taken, 16);
  // The second tick repeats the same 8 values, hence the remainder: place 9 is 2 * (9 % 8) = 2.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(values[i], float(2 * (i % 8))) << i;
  ASSERT_EQ(api.getActionData(3, 64, values.data(), &taken, &dropped), 1);
  ASSERT_EQ(taken, 16);
  EXPECT_EQ(values[0], 50.0f);
  EXPECT_EQ(values[3], 50.0f);
  EXPECT_EQ(values[4], 100.0f);
  ASSERT_EQ(api.getActionData(5, 64, values.data(), &taken, &dropped), 1);
  // `taken` is the number of values the call delivered. The array still holds older values behind
  // them, so the comparison ends there.
  EXPECT_EQ(std::vector<float>(values.begin(), values.begin() + taken), (std::vector<float>{1.0f, 1.0f}));
  EXPECT_EQ(dropped, 0);

  // A pause reaches the client as the session's state.
  connection.PauseDisplay();
  // `state` was 1 above, so a 2 can only come from the pause. The poll's result is tested first,
  // and the value counts only when that poll delivered one.
  EXPECT_TRUE(link_test::Eventually([&] { return api.getSessionState(&state) == 1 && state == 2; }));
  connection.CloseConnection();
}

TEST_F(ConnectionInstrument, LoadsItsRowAndListensFromItsWindow) {
  AddControl(6, CConnectionInstrument::kType, 10, 10, 52, 52);
  AddRow<CRecConnection>(screenPath, [](CRecConnection& r) {
    r.ControlID = 6;
    r.ConnectionType = 1;
    r.TargetApplication = u"Target.xml";
    r.InputInstruments = u"<< 2 9 1 >>";
  });
  // Set before the screen is opened, because the picture checked further down is read from this
  // folder while the instrument loads.
  g_strAppFolder = win32::WindowsPath(AURELON_PROGRAM_DIR).c_str();
  CTestHost& host = OpenScreen();
  // The test never calls ListenToCalls. Loading the row has to start the server by itself and
  // leave the connection waiting.
  host.LoadScreenInstruments(false, true);
  auto* connection = dynamic_cast<CConnectionInstrument*>(host.FindInstrument(-1, 6, true));
  ASSERT_NE(connection, nullptr);
  EXPECT_EQ(connection->m_entries[2].controlId, 9);
  EXPECT_EQ(connection->m_entries[2].kind, 1);
  EXPECT_TRUE(cxsIsRunning());
  EXPECT_EQ(connection->m_connectionState, CConnectionInstrument::kStateWaiting);
  EXPECT_NE(::GetDlgItem(connection->m_hWnd, CConnectionInstrument::kPictureId), nullptr);
  ASSERT_NE(connection->StatePicture(), nullptr);
  EXPECT_TRUE(connection->StatePicture()->m_Picture.HasPicture()) << "the waiting picture of the program folder";
  // No tick input in a review.
  TheReviewState().sessionMode = kSessionReview;
  InputDescriptor input;
  // In a live session the same call succeeds, as Tick relies on. Without this input the connection
  // gets no ticks in a review, so it sends nothing.
  EXPECT_FALSE(connection->GetDataInput(0, input));
}

TEST_F(ConnectionInstrument, SendsTheBlocksABarGraphAndALineGraphShow) {
  ASSERT_GE(RegisterProgramControls(), 1);
  AddPhysical(1, u"EMG");
  AddEmgGraphs();
  AddControl(5, CConnectionInstrument::kType, 500, 0, 52, 52);
  AddRow<CRecConnection>(screenPath, [](CRecConnection& r) {
    r.ControlID = 5;
    r.ConnectionType = 1;
    r.TargetApplication = u"Target.xml";
    // Entry 0 is control 1 and entry 1 is control 2, both sending their own values. These are the
    // identifiers expected at the end.
    r.InputInstruments = u"<< 0 1 1 1 2 1 >>";
  });
  CTestHost& host = OpenScreen();
  host.LoadScreenInstruments(false, true);
  auto* connection = dynamic_cast<CConnectionInstrument*>(host.FindInstrument(-1, 5, true));
  ASSERT_NE(connection, nullptr);
  ASSERT_TRUE(cxsIsRunning());
  Peer client = ReadyClient();
  ASSERT_FALSE(Next(client, 3).empty()) << "the session packets, replayed";

  // 32 values at 256 Hz, a gap among them, through each target's own input.
  std::vector<float> block(32);
  for (int i = 0; i < 32; ++i) block[i] = float(i);
  // Place 4 is one that halving keeps: it becomes value 2 of the packet. The expected 3 is the
  // value at place 3, which shows that gaps are filled before every second value is taken. Filled
  // afterwards, it would be 2.
  block[4] = acq::kNoData;
  ConsumerBlockInfo info;
  info.period = 1.0 / 256;
  info.effectiveRate = 256;
  for (int id : {1, 2}) {
    CInstrument& target = *host.FindInstrument(-1, id, true);
    target.StartDisplay();
    InputDescriptor input;
    // The two graphs needn't have the channel's input at the same index, so the first few are
    // tried and the block goes to the first one that reads channel 1. GetDataInput is called first
    // because it fills `input` for the other two checks.
    for (int index = 0; index < 3; ++index) {
      if (!target.GetDataInput(index, input) || input.channel != 1 || !input.callback) continue;
      input.callback(block.data(), &info, 32, input.context);
      break;
    }
  }
  connection->StartDisplay();
  Tick(*connection);
  std::vector<int> sent;
  // Reads until no further packet comes within the wait, skipping the packets that hold no values.
  // A block sent twice would show as an extra entry in `sent`.
  while (auto packet = client.Next(500)) {
    if (packet->type != 3) continue;
    sent.push_back(packet->identifier);
    ASSERT_EQ(packet->count, 16);
    EXPECT_EQ(packet->Float(0), 0.0f);
    EXPECT_EQ(packet->Float(2), 3.0f) << "the gap sent as the value before it";
    // The 32 values go out as 16, so the last one sent is the value at place 2 * 15 = 30.
    EXPECT_EQ(packet->Float(15), 30.0f);
  }
  EXPECT_EQ(sent, (std::vector<int>{0, 1}));
}

TEST_F(ConnectionInstrument, ListsItsTargetsWithTheirActionsAndGreysTheLinkCommandsInAReview) {
  // The actions are written with 3 before 0, while the text expected below starts with 0: the
  // lines follow the target list and not the file.
  WriteTargetFile("Target.xml",
                  "<Target><Action><ID>3</ID><Description>Speed</Description></Action>"
                  "<Action><ID>0</ID><Description>Height</Description></Action></Target>");
  // The list also names control 15, but no such instrument is made. Its line shows the action's
  // description, "Speed", in place of an instrument's name.
  CTarget bar(&screen, 12);
  bar.m_name = u"Alpha bar";
  CConnectionInstrument connection(&screen);
  connection.m_targetApplication = u"Target.xml";
  CConnectionInstrument::ParseInputInstruments(u"<< 0 12 1 3 15 2 >>", connection.m_entries);
  EXPECT_EQ(connection.GetActionDescription(3), CString(u"Speed"));
  // 64 lies just past the last index. The 5 below is a valid index for which the file has no
  // action; both give an empty text.
  EXPECT_TRUE(connection.GetActionDescription(64).IsEmpty());
  EXPECT_TRUE(connection.GetActionDescription(5).IsEmpty());
  const CString text = connection.ConnectedTargetsText();
  const CString action = LoadLangString(1102);
  EXPECT_EQ(text, LoadLangString(1055) + action + u": 0. Height (" + LoadLangString(6036) + u") : Alpha bar\n" +
                      action + u": 3. Speed (" + LoadLangString(6037) + u") : Speed\n");
  EXPECT_EQ(connection.ConnectedClientsText(), LoadLangString(6072) + u"\n");

  const UINT link[] = {CConnectionInstrument::kListen, CConnectionInstrument::kCloseConnection,
                       CConnectionInstrument::kRunTarget, CConnectionInstrument::kShowClients};
  // The commands that touch the link are greyed in a review. Showing the targets and hiding the
  // instrument stay available in both modes.
  for (int mode : {kSessionLive, kSessionReview}) {
    SCOPED_TRACE(mode);
    TheReviewState().sessionMode = mode;
    CMenu menu;
    const HMENU popup = connection.BuildContextMenu(menu);
    for (UINT id : link) EXPECT_EQ(ItemOf(popup, id), mode == kSessionReview ? Item::Greyed : Item::Enabled);
    EXPECT_EQ(ItemOf(popup, CConnectionInstrument::kShowTargets), Item::Enabled);
    EXPECT_EQ(ItemOf(popup, CConnectionInstrument::kHide), Item::Enabled);
  }
  // What the menu reads, command by command.
  const std::pair<UINT, const char16_t*> texts[] = {
      {CConnectionInstrument::kListen, u"Escuchar llamadas"},
      {CConnectionInstrument::kCloseConnection, u"Cortar la conexión"},
      {CConnectionInstrument::kRunTarget, u"Ejecutar aplicación externa"},
      {CConnectionInstrument::kShowClients, u"Mostrar equipos conectados"},
      {CConnectionInstrument::kShowTargets, u"Mostrar el(los) canal(es) conectados"},
      {CConnectionInstrument::kHide, u"Ocultar instrumento"},
  };
  CMenu menu;
  const HMENU popup = connection.BuildContextMenu(menu);
  for (const auto& [id, text] : texts) {
    CString shown;
    // Looks the entry up by its command and not by its position, so the check doesn't depend on
    // the order of the menu.
    CMenu::FromHandle(popup)->GetMenuString(id, shown, MF_BYCOMMAND);
    EXPECT_EQ(shown, CString(text)) << id;
  }
}

TEST_F(ConnectionInstrument, StartsOnlyAProgramOfItsOwnFoldersAndAsksItToEnd) {
  // A refused start shows a message box, so an answer has to be ready before the first case runs.
  responder.OnMessageBox(u"", IDOK);
  std::filesystem::create_directories(dir.path() / "App");
  g_strAppFolder = win32::WindowsPath((dir.path() / "App").string()).c_str();
  // A program named after the target file, in the target folder, that
  // records its arguments in its working folder and then waits.
  const auto script = dir.path() / "Externals" / "Target";
  // `exec` puts the sleep in the place of the shell, so the process id the connection holds is
  // that of the waiting program itself. It sleeps far longer than the waits of 5 seconds below, so
  // it can't end by itself in time to satisfy them.
  std::ofstream(script) << "#!/bin/sh\necho \"$@\" > arguments.txt\nexec sleep 30\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  // The file is called Player while the target file asks for "Player.exe" in quotes. The start has
  // to find it all the same.
  std::ofstream(dir.path() / "App" / "Player") << "#!/bin/sh\nexec sleep 30\n";
  std::filesystem::permissions(dir.path() / "App" / "Player", std::filesystem::perms::owner_all);
  const std::string port_ = "<TCPPort>" + std::to_string(port) + "</TCPPort>";

  struct Case {
    const char* what;
    const char16_t* name;
    std::string path;
    bool starts;
  } cases[] = {
      {"named after the target file", u"Target.xml", "", true},
      {"in the application folder", u"Target.xml", "\"Player.exe\"", true},
      {"a name with a folder", u"..\\Externals\\Target.xml", "", false},
      {"a path that climbs", u"Target.xml", "..\\App\\Player.exe", false},
      {"a folder below the application folder", u"Target.xml", "bin\\Player.exe", false},
      {"a folder elsewhere", u"Target.xml", "C:\\Windows\\Player.exe", false},
      {"a missing program", u"Missing.xml", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = c.path.empty() ? "" : "<Path>" + c.path + "</Path>";
    WriteTargetFile("Target.xml", "<Target>" + port_ + path + "<Arguments>movie one.swf</Arguments></Target>");
    // Has a port but no path, so the program would be named after the file, and no program called
    // Missing exists.
    WriteTargetFile("Missing.xml", "<Target>" + port_ + "</Target>");
    CConnectionInstrument connection(&screen);
    connection.m_targetApplication = c.name;
    connection.SetConnectionState(CConnectionInstrument::kStateOff);  // as its window starts
    connection.RunTargetApplication();
    EXPECT_EQ(connection.TargetRunning(), c.starts);
    // A refused start warns exactly once and a successful one not at all. BoxesWith counts only
    // what is new, so the cases don't add up.
    EXPECT_EQ(BoxesWith(LoadLangString(1156).GetString()), c.starts ? 0 : 1);
    if (!c.starts) continue;
    ASSERT_TRUE(cxsIsRunning()) << "starting the target listens";
    // Read while the target runs, because the connection no longer has a running target once it is
    // closed.
    const DWORD pid = connection.TargetProcessId();
    if (c.path.empty()) {
      const auto written = dir.path() / "Externals" / "arguments.txt";
      // The shell creates the file before it writes to it, so existing isn't enough and the size
      // is polled. For a missing file file_size sets the error and returns a huge number, so the
      // size check alone would pass; `!error` rules that out.
      ASSERT_TRUE(link_test::Eventually([&] { std::error_code error;
        return std::filesystem::file_size(written, error) > 0 && !error; }, 5000));
      std::ifstream file(written);
      std::string line;
      std::getline(file, line);
      EXPECT_EQ(line, "movie one.swf");
    }
    // Shows that the program was still running just before the close, so its end below is the work
    // of CloseConnection.
    EXPECT_FALSE(Ended(pid));
    connection.CloseConnection();
    EXPECT_FALSE(connection.TargetRunning());
    EXPECT_TRUE(link_test::Eventually([&] { return Ended(pid); }, 5000));
  }
}

TEST_F(ConnectionInstrument, RunningItsTargetMakesRelativeNamesStartFromTheApplicationFolder) {
  responder.OnMessageBox(u"", IDOK);
  std::filesystem::create_directories(dir.path() / "App");
  std::ofstream(dir.path() / "App" / "Probe.txt") << "here";
  g_strAppFolder = win32::WindowsPath((dir.path() / "App").string()).c_str();
  // Starts in a folder without a Probe.txt, so the relative name at the end can be found only if
  // the run has moved the current folder.
  std::filesystem::current_path(dir.path() / "Externals");
  CConnectionInstrument connection(&screen);
  connection.m_targetApplication = u"Target.xml";  // names no program: only the warning follows
  connection.SetConnectionState(CConnectionInstrument::kStateOff);
  // The target file names no program that exists, so the start fails with a warning. The current
  // folder has to change even then. TearDown puts it back.
  connection.RunTargetApplication();
  EXPECT_EQ(BoxesWith(LoadLangString(1156).GetString()), 1);
  EXPECT_TRUE(std::ifstream("Probe.txt").good());
}

}  // namespace
