#include "devices/live/CSerialPort.h"

#include <cerrno>
#include <thread>

#include "io/ComPortMap.h"
#include "win32/WinError.h"

namespace {

DWORD Win32ErrorOf(int error) {
  switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EBUSY: return ERROR_ACCESS_DENIED;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    default: return ERROR_GEN_FAILURE;
  }
}

}  // namespace

CSerialPort::CSerialPort() { m_liClassType = kKindSerialPort; }

CSerialPort::~CSerialPort() {
  std::lock_guard guard(m_DestroyLock);
  Close();
}

bool CSerialPort::FailWithErrno() { return FailWith(Win32ErrorOf(m_Device.LastErrno())); }

bool CSerialPort::Open(const TCHAR* name) {
  if (m_Device.IsOpen()) return false;
  m_bOpened = false;
  if (!name || !*name) return false;
  const auto path = io::ComPortPath(name);
  if (!path) return FailWith(ERROR_FILE_NOT_FOUND);
  // A port held by another program answers "access denied" for a moment
  // while it lets go: try 13 times, 20 ms apart.
  constexpr int kAttempts = 13;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    if (m_Device.Open(*path)) break;
    FailWithErrno();
    if (m_dwLastWin32Error != ERROR_ACCESS_DENIED) return false;
    if (attempt < kAttempts) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!m_Device.IsOpen()) return false;
  CCommDev::Open(name);
  m_hDeviceHandle = reinterpret_cast<HANDLE>(static_cast<intptr_t>(1));
  if (!Configure()) {
    Close();
    return false;
  }
  m_bOpened = true;
  return true;
}

bool CSerialPort::Close() {
  m_Device.Close();
  return CCommDev::Close();
}

bool CSerialPort::Configure() {
  DCB dcb;
  dcb.BaudRate = 19200;
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  dcb.fBinary = 1;
  dcb.fParity = 0;
  dcb.fOutxCtsFlow = 0;
  dcb.fOutxDsrFlow = 0;
  dcb.fDtrControl = DTR_CONTROL_DISABLE;
  dcb.fDsrSensitivity = 0;
  dcb.fTXContinueOnXoff = 1;
  dcb.fOutX = 0;
  dcb.fInX = 0;
  dcb.fErrorChar = 0;
  dcb.fNull = 0;
  dcb.fRtsControl = RTS_CONTROL_ENABLE;
  dcb.fAbortOnError = 0;
  m_Timeouts = {2, 2, 500, 2, 500};
  return SetState(dcb);
}

bool CSerialPort::SetState(const DCB& state) {
  if (!m_Device.Apply(state)) return FailWithErrno();
  m_Dcb = state;
  return true;
}

bool CSerialPort::GetState(DCB& state) const {
  state = m_Dcb;
  return true;
}

bool CSerialPort::SetBaudRate(DWORD rate) {
  DCB dcb = m_Dcb;
  dcb.BaudRate = rate;
  return SetState(dcb);
}

DWORD CSerialPort::QueueLength() {
  const long waiting = m_Device.QueueLength();
  if (waiting < 0) {
    FailWithErrno();
    return 0;
  }
  return static_cast<DWORD>(waiting);
}

bool CSerialPort::BytesAvailable(DWORD& count) {
  const long waiting = m_Device.QueueLength();
  if (waiting < 0) {
    count = 0;
    return FailWithErrno();
  }
  count = static_cast<DWORD>(waiting);
  return true;
}

bool CSerialPort::Read(uint8_t* buffer, DWORD& count) {
  const long got = m_Device.Read(buffer, count);
  if (got < 0) {
    count = 0;
    return FailWithErrno();
  }
  count = static_cast<DWORD>(got);
  Received(buffer, count);
  return true;
}

bool CSerialPort::ReadByte(uint8_t& byte) {
  if (QueueLength() < 1) return false;
  DWORD count = 1;
  return Read(&byte, count) && count == 1;
}

bool CSerialPort::Write(const uint8_t* buffer, DWORD count) {
  const long put = m_Device.Write(buffer, count);
  if (put < 0) return FailWithErrno();
  return static_cast<DWORD>(put) == count;
}

bool CSerialPort::Purge() { return m_Device.Purge() || FailWithErrno(); }
