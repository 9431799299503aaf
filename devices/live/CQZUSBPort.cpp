#include "devices/live/CQZUSBPort.h"

#include <cstring>
#include <string>
#include <thread>

#include "win32/Time.h"
#include "win32/Utf.h"

CQZUSBPort::CQZUSBPort() {
  m_liClassType = kKindUsb;
  SetDeviceFilter(0x0403, 0xFF20);
}

bool CQZUSBPort::WaitForBytes(DWORD count, int tries, int stepMs) {
  for (int i = 0; i < tries; ++i) {
    if (QueueLength() >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
  }
  return QueueLength() >= count;
}

bool CQZUSBPort::StopAndResync() {
  if (!WriteByte(8)) return false;
  // The unit answers a stop with a run of 0x55; 32 in a row mean the stream
  // has stopped and the link is in step. The unit gets half a second, counted
  // on the clock: a unit that keeps sending other bytes must not hold the
  // caller for ever.
  int run = 0;
  uint8_t buffer[1024];
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < 500) {
    DWORD count = sizeof buffer;
    if (!Read(buffer, count) || count == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      continue;
    }
    for (DWORD i = 0; i < count; ++i) {
      run = buffer[i] == 0x55 ? run + 1 : 0;
      if (run >= 32) return true;
    }
  }
  CFTDIPort::Purge();
  return !IsNewUnit();
}

bool CQZUSBPort::IsLoader() {
  StopAndResync();
  CFTDIPort::Purge();
  const uint8_t identify[] = {21, 27};
  if (!Write(identify, 2)) return false;
  WaitForBytes(8, 50, 10);
  uint8_t text[129] = {};
  DWORD count = 128;
  if (!Read(text, count)) return false;
  return std::string(reinterpret_cast<char*>(text), count).find("QZR_LDR") != std::string::npos;
}

uint32_t CQZUSBPort::GetFirmwareVersion(bool cached) {
  if (cached) return m_dwFirmwareVersion;
  StopAndResync();
  if (!WriteByte(15)) return m_dwFirmwareVersion = 0;
  WaitForBytes(4, 250, 1);
  if (QueueLength() != 4) return m_dwFirmwareVersion = 0;
  uint8_t bytes[4] = {};
  for (auto& byte : bytes)
    if (!ReadByte(byte)) return m_dwFirmwareVersion = 0;
  // The unit sends the version words in the other order: bytes 3, 2, 0, 1.
  m_dwFirmwareVersion = (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
                        bytes[2] | (static_cast<uint32_t>(bytes[3]) << 8);
  return m_dwFirmwareVersion;
}

uint32_t CQZUSBPort::GetUnitInfo(bool cached) {
  if (cached || !IsLoader() || !WriteByte(86)) return m_dwUnitInfo;
  WaitForBytes(5, 100, 10);
  if (QueueLength() != 5) return 0;
  uint8_t bytes[5] = {};
  DWORD count = 5;
  if (!Read(bytes, count) || count != 5) return 0;
  m_byInfoValid = bytes[0];
  std::memcpy(&m_dwUnitInfo, bytes + 1, 4);
  return m_dwUnitInfo;
}

bool CQZUSBPort::SetLinkRate(DWORD baud) {
  uint8_t code = 0;
  switch (baud) {
    case 9600: code = 0; break;
    case 19200: code = 1; break;
    case 38400: code = 2; break;
    case 512000: code = 22; break;
    default: return false;
  }
  return SendConfiguration({code});
}

bool CQZUSBPort::SendConfiguration(std::vector<uint8_t> command) {
  StopAndResync();
  if (!Write(command.data(), static_cast<DWORD>(command.size()))) return false;
  m_LastConfiguration = std::move(command);
  return true;
}

bool CQZUSBPort::Resume() {
  if (m_LastConfiguration.empty()) return true;
  return Write(m_LastConfiguration.data(), static_cast<DWORD>(m_LastConfiguration.size()));
}

bool CQZUSBPort::Reopen() {
  if (IsOpened() || SerialNumber().empty()) return false;
  const std::u16string wanted = SerialNumber().substr(0, 8);
  for (DWORD i = 0; i < GetDeviceCount(); ++i) {
    std::u16string serial;
    if (GetSerialNumberByIndex(static_cast<int>(i), serial) && serial.substr(0, 8) == wanted &&
        OpenByIndex(static_cast<int>(i)))
      return StopAndResync();
  }
  return false;
}

bool CQZUSBPort::Open(const TCHAR* name) {
  if (!CFTDIPort::Open(name)) return false;
  if (Configure()) return true;
  Close();
  return false;
}

bool CQZUSBPort::Configure() {
  if (!CFTDIPort::Configure()) return false;
  GetUnitInfo(false);
  m_StatusHandler.SetOutput(*this, false);
  GetFirmwareVersion(false);
  return SetLatencyTimer(1);
}

std::u16string CQZUSBPort::GetUSBSerial() const {
  std::u16string serial;
  if (!GetSerialNumber(serial)) return u"NO_QZUSB";
  return serial.substr(0, 8);
}
