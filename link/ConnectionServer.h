// The link's server: one per process. A wait thread accepts clients and
// reads what they send (only "READY" matters); the caller's thread sends
// packets to every ready client. The last packet of each kind is kept and
// replayed to a client when it becomes ready, so that a late client learns
// the client id, session mode and state, thresholds and scales.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "io/Socket.h"
#include "link/PendingSender.h"
#include "link/ServerInput.h"
#include "link/ViewerComputers.h"

namespace qzlink {

class ConnectionServer {
 public:
  static constexpr size_t kMaxKept = 1024;
  // What waits for a slow client before it is dropped.
  static constexpr size_t kClientBacklog = 256 * 1024;

  ConnectionServer() = default;
  ~ConnectionServer();
  ConnectionServer(const ConnectionServer&) = delete;
  ConnectionServer& operator=(const ConnectionServer&) = delete;

  // Starts listening unless running; false when the server does not run.
  bool Start(uint16_t port);
  void Stop();
  bool IsRunning() const { return running_.load(); }

  // True when the server runs and every listed client is ready and took the
  // whole packet (also with no client).
  bool Send(int32_t identifier, int32_t type, int32_t count, std::span<const uint8_t> payload);
  int ClientCount();
  // The host name of the index-th client, newest first.
  bool ClientName(int index, char16_t* buffer, int size);

 private:
  struct Client {
    io::Socket socket;
    io::PeerAddress peer;
    ServerInput input;
    PendingSender output{kClientBacklog};
    std::atomic<bool> dropped{false};  // a send overflowed; the wait thread removes it
  };

  void Run();
  void AcceptClient();
  // False when the client is to be removed.
  bool ReadClient(Client& client);
  bool FlushClient(Client& client);
  // Every kept packet, in store order, to a client just ready; the list
  // lock is held.
  void Replay(Client& client);
  // Hands a packet to one client; false when it did not take it whole.
  bool Deliver(Client& client, std::span<const uint8_t> packet);
  void Keep(std::span<const uint8_t> packet, int32_t identifier, int32_t type);
  void Remove(Client* client);
  void Wake();
  void CleanUp();

  std::mutex listLock_;   // the clients and everything sent to them
  std::mutex storeLock_;  // the kept packets; taken inside the list lock only
  std::list<std::unique_ptr<Client>> clients_;  // newest first
  std::vector<std::vector<uint8_t>> kept_;
  io::Socket listener_;
  int wake_ = -1;  // eventfd (kept open for the server's life): stop, or a client waits to be written
  std::atomic<bool> stopping_{false};
  std::atomic<bool> running_{false};
  std::thread thread_;
  ViewerComputers viewers_;
};

}  // namespace qzlink
