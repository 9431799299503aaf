// An encoder stream over TCP: "TCP:host:port". Both directions are buffered
// in rings and moved by a non-blocking pump on every read, write and
// availability query; only the connect blocks.
#pragma once

#include <string>

#include "devices/live/CCircularBuffer.h"
#include "devices/live/CCommDev.h"
#include "devices/live/CStatusByteHandler.h"
#include "io/Socket.h"

class CQZRTCP : public CCommDev {
 public:
  CQZRTCP() { m_liClassType = kKindTcp; }
  ~CQZRTCP() override { Close(); }

  bool Open(const TCHAR* name) override;
  bool Close() override;
  void Service() override {}
  bool Read(uint8_t* buffer, DWORD& count) override;
  bool ReadByte(uint8_t&) override;
  bool Write(const uint8_t* buffer, DWORD count) override;
  bool WriteByte(uint8_t byte) override { return Write(&byte, 1); }
  bool Purge() override;
  bool Start() override { return true; }
  bool Stop() override { return true; }
  bool Configure() override { return true; }
  void* GetExtension() override { return nullptr; }
  bool BytesAvailable(DWORD& count) override;
  CStatusByteHandler* GetStatusByteHandler() override { return &m_StatusHandler; }
  DWORD GetLastError() const override { return m_dwLastSocketError; }

  bool Connect(const std::string& host, uint16_t port);
  size_t ReceiveRingOverwrites() const { return m_ReceiveRing.Overwritten(); }

 private:
  bool Pump();
  bool Fail(int error);

  io::Socket m_Socket;
  CCircularBuffer m_ReceiveRing;
  CCircularBuffer m_SendRing;
  DWORD m_dwLastSocketError = 0;
  CStatusByteHandler m_StatusHandler;
};
