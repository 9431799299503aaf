// A wearable recorder for tests and for the command-line simulator: answers
// the link's JSON commands in its frames, sends heartbeats and events, and
// misbehaves on request (per-command replies, an endless frame, a reset or
// an orderly close). It serves TCP clients one after another (the link
// library's emulator) or one end of a socket pair (a fake Bluetooth link).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "devices/wearable/link/Slip.h"
#include "io/Socket.h"

namespace sim {

// How the recorder answers one command "ID".
struct WearableReply {
  int32_t status = 0;
  std::optional<nlohmann::json> content;  // in place of the default content
  bool silent = false;                    // no answer at all
  int delayMs = 0;                        // real milliseconds before the answer
  std::string answerId;                   // answer under this "ID" instead
  bool invalidJson = false;               // answer with a text that is not JSON
  int times = -1;                         // requests it applies to; -1 for all
};

class WearableRecorderSim {
 public:
  explicit WearableRecorderSim(std::string serial);
  ~WearableRecorderSim();
  WearableRecorderSim(const WearableRecorderSim&) = delete;
  WearableRecorderSim& operator=(const WearableRecorderSim&) = delete;

  // Serves TCP clients on the loopback address, one after another (port 0
  // picks a free port); false when the port cannot be bound.
  bool ListenTcp(uint16_t port);
  uint16_t Port() const { return port_; }
  // Serves one connected stream; the simulator owns the descriptor.
  void ServeDescriptor(int fd);
  void Stop();

  void SetReply(const std::string& id, WearableReply reply);
  void SetHeartbeats(bool on, int periodMs = 200);
  // An event frame ('E') with this "ID" and content, to the current client.
  bool SendEvent(const std::string& id, const nlohmann::json& content);
  // Raw bytes to the current client.
  bool SendRaw(const std::vector<uint8_t>& bytes);
  // A frame that never ends: its start and 70000 payload bytes.
  bool SendEndlessFrame();
  // Drops the current client with a reset, or closes it in order.
  void ResetClient();
  void CloseClient();

  // Whether a client is connected; waits up to waitMs for one.
  bool WaitForClient(int waitMs);
  // The request texts received, oldest first.
  std::vector<std::string> Requests();
  int ClientsServed() const { return clients_; }

 private:
  void ServeLoop();
  void ServeClient();
  void OnBytes(const uint8_t* bytes, size_t count);
  void Answer(const std::string& text);
  nlohmann::json DefaultContent(const std::string& id, const nlohmann::json& request);
  bool SendFrame(uint8_t type, const std::string& payload);
  void DropClient(bool reset);

  const std::string serial_;
  io::Socket listener_;
  uint16_t port_ = 0;
  std::mutex clientLock_;
  std::condition_variable clientChanged_;
  io::Socket client_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> heartbeats_{true};
  std::atomic<int> heartbeatPeriodMs_{200};
  std::atomic<int> clients_{0};
  std::mutex stateLock_;
  std::map<std::string, WearableReply> replies_;
  std::vector<std::string> requests_;
  nlohmann::json connection_;
  QZR::Protocol::Slip decoder_;
  std::thread thread_;
};

}  // namespace sim
