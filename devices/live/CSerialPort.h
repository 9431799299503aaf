// A serial port. "COMn" names are mapped to device paths (io/ComPortMap.h),
// so a pseudo-terminal can stand in for a port.
#pragma once

#include <mutex>

#include "devices/live/CCommDev.h"
#include "io/Comm.h"
#include "io/SerialDevice.h"

class CSerialPort : public CCommDev {
 public:
  CSerialPort();
  ~CSerialPort() override;

  bool Open(const TCHAR* name) override;
  bool Close() override;
  void Service() override {}
  bool Read(uint8_t* buffer, DWORD& count) override;
  bool ReadByte(uint8_t& byte) override;
  bool Write(const uint8_t* buffer, DWORD count) override;
  bool WriteByte(uint8_t byte) override { return Write(&byte, 1); }
  bool Purge() override;
  bool Start() override { return true; }
  bool Stop() override { return true; }
  bool Configure() override;
  void* GetExtension() override { return nullptr; }
  bool BytesAvailable(DWORD& count) override;

  virtual DWORD QueueLength();
  virtual bool ApplyEventMask() { return true; }
  virtual bool SetBreak() { return m_Device.SetBreak(true) || FailWithErrno(); }
  virtual bool ClearBreak() { return m_Device.SetBreak(false) || FailWithErrno(); }
  virtual bool SetState(const DCB& state);
  virtual bool GetState(DCB& state) const;
  bool SetBaudRate(DWORD rate);

 protected:
  bool FailWithErrno();

 private:
  std::mutex m_DestroyLock;
  io::SerialDevice m_Device;
  DCB m_Dcb;
  COMMTIMEOUTS m_Timeouts{};
};
