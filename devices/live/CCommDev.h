// The transport base: every byte exchanged with an encoder passes through one
// object derived from it. Failures are boolean results with the system error
// kept (GetLastError); nothing throws. Any transport can copy the bytes it
// receives into a raw recording file.
#pragma once

#include <string>

#include "devices/live/CDeviceStatistics.h"
#include "devices/live/CQZRBase.h"

class CStatusByteHandler;

enum QZRTransportKind : int32_t {
  kKindNone = -1,
  kKindBase = 0,
  kKindSerialPort = 1,
  kKindFtdi = 2,
  kKindUdp = 3,
  kKindFile = 4,
  kKindRaw = 5,
  kKindSsf = 6,
  kKindMem = 7,
  kKindTcp = 8,
  kKindUsb = 9,
  kKindHid = 10,
  kKindCom = 11,
  kKindHciBt = 12,
  kKindBluetoothCom = 13,
};

// The transport kind of a connection name: the kind texts searched, in kind
// order, in the upper-cased name (cut to 255 characters).
int32_t GetConnectionKind(const TCHAR* name);
// The path opens for reading and writing, unshared, as an existing file
// (and is closed again at once). COM names are looked up in the port map.
bool PortExists(const TCHAR* path);
// The name holds "USB:", the driver library answers and device n (the number
// after "USB:") opens and closes without error.
bool CanOpenUsbDevice(const TCHAR* name);

class CCommDev : public CQZRBase {
 public:
  CCommDev();
  ~CCommDev() override;
  std::ostream& Dump(std::ostream& out) const override;

  virtual const TCHAR* GetNamePrefix() const;
  virtual int InitializeDriver() { return -1; }
  virtual bool IsOpened() const { return m_bOpened; }
  virtual bool QueryReady() { return false; }
  virtual const TCHAR* GetDeviceName() const { return m_lpszDeviceName.empty() ? nullptr : m_lpszDeviceName.c_str(); }
  virtual bool Reopen() { return false; }
  virtual bool Open(const TCHAR* name);
  virtual bool Close();
  virtual void Service() = 0;
  virtual int GetPortNumber(const TCHAR* name = nullptr) const;
  virtual bool Wake() { return true; }
  virtual bool Read(uint8_t* buffer, DWORD& count) = 0;
  virtual bool ReadByte(uint8_t& byte) = 0;
  virtual bool WriteSome(const uint8_t* buffer, DWORD& count) { return false; }
  virtual bool Write(const uint8_t* buffer, DWORD count) = 0;
  virtual bool WriteByte(uint8_t byte) = 0;
  virtual bool Purge() = 0;
  virtual bool Start() = 0;
  virtual bool Stop() = 0;
  virtual bool IsRecording() const { return m_hRecordHandle != nullptr; }
  virtual bool StartRecord(const TCHAR* fileName);
  virtual bool StopRecord();
  virtual bool WriteRecord(const uint8_t* buffer, DWORD count);
  virtual void Rewind() {}
  virtual bool Resume() { return false; }
  virtual DWORD GetDesiredAccess() const { return m_dwDesiredAccess; }
  virtual void SetDesiredAccess(DWORD access) { m_dwDesiredAccess = access; }
  virtual bool Configure() = 0;
  virtual void* GetExtension() = 0;
  virtual int32_t GetClassType() const { return m_liClassType; }
  virtual DWORD GetLastError() const { return m_dwLastWin32Error; }
  virtual bool BytesAvailable(DWORD& count) = 0;
  virtual void SetDataRate(double bytesPerSecond) {}
  virtual HANDLE GetHandle() const { return m_hDeviceHandle; }
  virtual CStatusByteHandler* GetStatusByteHandler() { return nullptr; }

  CDeviceStatistics& Statistics() { return m_Statistics; }

 protected:
  // Counts received bytes and copies them into the recording.
  void Received(const uint8_t* buffer, DWORD count);
  bool FailWith(DWORD error);

  int32_t m_liClassType = kKindBase;
  std::u16string m_lpszDeviceName;
  HANDLE m_hDeviceHandle = nullptr;
  HANDLE m_hRecordHandle = nullptr;
  DWORD m_dwLastWin32Error = 0;
  DWORD m_dwbmStatus = 0;
  bool m_bOpened = false;
  int32_t m_liPortNumber = -1;
  DWORD m_dwDesiredAccess = 0xC0000000;
  CDeviceStatistics m_Statistics;
};
