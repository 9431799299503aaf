// A transport for the wireless library's tests: the test switches its
// connection and sends what its notifications carry.
#pragma once

#include <atomic>
#include <vector>

#include "devices/wireless/CommunicationInterface.h"

namespace zentrtest {

// A link whose connection the test switches and whose notifications carry
// what the test sends.
class TestTransport final : public QZR::CommunicationInterface {
 public:
  TestTransport() : CommunicationInterface(2) {}
  bool SetNotifications(bool enable) override {
    notificationsEnabled = enable;
    enables += enable;
    streaming = enable;
    return true;
  }
  int32_t Open() override {
    connected = true;
    opens++;
    // As a real link does, it may report the connection at once, on the
    // opener's thread.
    if (reportOnOpen) statusCallback(this, 1, userData);
    return 0;
  }
  int32_t Close() override { return connected = false, 0; }
  bool IsConnected() override { return connected; }
  void Send(const std::vector<uint8_t>& bytes) {
    // The stream is switched on after the device has installed its
    // callbacks, so that the flag orders them before this thread's use.
    if (streaming) dataCallback(this, bytes.data(), static_cast<int32_t>(bytes.size()), userData);
  }
  void Drop() {
    connected = false;
    statusCallback(this, 0, userData);
  }
  // The link reports that it is connected.
  void ReportConnected() { statusCallback(this, 1, userData); }
  std::atomic<bool> connected{false};
  std::atomic<bool> streaming{false};
  int opens = 0;
  bool reportOnOpen = false;
  std::atomic<int> enables{0};  // times the stream was switched on
};

}  // namespace zentrtest
