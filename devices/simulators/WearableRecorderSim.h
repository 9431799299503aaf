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
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "devices/simulators/TerminalRelay.h"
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

// One stream packet: the sequence number (0 to 16383) and the samples of
// the channels present.
struct WearableSample {
  uint16_t sequence = 0;
  std::optional<int16_t> a;
  std::optional<int16_t> b;
};

// The live stream the recorder sends after "StartStreaming": 2048 packets a
// second, raw samples from a signal of the packet count, numbered on from
// firstSequence (wrapping after 16383), with the numbers of skipEvery-th
// blocks of skipCount packets left out to make gaps.
struct WearableStream {
  bool a = true;
  bool b = true;
  uint16_t firstSequence = 0;
  int skipEvery = 0;  // packets between two gaps; 0 for none
  int skipCount = 0;
  // The raw sample of a channel (0 A, 1 B) for a packet count.
  int16_t (*signal)(int channel, uint64_t n) = nullptr;
};

// The order in which a download's batches go out (1-based numbers; drops,
// duplicates and reorderings as listed; empty: 1 to N), and whether the
// first of them overtakes the download's answer. A resend request makes the
// recorder send that batch and all after it again.
struct WearableDownloadScript {
  std::vector<uint32_t> order;
  bool beforeAnswer = false;
};

// The recorder's answer to one firmware batch; by default status 0 and the
// offset right after the batch.
struct WearableUpdateAck {
  uint8_t status0 = 0;
  uint8_t status1 = 0;
  uint32_t nextOffset = 0;
  bool silent = false;  // no acknowledgement at all
};
// Steers the update: given a batch's offset and length and the default
// acknowledgement, the one to send.
using WearableUpdateSteer = std::function<WearableUpdateAck(uint32_t offset, uint32_t length, WearableUpdateAck)>;

// What the recorder received of a file upload.
struct WearableUpload {
  nlohmann::json start;                // the "UploadFileStart" content
  std::vector<uint8_t> bytes;          // the accepted batches' bytes in order
  std::vector<uint16_t> batchLengths;  // of every batch received, resends included
  bool complete = false;               // all batches in and their byte sum as announced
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
  // Serves the suite over a pseudo-terminal, as a recorder behind a USB
  // converter; false when none could be made. TerminalPath is the line to
  // name (with a description) in "AURELON_FTDI_TTYS".
  bool ServeTerminal();
  const std::string& TerminalPath() const { return relay_.TerminalPath(); }
  void Stop();

  void SetReply(const std::string& id, WearableReply reply);
  // Firmware batches ('Q'): their offsets and lengths as received, the image
  // they make up, and how the recorder acknowledges them.
  void SetUpdateSteer(WearableUpdateSteer steer);
  std::vector<std::pair<uint32_t, uint32_t>> UpdateBatches();
  // File uploads: 'U' batches are accepted (result 0) when their number is
  // the next one and their length is 512 (the last: the rest of the
  // announced size); the last is refused (result 1) unless the byte sum
  // matches the announced "CS". resultOverride, when set, answers instead.
  WearableUpload Upload();
  void SetUploadResult(std::function<std::optional<uint8_t>(uint16_t batch)> resultOverride);
  void SetHeartbeats(bool on, int periodMs = 200);
  // The sensor plugged into a channel (0 A, 1 B); 0 for none. By default an
  // EMG sensor on A and a pressure sensor on B.
  void SetSensor(int channel, int id);
  void SetStream(const WearableStream& stream);
  // Stream packets sent at once, as they are.
  bool SendStream(const std::vector<WearableSample>& samples);
  bool Streaming() const { return streaming_; }
  // A stored session: the bytes of its session file, which a download sends
  // in batches of batchSize bytes.
  void AddStoredSession(std::vector<uint8_t> file);
  void SetDownloadScript(WearableDownloadScript script, size_t batchSize = 1000);
  uint64_t PacketsStreamed() const { return streamed_; }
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
  nlohmann::json StoredSessionInfo(size_t index);
  void SendBatches(const std::vector<uint32_t>& numbers);
  void StreamLoop();
  void StartStream();
  void StopStream();
  void ServeClient();
  void OnBytes(const uint8_t* bytes, size_t count);
  void OnUpdateBatch(const uint8_t* payload, size_t length);
  void OnUploadBatch(const uint8_t* payload, size_t length);
  void Answer(const std::string& text);
  nlohmann::json DefaultContent(const std::string& id, const nlohmann::json& request);
  // The parameter commands: what is uploaded is kept and read back; null
  // for another "ID".
  nlohmann::json ParameterContent(const std::string& id, const nlohmann::json& request);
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
  TerminalRelay relay_;
  int sensors_[2] = {1000, 1001};
  WearableStream stream_;
  std::atomic<bool> streaming_{false};
  std::atomic<uint64_t> streamed_{0};
  std::thread streamThread_;
  std::vector<std::vector<uint8_t>> stored_;
  WearableDownloadScript script_;
  size_t batchSize_ = 1000;
  // The parameter members of each session kind by the "ID" that reads
  // them back, and the stored stimulation programs by position, as
  // uploaded.
  std::map<std::string, nlohmann::json> parameterSets_;
  std::map<uint32_t, nlohmann::json> stimPrograms_;
  WearableUpdateSteer updateSteer_;
  std::vector<std::pair<uint32_t, uint32_t>> updateBatches_;
  WearableUpload upload_;
  std::function<std::optional<uint8_t>(uint16_t)> uploadResult_;
  size_t downloading_ = 0;
};

}  // namespace sim
