#include "devices/wearable/link/Host.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <utility>

#include "devices/wearable/api/LibrarySettings.h"
#include "devices/wearable/commands/DeviceSettingsCommands.h"
#include "devices/wearable/commands/StreamingCommands.h"
#include "devices/wearable/link/DetachedThreads.h"
#include "win32/Time.h"

namespace QZR::Orvo {

namespace {

using namespace std::chrono_literals;
using Commands::CommandResponse;

constexpr int32_t kMissedHeartbeats = 5;

Commands::DeviceInformation InitialInformation() {
  Commands::DeviceInformation info;
  info.productNumber = info.serialNumber = info.fwPartNumber = "UNKNOWN";
  info.fwMainVersion = info.hwVersion = info.protocolVersion = "UNKNOWN";
  info.hwChannels = 2;
  return info;
}

void TraceStreamHeader(const Protocol::StreamHeader& header) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(win32::CurrentClock().Steady()).count();
  char text[64];
  std::snprintf(text, sizeof text, "CHA %s %d  CHB %s %d, %llu\r\n", header.aPresent ? "true" : "false", header.a,
                header.bPresent ? "true" : "false", header.b, static_cast<unsigned long long>(ms));
  OrvoLog(kTraceStreamHeader, text);
}

}  // namespace

int32_t MonitoringCode(const std::string& name) {
  static const std::pair<const char*, int32_t> codes[] = {
      {"BufferSpaceChanged", 20},
      {"ChannelStatusChanged", 7},
      {"CriticalErrorDetected", 22},
      {"PatientDetectStatusChanged", 18},
      {"CurrentDensityTripped", 19},
      {"SelfTestResult", 17},
      {"BiofeedbackPhaseStatusChanged", 12},
      {"StimPhaseStatusChanged", 13},
      {"StimAmplitudeChanged", 15},
      {"ETSPhaseStatusChanged", 14},
      {"ThresholdChanged", 5},
      {"DeviceConnection", ORVO_EVENT_CONNECTION},
      {"SessionStatusChanged", 8},
      {"EventCanStartSession", 9},
      {"BatteryLevelCritical", 21},
      {"DevicePowerChange", 10},
      {"BatteryPowerChange", 11},
      {"FatSystemNotify", 27},
      {"AccessStatusChanged", 28},
      {"EncoderStatusChanged", 29},
      {"ErrorStatusChange", 30},
  };
  for (const auto& [text, code] : codes)
    if (name == text) return code;
  return -1;
}

Host::Host(const Utils::ConnectionRecord& record)
    : info_(InitialInformation()),
      record_(record),
      download_(engine_, [this](std::function<void()> work) {
        StartDetached([self = weak_from_this().lock(), work = std::move(work)] {
          if (self) work();
        });
      }) {}

Host::~Host() {
  Close();
  StopWatchdog();
}

void Host::SetMonitoring(MonitoringFunction function, void* context, uint64_t handle) {
  std::lock_guard guard(monitoringLock_);
  monitoring_ = std::move(function);
  monitoringContext_ = context;
  handle_ = handle;
}

Commands::DeviceInformation Host::DeviceInfo() {
  std::lock_guard guard(infoLock_);
  return info_;
}

uint64_t Host::Open() {
  std::lock_guard guard(hostLock_);
  stop_ = false;
  if (engine_.IsOpen()) return 0;
  LinkEngine::Callbacks callbacks;
  callbacks.event = [this](std::shared_ptr<CommandResponse> event) { OnEvent(std::move(event)); };
  callbacks.answer = [this](std::shared_ptr<Commands::CommandBase> answer) { acquisition_.OnMessage(*answer); };
  callbacks.streamHeader = [this](const Protocol::StreamHeader& header) { OnStreamHeader(header); };
  callbacks.linkLost = [this](int32_t) { OnLinkLost(); };
  callbacks.heartbeat = [this] { heartbeats_ = 0; };
  callbacks.fileData = [this](uint32_t number, const uint8_t* data, size_t length) {
    download_.OnBatch(number, data, length);
  };
  engine_.SetCallbacks(std::move(callbacks));
  if (!engine_.OpenLink(record_)) return ORVO_TRANSPORT_FAILED;
  // The channels are set up afresh only for a link that opened: a failed
  // attempt leaves the context as the last close left it.
  acquisition_.SetOwner(&acquisitionMap_);
  acquisition_.SetCallback([](int32_t, int32_t, void*) {});
  acquisition_.Configure(true);
  if (!serviceMode_) {
    const uint64_t result = QueryDevice();
    if (result != 0) {
      engine_.CloseLink();
      return result;
    }
  }
  OnEvent(std::make_shared<Commands::EventDeviceConnectionResponse>(1));
  heartbeats_ = 0;
  if (watchdog_.joinable()) watchdog_.join();  // one that ended itself by closing
  watchdog_ = std::thread(&Host::Watchdog, this);
  opened_ = true;
  connected_ = true;
  return 0;
}

