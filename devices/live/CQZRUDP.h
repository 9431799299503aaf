// An encoder stream arriving as UDP datagrams on a local port: "UDP:port".
#pragma once

#include "devices/live/CCommDev.h"
#include "io/Socket.h"

class CQZRUDP : public CCommDev {
 public:
  CQZRUDP() { m_liClassType = kKindUdp; }
  ~CQZRUDP() override { Close(); }

  bool Open(const TCHAR* name) override;
  bool Close() override;
  void Service() override {}
  bool Read(uint8_t* buffer, DWORD& count) override;
  bool ReadByte(uint8_t& byte) override;
  bool Write(const uint8_t* buffer, DWORD count) override;
  bool WriteByte(uint8_t byte) override { return Write(&byte, 1); }
  bool Purge() override { return true; }
  bool Start() override { return true; }
  bool Stop() override { return true; }
  bool Configure() override { return true; }
  void* GetExtension() override { return nullptr; }
  // A datagram socket cannot tell its waiting bytes cheaply; it offers one
  // read's worth whenever something waits.
  bool BytesAvailable(DWORD& count) override;
  DWORD GetLastError() const override { return m_dwLastSocketError; }

  bool Bind(uint16_t port);
  uint16_t LocalPort() const { return m_Socket.LocalPort(); }

 private:
  io::Socket m_Socket;
  DWORD m_dwLastSocketError = 0;
};
