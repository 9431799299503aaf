/*
 * Drives a recorder on a USB serial chip through FTDI's D2XX library, and lists the chips that are
 * attached. A listed record carries the driver's device index, which Open later uses to open the
 * same entry. Open configures the chip and starts a reader that sleeps on an event the driver
 * signals when bytes arrive, then hands them to the receive callback. Close wakes and joins that
 * reader before it releases the handle and the event, both of which the reader uses.
 */
#include "devices/wearable/transport/FTDI.h"

#include <cstring>

#include "devices/wearable/link/DetachedThreads.h"
#include "win32/KernelObject.h"
#include "win32/Sync.h"
#include "win32/Wait.h"

namespace QZR::Utils {

namespace {

constexpr ULONG kBaudRate = 921600;
constexpr UCHAR kLatencyMs = 2;
constexpr ULONG kReadTimeoutMs = 3000;
constexpr ULONG kWriteTimeoutMs = 1000;
constexpr DWORD kReaderWaitMs = 1000;
constexpr size_t kDescriptionSize = 64;  // what the driver writes at most

}  // namespace

FTDI::FTDI() : loaded_(io::IsFtdiLibraryAvailable()) {}

FTDI::~FTDI() { Close(); }

// USB records keep the index as four raw bytes at the start of the port field, not as decimal
// text, so it must be read and written through this pair of methods.
int32_t FTDI::DeviceIndex(const ConnectionRecord& record) {
  int32_t index = 0;
  std::memcpy(&index, record.port, sizeof index);
  return index;
}

void FTDI::SetDeviceIndex(ConnectionRecord& record, int32_t index) {
  std::memcpy(record.port, &index, sizeof index);
}

int32_t FTDI::Open() {
  std::lock_guard guard(openLock_);
  stop_ = false;
  if (!loaded_) return kDriverNotLoaded;
  if (handle_) return kOk;
  FT_HANDLE handle = nullptr;
  if (FT_Open(DeviceIndex(record_), &handle) != FT_OK) return kDriverFailed;
  // Stored before Configure runs, because Configure takes the handle from this member.
  handle_ = handle;
  if (Configure() != kOk) {
    FT_Close(handle);
    handle_ = nullptr;
    // The event exists here only if the last step, the notification, was what failed.
    if (event_) CloseHandle(event_);
    event_ = nullptr;
    return kDriverFailed;
  }
  reader_ = std::thread(&FTDI::ReaderLoop, this);
  return kOk;
}

int32_t FTDI::Configure() {
  FT_HANDLE handle = handle_;
  const bool configured = FT_ResetDevice(handle) == FT_OK && FT_SetBitMode(handle, 0, FT_BITMODE_RESET) == FT_OK &&
                          FT_SetBaudRate(handle, kBaudRate) == FT_OK &&
                          FT_SetDataCharacteristics(handle, FT_BITS_8, FT_STOP_BITS_1, FT_PARITY_NONE) == FT_OK &&
                          FT_SetFlowControl(handle, FT_FLOW_RTS_CTS, 0, 0) == FT_OK && FT_SetRts(handle) == FT_OK &&
                          FT_SetLatencyTimer(handle, kLatencyMs) == FT_OK &&
                          FT_SetTimeouts(handle, kReadTimeoutMs, kWriteTimeoutMs) == FT_OK;
  if (!configured) return kDriverFailed;
  // Auto-reset and initially unsignalled: each wait that succeeds consumes the signal, so the
  // reader sleeps again without resetting it.
  event_ = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  if (!event_) return kDriverFailed;
  return FT_SetEventNotification(handle, FT_EVENT_RXCHAR, event_) == FT_OK ? kOk : kDriverFailed;
}

int32_t FTDI::Close() {
  std::lock_guard guard(openLock_);
  stop_ = true;
  if (FT_HANDLE handle = handle_) {
    // stop_ is already true, so the reader leaves its loop when this wakes it instead of sleeping
    // out its wait.
    SetEvent(event_);
    if (reader_.joinable()) reader_.join();
    // Lets a Write in progress finish before the handle goes. The event is closed after the
    // device, which was told to signal it.
    std::lock_guard sending(sendLock_);
    FT_Close(handle);
    CloseHandle(event_);
    event_ = nullptr;
  }
  handle_ = nullptr;
  return kOk;
}

int32_t FTDI::Write(const uint8_t* bytes, int32_t count) {
  std::lock_guard guard(sendLock_);
  FT_HANDLE handle = handle_;
  // stop_ is tested as well as the handle, since Close releases sendLock_ shortly before it clears
  // handle_; a Write that gets the lock in between must not use the closed handle.
  if (stop_ || !handle) return kNotOpen;
  auto* data = const_cast<uint8_t*>(bytes);
  const auto total = static_cast<size_t>(count > 0 ? count : 0);
  DWORD written = 0;
  size_t sent = 0;
  // Sends full pieces only. Two pieces and 5 bytes leave 5 for the final write; exactly one piece,
  // or a count of 0 or less, leaves 0.
  for (; sent + kWritePiece <= total; sent += kWritePiece)
    if (FT_Write(handle, data + sent, kWritePiece, &written) != FT_OK) return kDriverFailed;
  // The last piece goes also when it is empty, as the recorder's firmware
  // has always seen it.
  return FT_Write(handle, data + sent, static_cast<DWORD>(total - sent), &written) == FT_OK ? kOk : kDriverFailed;
}

void FTDI::ReaderLoop() {
  FT_HANDLE handle = handle_;
  uint8_t block[kReadBlock];
  while (handle && !stop_) {
    // The result is ignored on purpose of the loop: after a timeout the queue is queried too, so a
    // failing device is noticed within about a second even when no bytes arrive.
    WaitForSingleObject(event_, kReaderWaitMs);
    DWORD queued = 0;
    if (FT_GetQueueStatus(handle, &queued) != FT_OK) return ReportLinkLost();
    // One signal may stand for many bytes, so the queue is emptied before the next wait. With
    // kReadBlock + 10 bytes queued, the first read takes kReadBlock and the fresh query finds the
    // other 10 and whatever came since.
    while (queued > 0) {
      DWORD got = 0;
      // Never asks for more than is queued, so the read needn't wait for its timeout.
      const DWORD wanted = queued < kReadBlock ? queued : static_cast<DWORD>(kReadBlock);
      if (FT_Read(handle, block, wanted, &got) != FT_OK) return ReportLinkLost();
      if (receive_) receive_(context_, block, static_cast<int32_t>(got));
      if (FT_GetQueueStatus(handle, &queued) != FT_OK) return ReportLinkLost();
    }
  }
}

void FTDI::ReportLinkLost() {
  // The engine closes the link on this report, and that close joins this
  // reader: so the report runs on a thread of its own.
  StatusCallback status = status_;
  void* context = context_;
  // The lambda captures copies and not this, so it doesn't touch the transport, which may be gone
  // by the time it runs.
  if (status) Orvo::StartDetached([status, context] { status(context, kLinkLost); });
}

std::vector<ConnectionRecord> FindUsbDevices(const std::string& filter, int32_t kind, int32_t* error) {
  *error = 0;
  std::vector<ConnectionRecord> found;
  // Another kind is no error: the list is empty and the error stays 0.
  if (kind != kUsb) return found;
  DWORD count = 0;
  if (!io::IsFtdiLibraryAvailable() || FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY) != FT_OK) {
    *error = 1;
    return found;
  }
  for (DWORD i = 0; i < count; ++i) {
    ConnectionRecord record;
    record.kind = kUsb;
    FTDI::SetDeviceIndex(record, static_cast<int32_t>(i));
    char description[kDescriptionSize] = {};
    const bool listed = FT_ListDevices(reinterpret_cast<PVOID>(static_cast<uintptr_t>(i)), description,
                                       FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION) == FT_OK;
    // A device that can't be described is skipped without an error, and the others keep their
    // driver index: if the second of three fails, the records hold 0 and 2.
    if (!listed) continue;
    std::strncpy(record.name, description, sizeof record.name - 1);
    // The match is a case-sensitive substring, and an empty filter accepts every described device.
    if (std::string(record.name).find(filter) != std::string::npos) found.push_back(record);
  }
  return found;
}

}  // namespace QZR::Utils
