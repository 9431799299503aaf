// aurelon-encoder-sim: serves a generated encoder stream so that the suite
// can run a live session on a machine without an encoder.
//
//   aurelon-encoder-sim --model flex|pro|pro8 --transport tcp[:PORT] | udp:PORT | pty | raw:FILE
//                       [--seconds N] [--serial TEXT] [--corrupt-every N] [--edf FILE]
//
// With --edf the channels A to J play the first ten signals of an EDF
// recording (their digital values as raw counts) instead of test ramps.
// It prints the connection name to give the suite and serves until stopped
// (Ctrl-C) or for N seconds; "raw:FILE" writes N seconds (default 10) of the
// stream to FILE and ends.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "devices/simulators/AurelonStream.h"
#include "devices/simulators/EdfSignals.h"
#include "devices/simulators/EncoderServers.h"

namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) { g_stop = true; }

int Usage() {
  std::fprintf(stderr,
               "usage: aurelon-encoder-sim --model flex|pro|pro8 --transport tcp[:PORT]|udp:PORT|pty|raw:FILE\n"
               "                           [--seconds N] [--serial TEXT] [--corrupt-every N] [--edf FILE]\n");
  return 2;
}

struct Options {
  sim::AurelonModel model = sim::AurelonModel::Flex;
  std::string transport = "tcp";
  double seconds = 0;
  std::string serial = "DA000001";
  int corruptEvery = 0;
  std::string edf;
};

bool Parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (!value) return false;
    ++i;
    if (arg == "--model") {
      const std::string model = value;
      if (model == "flex") options.model = sim::AurelonModel::Flex;
      else if (model == "pro") options.model = sim::AurelonModel::Pro;
      else if (model == "pro8") options.model = sim::AurelonModel::Pro8;
      else return false;
    } else if (arg == "--transport") {
      options.transport = value;
    } else if (arg == "--seconds") {
      options.seconds = std::atof(value);
    } else if (arg == "--serial") {
      options.serial = value;
    } else if (arg == "--edf") {
      options.edf = value;
    } else if (arg == "--corrupt-every") {
      options.corruptEvery = std::atoi(value);
    } else {
      return false;
    }
  }
  return true;
}

// Serves until a signal or the time is up; injects a bad checksum every N
// seconds when asked.
void ServeUntilStopped(sim::StreamPump& pump, const Options& options) {
  const auto start = std::chrono::steady_clock::now();
  auto lastCorruption = start;
  while (!g_stop && pump.IsRunning()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto now = std::chrono::steady_clock::now();
    if (options.seconds > 0 && std::chrono::duration<double>(now - start).count() >= options.seconds) break;
    if (options.corruptEvery > 0 && now - lastCorruption >= std::chrono::seconds(options.corruptEvery)) {
      pump.WithStream([](sim::AurelonStream& stream) { stream.CorruptNextChecksum(); });
      lastCorruption = now;
    }
  }
  std::fprintf(stderr, "served %llu frames\n", static_cast<unsigned long long>(pump.FramesSent()));
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) return Usage();
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGPIPE, SIG_IGN);

  sim::AurelonSettings settings;
  settings.model = options.model;
  settings.serial = options.serial;
  sim::EdfSignals edf;
  if (!options.edf.empty() && !edf.Load(options.edf)) {
    std::fprintf(stderr, "cannot read EDF file %s\n", options.edf.c_str());
    return 1;
  }
  sim::AurelonStream stream(settings, options.edf.empty() ? sim::SampleSource(sim::RampSample)
                                                          : sim::EdfSampleSource(edf, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  const std::string& transport = options.transport;

  if (transport.rfind("raw:", 0) == 0) {
    const std::string path = transport.substr(4);
    const double seconds = options.seconds > 0 ? options.seconds : 10;
    if (!sim::WriteRawFile(path, stream, static_cast<size_t>(seconds * sim::AurelonStream::kFrameRate))) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
    return 0;
  }
  if (transport.rfind("tcp", 0) == 0) {
    const uint16_t port = transport.size() > 4 ? static_cast<uint16_t>(std::atoi(transport.c_str() + 4)) : 0;
    sim::TcpEncoderServer server(stream);
    if (!server.Start(port)) {
      std::fprintf(stderr, "cannot listen on port %u\n", port);
      return 1;
    }
    std::printf("TCP:127.0.0.1:%u\n", server.Port());
    std::fflush(stdout);
    while (!g_stop && !server.ClientConnected()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (server.ClientConnected()) ServeUntilStopped(server.Pump(), options);
    server.Stop();
    return 0;
  }
  if (transport.rfind("udp:", 0) == 0) {
    const auto port = static_cast<uint16_t>(std::atoi(transport.c_str() + 4));
    sim::UdpEncoderSender sender(stream);
    if (port == 0 || !sender.Start(port)) return Usage();
    std::printf("UDP:%u\n", port);
    std::fflush(stdout);
    ServeUntilStopped(sender.Pump(), options);
    sender.Stop();
    return 0;
  }
  if (transport == "pty") {
    sim::PtyEncoderServer server(stream);
    if (!server.Start()) {
      std::fprintf(stderr, "no pseudo-terminal available\n");
      return 1;
    }
    std::printf("%s\n", server.SlavePath().c_str());
    std::fprintf(stderr, "map it to a port, e.g. AURELON_COM_PORTS=COM9=%s\n", server.SlavePath().c_str());
    std::fflush(stdout);
    ServeUntilStopped(server.Pump(), options);
    server.Stop();
    return 0;
  }
  return Usage();
}