uint64_t Host::QueryDevice() {
  const uint64_t info = engine_.Run<Commands::CommandGetDeviceInfoRequest, Commands::CommandGetDeviceInfoResponse>(
      [this](const Commands::CommandGetDeviceInfoResponse& answer) {
        std::lock_guard guard(infoLock_);
        info_ = answer.info;
      });
  if (info != 0) return info;
  uint64_t result = 0;
  for (int32_t channel = 0; channel < 2; ++channel) {
    result = engine_.Run<Commands::CommandGetChannelStatusRequest, Commands::CommandGetChannelStatusResponse>(
        [this, channel](const Commands::CommandGetChannelStatusResponse& answer) {
          std::lock_guard guard(channelsLock_);
          channels_[channel] = answer.record;
        },
        channel);
  }
  // Only the second channel's answer decides; the first is asked for its cache.
  return result;
}

uint64_t Host::Close() {
  std::lock_guard guard(hostLock_);
  if (!engine_.IsOpen() || stop_) return 0;
  engine_.CloseLink();
  // A download whose link is gone can never complete: its partial file goes.
  download_.EndLocally();
  heartbeats_ = 0;
  stop_ = true;
  acquisition_.Configure(false);
  StopWatchdog();
  OnEvent(std::make_shared<Commands::EventDeviceConnectionResponse>(0));
  connected_ = false;
  return 0;
}

void Host::StopWatchdog() {
  {
    std::lock_guard guard(watchdogLock_);
    stop_ = true;
  }
  watchdogWake_.notify_all();
  if (watchdog_.joinable()) watchdog_.join();
}

void Host::Watchdog() {
  std::unique_lock lock(watchdogLock_);
  while (!stop_) {
    if (heartbeats_ == kMissedHeartbeats) {
      if (supervised_ && !serviceMode_) {
        StartDetached([self = weak_from_this().lock()] {
          if (self) self->Close();
        });
        return;
      }
      heartbeats_ = 0;
    }
    ++heartbeats_;
    win32::CurrentClock().WaitFor(lock, watchdogWake_, 1000ms, [this] { return stop_.load(); });
  }
}

void Host::OnLinkLost() {
  // The reader thread reports the loss; closing joins that thread, so the
  // close runs on a thread of its own.
  StartDetached([self = weak_from_this().lock()] {
    if (self) self->Close();
  });
}

void Host::OnStreamHeader(const Protocol::StreamHeader& header) {
  const uint64_t outcome = acquisition_.OnStreamHeader(header);
  if (Tracing(kTraceStreamHeader)) TraceStreamHeader(header);
  const uint32_t low = static_cast<uint32_t>(outcome);
  if ((low & 0xFF) == 2 && Tracing(kTraceSequence)) {
    const uint16_t expected = static_cast<uint16_t>(low >> 16);
    const auto received = static_cast<uint16_t>(outcome >> 32);
    const int gap = received > expected ? received - expected : received - expected + ACQ::kSequenceModulo;
    OrvoLog(kTraceSequence, "[SEQ_ERROR(" + std::to_string(gap) + ")(" + std::to_string(expected) + ")(" +
                                std::to_string(received) + ")]");
  } else if ((low & 0xFF) == ACQ::kHeaderNotValid && Tracing(kTraceInvalidHeader)) {
    OrvoLog(kTraceSequence, "");
  }
}

void Host::OnEvent(std::shared_ptr<CommandResponse> event) {
  // A sensor plugged in or out: the cache answers with it from now on. The
  // event's own "Status" is not the channel's, so the slot's status is 0.
  if (const auto* changed = dynamic_cast<const Commands::EventChannelStatusChangedResponse*>(event.get())) {
    Commands::ChannelStatusRecord record = changed->record;
    record.status = 0;
    StoreChannelStatus(record);
  }
  acquisition_.OnMessage(*event);
  Dispatch(std::move(event));
}

void Host::Dispatch(std::shared_ptr<CommandResponse> event) {
  std::lock_guard guard(monitoringLock_);
  if (!monitoring_) return;
  // A recorder that powers on while the library serves it in service mode
  // is first moved to its service port, on the event's own thread.
  const auto* power = dynamic_cast<const Commands::EventDevicePowerChangedResponse*>(event.get());
  std::shared_ptr<Host> toService = power && power->content.value && serviceMode_ ? weak_from_this().lock() : nullptr;
  StartDetached([function = monitoring_, context = monitoringContext_, handle = handle_, event = std::move(event),
                 toService = std::move(toService)] {
    if (toService)
      toService->engine_.Run<Commands::CommandSwitchToServicePortRequest, Commands::CommandSwitchToServicePortResponse>(
          {});
    const int32_t code = MonitoringCode(event->Name());
    // An event without a code ("DeviceStatusChanged") reaches no callback.
    if (code < 0) return;
    const tagOrvoMonitoring tag{handle, code, event.get()};
    function(&tag, context);
  });
}

