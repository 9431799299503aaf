// The transport of a sensor behind a serial port (a receiver plugged into
// the computer): opens and configures the port and, on a reader thread of
// its own, hands every received chunk to the data callback, so a Zentr
// receiver on a serial port streams. Nothing is ever written to the port,
// and the link never reports a change of its own.
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "devices/wireless/CommunicationInterface.h"
#include "io/SerialDevice.h"

namespace QZR {

struct SerialParameters {
  std::u16string deviceId;  // "COM3", or the kernel's name of the port
  int32_t dataBits = 0;
  int32_t baudRate = 0;
  int32_t parity = 0;    // 0 none, 1 odd, 2 even, 3 mark, 4 space
  int32_t stopBits = 0;  // 0 one, 1 one and a half, 2 two
};

class SerialComm final : public CommunicationInterface {
 public:
  SerialComm() : CommunicationInterface(1) {}
  ~SerialComm() override { Close(); }

  bool SetNotifications(bool enable) override { return notificationsEnabled = enable; }
  // 0 when open (or already open), 2 when the port cannot be opened or set.
  int32_t Open() override;
  int32_t Close() override;
  bool IsConnected() override { return device_.IsOpen(); }
  int32_t SetSerialParameters(const SerialParameters& parameters) override;

 private:
  void Read();

  SerialParameters parameters_;
  io::SerialDevice device_;
  std::thread reader_;
  std::atomic<bool> stop_{false};
};

}  // namespace QZR
