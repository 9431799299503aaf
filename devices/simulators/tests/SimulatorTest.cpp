/*
 * Tests the encoder simulator at three levels: frames taken straight from a stream object, the
 * simulator program run as a child process, and the pump and pseudo terminal server run inside the
 * test. Counter and Sum decode frames independently of the generator, so the direct and the TCP
 * tests check its output by the same rules. Program starts the child and reads its printed output
 * through a pipe. The server tests poll with a bounded number of tries or a deadline, because the
 * pump works at its own pace while the test looks on.
 */
#include <gtest/gtest.h>

#include <array>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "devices/simulators/AurelonStream.h"
#include "devices/simulators/EncoderServers.h"
#include "devices/simulators/PhysiologySignals.h"
#include "io/Socket.h"

namespace {

// The counter is sent low byte first and holds the low 16 bits of the sequence, so sequence
// 0x10000 reads as 0.
uint16_t Counter(const uint8_t* frame) { return static_cast<uint16_t>(frame[1] | frame[2] << 8); }

// Adds the bytes between the first and the last, modulo 256: for a 25-byte frame, bytes 1 to 23.
// The first byte is left out, and the last is the checksum itself.
uint8_t Sum(const uint8_t* frame, size_t size) {
  uint8_t sum = 0;
  for (size_t i = 1; i + 1 < size; ++i) sum = static_cast<uint8_t>(sum + frame[i]);
  return sum;
}

TEST(AurelonStream, FlexFramesAndStatusBlock) {
  sim::AurelonSettings settings;
  settings.serial = "AB123456";
  settings.statusWord = 0x1234;
  // Starts at 65472, so the 16-bit counter wraps after 64 of the 256 frames and both sides of the
  // wrap are tested.
  settings.firstSequence = 0x00010000 - 64;
  // Gives each channel its own band of values: channel 3 yields 2901 to 3000, so a sample read
  // from the wrong place shows.
  sim::AurelonStream stream(settings, [](int channel, uint32_t sequence) {
    return static_cast<int16_t>(channel * 1000 - static_cast<int>(sequence % 100));
  });
  const std::vector<uint8_t> bytes = stream.Frames(256);
  ASSERT_EQ(bytes.size(), 256u * 25);
  std::vector<uint8_t> block(128);
  for (size_t f = 0; f < 256; ++f) {
    const uint8_t* frame = bytes.data() + f * 25;
    const uint32_t sequence = settings.firstSequence + static_cast<uint32_t>(f);
    EXPECT_EQ(frame[0], 0x08) << "output off: bit 3 set";
    EXPECT_EQ(Counter(frame), static_cast<uint16_t>(sequence));
    EXPECT_EQ(frame[24], Sum(frame, 25));
    // Samples start at byte 4 with two bytes each, so channel 3 is at bytes 10 and 11.
    EXPECT_EQ(static_cast<int16_t>(frame[4 + 2 * 3] | frame[5 + 2 * 3] << 8), 3000 - static_cast<int>(sequence % 100));
    // Each frame carries one byte of a 128-byte block, placed by its sequence. Taking just the
    // second 128 frames, sequences 65600 to 65727, fills the block once with bytes sent wholly
    // after the wrap.
    if (f >= 128) block[sequence % 128] = frame[3];
  }
  // The block of the frames after the wrap carries the new high half.
  EXPECT_EQ(block[0] | block[1] << 8, 1);
  EXPECT_EQ(block[2] | block[3] << 8, 1);
  EXPECT_EQ(block[4] | block[5] << 8, 128);
  EXPECT_EQ(std::string(block.begin() + 8, block.begin() + 16), "AB123456");
  EXPECT_EQ(block[49] | block[50] << 8, 0x1234);
  EXPECT_EQ(block[51], 0);
  EXPECT_EQ(block[26], 1);
  EXPECT_EQ(block[36], 2);
  // In BCD each half byte is one decimal digit, so the 0x21 below means 21 hours, not 33.
  EXPECT_EQ(block[52], 0x00) << "seconds in BCD";
  EXPECT_EQ(block[54], 0x21) << "hours in BCD";
}

TEST(AurelonStream, ProMultiplexAndFaults) {
  sim::AurelonSettings settings;
  settings.model = sim::AurelonModel::Pro8;
  sim::AurelonStream stream(settings, [](int channel, uint32_t) { return static_cast<int16_t>(channel); });
  EXPECT_EQ(stream.ByteRate(), 22528.0);
  EXPECT_EQ(stream.ChannelCount(), 8);
  std::vector<uint8_t> bytes = stream.Frames(8);
  // The source returns the channel number as the sample, so the low byte at offset 8 names the
  // channel in that slot: 2 to 9 over eight frames.
  for (size_t f = 0; f < 8; ++f) EXPECT_EQ(bytes[f * 11 + 8], f + 2) << "channel C + (counter mod 8)";
  stream.CorruptNextChecksum();
  bytes = stream.Frames(1);
  EXPECT_NE(bytes[10], Sum(bytes.data(), 11));
  stream.DropFromNextFrame(3);
  EXPECT_EQ(stream.Frames(1).size(), 8u);
  stream.JumpCounter(5);
  bytes = stream.Frames(1);
  // The damaged and the shortened frame use up a count like sound ones: eight frames take 0 to 7,
  // the two faulty ones 8 and 9, and the jump of 5 leads from 10 to 15.
  EXPECT_EQ(Counter(bytes.data()), 8 + 1 + 1 + 5);
}

// Runs the simulator program with stdout on a pipe.
struct Program {
  pid_t pid = -1;
  FILE* out = nullptr;

