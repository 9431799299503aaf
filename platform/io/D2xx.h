// The FTDI D2XX calls the suite makes, over a replaceable device back end:
// libftdi1 for real devices, or a fake device list (FakeFtdi.h) for tests
// and simulators.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "win32/WinTypes.h"

using FT_HANDLE = void*;
using FT_STATUS = ULONG;
using FT_DEVICE = ULONG;
using PCHAR = char*;

#define FT_OK 0u
#define FT_INVALID_HANDLE 1u
#define FT_DEVICE_NOT_FOUND 2u
#define FT_DEVICE_NOT_OPENED 3u
#define FT_IO_ERROR 4u
#define FT_INVALID_PARAMETER 6u
#define FT_OTHER_ERROR 18u

#define FT_PURGE_RX 1u
#define FT_PURGE_TX 2u

#define FT_BITS_7 7u
#define FT_BITS_8 8u
#define FT_STOP_BITS_1 0u
#define FT_STOP_BITS_2 2u
#define FT_PARITY_NONE 0u
#define FT_PARITY_ODD 1u
#define FT_PARITY_EVEN 2u
#define FT_FLOW_NONE 0x0000u
#define FT_FLOW_RTS_CTS 0x0100u
#define FT_FLOW_DTR_DSR 0x0200u
#define FT_FLOW_XON_XOFF 0x0400u

#define FT_EVENT_RXCHAR 1u
#define FT_BITMODE_RESET 0x00u

#define FT_LIST_NUMBER_ONLY 0x80000000u
#define FT_LIST_BY_INDEX 0x40000000u
#define FT_LIST_ALL 0x20000000u
#define FT_OPEN_BY_SERIAL_NUMBER 1u
#define FT_OPEN_BY_DESCRIPTION 2u

FT_STATUS FT_Open(int deviceIndex, FT_HANDLE* handle);
FT_STATUS FT_OpenEx(PVOID arg, DWORD flags, FT_HANDLE* handle);
FT_STATUS FT_Close(FT_HANDLE handle);
FT_STATUS FT_Read(FT_HANDLE handle, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesReturned);
FT_STATUS FT_Write(FT_HANDLE handle, LPVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten);
FT_STATUS FT_GetStatus(FT_HANDLE handle, DWORD* rxBytes, DWORD* txBytes, DWORD* eventStatus);
FT_STATUS FT_Purge(FT_HANDLE handle, ULONG mask);
FT_STATUS FT_SetTimeouts(FT_HANDLE handle, ULONG readTimeout, ULONG writeTimeout);
FT_STATUS FT_SetLatencyTimer(FT_HANDLE handle, UCHAR latency);
FT_STATUS FT_ResetDevice(FT_HANDLE handle);
FT_STATUS FT_SetBaudRate(FT_HANDLE handle, ULONG baudRate);
FT_STATUS FT_SetDataCharacteristics(FT_HANDLE handle, UCHAR wordLength, UCHAR stopBits, UCHAR parity);
FT_STATUS FT_SetFlowControl(FT_HANDLE handle, USHORT flowControl, UCHAR xon, UCHAR xoff);
FT_STATUS FT_SetBitMode(FT_HANDLE handle, UCHAR mask, UCHAR mode);
FT_STATUS FT_SetRts(FT_HANDLE handle);
// Signals the event (an event handle of the platform, passed as param) each
// time characters arrive while mask holds FT_EVENT_RXCHAR; mask 0 stops it.
FT_STATUS FT_SetEventNotification(FT_HANDLE handle, DWORD mask, PVOID param);
FT_STATUS FT_GetQueueStatus(FT_HANDLE handle, DWORD* rxBytes);
FT_STATUS FT_ListDevices(PVOID arg1, PVOID arg2, DWORD flags);
FT_STATUS FT_GetDeviceInfo(FT_HANDLE handle, FT_DEVICE* type, LPDWORD id, PCHAR serialNumber, PCHAR description,
                           LPVOID dummy);

namespace io {

struct FtdiDeviceInfo {
  uint32_t id = 0;  // vendor id in the high 16 bits, product id in the low 16
  std::string serialNumber;
  std::string description;
};

// One open device.
class FtdiDevice {
 public:
  virtual ~FtdiDevice() = default;
  // Bytes that a read would return at once, or -1 when the device failed.
  virtual long RxQueue() = 0;
  virtual long Read(uint8_t* buffer, size_t count) = 0;
  virtual long Write(const uint8_t* bytes, size_t count) = 0;
  virtual bool Purge(bool rx, bool tx) = 0;
  virtual bool SetLatencyTimer(int milliseconds) = 0;
  virtual bool SetTimeouts(int readMs, int writeMs) = 0;
  // The line: a device without one (the fake) takes every setting.
  virtual bool Reset() { return true; }
  virtual bool SetBaudRate(int) { return true; }
  virtual bool SetDataCharacteristics(int /*bits*/, int /*stopBits*/, int /*parity*/) { return true; }
  virtual bool SetFlowControl(int /*mode*/, uint8_t /*xon*/, uint8_t /*xoff*/) { return true; }
  virtual bool SetBitMode(uint8_t /*mask*/, uint8_t /*mode*/) { return true; }
  virtual bool SetRts() { return true; }
  // Returns when bytes may have arrived since the last call (or the device
  // failed), or after at most ms. A device that cannot wait for arrivals
  // returns after the 2 ms a converter's latency timer holds bytes back.
  virtual void WaitForArrival(int ms);
};

class FtdiBackend {
 public:
  virtual ~FtdiBackend() = default;
  // False when the back end cannot serve at all: the driver is not there.
  virtual bool Available() { return true; }
  virtual int DeviceCount() = 0;
  virtual std::optional<FtdiDeviceInfo> Info(int index) = 0;
  // Null when the device is missing or already open.
  virtual std::unique_ptr<FtdiDevice> Open(int index) = 0;
};

// Replaces the back end every FT_ call uses; null returns to the default:
// the tty back end when AURELON_FTDI_TTYS names devices
// ("AND Medical USB Device=/dev/pts/4;..."), so a pseudo-terminal stands in
// for a converter, else libftdi1 (when the build has it). The back end must outlive the handles opened through it.
void SetFtdiBackend(FtdiBackend* backend);
// True when some back end can answer: the driver library's counterpart of
// loading "ftd2xx.dll".
bool IsFtdiLibraryAvailable();

}  // namespace io
