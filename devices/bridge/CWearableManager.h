// The bridge's front for the maker's wearable recorder (family 12): the
// recorders the wearable link library reports, bound to the main program's
// device slots, opened, streamed and read channel by channel, plus the
// stored-session entries of the download dialogs. A settings file
// ("orvo_setup.tmp") remembers which recorder served which slot, and a poll
// thread reopens and restarts a recorder whose link came back.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "devices/wearable/api/OrvoApi.h"
#include "devices/bridge/Devbridge.h"
#include "win32/WinTypes.h"

namespace bridge {

class CWearableManager {
 public:
  CWearableManager() = default;
  ~CWearableManager();

  // OpenDevices(12): InitManager, then ScanDevices; the calling thread is
  // told of connection changes. Answers the recorders found.
  int32_t Open(DWORD clientThread);
  // Starts the library with its event callback and the poll thread.
  void InitManager();
  // Stops the poll thread, closes every recorder and ends the library.
  void ShutdownManager();
  int32_t ScanDevices();
  int32_t DeviceCount() const { return static_cast<int32_t>(devices_.size()); }
  bool HasDevice(int32_t slot) const { return DeviceOf(slot) != nullptr; }

  // Code 12: binds the recorder the settings file names for the slot (2),
  // none named there (1), or nothing to do once the file was rewritten (0).
  int32_t BindFromSettings(int32_t slot);
  int32_t AssignDeviceHandle(const char16_t* serial, int32_t handle);
  void ListDevices(int32_t max, int32_t* matchCount, int32_t* otherCount, int32_t* matchIndexes,
                   char16_t** matchNames, int32_t nameSize, char16_t** otherNames) const;
  int32_t ConnectChannel(int32_t slot, BridgeWord* p);
  int32_t SamplesAvailable(int32_t slot, int32_t channelHandle);
  int32_t ReadSamples(int32_t slot, int32_t channelHandle, float* buffer, int32_t count);
  // Sensor bit mask of the slot's recorder; -1 without one.
  int32_t SensorMask(int32_t slot);
  // The recorder's own sensor on the input (1000 or 1001), 254 for anything
  // else, 255 without a recorder for the slot.
  int32_t SensorCode(int32_t channel);
  // Battery percent; -1 on a library failure, 0 without a recorder.
  float Battery(int32_t slot);
  // Code 9 for every bound recorder; -1 when the slot names none.
  int32_t ControlAcquisition(int32_t slot, int32_t command);

  // The download dialogs' entries (table entries 82 to 98).
  int32_t InitLink();
  void EndLink();
  int32_t ScanLink();
  int32_t DeviceName(int32_t index, char* buffer, int32_t size);
  int32_t OpenForDownload(int32_t index);
  int32_t CloseForDownload();
  int32_t StoredSessionCount();
  int32_t StoredSessionInfo(int32_t index, WearableSessionRecord* out);
  int32_t Download(int32_t index, int32_t value, const char16_t* file);
  int32_t SetDownloadNotify(HWND window, UINT baseMessage, WPARAM tag);
  void CancelDownload();
  void SessionFileInfo(const char16_t* file, WearableSessionRecord* out);
  bool Export(const char16_t* sessionFile, const char16_t* recording, int32_t option, WearableExportProgress progress,
              void* user, int32_t sensorCodeA, int32_t sensorCodeB, int32_t* exported);
  bool IsOnline(const char16_t* deviceName) const;

 private:
  struct Device {
    OrvoDeviceInfo info{};
    ORVO_DEVICE number = 0;
    int32_t handle = -1;
    int state = 0;  // 0 closed, 1 selected, 2 streaming
    bool opened = false;
    int32_t channelHandles[2] = {-1, -1};
    int64_t sampleCounters[2] = {0, 0};
    // The link went while streaming; the poll thread reopens it.
    bool reconnectPending = false;
    std::mutex openLock;
  };

  Device* DeviceOf(int32_t slot);
  const Device* DeviceOf(int32_t slot) const;
  Device* DeviceBySerial(const char16_t* serial);
  void Bind(Device& device, int32_t slot);
  bool OpenSequence(Device& device);
  bool OpenDeviceOnce(Device& device);
  // 0 when the recorder streams, else the status of the refused connection.
  ORVO_STATUS StartStreaming(Device& device);
  void StopStreaming(Device& device);
  void CloseDevice(Device& device);
  void RemoveAllDevices();
  void FlushBound(bool clearCounters);
  bool Ok(ORVO_STATUS status) const { return status == 0; }
  void PollLoop();
  void RememberAssignment(const Device& device, const char16_t* serial, int32_t handle);
  static void OnWearableEvent(ORVO_DEVICE device, int32_t event, intptr_t value, void* user);
  static void OnDownloadEvent(int32_t type, float value, void* user);

  bool started_ = false;
  std::thread pollThread_;
  std::atomic<bool> stopping_{false};
  bool settingsRewritten_ = false;
  std::u16string settingsPath_;
  // Guards the device list during the poll pass and the device reset.
  mutable std::mutex listLock_;
  // Guards the list's shape against the library's event threads, which must
  // not wait for a poll pass: the reopen it runs raises their events.
  std::mutex eventLock_;
  std::vector<std::unique_ptr<Device>> devices_;
  std::map<int32_t, std::pair<int32_t, int32_t>> channelMap_;  // handle -> (slot, index)
  int32_t nextChannelHandle_ = 0;
  DWORD clientThread_ = 0;

  int64_t downloadDevice_ = -1;
  std::mutex downloadLock_;
  HWND notifyWindow_ = nullptr;
  UINT notifyBase_ = 0;
  WPARAM notifyTag_ = 0;
  std::u16string downloadFile_;
  bool downloadRunning_ = false;
};

}  // namespace bridge
