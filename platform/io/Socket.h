// A BSD socket with the few operations the network links and their
// simulators need. Sockets are non-blocking after they are set up, so that a
// poll never waits; only a TCP connect blocks, as the suite expects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace io {

// An IPv4 address and port in host byte order.
struct PeerAddress {
  uint32_t address = 0;
  uint16_t port = 0;
};

class Socket {
 public:
  Socket() = default;
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket();
  Socket(Socket&& other) noexcept;
  Socket& operator=(Socket&& other) noexcept;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  // Connects to a dotted IPv4 address or a host name (resolved); blocks.
  static Socket ConnectTcp(const std::string& host, uint16_t port, int* error);
  // Listens on the loopback address, or on every address of the machine
  // when anyAddress is set (port 0 picks a free port).
  static Socket ListenTcp(uint16_t port, int* error, bool anyAddress = false);
  // A datagram socket bound to any interface (port 0 picks one).
  static Socket BindUdp(uint16_t port, int* error);

  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  void Close();
  // The local port the socket is bound to.
  uint16_t LocalPort() const;
  // Accepts one waiting connection (non-blocking); closed socket when none.
  // The peer's address, when asked, is written on success.
  Socket Accept(int waitMs, PeerAddress* peer = nullptr);
  // The local address and port the socket is bound to.
  PeerAddress LocalAddress() const;
  // Bytes received, 0 when nothing waits, -1 on failure or when the peer
  // closed a stream; errno tells.
  long Receive(void* buffer, size_t count);
  // Bytes sent (may be fewer than asked), -1 on failure.
  long Send(const void* bytes, size_t count);
  // Receives one datagram and says where it came from: its whole size
  // (which may exceed count: the rest is lost), 0 when none waits, -1 on
  // failure.
  long ReceiveFrom(void* buffer, size_t count, PeerAddress* from);
  // Size of the datagram waiting to be read, or -1 when none waits.
  long NextDatagramSize();
  // Sends one datagram to the loopback address at a port.
  long SendToLoopback(const void* bytes, size_t count, uint16_t port);
  // Sends one datagram to the socket's own bound port on the loopback address.
  long SendToSelf(const void* bytes, size_t count);
  // Waits until something can be read; false on time-out.
  bool WaitReadable(int waitMs) const;
  // Size of the receive buffer; sets it when size > 0.
  int ReceiveBufferSize(int size = 0);

 private:
  int fd_ = -1;
};

}  // namespace io
