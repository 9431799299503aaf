#include "devices/live/CQZRUDP.h"

#include <cerrno>

#include "win32/Utf.h"

bool CQZRUDP::Open(const TCHAR* name) {
  CCommDev::Open(name);
  std::string utf8 = win32::ToUtf8(name ? name : u"");
  for (auto& c : utf8) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  const size_t start = utf8.find("UDP:");
  if (start == std::string::npos) return false;
  const int port = std::atoi(utf8.c_str() + start + 4);
  if (port < 0 || port > 65535) return false;
  return Bind(static_cast<uint16_t>(port));
}

bool CQZRUDP::Bind(uint16_t port) {
  int error = 0;
  m_Socket = io::Socket::BindUdp(port, &error);
  if (!m_Socket.IsOpen()) {
    m_dwLastSocketError = static_cast<DWORD>(error);
    return false;
  }
  m_Socket.ReceiveBufferSize(m_Socket.ReceiveBufferSize() * 16);
  m_bOpened = true;
  m_hDeviceHandle = reinterpret_cast<HANDLE>(static_cast<intptr_t>(m_Socket.Fd()));
  return true;
}

bool CQZRUDP::Close() {
  m_Socket.Close();
  return CCommDev::Close();
}

bool CQZRUDP::BytesAvailable(DWORD& count) {
  count = (m_Socket.IsOpen() && m_Socket.WaitReadable(0)) ? 65536 : 0;
  return m_Socket.IsOpen();
}

bool CQZRUDP::Read(uint8_t* buffer, DWORD& count) {
  if (!m_Socket.IsOpen()) {
    count = 0;
    return false;
  }
  const long got = m_Socket.Receive(buffer, count);
  if (got <= 0) {
    if (got < 0) m_dwLastSocketError = static_cast<DWORD>(errno);
    count = 0;
    return false;
  }
  // Later datagrams follow in the same read while they fit whole, so that a
  // pass of the engine drains what arrived since the last one.
  auto total = static_cast<DWORD>(got);
  for (long next; total < count && (next = m_Socket.NextDatagramSize()) > 0 &&
                  static_cast<DWORD>(next) <= count - total;) {
    const long more = m_Socket.Receive(buffer + total, count - total);
    if (more <= 0) break;
    total += static_cast<DWORD>(more);
  }
  count = total;
  Received(buffer, count);
  return true;
}

bool CQZRUDP::ReadByte(uint8_t& byte) {
  DWORD count = 1;
  return Read(&byte, count) && count == 1;
}

bool CQZRUDP::Write(const uint8_t* buffer, DWORD count) {
  if (!m_Socket.IsOpen()) return false;
  if (m_Socket.SendToSelf(buffer, count) < 0) {
    m_dwLastSocketError = static_cast<DWORD>(errno);
    return false;
  }
  return true;
}
