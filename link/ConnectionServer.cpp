/*
 * One wait thread polls a wake eventfd, the listener and every client socket, and it alone
 * accepts, reads and removes clients while the server runs. Callers send from their own threads
 * under the list lock, writing straight to the sockets; what a socket does not take at once is
 * left to the wait thread, which the eventfd rouses. Packets are also stored for replay to clients
 * that become ready later. Where both locks are needed, the list lock is taken before the store
 * lock.
 */
#include "link/ConnectionServer.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "win32/Utf.h"

namespace qzlink {
namespace {

int PendingError(int fd) {
  int error = 0;
  socklen_t size = sizeof error;
  ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
  return error;
}

// Types that keep one packet per identifier; other kept types hold one packet in all. Type 4 sent
// for identifiers 1 and 2 fills two slots, while a kept type not named here would hold just the
// later packet.
bool KeptByIdentifier(int32_t type) { return type == 4 || type == 5 || type == 7 || type == 8; }

}  // namespace

bool ConnectionServer::Start(uint16_t port) {
  if (running_.load()) return true;
  // Run also ends on a poll or listener error, leaving the thread joinable; assigning a new thread
  // over it would terminate the process.
  if (thread_.joinable()) thread_.join();  // a wait thread that ended by itself
  {
    std::lock_guard lock(listLock_);
    clients_.clear();
  }
  viewers_ = ViewerComputers::Load();
  int error = 0;
  listener_ = io::Socket::ListenTcp(port, &error, viewers_.Named());
  if (!listener_.IsOpen()) return false;
  if (wake_ < 0) wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake_ < 0) {
    listener_.Close();
    return false;
  }
  // Both flags are set before the thread exists: Run would leave at once on an old stop flag, and
  // a late store to running_ could overwrite the false that CleanUp sets.
  stopping_ = false;
  running_ = true;
  thread_ = std::thread(&ConnectionServer::Run, this);
  return true;
}

ConnectionServer::~ConnectionServer() {
  Stop();
  if (wake_ >= 0) ::close(wake_);
}

// The flag is set before the wake, since a thread woken first could find it still false and go
// back into a poll without timeout.
void ConnectionServer::Stop() {
  if (!thread_.joinable()) return;
  stopping_ = true;
  Wake();
  thread_.join();
}