  // With mergeErrors the program's error output comes through the pipe too.
  explicit Program(std::vector<std::string> args, bool mergeErrors = false) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid = fork();
    // The child points its output at the pipe before execv, because the new program inherits the
    // open descriptors. The argument pointers refer to strings in args, which last until execv
    // replaces the process.
    if (pid == 0) {
      dup2(fds[1], 1);
      if (mergeErrors) dup2(fds[1], 2);
      close(fds[0]);
      std::vector<char*> argv;
      static std::string program = AURELON_ENCODER_SIM;
      argv.push_back(program.data());
      for (auto& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      // Reached just when execv fails. _exit skips the exit handlers and buffered output the child
      // copied from the test process; Wait then returns 127.
      _exit(127);
    }
    // The parent must give up its write end, or reading to the end of the output would wait
    // forever after the child has gone.
    close(fds[1]);
    out = fdopen(fds[0], "r");
  }
  // Blocks until the program prints a line or closes its output, so it also serves to wait until
  // the program has announced its file or port. Later output stays in the pipe.
  std::string FirstLine() {
    char line[512] = {};
    if (!out || !fgets(line, sizeof line, out)) return {};
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
  }
  // Ends when the write end closes, normally at the child's exit. Call it before Wait: a child
  // that fills the pipe while nobody reads could not finish.
  std::string All() {
    std::string text;
    char chunk[512];
    while (out && std::fgets(chunk, sizeof chunk, out)) text += chunk;
    return text;
  }
  int Stop() {
    kill(pid, SIGTERM);
    return Wait();
  }
  // Reaps the child and closes the pipe, so call this or Stop once for each Program. A child ended
  // by a signal gives -1; Stop therefore returns 0 just when the program catches SIGTERM and exits
  // by itself.
  int Wait() {
    int status = 0;
    waitpid(pid, &status, 0);
    if (out) fclose(out);
    out = nullptr;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST(SimulatorProgram, WritesARawFileOfEachModel) {
  // A second of each model's stream: its byte rate.
  const std::pair<const char*, uintmax_t> cases[] = {{"pro", 22528u},     {"zentr", 2100u},   {"oskr", 2816u},
                                                     {"voradori", 1280u}, {"somnexa", 1536u}, {"brevant", 1200u},
                                                     {"lumeric", 2048u},  {"corvix3", 180u}};
  // The sizes are frame size times frame rate: 7 * 300 = 2100 for zentr, 11 * 256 = 2816 for oskr.
  for (const auto& [model, size] : cases) {
    SCOPED_TRACE(model);
    const auto path = std::filesystem::temp_directory_path() / ("aurelon-sim-" + std::to_string(getpid()) + ".RAW");
    std::vector<std::string> args = {"--model", model, "--transport", "raw:" + path.string(), "--seconds", "1"};
    // The Pro model's input A may carry an impedance test pattern instead.
    if (std::string(model) == "pro") args.insert(args.end(), {"--impedance", "15,25,29,5"});
    Program program(args);
    EXPECT_EQ(program.FirstLine(), path.string());
    // Waiting first makes sure the program has finished writing before the file is measured.
    EXPECT_EQ(program.Wait(), 0);
    EXPECT_EQ(std::filesystem::file_size(path), size);
    std::filesystem::remove(path);
  }
}

TEST(SimulatorProgram, ServesTcpUntilStopped) {
  Program program({"--model", "flex", "--transport", "tcp"});
  const std::string name = program.FirstLine();
  ASSERT_EQ(name.rfind("TCP:127.0.0.1:", 0), 0u) << name;
  // The prefix checked above is 14 characters long; the port the program reports follows it.
  const auto port = static_cast<uint16_t>(std::stoi(name.substr(14)));
  int error = 0;
  io::Socket client = io::Socket::ConnectTcp("127.0.0.1", port, &error);
  ASSERT_TRUE(client.IsOpen());
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 200 && bytes.size() < 2500; ++i) {
    uint8_t chunk[4096];
    if (!client.WaitReadable(100)) continue;
    const long got = client.Receive(chunk, sizeof chunk);
    ASSERT_GE(got, 0);
    // A read may end in the middle of a frame, so chunks are joined and frames are found by
    // offset, 25 bytes apart.
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  ASSERT_GE(bytes.size(), 2500u);
  // The stream starts on a frame boundary: consecutive counters, good sums.
  for (size_t f = 0; f + 1 < 100; ++f) {
    // The cast makes the step from 65535 to 0 count as consecutive.
    EXPECT_EQ(Counter(&bytes[(f + 1) * 25]), static_cast<uint16_t>(Counter(&bytes[f * 25]) + 1));
    EXPECT_EQ(bytes[f * 25 + 24], Sum(&bytes[f * 25], 25));
  }
  // Its status block reports on each input the sensor whose physiology the
  // input carries.
  for (int i = 0; i < 200 && bytes.size() < 25 * 256; ++i) {
    uint8_t chunk[4096];
    if (!client.WaitReadable(100)) continue;
    const long got = client.Receive(chunk, sizeof chunk);
    ASSERT_GE(got, 0);
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  ASSERT_GE(bytes.size(), 25u * 256);
  std::array<uint8_t, 10> sensorTypes{};
  for (size_t f = 0; f < 256; ++f) {
    // 256 frames hold two turns of the 128-byte block, so the ten sensor bytes at 36 to 45 turn up
    // wherever the stream began. 65536 is a multiple of 128, so the wrapped counter gives the same
    // index as the full sequence.
    const size_t index = Counter(&bytes[f * 25]) % 128;
    if (index >= 36 && index < 46) sensorTypes[index - 36] = bytes[f * 25 + 3];
  }
  EXPECT_EQ(sensorTypes, sim::kPhysiologySensorTypes);
  EXPECT_EQ(program.Stop(), 0);
}

TEST(SimulatorProgram, RefusesBadArgumentsSayingWhy) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--model", "ten"}, "unknown model 'ten'"},
      {{"--colour", "red"}, "unknown option '--colour'"},
      {{"--seconds"}, "option '--seconds' needs a value"},
      {{"--seconds", "1e30"}, "bad --seconds '1e30'"},
      {{"--seconds", "inf"}, "bad --seconds 'inf'"},
      {{"--seconds", "nan"}, "bad --seconds 'nan'"},
      {{"--seconds", "-5"}, "bad --seconds '-5'"},
      {{"--seconds", "0"}, "bad --seconds '0'"},
      {{"--seconds", "ten"}, "bad --seconds 'ten'"},
      {{"--seconds", "5s"}, "bad --seconds '5s'"},
      {{"--transport", "tcp:99999"}, "bad transport 'tcp:99999'"},
      {{"--transport", "tcp:-1"}, "bad transport 'tcp:-1'"},
      {{"--transport", "tcpx"}, "bad transport 'tcpx'"},
      {{"--transport", "udp:70000"}, "bad transport 'udp:70000'"},
      {{"--transport", "udp:0"}, "bad transport 'udp:0'"},
      {{"--transport", "udp:"}, "bad transport 'udp:'"},
      {{"--transport", "raw:"}, "bad transport 'raw:'"},
      {{"--corrupt-every", "0"}, "bad --corrupt-every '0'"},
      {{"--corrupt-every", "often"}, "bad --corrupt-every 'often'"},
      {{"--model", "zentr", "--edf", "x.edf"}, "--edf plays on the flex, pro and pro8 models only"},
      {{"--impedance", "15,25,29"}, "bad --impedance '15,25,29'"},
      {{"--impedance", "15,25,29,5,1"}, "bad --impedance '15,25,29,5,1'"},
      {{"--impedance", "15,,29,5"}, "bad --impedance '15,,29,5'"},
      {{"--impedance", "15,25,29,-5"}, "bad --impedance '15,25,29,-5'"},
      {{"--model", "brevant", "--impedance", "15,25,29,5"}, "--impedance plays on the flex, pro and pro8 models only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Errors are merged into the pipe so that the message and the usage text can both be searched
    // in one output.
    Program program(c.args, true);
    const std::string output = program.All();
    EXPECT_EQ(program.Wait(), 2);
    EXPECT_NE(output.find(std::string("aurelon-encoder-sim: ") + c.message), std::string::npos) << output;
    EXPECT_NE(output.find("usage: aurelon-encoder-sim"), std::string::npos);
  }
}

TEST(Servers, PseudoTerminalCarriesTheStream) {
  sim::AurelonStream stream(sim::AurelonSettings{});
  sim::PtyEncoderServer server(stream);
  ASSERT_TRUE(server.Start());
  EXPECT_FALSE(server.SlavePath().empty());
  for (int i = 0; i < 200 && server.Pump().FramesSent() < 100; ++i) usleep(5000);
  EXPECT_GE(server.Pump().FramesSent(), 100u);
  server.Stop();
}

// A consumer holding the stream to its own pace: however fast the pump
// runs, it makes no frame past the limit until the limit is raised.
TEST(Servers, AHeldStreamMakesNoFramePastItsLimit) {
  sim::AurelonStream stream(sim::AurelonSettings{});
  sim::StreamPump pump(stream);
  pump.SetSpeed(1000.0);  // a batch would hold thousands of frames
  // Set before Start, so that even the first batch is held.
  pump.LimitFrames(100);
  pump.Start([](const uint8_t*, size_t) { return true; });
  for (const uint64_t limit : {100u, 300u}) {
    pump.LimitFrames(limit);
    for (int i = 0; i < 200 && pump.FramesMade() < limit; ++i) usleep(5000);
    // Reaching the limit is not proof of stopping there: one more pass gives the pump the chance
    // to overshoot before the counts are compared. The second turn, from 100 to 300, shows that a
    // raised limit sets it going again.
    ASSERT_TRUE(pump.AwaitPass()) << "the pump stopped";  // it has looked again since
    EXPECT_EQ(pump.FramesMade(), limit);
    EXPECT_EQ(pump.FramesSent(), limit);
  }
  pump.Stop();
}

// A receiver that stops reading fills the line; the device goes on sending
// and the receiver, reading again, finds the stream still coming.
TEST(Servers, ThePseudoTerminalStreamOutlastsAReceiverThatStopsReading) {
  sim::AurelonStream stream(sim::AurelonSettings{});
  sim::PtyEncoderServer server(stream);
  server.Pump().SetSpeed(10.0);  // the line fills in a fraction of a second
  ASSERT_TRUE(server.Start());
  // O_NONBLOCK makes a read on an empty line return at once, which the draining loop below needs
  // to end. O_NOCTTY keeps the terminal from becoming the test's controlling one.
  const int receiver = ::open(server.SlavePath().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(receiver, 0);
  // The line has been full: the device has offered bytes it had no room for.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (server.BytesLost() == 0 && std::chrono::steady_clock::now() < deadline) usleep(5000);
  EXPECT_GT(server.BytesLost(), 0u) << "the device waited for the receiver";
  // A whole pass after that: the device went on past the full line.
  EXPECT_TRUE(server.Pump().AwaitPass()) << "the device stopped at the full line";
  EXPECT_TRUE(server.Pump().IsRunning());
  uint8_t buffer[4096];
  // Empties the backlog from the pause, so that what is read afterwards was sent later.
  while (::read(receiver, buffer, sizeof buffer) > 0) {
  }
  const uint64_t before = server.Pump().FramesSent();
  ssize_t fresh = 0;
  // Tries up to 400 times with 5 ms between, about two seconds; a read of -1 means nothing has
  // come yet.
  for (int i = 0; i < 400 && fresh <= 0; ++i, usleep(5000)) fresh = ::read(receiver, buffer, sizeof buffer);
  EXPECT_GT(fresh, 0) << "nothing came after the pause";
  EXPECT_GT(server.Pump().FramesSent(), before);
  ::close(receiver);
  server.Stop();
}

}  // namespace
