/*
 * Implements the FT_ calls on top of whichever back end is chosen. FT_Open asks the back end for a
 * device and files it in one process-wide table under a new handle; the calls that take a handle
 * look it up there and pass the work to the device. A device's failure, given as a negative count
 * or false, becomes FT_IO_ERROR, and an unknown handle becomes FT_INVALID_HANDLE. Event
 * notification adds a thread per handle that watches the receive queue, and this thread has to end
 * before its device is destroyed.
 */
#include "io/D2xx.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "io/LibFtdiBackend.h"
#include "io/TtyFtdiBackend.h"
#include "win32/Sync.h"

namespace io {

// The cap holds even when the notifier asks for 100 ms, so a device without its own wait is polled
// about every 2 ms.
void FtdiDevice::WaitForArrival(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, 2)));
}

namespace {

// Longest wait the notifier asks for before it looks at stop_ again, and so roughly how long
// stopping it can take.
constexpr int kNotifierWaitMs = 100;

// Signals an event whenever bytes arrived and wait in the queue, as the
// driver does for FT_EVENT_RXCHAR. A failing device signals once more, so
// that a waiting reader finds out at once.
class ArrivalNotifier {
 public:
  ArrivalNotifier(FtdiDevice& device, HANDLE event) : thread_([this, &device, event] { Run(device, event); }) {}
  // Blocks until Run has come back from its current wait. After that neither the device nor the
  // event is touched by this thread.
  ~ArrivalNotifier() {
    stop_ = true;
    thread_.join();
  }

 private:
  void Run(FtdiDevice& device, HANDLE event) {
    while (!stop_) {
      // The queue is checked before the first wait, so bytes that were already there when
      // notification was switched on are signalled too. While bytes stay unread, the event is set
      // again on each round.
      const long queued = device.RxQueue();
      if (queued < 0) {
        SetEvent(event);
        return;
      }
      if (queued > 0) SetEvent(event);
      device.WaitForArrival(kNotifierWaitMs);
    }
  }

  // Declared before thread_, so it is initialised before the thread that reads it starts.
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The chosen back end and the open handles, shared by the whole process.
struct State {
  std::mutex lock;
  FtdiBackend* backend = nullptr;
  struct Opened {
    std::unique_ptr<FtdiDevice> device;
    FtdiDeviceInfo info;
    std::unique_ptr<ArrivalNotifier> notifier;  // declared last: it ends before the device goes
  };
  std::map<FT_HANDLE, Opened> open;
  // Handles are counted up and are not addresses, so the value of a closed handle is not handed
  // out again by the next open and its lookup fails.
  uintptr_t nextHandle = 0x4000;
};

State& Global() {
  static State state;
  return state;
}

FtdiBackend* ChosenBackend() {
  if (Global().backend) return Global().backend;
  if (FtdiBackend* ttys = TtyFtdiBackend()) return ttys;
  return LibFtdiBackend();
}

// Null both when there is no back end and when it reports itself unavailable, so callers need only
// one test.
FtdiBackend* Backend() {
  FtdiBackend* backend = ChosenBackend();
  return backend && backend->Available() ? backend : nullptr;
}

// The table keeps ownership and the lock is released on return, so the pointer is good only until
// the handle is closed.
FtdiDevice* DeviceOf(FT_HANDLE handle) {
  std::lock_guard guard(Global().lock);
  auto found = Global().open.find(handle);
  return found == Global().open.end() ? nullptr : found->second.device.get();
}

// Returns a copy, which stays valid after the lock is released and even after the handle is
// closed.
std::optional<FtdiDeviceInfo> OpenedDeviceInfo(FT_HANDLE handle) {
  std::lock_guard guard(Global().lock);
  auto found = Global().open.find(handle);
  if (found == Global().open.end()) return std::nullopt;
  return found->second.info;
}

// Cuts the text to size - 1 characters: with size 16, a 20-character serial number keeps its first
// 15. strncpy also zero-fills the rest, so out must really have room for size bytes.
void CopyText(const std::string& text, char* out, size_t size) {
  if (!out) return;
  std::strncpy(out, text.c_str(), size - 1);
  out[size - 1] = 0;
}

}  // namespace

void SetFtdiBackend(FtdiBackend* backend) {
  std::lock_guard guard(Global().lock);
  Global().backend = backend;
}

bool IsFtdiLibraryAvailable() { return Backend() != nullptr; }

}  // namespace io

using io::Backend;
using io::DeviceOf;
using io::Global;

