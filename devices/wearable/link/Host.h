// One recorder the library knows: opens and closes its link, asks it for
// its identity and channel status when it opens, supervises its heartbeats
// and hands its events to the caller's monitoring callback on threads of
// their own.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "devices/wearable/acquisition/AcqContext.h"
#include "devices/wearable/commands/ChannelStatusCommands.h"
#include "devices/wearable/commands/ConnectionCommands.h"
#include "devices/wearable/commands/DeviceInfoCommands.h"
#include "devices/wearable/link/LinkEngine.h"
#include "devices/wearable/link/SessionDownload.h"
#include "devices/wearable/transport/ConnectionRecord.h"

namespace QZR::Orvo {

struct tagOrvoMonitoring {
  uint64_t device = 0;
  int32_t code = 0;
  Commands::CommandBase* event = nullptr;
};
using MonitoringFunction = std::function<void(const tagOrvoMonitoring*, void*)>;

// The monitoring code of an event name; -1 for a name without one.
int32_t MonitoringCode(const std::string& name);

class Host : public std::enable_shared_from_this<Host> {
 public:
  explicit Host(const Utils::ConnectionRecord& record);
  virtual ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  uint64_t Open();
  uint64_t Close();
  // Code 3 to the caller's callback, on a thread of its own.
  void Announce();
  void SetMonitoring(MonitoringFunction function, void* context, uint64_t handle);

  // The connection commands, with their checks and pauses.
  uint64_t OpenConnection(const Commands::ConnectionConfig& config);
  uint64_t CloseConnection();
  // answered tells whether an answer came (its values are then in config,
  // also with a non-zero device status).
  uint64_t GetConnectionConfig(Commands::ConnectionConfig* config, bool* answered);
  uint64_t GetDeviceStatus(int32_t* status);
  uint64_t SendCustomCommand(const char* text);
  void GetTransferRate(float* received, float* sent);

  bool LinkOpen() const { return engine_.IsOpen(); }
  const Utils::ConnectionRecord& Record() const { return record_; }
  bool Opened() const { return opened_; }
  void MarkOpened() { opened_ = true; }
  void SetServiceMode(bool on) { serviceMode_ = on; }
  void EnableHeartbeatSupervision(bool on) { supervised_ = on; }
  Commands::DeviceInformation DeviceInfo();
  LinkEngine& Engine() { return engine_; }

  // One command through the generic cycle once the link is open (0x76 << 32
  // otherwise); copyOut sees any answer that came.
  template <typename Request, typename Response, typename... Args>
  uint64_t Command(const std::function<void(const Response&)>& copyOut, const Args&... args) {
    if (!engine_.IsOpen()) return OrvoStatus(ORVO_CLASS_NOT_CONNECTED, 0);
    return engine_.Run<Request, Response>(copyOut, args...);
  }
  // The same, then a pause after success: the recorder needs it to settle.
  template <typename Request, typename Response, typename... Args>
  uint64_t CommandThenPause(const std::function<void(const Response&)>& copyOut, const Args&... args) {
    const uint64_t result = Command<Request, Response>(copyOut, args...);
    if (result == 0) PauseAfterCommand();
    return result;
  }

  // Live channels.
  uint64_t StartStreaming();
  uint64_t StopStreaming();
  uint64_t SetBufferSpaceEvent(uint8_t active);
  // 1 while the link setup has not completed.
  uint64_t GetChannelStatus(int32_t channel, Commands::ChannelStatusRecord* record);
  // Asks the recorder; answered tells whether an answer came.
  uint64_t RefreshChannelStatus(int32_t channel, Commands::ChannelStatusRecord* record, bool* answered);
  ACQ::AcqContext& Acquisition() { return acquisition_; }
  SessionDownload& Download() { return download_; }

 private:
  uint64_t QueryDevice();
  static void PauseAfterCommand();
  // Every event, received or built by Open and Close.
  void OnEvent(std::shared_ptr<Commands::CommandResponse> event);
  // Into the cache slot of the record's channel; a channel past D has none.
  void StoreChannelStatus(const Commands::ChannelStatusRecord& record);
  void OnStreamHeader(const Protocol::StreamHeader& header);
  void OnLinkLost();
  void Watchdog();
  void StopWatchdog();
  // To the caller's callback, on a thread of its own.
  void Dispatch(std::shared_ptr<Commands::CommandResponse> event);

  bool serviceMode_ = false;
  std::atomic<int32_t> heartbeats_{0};
  std::atomic<bool> stop_{false};
  std::thread watchdog_;
  std::mutex watchdogLock_;
  std::condition_variable watchdogWake_;
  std::mutex hostLock_;
  std::atomic<bool> supervised_{false};
  std::mutex infoLock_;
  Commands::DeviceInformation info_;
  const Utils::ConnectionRecord record_;
  std::mutex channelsLock_;
  std::array<Commands::ChannelStatusRecord, 4> channels_{};
  // Handed to the acquisition context as its owner.
  std::array<int32_t, 2> acquisitionMap_{};
  ACQ::AcqContext acquisition_;
  LinkEngine engine_;
  SessionDownload download_;
  std::atomic<bool> opened_{false};
  std::atomic<bool> connected_{false};
  std::mutex monitoringLock_;
  MonitoringFunction monitoring_;
  void* monitoringContext_ = nullptr;
  uint64_t handle_ = 0;
};

}  // namespace QZR::Orvo