void Host::Announce() {
  std::lock_guard guard(monitoringLock_);
  if (!monitoring_) return;
  StartDetached([function = monitoring_, context = monitoringContext_, handle = handle_] {
    const tagOrvoMonitoring tag{handle, ORVO_EVENT_ANNOUNCED, nullptr};
    function(&tag, context);
  });
}

uint64_t Host::OpenConnection(const Commands::ConnectionConfig& config) {
  if (!engine_.IsOpen()) return OrvoStatus(ORVO_CLASS_NOT_CONNECTED, 0);
  const uint64_t result =
      engine_.Run<Commands::CommandOpenConnectionRequest, Commands::CommandOpenConnectionResponse>({}, config);
  if (result != 0) return result;
  win32::CurrentClock().SleepFor(100ms);
  acquisition_.Start();
  return 0;
}

uint64_t Host::CloseConnection() {
  if (!engine_.IsOpen()) return OrvoStatus(ORVO_CLASS_NOT_CONNECTED, 0);
  const uint64_t result =
      engine_.Run<Commands::CommandCloseConnectionRequest, Commands::CommandCloseConnectionResponse>({});
  if (result != 0) return result;
  win32::CurrentClock().SleepFor(500ms);
  acquisition_.Stop();
  return 0;
}

uint64_t Host::GetConnectionConfig(Commands::ConnectionConfig* config, bool* answered) {
  *answered = false;
  if (!engine_.IsOpen()) return OrvoStatus(ORVO_CLASS_NOT_CONNECTED, 0);
  return engine_.Run<Commands::CommandGetConnectionConfigRequest, Commands::CommandGetConnectionConfigResponse>(
      [config, answered](const Commands::CommandGetConnectionConfigResponse& answer) {
        *config = answer.config;
        *answered = true;
      });
}

uint64_t Host::GetDeviceStatus(int32_t* status) {
  if (!engine_.IsOpen()) return OrvoStatus(ORVO_CLASS_NOT_CONNECTED, 0);
  int32_t read = 0;
  const uint64_t result = engine_.Run<Commands::CommandGetDeviceStatusRequest, Commands::CommandGetDeviceStatusResponse>(
      [&read](const Commands::CommandGetDeviceStatusResponse& answer) { read = answer.deviceStatus; });
  if (result == 0) *status = read;
  return result;
}

void Host::PauseAfterCommand() { win32::CurrentClock().SleepFor(100ms); }

uint64_t Host::StartStreaming() {
  if (!engine_.IsOpen()) return OrvoStatus(ORVO_CLASS_NOT_CONNECTED, 0);
  const uint64_t result =
      engine_.Run<Commands::CommandStartStreamingRequest, Commands::CommandStartStreamingResponse>({});
  if (result == 0) acquisition_.Start();
  return result;
}

uint64_t Host::StopStreaming() {
  if (!engine_.IsOpen()) return OrvoStatus(ORVO_CLASS_NOT_CONNECTED, 0);
  // The context keeps running: samples still on their way are taken.
  return engine_.Run<Commands::CommandStopStreamingRequest, Commands::CommandStopStreamingResponse>({});
}

uint64_t Host::SetBufferSpaceEvent(uint8_t active) {
  if (!engine_.IsOpen()) return OrvoStatus(ORVO_CLASS_NOT_CONNECTED, 0);
  return engine_.Run<Commands::CommandSetBufferSpaceEventRequest, Commands::CommandSetBufferSpaceEventResponse>(
      {}, active);
}

uint64_t Host::GetChannelStatus(int32_t channel, Commands::ChannelStatusRecord* record) {
  if (!opened_) return 1;
  if (channel < 0 || channel >= static_cast<int32_t>(channels_.size())) return 1;
  std::lock_guard guard(channelsLock_);
  *record = channels_[channel];
  return 0;
}

uint64_t Host::RefreshChannelStatus(int32_t channel, Commands::ChannelStatusRecord* record, bool* answered) {
  *answered = false;
  if (!opened_) return 1;
  if (!engine_.IsOpen()) return OrvoStatus(ORVO_CLASS_NOT_CONNECTED, 0);
  const uint64_t result =
      engine_.Run<Commands::CommandGetChannelStatusRequest, Commands::CommandGetChannelStatusResponse>(
          [record, answered](const Commands::CommandGetChannelStatusResponse& answer) {
            *record = answer.record;
            *answered = true;
          },
          channel);
  if (result != 0) return result;
  StoreChannelStatus(*record);
  return 0;
}

void Host::StoreChannelStatus(const Commands::ChannelStatusRecord& record) {
  if (record.channel < 0 || record.channel >= static_cast<int32_t>(channels_.size())) return;
  std::lock_guard guard(channelsLock_);
  channels_[record.channel] = record;
}

uint64_t Host::SendCustomCommand(const char* text) { return engine_.SendText(text ? text : ""); }

void Host::GetTransferRate(float* received, float* sent) {
  if (const auto transport = engine_.Current()) transport->GetTransferRate(received, sent);
}

}  // namespace QZR::Orvo