FT_STATUS FT_Open(int deviceIndex, FT_HANDLE* handle) {
  if (!handle) return FT_INVALID_PARAMETER;
  io::FtdiBackend* backend = Backend();
  if (!backend) return FT_DEVICE_NOT_FOUND;
  auto info = backend->Info(deviceIndex);
  if (!info) return FT_DEVICE_NOT_FOUND;
  auto device = backend->Open(deviceIndex);
  if (!device) return FT_DEVICE_NOT_OPENED;
  // The lock is taken only now, so a slow open in the back end does not hold up calls on other
  // handles.
  std::lock_guard guard(Global().lock);
  *handle = reinterpret_cast<FT_HANDLE>(Global().nextHandle++);
  // The info is kept beside the device so that FT_GetDeviceInfo need not ask the back end again.
  // The notifier starts out null.
  Global().open[*handle] = {std::move(device), std::move(*info)};
  return FT_OK;
}

FT_STATUS FT_OpenEx(PVOID arg, DWORD flags, FT_HANDLE* handle) {
  io::FtdiBackend* backend = Backend();
  if (!backend || !arg) return FT_DEVICE_NOT_FOUND;
  const std::string wanted(static_cast<const char*>(arg));
  for (int i = 0; i < backend->DeviceCount(); ++i) {
    auto info = backend->Info(i);
    if (!info) continue;
    // Any flags value other than FT_OPEN_BY_DESCRIPTION compares serial numbers. The first match
    // in index order is opened.
    const std::string& have = (flags == FT_OPEN_BY_DESCRIPTION) ? info->description : info->serialNumber;
    if (have == wanted) return FT_Open(i, handle);
  }
  return FT_DEVICE_NOT_FOUND;
}

FT_STATUS FT_Close(FT_HANDLE handle) {
  std::unique_lock guard(Global().lock);
  auto found = Global().open.find(handle);
  if (found == Global().open.end()) return FT_INVALID_HANDLE;
  // The entry leaves the table under the lock, so later lookups fail. The lock is then dropped
  // because joining the notifier may take a while.
  auto closing = std::move(found->second);
  Global().open.erase(found);
  guard.unlock();
  // The notifier ends (and joins) before the device it watches is released.
  closing.notifier.reset();
  return FT_OK;
}

FT_STATUS FT_Read(FT_HANDLE handle, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesReturned) {
  io::FtdiDevice* device = DeviceOf(handle);
  if (!device) return FT_INVALID_HANDLE;
  const long got = device->Read(static_cast<uint8_t*>(buffer), bytesToRead);
  // A failed read reports 0 bytes along with the error. Fewer bytes than asked for still count as
  // FT_OK.
  if (bytesReturned) *bytesReturned = got > 0 ? static_cast<DWORD>(got) : 0;
  return got < 0 ? FT_IO_ERROR : FT_OK;
}

FT_STATUS FT_Write(FT_HANDLE handle, LPVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten) {
  io::FtdiDevice* device = DeviceOf(handle);
  if (!device) return FT_INVALID_HANDLE;
  const long put = device->Write(static_cast<const uint8_t*>(buffer), bytesToWrite);
  if (bytesWritten) *bytesWritten = put > 0 ? static_cast<DWORD>(put) : 0;
  return put < 0 ? FT_IO_ERROR : FT_OK;
}

FT_STATUS FT_GetStatus(FT_HANDLE handle, DWORD* rxBytes, DWORD* txBytes, DWORD* eventStatus) {
  io::FtdiDevice* device = DeviceOf(handle);
  if (!device) return FT_INVALID_HANDLE;
  const long waiting = device->RxQueue();
  if (waiting < 0) return FT_IO_ERROR;
  if (rxBytes) *rxBytes = static_cast<DWORD>(waiting);
  // Neither unsent bytes nor pending events are tracked here, so both are reported as 0.
  if (txBytes) *txBytes = 0;
  if (eventStatus) *eventStatus = 0;
  return FT_OK;
}

FT_STATUS FT_Purge(FT_HANDLE handle, ULONG mask) {
  io::FtdiDevice* device = DeviceOf(handle);
  if (!device) return FT_INVALID_HANDLE;
  return device->Purge(mask & FT_PURGE_RX, mask & FT_PURGE_TX) ? FT_OK : FT_IO_ERROR;
}

FT_STATUS FT_SetTimeouts(FT_HANDLE handle, ULONG readTimeout, ULONG writeTimeout) {
  io::FtdiDevice* device = DeviceOf(handle);
  if (!device) return FT_INVALID_HANDLE;
  return device->SetTimeouts(static_cast<int>(readTimeout), static_cast<int>(writeTimeout)) ? FT_OK : FT_IO_ERROR;
}

FT_STATUS FT_SetLatencyTimer(FT_HANDLE handle, UCHAR latency) {
  io::FtdiDevice* device = DeviceOf(handle);
  if (!device) return FT_INVALID_HANDLE;
  return device->SetLatencyTimer(latency) ? FT_OK : FT_IO_ERROR;
}

