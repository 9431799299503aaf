// The recorder simulator: its frames (pinned by tables of its own), its
// answers, hooks and faults, and its program as a user runs it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "OrvoTestSupport.h"
#include "devices/simulators/WearableSessionFile.h"
#include "devices/simulators/WearableRecorderSim.h"
#include "io/Socket.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A client of the simulator that speaks raw frames.
class RawClient {
 public:
  explicit RawClient(uint16_t port) {
    int error = 0;
    socket_ = io::Socket::ConnectTcp("127.0.0.1", port, &error);
    decoder_.enable();
  }
  void Send(const Bytes& bytes) { socket_.Send(bytes.data(), bytes.size()); }
  // Commands travel under the same type byte 'A' that the simulator's answers carry. The length is
  // passed explicitly, so the text needs no terminator in the frame.
  void SendCommand(const std::string& text) {
    QZR::Utils::AnyBlob<char> frame;
    QZR::Protocol::Encode('A', reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()), frame);
    Send(Bytes(frame.data(), frame.data() + frame.length()));
  }
  // The next package other than a heartbeat; type 0 when none comes in time.
  std::pair<char, std::string> Next(int waitMs = 2000) {
    // Counts rounds rather than measured time: 2000 gives up to 200 rounds, each waiting at most
    // 10 ms for data. A round that receives bytes costs 10 as well.
    for (int waited = 0; waited < waitMs; waited += 10) {
      // Packages already decoded are handed out before the socket is read again, so two frames
      // that arrive in one block are returned by two successive calls.
      for (auto p = decoder_.pop(); p.blob; p = decoder_.pop())
        if (p.type != 'H') return {static_cast<char>(p.type), p.blob->toText()};
      uint8_t block[1024];
      if (!socket_.WaitReadable(10)) continue;
      const long got = socket_.Receive(block, sizeof block);
      // A lost connection and a timeout both give type 0. The text tells them apart: "closed"
      // here, empty after the last round.
      if (got < 0) return {0, "closed"};
      decoder_.decode(block, static_cast<size_t>(got));
    }
    return {0, ""};
  }

 private:
  io::Socket socket_;
  QZR::Protocol::Slip decoder_;
};

TEST(WearableSim, FramesWithTheLinksCodec) {
  struct Case {
    uint8_t type;
    std::string payload;
    Bytes frame;
  };
  // Expected bytes are written out by hand, so a mistake shared by encoder and decoder would still
  // show. In the second row the payload holds both reserved bytes: C0 becomes DB DC and DB becomes
  // DB DD, so two payload bytes make a frame of seven with the type and both delimiters.
  const Case cases[] = {
      {'A', "{}", {0xC0, 'A', '{', '}', 0xC0}},
      {'E', "\xC0\xDB", {0xC0, 'E', 0xDB, 0xDC, 0xDB, 0xDD, 0xC0}},
  };
  for (const auto& c : cases) {
    QZR::Utils::AnyBlob<char> frame;
    ASSERT_TRUE(QZR::Protocol::Encode(c.type, reinterpret_cast<const uint8_t*>(c.payload.data()),
                                      static_cast<int32_t>(c.payload.size()), frame));
    EXPECT_EQ(Bytes(frame.data(), frame.data() + frame.length()), c.frame);
  }
}

TEST(WearableSim, AnswersKnownCommandsAndTellsUnknownOnes) {
  sim::WearableRecorderSim recorder("TS123");
  recorder.SetHeartbeats(false);
  // Port 0 lets the system pick a free port, which Port() then tells the client.
  ASSERT_TRUE(recorder.ListenTcp(0));
  RawClient client(recorder.Port());
  struct Case {
    const char* request;
    int status;
    const char* contentKey;
    nlohmann::json value;
  };
  // The rows share one recorder and run in order: GetConnectionConfig expects the mode that the
  // OpenConnection row before it has sent. Rows without a content key check the status alone.
  const Case cases[] = {
      {R"({"ID":"GetDeviceInfo","Content":{}})", 0, "SerialNumber", "TS123"},
      {R"({"ID":"GetChannelStatus","Content":{"Channel":"B"}})", 0, "ID", 1001},
      {R"({"ID":"GetDeviceStatus","Content":{}})", 0, "Status", "Ready"},
      {R"({"ID":"OpenConnection","Content":{"OperationMode":"RemoteControl"}})", 0, nullptr, {}},
      {R"({"ID":"GetConnectionConfig","Content":{}})", 0, "OperationMode", "RemoteControl"},
      {R"({"ID":"Teleport","Content":{}})", 2, nullptr, {}},
  };
  for (const auto& c : cases) {
    client.SendCommand(c.request);
    const auto [type, text] = client.Next();
    // Stops here on a timeout, because the empty text would make the parser below throw.
    ASSERT_EQ(type, 'A') << c.request;
    const auto answer = nlohmann::json::parse(text);
    EXPECT_EQ(answer.at("Status"), c.status) << c.request;
    if (c.contentKey) EXPECT_EQ(answer.at("Content").at(c.contentKey), c.value) << c.request;
  }
  // The unknown command is counted too: six rows, six recorded requests.
  EXPECT_EQ(recorder.Requests().size(), std::size(cases));
}

