// A Bluetooth source without a radio: one paired recorder ("Tessaly_BT0001")
// and a speaker; connecting to the recorder gives one end of a socket pair
// whose other end a simulated recorder serves.
#pragma once

#include <sys/socket.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <vector>

#include "devices/simulators/WearableRecorderSim.h"
#include "io/BluetoothSource.h"

namespace orvotest {

// Paired recorders whose serial link is one end of a socket pair, a
// simulated recorder serving the other.
class FakeBluetooth : public io::BluetoothSource {
 public:
  FakeBluetooth() { io::SetBluetoothSource(this); }
  ~FakeBluetooth() override {
    io::SetBluetoothSource(nullptr);
    for (auto& r : recorders_) r->Stop();
  }
  std::vector<uint64_t> AuthenticatedDevices() override { return {0xA1, 0xA2}; }
  std::vector<io::BluetoothSerialLink> SerialLinks() override { return {}; }
  std::vector<io::BluetoothDevice> PairedDevices() override {
    return {{0xA1, "Tessaly_BT0001"}, {0xA2, "Speaker"}};
  }
  // The session files each recorder keeps as stored sessions.
  void SetStoredSessions(std::vector<std::vector<uint8_t>> sessions) {
    std::lock_guard guard(lock_);
    sessions_ = std::move(sessions);
  }
  int ConnectSerialPort(uint64_t address, int* error) override {
    int fds[2];
    if (address != 0xA1 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
      *error = EHOSTDOWN;
      return -1;
    }
    std::lock_guard guard(lock_);
    auto recorder = std::make_unique<sim::WearableRecorderSim>("BT0001");
    for (const auto& session : sessions_) recorder->AddStoredSession(session);
    recorder->ServeDescriptor(fds[1]);
    recorders_.push_back(std::move(recorder));
    return fds[0];
  }
  sim::WearableRecorderSim& Last() {
    std::lock_guard guard(lock_);
    return *recorders_.back();
  }

 private:
  std::mutex lock_;
  std::vector<std::unique_ptr<sim::WearableRecorderSim>> recorders_;
  std::vector<std::vector<uint8_t>> sessions_;
};

}  // namespace orvotest
