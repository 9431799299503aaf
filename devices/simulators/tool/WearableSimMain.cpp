// aurelon-wearable-sim: a wearable recorder that the link library reaches
// through its emulator, so that the suite can list and open a recorder on a
// machine without one.
//
//   aurelon-wearable-sim --transport tcp:PORT --serial TEXT [--no-heartbeat]
//
// It prints the port it serves on and serves one client after another
// until stopped (Ctrl-C or SIGTERM).
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "devices/simulators/WearableRecorderSim.h"

namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) { g_stop = true; }

void PrintUsage() { std::fprintf(stderr, "usage: aurelon-wearable-sim --transport tcp:PORT --serial TEXT [--no-heartbeat]\n"); }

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
