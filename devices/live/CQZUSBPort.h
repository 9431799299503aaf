// The maker's USB interface unit: an FTDI adapter between the PC and the
// encoder's optical link, with a small command-byte protocol (resynchronise,
// firmware query, link rate and stream format, event output).
#pragma once

#include <vector>

#include "devices/live/CFTDIPort.h"
#include "devices/live/CStatusByteHandler.h"

class CQZUSBPort : public CFTDIPort {
 public:
  CQZUSBPort();

  // Opens the unit and sets it up (time-outs, output off, firmware, latency).
  bool Open(const TCHAR* name) override;
  bool Reopen() override;
  bool Resume() override;
  bool Wake() override { return WriteByte(7); }
  bool Configure() override;
  CStatusByteHandler* GetStatusByteHandler() override { return &m_StatusHandler; }

  bool StopAndResync();
  bool IsLoader();
  uint32_t GetFirmwareVersion(bool cached);
  uint32_t GetUnitInfo(bool cached);
  bool IsNewUnit() const { return m_byInfoValid && m_dwUnitInfo > 104; }
  bool SetLinkRate(DWORD baud);
  bool SelectFlexStream() { return SendConfiguration({23, 24, 3}); }
  bool SelectProStream() { return SendConfiguration({23, 10, 3}); }
  // The serial number of the open unit (8 characters), or "NO_QZUSB".
  std::u16string GetUSBSerial() const;

 private:
  bool SendConfiguration(std::vector<uint8_t> command);
  // Waits (1 ms steps, at most `tries`) until `count` bytes are waiting.
  bool WaitForBytes(DWORD count, int tries, int stepMs);

  uint32_t m_dwFirmwareVersion = 0;
  uint32_t m_dwUnitInfo = 0;
  uint8_t m_byInfoValid = 0;
  std::vector<uint8_t> m_LastConfiguration;
  CStatusByteHandler m_StatusHandler;
};
