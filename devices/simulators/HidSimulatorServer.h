// Serves a simulated HID device on a local socket, in the frames that the
// platform's simulator back end speaks (io/Hid.h): any number of processes
// may open it at once, and every input report goes to each of them, as a
// HID driver hands reports to every open handle.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace sim {

using Report = std::vector<uint8_t>;

// What a simulated device does with what the host sends.
class HidModel {
 public:
  virtual ~HidModel() = default;
  virtual std::vector<uint8_t> Descriptor() const = 0;
  virtual std::optional<std::u16string> String(int index) const = 0;
  // An output report; appends the input reports it causes.
  virtual void Output(const uint8_t* report, size_t size, std::vector<Report>& inputs) = 0;
  virtual bool Feature(const uint8_t* report, size_t size) = 0;
  // Appends the input reports due by `now` (a running stream).
  virtual void Tick(std::chrono::steady_clock::time_point now, std::vector<Report>& inputs) = 0;
};

class HidSimulatorServer {
 public:
  // Listens at `socketPath` (replacing a stale socket file) and serves until
  // destroyed.
  HidSimulatorServer(std::string socketPath, std::shared_ptr<HidModel> model);
  ~HidSimulatorServer();
  HidSimulatorServer(const HidSimulatorServer&) = delete;
  HidSimulatorServer& operator=(const HidSimulatorServer&) = delete;

  bool Listening() const { return listener_ >= 0; }
  const std::string& SocketPath() const { return path_; }
  // Runs `change` on the model between two of its calls.
  template <class F>
  void WithModel(F&& change) {
    std::lock_guard lock(modelLock_);
    change(*model_);
  }

 private:
  void Serve();
  // Handles the frames complete in a client's buffer; false when it broke.
  bool Handle(int fd, std::vector<uint8_t>& pending, std::vector<Report>& inputs);

  std::string path_;
  std::shared_ptr<HidModel> model_;
  std::mutex modelLock_;
  int listener_ = -1;
  int wake_[2] = {-1, -1};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace sim
