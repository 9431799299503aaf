/*
 * Wraps IPv4 TCP and UDP sockets in a movable object that owns one descriptor, -1 meaning none.
 * The functions that make a socket return an empty one on failure, and a non-blocking one on
 * success. Sending and receiving therefore do not wait; WaitReadable and Accept do, for as long as
 * the caller allows. Peer addresses and ports are in host byte order, converted at the system
 * calls.
 */
#include "io/Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace io {
namespace {

// Reads the flags first, since F_SETFL replaces the whole set.
void MakeNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

sockaddr_in Loopback(uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

Socket Failed(int fd, int* error) {
  // Copied before the close, which may change errno.
  if (error) *error = errno;
  if (fd >= 0) ::close(fd);
  return Socket();
}

}  // namespace

Socket::~Socket() { Close(); }

// The source is left with -1, so its destructor closes nothing.
Socket::Socket(Socket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

Socket& Socket::operator=(Socket&& other) noexcept {
  // Without this test, assigning a socket to itself would close the descriptor it is to keep.
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void Socket::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

Socket Socket::ConnectTcp(const std::string& host, uint16_t port, int* error) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  // A dotted address is used as it is; anything else goes to the resolver, whose first IPv4 result
  // is taken.
  if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) {
      // getaddrinfo reports through its return value, so errno is given a definite value for
      // Failed to pass on.
      errno = EINVAL;
      return Failed(-1, error);
    }
    address.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
    ::freeaddrinfo(found);
  }
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return Failed(fd, error);
  // Connects while the socket still blocks, so the outcome is known here; a non-blocking connect
  // would usually return EINPROGRESS.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return Failed(fd, error);
  // Small writes go out at once instead of being gathered into larger segments.
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  MakeNonBlocking(fd);
  return Socket(fd);
}

Socket Socket::ListenTcp(uint16_t port, int* error, bool anyAddress) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return Failed(fd, error);
  // Lets a listener take its port again while closed connections of an earlier one are still in
  // TIME_WAIT.
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  // Only this machine can connect unless anyAddress is set. With port 0 the system picks a free
  // port, which LocalPort then tells.
  sockaddr_in address = Loopback(port);
  if (anyAddress) address.sin_addr.s_addr = htonl(INADDR_ANY);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, SOMAXCONN) != 0)
    return Failed(fd, error);
  MakeNonBlocking(fd);
  return Socket(fd);
}

Socket Socket::BindUdp(uint16_t port, int* error) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return Failed(fd, error);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return Failed(fd, error);
  MakeNonBlocking(fd);
  return Socket(fd);
}

uint16_t Socket::LocalPort() const {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) return 0;
  return ntohs(address.sin_port);
}

bool Socket::WaitReadable(int waitMs) const {
  pollfd waiter{fd_, POLLIN, 0};
  // Also true after a hang-up or an error, which poll reports unasked; the next receive shows
  // which it was. A negative time waits without limit.
  return ::poll(&waiter, 1, waitMs) > 0;
}

PeerAddress Socket::LocalAddress() const {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) return {};
  return {ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

Socket Socket::Accept(int waitMs, PeerAddress* peer) {
  if (!WaitReadable(waitMs)) return Socket();
  sockaddr_in address{};
  socklen_t size = sizeof address;
  // On Linux an accepted socket does not inherit the listener's non-blocking mode, so it is asked
  // for here.
  const int fd = ::accept4(fd_, reinterpret_cast<sockaddr*>(&address), &size, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (fd < 0) return Socket();
  if (peer) *peer = {ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return Socket(fd);
}

long Socket::Receive(void* buffer, size_t count) {
  const ssize_t got = ::recv(fd_, buffer, count, MSG_NOSIGNAL);
  if (got > 0) return got;
  if (got == 0 && count > 0) {
    // An orderly close of a stream: the peer is gone.
    int type = 0;
    socklen_t size = sizeof type;
    ::getsockopt(fd_, SOL_SOCKET, SO_TYPE, &type, &size);
    // A zero from a stream means that the peer closed, but from a datagram socket it is an empty
    // datagram. The close becomes an error so that 0 can keep meaning that nothing has arrived.
    if (type == SOCK_STREAM) {
      errno = ECONNRESET;
      return -1;
    }
    return 0;
  }
  if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return 0;
  return -1;
}

long Socket::ReceiveFrom(void* buffer, size_t count, PeerAddress* from) {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  // MSG_TRUNC makes the result the datagram's full length: 1500 bytes read into a buffer of 512
  // return 1500 with 512 stored. A result above count thus tells that the rest was cut off.
  const ssize_t got =
      ::recvfrom(fd_, buffer, count, MSG_TRUNC | MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&address), &size);
  if (got < 0) return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : -1;
  if (from) *from = {ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
  return got;
}

long Socket::NextDatagramSize() {
  char probe = 0;
  // Peeking leaves the datagram in the queue, and MSG_TRUNC gives its whole length though one byte
  // is copied. With nothing waiting the result is -1, as on an error.
  const ssize_t size = ::recv(fd_, &probe, 1, MSG_PEEK | MSG_TRUNC | MSG_DONTWAIT);
  return size < 0 ? -1 : size;
}

long Socket::Send(const void* bytes, size_t count) {
  // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that could end the
  // process. Fewer bytes than count may be taken; the caller sends the rest.
  const ssize_t put = ::send(fd_, bytes, count, MSG_NOSIGNAL);
  if (put >= 0) return put;
  return (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
}

long Socket::SendToLoopback(const void* bytes, size_t count, uint16_t port) {
  sockaddr_in address = Loopback(port);
  return ::sendto(fd_, bytes, count, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&address), sizeof address);
}

long Socket::SendToSelf(const void* bytes, size_t count) { return SendToLoopback(bytes, count, LocalPort()); }

int Socket::ReceiveBufferSize(int size) {
  // A size of 0 or less only asks. Linux doubles the value it is given, so a request for 8192
  // normally reads back as 16384.
  if (size > 0) ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
  int current = 0;
  socklen_t length = sizeof current;
  ::getsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &current, &length);
  return current;
}

}  // namespace io
