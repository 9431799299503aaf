#include "devices/live/CFTDIPort.h"

#include <thread>

#include "devices/live/CQZRStopWatch.h"
#include "win32/Utf.h"

namespace {

std::u16string Widen(const char* text) {
  std::u16string wide;
  for (; *text; ++text) wide.push_back(static_cast<unsigned char>(*text));
  return wide;
}

}  // namespace

CFTDIPort::CFTDIPort() { m_liClassType = kKindFtdi; }

CFTDIPort::~CFTDIPort() { Close(); }

bool CFTDIPort::Check(FT_STATUS status) {
  m_ftStatus = status;
  return status == FT_OK;
}

bool CFTDIPort::OpenByIndex(int index) {
  if (Handle()) return false;
  FT_HANDLE handle = nullptr;
  if (!Check(FT_Open(index, &handle))) return false;
  DWORD id = 0;
  char serial[16] = {};
  char description[128] = {};
  if (!Check(FT_GetDeviceInfo(handle, nullptr, &id, serial, description, nullptr)) ||
      (m_wVendorId && m_wVendorId != (id >> 16)) || (m_wProductId && m_wProductId != (id & 0xFFFF))) {
    FT_Close(handle);
    return false;
  }
  m_hDeviceHandle = handle;
  m_bOpened = true;
  m_iDeviceIndex = index;
  m_szSerialNumber = Widen(serial);
  m_szDescription = Widen(description);
  CCommDev::Open(win32::FromUtf8("USB:" + std::to_string(index)).c_str());
  return true;
}

bool CFTDIPort::Close() {
  bool closed = true;
  if (Handle()) closed = Check(FT_Close(Handle()));
  m_iDeviceIndex = -1;
  CCommDev::Close();
  return closed;
}

DWORD CFTDIPort::QueueLength() {
  DWORD rx = 0;
  if (!Handle() || !Check(FT_GetStatus(Handle(), &rx, nullptr, nullptr))) return 0;
  return rx;
}

bool CFTDIPort::BytesAvailable(DWORD& count) {
  count = 0;
  if (!Handle()) return false;
  return Check(FT_GetStatus(Handle(), &count, nullptr, nullptr));
}

bool CFTDIPort::Read(uint8_t* buffer, DWORD& count) {
  DWORD waiting = 0;
  if (!BytesAvailable(waiting)) {
    count = 0;
    return false;
  }
  if (waiting == 0) {
    count = 0;
    return true;
  }
  if (count > waiting) count = waiting;
  DWORD read = 0;
  const bool ok = Check(FT_Read(Handle(), buffer, count, &read));
  count = read;
  Received(buffer, read);
  return ok;
}

bool CFTDIPort::ReadByte(uint8_t& byte) {
  if (QueueLength() < 1) return false;
  DWORD read = 0;
  return Check(FT_Read(Handle(), &byte, 1, &read)) && read == 1;
}

bool CFTDIPort::WriteSome(const uint8_t* buffer, DWORD& count) {
  DWORD written = 0;
  const bool ok = Handle() && Check(FT_Write(Handle(), const_cast<uint8_t*>(buffer), count, &written));
  const bool all = ok && written == count;
  count = written;
  return all;
}

bool CFTDIPort::Write(const uint8_t* buffer, DWORD count) {
  DWORD written = count;
  return WriteSome(buffer, written);
}

bool CFTDIPort::Purge() {
  CQZRStopWatch watch;
  watch.Start();
  // Purging while the device still streams leaves new bytes behind; purge
  // until the queue stays empty, for at most half a second.
  for (int round = 0; round < 6 && QueueLength() > 0; ++round) {
    if (watch.GetElapsed() > 0.5) return false;
    if (!Check(FT_Purge(Handle(), FT_PURGE_RX | FT_PURGE_TX))) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return QueueLength() == 0;
}

bool CFTDIPort::Configure() { return Handle() && Check(FT_SetTimeouts(Handle(), 1000, 500)); }

bool CFTDIPort::SetLatencyTimer(int milliseconds) {
  return Handle() && Check(FT_SetLatencyTimer(Handle(), static_cast<UCHAR>(milliseconds)));
}

bool CFTDIPort::GetSerialNumberByIndex(int index, std::u16string& text) {
  char buffer[1024] = {};
  if (!Check(FT_ListDevices(reinterpret_cast<PVOID>(static_cast<intptr_t>(index)), buffer,
                            FT_LIST_BY_INDEX | FT_OPEN_BY_SERIAL_NUMBER)))
    return false;
  text = Widen(buffer);
  return true;
}

bool CFTDIPort::GetDescriptionByIndex(int index, std::u16string& text) {
  char buffer[1024] = {};
  if (!Check(FT_ListDevices(reinterpret_cast<PVOID>(static_cast<intptr_t>(index)), buffer,
                            FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION)))
    return false;
  text = Widen(buffer);
  return true;
}

bool CFTDIPort::GetSerialNumber(std::u16string& text) const {
  if (m_szSerialNumber.empty()) return false;
  text = m_szSerialNumber;
  return true;
}

bool CFTDIPort::GetDescription(std::u16string& text) const {
  if (m_szDescription.empty()) return false;
  text = m_szDescription;
  return true;
}

DWORD CFTDIPort::GetDeviceCount() {
  DWORD count = 0;
  return Check(FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY)) ? count : 0;
}
