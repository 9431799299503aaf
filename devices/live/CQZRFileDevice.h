// A plain file as a transport.
#pragma once

#include "devices/live/CCommDev.h"

// A file needs no servicing, purging, starting or configuring, so those overrides do nothing, and
// the ones with a result report success to callers that treat transports alike. Writing single
// bytes is refused; Write takes whole buffers.
class CQZRFileDevice : public CCommDev {
 public:
  CQZRFileDevice() { m_liClassType = kKindFile; }
  // Inside a destructor the call resolves to this class's own Close, so an override in a derived
  // class is not reached.
  ~CQZRFileDevice() override { Close(); }

  bool Open(const TCHAR* name) override;
  bool Close() override;
  void Service() override {}
  bool Read(uint8_t* buffer, DWORD& count) override;
  bool ReadByte(uint8_t& byte) override;
  bool Write(const uint8_t* buffer, DWORD count) override;
  bool WriteByte(uint8_t) override { return false; }
  bool Purge() override { return true; }
  bool Start() override { return true; }
  bool Stop() override { return true; }
  bool Configure() override { return true; }
  void* GetExtension() override { return nullptr; }
  bool BytesAvailable(DWORD& count) override;
  void Rewind() override;

  virtual bool OpenWithAccess(const TCHAR* name, DWORD access);
  virtual bool SeekBack(DWORD bytes);
  virtual bool OpenAlways(const TCHAR* name);

 private:
  bool OpenFile(const TCHAR* name, DWORD access, DWORD share, DWORD disposition);
};
