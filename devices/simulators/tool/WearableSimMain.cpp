// aurelon-wearable-sim: a wearable recorder that the link library reaches
// through its emulator, so that the suite can list and open a recorder on a
// machine without one.
//
//   aurelon-wearable-sim --transport tcp:PORT --serial TEXT [--no-heartbeat]
//                        [--session FILE]...
//
// It prints the port it serves on and serves one client after another
// until stopped (Ctrl-C or SIGTERM). It streams after "StartStreaming", and
// each --session names a wearable session file it keeps as a stored session.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "devices/simulators/WearableRecorderSim.h"

namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) { g_stop = true; }

void PrintUsage() {
  std::fprintf(stderr,
               "usage: aurelon-wearable-sim --transport tcp:PORT --serial TEXT [--no-heartbeat] [--session FILE]...\n");
}

bool ReadFile(const char* path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// "tcp:PORT" with a whole port number up to 65535 (0 picks a free one).
bool ParsePort(const std::string& text, uint16_t& port) {
  if (text.rfind("tcp:", 0) != 0) return false;
  const std::string digits = text.substr(4);
  if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  const long value = std::strtol(digits.c_str(), nullptr, 10);
  if (value > 65535) return false;
  port = static_cast<uint16_t>(value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  uint16_t port = 0;
  bool havePort = false;
  std::string serial = "TS000001";
  bool heartbeats = true;
  std::vector<std::vector<uint8_t>> sessions;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--transport" && i + 1 < argc) {
      havePort = ParsePort(argv[++i], port);
      if (!havePort) {
        PrintUsage();
        return 2;
      }
    } else if (arg == "--serial" && i + 1 < argc) {
      serial = argv[++i];
    } else if (arg == "--no-heartbeat") {
      heartbeats = false;
    } else if (arg == "--session" && i + 1 < argc) {
      std::vector<uint8_t> bytes;
      if (!ReadFile(argv[++i], bytes)) {
        std::fprintf(stderr, "aurelon-wearable-sim: cannot read %s\n", argv[i]);
        return 2;
      }
      sessions.push_back(std::move(bytes));
    } else {
      PrintUsage();
      return 2;
    }
  }
  if (!havePort) {
    PrintUsage();
    return 2;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  sim::WearableRecorderSim recorder(serial);
  recorder.SetHeartbeats(heartbeats);
  for (auto& session : sessions) recorder.AddStoredSession(std::move(session));
  if (!recorder.ListenTcp(port)) {
    std::fprintf(stderr, "aurelon-wearable-sim: cannot listen on port %u\n", port);
    return 1;
  }
  std::printf("tcp:%u\n", recorder.Port());
  std::fflush(stdout);
  while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  recorder.Stop();
  return 0;
}
