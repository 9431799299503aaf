// Serving a generated encoder stream the ways the suite reaches encoders:
// a ".RAW" file, a loopback TCP server, UDP datagrams, the maker's USB
// interface unit on the fake FTDI device list or on a pseudo-terminal, or a
// pseudo-terminal as a serial line.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>
#include <string>

#include "devices/simulators/AurelonStream.h"
#include "devices/simulators/StreamPump.h"
#include "devices/simulators/UsbUnitCommands.h"
#include "io/FakeFtdi.h"
#include "io/PseudoTerminal.h"
#include "io/Socket.h"

namespace sim {

// Writes `frames` frames of the stream to a raw recording file, in constant
// memory however long the recording.
bool WriteRawFile(const std::string& path, EncoderStream& stream, uint64_t frames);

// Listens on a loopback port and streams to the first client in real time.
// The client's event output commands (29 on, 30 off) are echoed in the
// frames' status byte, as the encoder does; its switch output commands
// (9 on, 10 off, each followed by 18 and 19) are kept for a test to read.
class TcpEncoderServer {
 public:
  explicit TcpEncoderServer(EncoderStream& stream) : pump_(stream) {}
  ~TcpEncoderServer() { Stop(); }
  // Port 0 picks a free port; false when the port cannot be had.
  bool Start(uint16_t port = 0);
  void Stop();
  uint16_t Port() const { return port_; }
  StreamPump& Pump() { return pump_; }
  bool ClientConnected() const { return connected_; }
  // The first bytes of the switch commands received so far, oldest first.
  std::vector<uint8_t> SwitchBytes() const;

 private:
  void AcceptLoop();
  void TakeCommandByte(uint8_t byte);

  StreamPump pump_;
  io::Socket listener_;
  io::Socket client_;
  std::thread acceptor_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> connected_{false};
  uint16_t port_ = 0;
  mutable std::mutex commandsLock_;
  std::vector<uint8_t> pendingSwitch_;
  std::vector<uint8_t> switchBytes_;
};

// Sends the stream as datagrams to a loopback port.
class UdpEncoderSender {
 public:
  explicit UdpEncoderSender(EncoderStream& stream) : pump_(stream) {}
  bool Start(uint16_t targetPort);
  void Stop() { pump_.Stop(); }
  StreamPump& Pump() { return pump_; }

 private:
  StreamPump pump_;
  io::Socket socket_;
};

// The maker's USB interface unit as a fake FTDI device (UsbUnitCommands.h).
class FakeUsbInterfaceUnit {
 public:
  FakeUsbInterfaceUnit(AurelonStream& stream, std::string serialNumber = "QZU00001",
                       uint32_t firmwareVersion = 0x02010005);
  std::shared_ptr<io::FakeFtdiUnit> Device() const { return device_; }
  StreamPump& Pump() { return commands_.Pump(); }
  // Makes the unit answer `command` with `answer` instead of its own answer
  // (a stop still stops the stream): damaged answers, or a unit running its
  // loader ("QZR_LDR" to 21, its information to 86). An answer to 23 stands
  // for a unit with no encoder behind it: no stream format starts a stream.
  void SetAnswer(uint8_t command, std::vector<uint8_t> answer) { commands_.SetAnswer(command, std::move(answer)); }

 private:
  std::shared_ptr<io::FakeFtdiUnit> device_;
  UsbUnitCommands commands_;
};

// The maker's USB interface unit on a pseudo-terminal, whose slave path a
// tty converter of the FTDI calls stands for (AURELON_FTDI_TTYS, with the
// unit's USB ids): the unit answers the command bytes the suite writes to
// it and streams its encoder when its stream format is selected.
class PtyUsbInterfaceUnit {
 public:
  explicit PtyUsbInterfaceUnit(AurelonStream& stream);
  ~PtyUsbInterfaceUnit() { Stop(); }
  bool Start();
  void Stop();
  const std::string& SlavePath() const { return pty_.SlavePath(); }
  StreamPump& Pump() { return commands_.Pump(); }

 private:
  void ReadCommands();

  io::PseudoTerminal pty_;
  UsbUnitCommands commands_;
  std::thread reader_;
  std::atomic<bool> stop_{false};
};

// Streams into a pseudo-terminal whose slave path the suite opens as a
// serial port, while the port is set to the device's line speed.
class PtyEncoderServer {
 public:
  explicit PtyEncoderServer(EncoderStream& stream) : stream_(stream), pump_(stream) {}
  ~PtyEncoderServer() { pump_.Stop(); }
  bool Start();
  void Stop() { pump_.Stop(); }
  const std::string& SlavePath() const { return pty_.SlavePath(); }
  StreamPump& Pump() { return pump_; }
  // The bytes the line had no room for: a receiver that stopped reading
  // has let it fill.
  uint64_t BytesLost() const { return pty_.BytesLost(); }

 private:
  EncoderStream& stream_;
  io::PseudoTerminal pty_;
  StreamPump pump_;
};

}  // namespace sim