namespace {

// Shared path of the line settings: finds the device, runs change on it and turns the bool into a
// status.
template <class Change>
FT_STATUS ChangeLine(FT_HANDLE handle, Change change) {
  io::FtdiDevice* device = DeviceOf(handle);
  if (!device) return FT_INVALID_HANDLE;
  return change(*device) ? FT_OK : FT_IO_ERROR;
}

}  // namespace

FT_STATUS FT_ResetDevice(FT_HANDLE handle) {
  return ChangeLine(handle, [](io::FtdiDevice& d) { return d.Reset(); });
}

FT_STATUS FT_SetBaudRate(FT_HANDLE handle, ULONG baudRate) {
  return ChangeLine(handle, [&](io::FtdiDevice& d) { return d.SetBaudRate(static_cast<int>(baudRate)); });
}

FT_STATUS FT_SetDataCharacteristics(FT_HANDLE handle, UCHAR wordLength, UCHAR stopBits, UCHAR parity) {
  return ChangeLine(handle, [&](io::FtdiDevice& d) { return d.SetDataCharacteristics(wordLength, stopBits, parity); });
}

FT_STATUS FT_SetFlowControl(FT_HANDLE handle, USHORT flowControl, UCHAR xon, UCHAR xoff) {
  return ChangeLine(handle, [&](io::FtdiDevice& d) { return d.SetFlowControl(flowControl, xon, xoff); });
}

FT_STATUS FT_SetBitMode(FT_HANDLE handle, UCHAR mask, UCHAR mode) {
  return ChangeLine(handle, [&](io::FtdiDevice& d) { return d.SetBitMode(mask, mode); });
}

FT_STATUS FT_SetRts(FT_HANDLE handle) {
  return ChangeLine(handle, [](io::FtdiDevice& d) { return d.SetRts(); });
}

FT_STATUS FT_GetQueueStatus(FT_HANDLE handle, DWORD* rxBytes) {
  if (!rxBytes) return FT_INVALID_PARAMETER;
  return FT_GetStatus(handle, rxBytes, nullptr, nullptr);
}

FT_STATUS FT_SetEventNotification(FT_HANDLE handle, DWORD mask, PVOID param) {
  // Declared before guard, so it is destroyed after the lock is released and the old thread is
  // joined without blocking other calls. Once this function returns, the old event is no longer
  // signalled.
  std::unique_ptr<io::ArrivalNotifier> replaced;
  std::lock_guard guard(Global().lock);
  auto found = Global().open.find(handle);
  if (found == Global().open.end()) return FT_INVALID_HANDLE;
  if ((mask & FT_EVENT_RXCHAR) && !param) return FT_INVALID_PARAMETER;
  // The old notifier is taken out whatever the mask, so a mask without FT_EVENT_RXCHAR simply
  // stops notification.
  replaced = std::move(found->second.notifier);
  if (mask & FT_EVENT_RXCHAR)
    found->second.notifier = std::make_unique<io::ArrivalNotifier>(*found->second.device, static_cast<HANDLE>(param));
  return FT_OK;
}

FT_STATUS FT_ListDevices(PVOID arg1, PVOID arg2, DWORD flags) {
  io::FtdiBackend* backend = Backend();
  if (flags & FT_LIST_NUMBER_ONLY) {
    if (!arg1) return FT_INVALID_PARAMETER;
    *static_cast<DWORD*>(arg1) = backend ? static_cast<DWORD>(backend->DeviceCount()) : 0;
    return FT_OK;
  }
  if (!(flags & FT_LIST_BY_INDEX) || !arg2) return FT_INVALID_PARAMETER;
  if (!backend) return FT_DEVICE_NOT_FOUND;
  // arg1 carries the index itself in the pointer value; it is not dereferenced.
  auto info = backend->Info(static_cast<int>(reinterpret_cast<uintptr_t>(arg1)));
  if (!info) return FT_DEVICE_NOT_FOUND;
  const std::string& text = (flags & FT_OPEN_BY_DESCRIPTION) ? info->description : info->serialNumber;
  // The caller's buffer must hold 64 bytes.
  io::CopyText(text, static_cast<char*>(arg2), 64);
  return FT_OK;
}

// Null outputs are skipped. Otherwise serialNumber needs 16 bytes and description 64.
FT_STATUS FT_GetDeviceInfo(FT_HANDLE handle, FT_DEVICE* type, LPDWORD id, PCHAR serialNumber, PCHAR description,
                           LPVOID) {
  auto info = io::OpenedDeviceInfo(handle);
  if (!info) return FT_INVALID_HANDLE;
  if (type) *type = 0;
  if (id) *id = info->id;
  io::CopyText(info->serialNumber, serialNumber, 16);
  io::CopyText(info->description, description, 64);
  return FT_OK;
}