void ConnectionServer::Wake() {
  const uint64_t one = 1;
  if (wake_ < 0) return;
  [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
}

void ConnectionServer::Run() {
  std::vector<pollfd> waits;
  std::vector<Client*> watched;
  while (!stopping_.load()) {
    waits.assign({{wake_, POLLIN, 0}, {listener_.Fd(), POLLIN, 0}});
    watched.clear();
    {
      std::lock_guard lock(listLock_);
      // The raw pointers stay valid after the lock is released because clients are removed on this
      // thread alone. POLLOUT is asked for only while output waits; an idle socket is nearly
      // always writable and would keep poll returning.
      for (const auto& client : clients_) {
        const short events = static_cast<short>(POLLIN | (client->output.Waiting() ? POLLOUT : 0));
        waits.push_back({client->socket.Fd(), events, 0});
        watched.push_back(client.get());
      }
    }
    if (::poll(waits.data(), waits.size(), -1) < 0) {
      if (errno == EINTR) continue;
      std::printf("\nError occurred while executing select(): %ld.", static_cast<long>(errno));
      break;
    }
    // Reading resets the eventfd's counter, so several wakes merge into one; left unread, it would
    // make every later poll return at once.
    if (waits[0].revents != 0) {
      uint64_t count = 0;
      [[maybe_unused]] auto read = ::read(wake_, &count, sizeof count);
    }
    if (waits[1].revents & (POLLERR | POLLNVAL)) {
      std::printf("\nError occurred while accepting socket: %ld.", static_cast<long>(PendingError(listener_.Fd())));
      break;
    }
    if (waits[1].revents & POLLIN) AcceptClient();
    // Client i sits at waits[i + 2], after the wake and listener entries. A client accepted just
    // above is not in watched and is first polled in the next round.
    for (size_t i = 0; i < watched.size(); ++i) {
      const short events = waits[i + 2].revents;
      Client* client = watched[i];
      // A dropped client is removed even if its socket reports nothing, which is why Deliver wakes
      // this thread after an overflow.
      bool keep = !client->dropped;
      if (keep && (events & POLLOUT)) keep = FlushClient(*client);
      if (keep && (events & (POLLIN | POLLHUP))) keep = ReadClient(*client);
      if (keep && (events & POLLERR)) {
        std::printf("\nError occurred on the socket: %d.", PendingError(client->socket.Fd()));
        keep = false;
      }
      if (!keep) Remove(client);
    }
  }
  CleanUp();
}

void ConnectionServer::AcceptClient() {
  io::PeerAddress peer;
  io::Socket socket = listener_.Accept(0, &peer);
  if (!socket.IsOpen()) return;
  if (!viewers_.Admits(peer.address)) return;  // closed at once
  std::lock_guard lock(listLock_);
  std::printf("\nClient connected from: %s", DottedAddress(peer.address).c_str());
  auto client = std::make_unique<Client>();
  client->socket = std::move(socket);
  client->peer = peer;
  clients_.push_front(std::move(client));
}

bool ConnectionServer::ReadClient(Client& client) {
  const std::span<uint8_t> space = client.input.FreeSpace();
  const ssize_t got = ::recv(client.socket.Fd(), space.data(), space.size(), MSG_DONTWAIT);
  if (got == 0) return false;
  if (got < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return true;
    const int error = errno;
    std::printf("\nError occurred while recieving on the socket: %d.", error);
    return false;
  }
  // The ready flag changes under the list lock, where sends look at it.
  std::lock_guard lock(listLock_);
  const ServerInput::Outcome outcome = client.input.Received(static_cast<size_t>(got));
  if (outcome == ServerInput::Outcome::kBroken) return false;
  if (outcome == ServerInput::Outcome::kReady) Replay(client);
  return !client.dropped;
}

bool ConnectionServer::FlushClient(Client& client) {
  std::lock_guard lock(listLock_);
  return client.output.Flush(client.socket.Fd()) != PendingSender::Result::kFailed;
}

// Under the list lock, so that no live packet comes between replayed ones
// and none is missed between the replay and the client's first live one.
void ConnectionServer::Replay(Client& client) {
  std::lock_guard store(storeLock_);
  for (const auto& packet : kept_)
    if (!Deliver(client, packet) && client.dropped) return;
}

// Called with the list lock held. False does not always mean loss: a queued packet still goes out
// through FlushClient.
bool ConnectionServer::Deliver(Client& client, std::span<const uint8_t> packet) {
  if (client.dropped) return false;
  switch (client.output.Send(client.socket.Fd(), packet)) {
    case PendingSender::Result::kSent:
      return true;
    case PendingSender::Result::kQueued:
      Wake();  // the wait thread watches the socket until the rest is out
      return false;
    case PendingSender::Result::kOverflow:
      // Only marked here, because Send may be walking the list and the wait thread may hold a
      // pointer to this client.
      client.dropped = true;
      client.output.Clear();
      Wake();
      return false;
    case PendingSender::Result::kFailed:
      return false;
  }
  return false;
}

bool ConnectionServer::Send(int32_t identifier, int32_t type, int32_t count, std::span<const uint8_t> payload) {
  if (!running_.load()) return false;
  const std::vector<uint8_t> packet = BuildPacket(identifier, type, count, payload);
  std::lock_guard lock(listLock_);
  bool all = true;
  for (const auto& client : clients_) {
    if (!client->input.Ready()) {
      all = false;
      continue;
    }
    if (!Deliver(*client, packet)) all = false;
  }
  // Stored before the list lock is released, so a client becoming ready meanwhile cannot miss the
  // packet both live and in its replay.
  Keep(packet, identifier, type);
  return all;
}

void ConnectionServer::Keep(std::span<const uint8_t> packet, int32_t identifier, int32_t type) {
  if (type == kValues) return;
  std::lock_guard lock(storeLock_);
  const bool byIdentifier = KeptByIdentifier(type);
  for (auto& kept : kept_) {
    PacketHeader header;
    std::memcpy(&header, kept.data(), sizeof header);
    if (header.type == type && (!byIdentifier || header.identifier == identifier)) {
      // Replaced in place, so replay follows the order in which the kinds first appeared. Once
      // kMaxKept is reached, new kinds are not stored but known ones are still updated.
      kept.assign(packet.begin(), packet.end());
      return;
    }
  }
  if (kept_.size() < kMaxKept) kept_.emplace_back(packet.begin(), packet.end());
}

int ConnectionServer::ClientCount() {
  std::lock_guard lock(listLock_);
  return static_cast<int>(clients_.size());
}

bool ConnectionServer::ClientName(int index, char16_t* buffer, int size) {
  if (buffer == nullptr || size <= 0 || index < 0) return false;
  io::PeerAddress peer;
  {
    std::lock_guard lock(listLock_);
    // With two clients, indexes 0 and 1 are looked up, 2 gives an empty string and false, and 3
    // returns false with the buffer untouched.
    if (clients_.empty() || static_cast<size_t>(index) > clients_.size()) return false;
    if (static_cast<size_t>(index) == clients_.size()) {
      buffer[0] = 0;
      return false;
    }
    peer = (*std::next(clients_.begin(), index))->peer;
  }
  // The lookup may wait on a name server: outside the lock, so that sends
  // go on meanwhile.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(peer.port);
  address.sin_addr.s_addr = htonl(peer.address);
  char host[NI_MAXHOST] = {};
  if (::getnameinfo(reinterpret_cast<sockaddr*>(&address), sizeof address, host, sizeof host, nullptr, 0,
                    NI_NOFQDN) != 0) {
    buffer[0] = 0;
    return false;
  }
  const std::u16string name = win32::FromUtf8(host);
  // The size includes the terminating zero: a name of 10 units needs a buffer of at least 11, and
  // a longer one is refused rather than cut.
  if (name.size() >= static_cast<size_t>(size)) {
    buffer[0] = 0;
    return false;
  }
  std::copy(name.begin(), name.end(), buffer);
  buffer[name.size()] = 0;
  return true;
}

void ConnectionServer::Remove(Client* client) {
  std::lock_guard lock(listLock_);
  clients_.remove_if([client](const auto& listed) { return listed.get() == client; });
}

// Last step of the wait thread. Kept packets are forgotten, so a restarted server does not replay
// those of the previous run.
void ConnectionServer::CleanUp() {
  listener_.Close();
  {
    std::lock_guard list(listLock_);
    clients_.clear();
    std::lock_guard store(storeLock_);
    kept_.clear();
  }
  running_ = false;
}

}  // namespace qzlink
