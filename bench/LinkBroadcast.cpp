// One block of a connection instrument's outputs through the link's server
// (64 channels of 16 values: 64 packets of 84 bytes) to 1, 10 and 63 ready
// clients, against the 62.5 ms block it must keep up with and against each
// packet made by the protocol's own encoder and sent with plain send() to as
// many sockets of the same kind (loopback TCP, no delay, non-blocking),
// timed in turns (bench/SideBySide.h).
// Reader threads drain every client so that no socket fills.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "SideBySide.h"
#include "link/ConnectionServer.h"
#include "link/LinkPacket.h"

namespace {

constexpr int kChannels = 64;
constexpr int kValues = 16;
constexpr double kBlockMs = 62.5;

int ConnectTo(uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  return fd;
}

uint16_t PortOf(int fd) {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  return ntohs(address.sin_port);
}

// Reads whatever arrives on a set of sockets until stopped.
class Drain {
 public:
  explicit Drain(std::vector<int> fds) : fds_(std::move(fds)), thread_([this] { Run(); }) {}
  ~Drain() {
    stop_ = true;
    thread_.join();
    for (int fd : fds_) ::close(fd);
  }

 private:
  void Run() {
    std::vector<pollfd> waits;
    for (int fd : fds_) waits.push_back({fd, POLLIN, 0});
    std::vector<char> scratch(1 << 16);
    while (!stop_.load()) {
      if (::poll(waits.data(), waits.size(), 20) <= 0) continue;
      for (const pollfd& wait : waits)
        if (wait.revents & POLLIN) ::recv(wait.fd, scratch.data(), scratch.size(), MSG_DONTWAIT);
    }
  }

  std::vector<int> fds_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Pairs of connected loopback sockets like the server's: the sending ends
// for the plain sends, the other ends drained.
struct PlainSockets {
  explicit PlainSockets(int count) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener, 128);
    std::vector<int> readers;
    for (int i = 0; i < count; ++i) {
      readers.push_back(ConnectTo(PortOf(listener)));
      const int accepted = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK);
      const int on = 1;
      ::setsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      senders.push_back(accepted);
    }
    ::close(listener);
    drain = std::make_unique<Drain>(std::move(readers));
  }
  ~PlainSockets() {
    for (int fd : senders) ::close(fd);
  }
  std::vector<int> senders;
  std::unique_ptr<Drain> drain;
};

void LinkBroadcast(benchmark::State& state) {
  const int clients = static_cast<int>(state.range(0));
  qzlink::ConnectionServer server;
  uint16_t port = 47000;
  while (!server.Start(port)) ++port;
  std::vector<int> readers;
  const std::vector<uint8_t> ready = qzlink::BuildText("READY", 1);
  for (int i = 0; i < clients; ++i) {
    readers.push_back(ConnectTo(port));
    ::send(readers.back(), ready.data(), ready.size(), 0);
  }
  Drain serverDrain(readers);
  std::vector<float> values(kValues);
  for (int i = 0; i < kValues; ++i) values[i] = static_cast<float>(i) * 0.5f;
  const auto* payload = reinterpret_cast<const uint8_t*>(values.data());
  const std::span<const uint8_t> bytes(payload, values.size() * 4);
  // Every client listed and ready before the timing.
  while (server.ClientCount() < clients || !server.Send(0, qzlink::kValues, kValues, bytes))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));

  PlainSockets plain(clients);
  side_by_side::Compare(
      state, [] {},
      [&] {
        for (int channel = 0; channel < kChannels; ++channel)
          benchmark::DoNotOptimize(server.Send(channel, qzlink::kValues, kValues, bytes));
      },
      [&] {
        for (int channel = 0; channel < kChannels; ++channel) {
          const std::vector<uint8_t> packet = qzlink::BuildPacket(channel, qzlink::kValues, kValues, bytes);
          for (int fd : plain.senders) benchmark::DoNotOptimize(::send(fd, packet.data(), packet.size(), MSG_NOSIGNAL));
        }
      });
  state.counters["block_ms"] = kBlockMs;
  state.counters["block_share"] = state.counters["layer_wall_ms"] / kBlockMs;
  server.Stop();
}

}  // namespace

BENCHMARK(LinkBroadcast)->Arg(1)->Arg(10)->Arg(63)->Unit(benchmark::kMillisecond)->Iterations(200);
