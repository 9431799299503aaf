// aurelon-trainer-sim: serves simulated EMG trainers, one per socket, until
// it is stopped. List the sockets in AURELON_HID_DEVICES for the programs
// that should find them.
//
//   aurelon-trainer-sim SOCKET[=SERIAL] ...
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "devices/simulators/EmgTrainerSim.h"

namespace {

volatile std::sig_atomic_t stopped = 0;

void Stop(int) { stopped = 1; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: aurelon-trainer-sim SOCKET[=SERIAL] ...\n");
    return 2;
  }
  std::signal(SIGTERM, Stop);
  std::signal(SIGINT, Stop);
  std::vector<std::unique_ptr<sim::HidSimulatorServer>> servers;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const size_t equals = argument.find('=');
    sim::EmgTrainerConfig config;
    if (equals != std::string::npos) {
      config.serial.clear();
      for (char c : argument.substr(equals + 1)) config.serial.push_back(static_cast<char16_t>(c));
    }
    servers.push_back(std::make_unique<sim::HidSimulatorServer>(argument.substr(0, equals),
                                                                std::make_shared<sim::EmgTrainerSim>(config)));
    if (!servers.back()->Listening()) {
      std::fprintf(stderr, "cannot listen at %s\n", argument.c_str());
      return 1;
    }
  }
  std::printf("ready\n");
  std::fflush(stdout);
  while (!stopped) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return 0;
}