TEST(WearableSim, HooksAndFaultsReachTheClient) {
  sim::WearableRecorderSim recorder("TS1");
  recorder.SetHeartbeats(false);
  ASSERT_TRUE(recorder.ListenTcp(0));
  RawClient client(recorder.Port());
  // Status, content and answer ID are all replaced, so the client sees an ID that differs from the
  // one it asked for.
  recorder.SetReply("GetDeviceStatus", {.status = 9, .content = nlohmann::json{{"Why", 1}}, .answerId = "Other"});
  client.SendCommand(R"({"ID":"GetDeviceStatus","Content":{}})");
  auto answer = nlohmann::json::parse(client.Next().second);
  EXPECT_EQ(answer.at("ID"), "Other");
  EXPECT_EQ(answer.at("Status"), 9);
  EXPECT_EQ(answer.at("Content").at("Why"), 1);

  recorder.SetReply("GetDeviceStatus", {.silent = true, .times = 1});
  client.SendCommand(R"({"ID":"GetDeviceStatus","Content":{}})");
  // Silence can be shown only by letting the wait run out, so it is kept to 200 ms instead of the
  // default 2000.
  EXPECT_EQ(client.Next(200).first, 0) << "silence";
  client.SendCommand(R"({"ID":"GetDeviceStatus","Content":{}})");
  EXPECT_EQ(client.Next().first, 'A') << "the hook was for one request";

  ASSERT_TRUE(recorder.WaitForClient(1000));
  recorder.SendEvent("DeviceStatusChanged", {{"Status", "Busy"}});
  const auto [type, text] = client.Next();
  EXPECT_EQ(type, 'E');
  EXPECT_EQ(nlohmann::json::parse(text).at("Content").at("Status"), "Busy");

  // Heartbeats every 20 ms now run while clients change; Next drops them, so the checks below
  // still see the answers alone.
  recorder.SetHeartbeats(true, 20);
  recorder.CloseClient();
  // Compares the text, since the type would be 0 for a mere timeout as well.
  EXPECT_EQ(client.Next().second, "closed");
  RawClient next(recorder.Port());
  next.SendCommand(R"({"ID":"GetDeviceInfo","Content":{}})");
  EXPECT_EQ(next.Next().first, 'A') << "the next client is served";
  EXPECT_EQ(recorder.ClientsServed(), 2);
}

TEST(WearableSim, TheProgramServesTheLibraryThroughItsEmulator) {
  TempDir sessions;
  const std::string session = (sessions.path() / "stored.zsw").string();
  ASSERT_TRUE(sim::WearableSessionFile::Simple(100).Write(session));
  // The pipe carries the child's standard output, on which the program prints the address it
  // listens on.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  if (child == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    execl(AURELON_WEARABLE_SIM, AURELON_WEARABLE_SIM, "--transport", "tcp:0", "--serial", "WR0042", "--session",
          session.c_str(), nullptr);
    // Reached only when execl fails. _exit leaves without running the test process's exit handlers
    // or flushing its copied buffers a second time.
    _exit(127);
  }
  // With the parent's write end closed, a child that dies before printing gives end of file, and
  // fgets returns null instead of blocking for good.
  close(fds[1]);
  FILE* out = fdopen(fds[0], "r");
  char line[64] = {};
  ASSERT_TRUE(fgets(line, sizeof line, out));
  unsigned port = 0;
  // A line such as "tcp:40123" yields port 40123, which goes into the emulator settings below.
  ASSERT_EQ(std::sscanf(line, "tcp:%u", &port), 1) << line;

  orvotest::FastClock clock;
  TempDir folder;
  const auto previous = std::filesystem::current_path();
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the library is loaded.
  std::ofstream(folder.path() / "IPV4_EMULATOR_CLIENT_SETTINGS.JSON")
      << R"({"SERVER":"127.0.0.1","PORT_BASE":)" << port << R"(,"PORT_RANGE":1})";
  std::filesystem::current_path(folder.path());
  ScopedEnvironment environment;
  environment.Set("AURELON_ORVO_EMULATOR", "1");
  {
    // The block ends the library object's life while the simulator is still running.
    orvotest::Library orvo;
    ASSERT_TRUE(orvo.Loaded());
    orvo.ORVO_Init();
    orvo.ORVO_ResumeScan();
    orvo.ORVO_PauseScan();
    int32_t count = 0;
    orvo.ORVO_GetAvailableDevicesCount(&count);
    EXPECT_EQ(count, 1);
    OrvoDeviceInfo info{};
    EXPECT_EQ(orvo.ORVO_GetDeviceInfo(0, &info), 0u);
    EXPECT_STREQ(info.serialNumber, "WR0042");
    ASSERT_EQ(orvo.ORVO_DeviceOpen(0), 0u);
    uint16_t stored = 0;
    EXPECT_EQ(orvo.ORVO_DeviceGetStoredSessionCount(0, &stored), 0u);
    EXPECT_EQ(stored, 1) << "the session file given";
    orvo.ORVO_End();
  }
  std::filesystem::current_path(previous);
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  fclose(out);
  // Death by the signal itself would make WIFEXITED false, so this requires the program to handle
  // SIGTERM and leave with status 0.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
