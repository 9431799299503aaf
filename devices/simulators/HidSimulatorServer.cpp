/*
 * One thread polls the listener, a wake pipe and the clients, passes complete frames to the model
 * and sends the input reports gathered in a round to the connected clients. The model is called
 * only under modelLock_, which WithModel also takes, so a test's change never overlaps a model
 * call. The client list and its buffers belong to the serving thread alone and need no lock.
 */
#include "devices/simulators/HidSimulatorServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "io/Hid.h"

namespace sim {

HidSimulatorServer::HidSimulatorServer(std::string socketPath, std::shared_ptr<HidModel> model)
    : path_(std::move(socketPath)), model_(std::move(model)) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path needs room for its terminating zero. On any early return listener_ is -1 and no
  // thread runs, which is how Listening() reports failure.
  if (path_.size() >= sizeof address.sun_path || pipe(wake_) != 0) return;
  std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
  // bind fails on a path that already exists, even when no process serves it.
  unlink(path_.c_str());
  listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) return;
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 16) != 0) {
    close(listener_);
    listener_ = -1;
    return;
  }
  thread_ = std::thread([this] { Serve(); });
}

HidSimulatorServer::~HidSimulatorServer() {
  // The flag is set before the wake byte, so the loop that poll returns to sees it. The
  // descriptors close only after the join, as the thread still polls them.
  stop_ = true;
  if (wake_[1] >= 0) (void)!write(wake_[1], "x", 1);
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) {
    close(listener_);
    unlink(path_.c_str());
  }
  for (int fd : wake_)
    if (fd >= 0) close(fd);
}

bool HidSimulatorServer::Handle(int fd, std::vector<uint8_t>& pending, std::vector<Report>& inputs) {
  namespace hs = io::hidsim;
  while (pending.size() >= 3) {
    // A frame is a kind byte, a little-endian 16-bit length and the payload: lengths bytes 02 01
    // mean 258, so 261 bytes must be there. An incomplete frame stays in the buffer for the next
    // read.
    const size_t length = pending[1] | pending[2] << 8;
    if (pending.size() < 3 + length) break;
    const uint8_t kind = pending[0];
    const Report payload(pending.begin() + 3, pending.begin() + 3 + static_cast<std::ptrdiff_t>(length));
    pending.erase(pending.begin(), pending.begin() + 3 + static_cast<std::ptrdiff_t>(length));
    std::lock_guard lock(modelLock_);
    bool sent = true;
    if (kind == hs::kDescriptorRequest) {
      const std::vector<uint8_t> descriptor = model_->Descriptor();
      sent = hs::SendFrame(fd, hs::kDescriptor, descriptor.data(), descriptor.size());
    } else if (kind == hs::kStringRequest && !payload.empty()) {
      const std::optional<std::u16string> text = model_->String(payload[0]);
      sent = text ? hs::SendFrame(fd, hs::kString, text->data(), text->size() * 2) : hs::SendFrame(fd, hs::kNoString, nullptr, 0);
    } else if (kind == hs::kOutputReport) {
      model_->Output(payload.data(), payload.size(), inputs);
    } else if (kind == hs::kFeatureReport) {
      const uint8_t taken = model_->Feature(payload.data(), payload.size()) ? 1 : 0;
      sent = hs::SendFrame(fd, hs::kFeatureAck, &taken, 1);
    }
    if (!sent) return false;
  }
  return true;
}

void HidSimulatorServer::Serve() {
  struct Client {
    int fd;
    std::vector<uint8_t> pending;
  };
  std::vector<Client> clients;
  while (!stop_) {
    std::vector<pollfd> waits{{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    for (const Client& client : clients) waits.push_back({client.fd, POLLIN, 0});
    // The 1 ms limit keeps Tick running while no client sends anything.
    poll(waits.data(), waits.size(), 1);
    // A client accepted now was not polled: it is read from the next round.
    const size_t polled = clients.size();
    if (waits[0].revents & POLLIN) {
      const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) clients.push_back({fd, {}});
    }
    std::vector<Report> inputs;
    for (size_t i = 0; i < polled; ++i) {
      // Entries 0 and 1 are the listener and the wake pipe, so client i is entry i + 2.
      if (!(waits[i + 2].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      uint8_t chunk[4096];
      const ssize_t n = recv(clients[i].fd, chunk, sizeof chunk, 0);
      if (n > 0) clients[i].pending.insert(clients[i].pending.end(), chunk, chunk + n);
      if (n <= 0 || !Handle(clients[i].fd, clients[i].pending, inputs)) {
        close(clients[i].fd);
        // Only marked here: erasing inside the loop would shift later clients away from their poll
        // entries.
        clients[i].fd = -1;
      }
    }
    std::erase_if(clients, [](const Client& c) { return c.fd < 0; });
    {
      std::lock_guard lock(modelLock_);
      model_->Tick(std::chrono::steady_clock::now(), inputs);
    }
    // Reports caused by output reports go out ahead of those Tick added in the same round.
    for (const Report& report : inputs)
      for (const Client& client : clients) io::hidsim::SendFrame(client.fd, io::hidsim::kInputReport, report.data(), report.size());
  }
  for (const Client& client : clients) close(client.fd);
}

}  // namespace sim
