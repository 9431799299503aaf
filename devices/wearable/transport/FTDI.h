// The USB transport (kind 2): a recorder behind an FTDI serial converter,
// reached through the D2XX calls of the platform. Its reader thread sleeps
// on the driver's receive-character event (waking at least once a second)
// and hands every queued byte to the receive callback; a driver failure is
// reported once, with 6, from a thread of its own, because the engine's
// close that the report starts waits for this reader.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "devices/wearable/transport/IComm.h"
#include "io/D2xx.h"

namespace QZR::Utils {

class FTDI : public IComm {
 public:
  enum Result : int32_t { kOk = 0, kDriverFailed = 1, kNotOpen = 4, kDriverNotLoaded = 5 };
  static constexpr int32_t kLinkLost = 6;
  static constexpr size_t kWritePiece = 1024;
  static constexpr size_t kReadBlock = 512;

  FTDI();
  ~FTDI() override;

  bool Initialize() override { return true; }
  int32_t Write(const uint8_t* bytes, int32_t count) override;
  int32_t Open() override;
  bool IsOpen() const override { return handle_ != nullptr; }
  int32_t Close() override;

  // The driver's device index that a USB record carries in its port field.
  static int32_t DeviceIndex(const ConnectionRecord& record);
  static void SetDeviceIndex(ConnectionRecord& record, int32_t index);

 private:
  int32_t Configure();
  void ReaderLoop();
  void ReportLinkLost();

  void* event_ = nullptr;  // auto-reset; the driver signals it as bytes arrive
  std::mutex sendLock_;
  std::atomic<FT_HANDLE> handle_{nullptr};
  bool loaded_ = false;
  std::mutex openLock_;
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

// The USB recorders whose driver description holds the filter (an empty
// filter takes all), in device-index order; error 1 when the driver cannot
// be asked. Only kind 2 searches.
std::vector<ConnectionRecord> FindUsbDevices(const std::string& filter, int32_t kind, int32_t* error);

}  // namespace QZR::Utils
