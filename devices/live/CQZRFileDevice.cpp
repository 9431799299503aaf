/*
 * Carries the transport interface over an ordinary file through the Win32 file calls. The three
 * open methods differ in access, sharing and disposition and meet in OpenFile, which fills the
 * handle that the other methods test before use. Reads, writes and seeks share the file's one
 * position. Apart from Rewind, failing system calls are reported through FailWith with the
 * system's error code.
 */
#include "devices/live/CQZRFileDevice.h"

#include "win32/FileApi.h"
#include "win32/KernelObject.h"
#include "win32/WinError.h"

bool CQZRFileDevice::OpenFile(const TCHAR* name, DWORD access, DWORD share, DWORD disposition) {
  // A device that already holds a handle refuses a second open, so the first handle is not
  // overwritten and leaked.
  if (m_hDeviceHandle) return false;
  HANDLE file = CreateFile(name, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FailWith(::GetLastError());
  m_hDeviceHandle = file;
  m_bOpened = true;
  CCommDev::Open(name);
  return true;
}

bool CQZRFileDevice::Open(const TCHAR* name) {
  return OpenFile(name, GetDesiredAccess(), FILE_SHARE_READ, OPEN_EXISTING);
}

bool CQZRFileDevice::OpenWithAccess(const TCHAR* name, DWORD access) { return OpenFile(name, access, 0, OPEN_EXISTING); }

bool CQZRFileDevice::OpenAlways(const TCHAR* name) {
  return OpenFile(name, GENERIC_READ | GENERIC_WRITE, 0, OPEN_ALWAYS);
}

bool CQZRFileDevice::Close() {
  bool closed = true;
  if (m_hDeviceHandle && !CloseHandle(m_hDeviceHandle)) closed = FailWith(::GetLastError());
  return CCommDev::Close() && closed;
}

bool CQZRFileDevice::Read(uint8_t* buffer, DWORD& count) {
  DWORD read = 0;
  const bool ok = m_hDeviceHandle && ReadFile(m_hDeviceHandle, buffer, count, &read, nullptr);
  count = read;
  if (!ok) return FailWith(::GetLastError());
  Received(buffer, read);
  return true;
}

bool CQZRFileDevice::ReadByte(uint8_t& byte) {
  DWORD left = 0;
  // ReadFile succeeds with a count of 0 at the end of a file, so the bytes left are checked first
  // and the count again afterwards.
  if (!CQZRFileDevice::BytesAvailable(left) || left < 1) return false;
  DWORD count = 1;
  return CQZRFileDevice::Read(&byte, count) && count == 1;
}

bool CQZRFileDevice::Write(const uint8_t* buffer, DWORD count) {
  DWORD written = 0;
  if (!m_hDeviceHandle || !WriteFile(m_hDeviceHandle, buffer, count, &written, nullptr))
    return FailWith(::GetLastError());
  return written == count;
}

bool CQZRFileDevice::BytesAvailable(DWORD& count) {
  count = 0;
  if (!m_hDeviceHandle) return false;
  // A move by zero leaves the position alone and reports it: size 100 at position 30 gives 70
  // bytes left.
  LARGE_INTEGER size{}, position{}, zero{};
  if (!GetFileSizeEx(m_hDeviceHandle, &size) || !SetFilePointerEx(m_hDeviceHandle, zero, &position, FILE_CURRENT))
    return FailWith(::GetLastError());
  count = static_cast<DWORD>(size.QuadPart - position.QuadPart);
  return true;
}

void CQZRFileDevice::Rewind() {
  if (m_hDeviceHandle) SetFilePointer(m_hDeviceHandle, 0, nullptr, FILE_BEGIN);
}

bool CQZRFileDevice::SeekBack(DWORD bytes) {
  LARGE_INTEGER move{};
  // Negative, as the move counts from the current position: 30 bytes back from 100 lands on 70,
  // and a target before the file's start makes the call fail.
  move.QuadPart = -static_cast<LONGLONG>(bytes);
  if (!m_hDeviceHandle || !SetFilePointerEx(m_hDeviceHandle, move, nullptr, FILE_CURRENT))
    return FailWith(::GetLastError());
  return true;
}
