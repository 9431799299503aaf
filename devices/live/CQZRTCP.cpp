#include "devices/live/CQZRTCP.h"

#include <cerrno>

#include "win32/Utf.h"

namespace {

constexpr size_t kRingSize = 65536;
constexpr size_t kSendChunk = 2048;

}  // namespace

bool CQZRTCP::Fail(int error) {
  m_dwLastSocketError = static_cast<DWORD>(error);
  return false;
}

bool CQZRTCP::Open(const TCHAR* name) {
  std::u16string text(name ? name : u"");
  if (text.size() > 8191) text.resize(8191);
  CCommDev::Open(text.c_str());
  std::string utf8 = win32::ToUtf8(text);
  std::string upper = utf8;
  for (auto& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  const size_t start = upper.find("TCP:");
  if (start == std::string::npos) return Fail(EINVAL);
  const std::string rest = utf8.substr(start + 4);
  const size_t colon = rest.find(':');
  if (colon == std::string::npos) return Fail(EINVAL);
  const int port = std::atoi(rest.c_str() + colon + 1);
  if (port <= 0 || port > 65535) return Fail(EINVAL);
  return Connect(rest.substr(0, colon), static_cast<uint16_t>(port));
}

bool CQZRTCP::Connect(const std::string& host, uint16_t port) {
  if (m_Socket.IsOpen()) return true;
  int error = 0;
  m_Socket = io::Socket::ConnectTcp(host, port, &error);
  if (!m_Socket.IsOpen()) return Fail(error);
  m_ReceiveRing.Resize(kRingSize);
  m_SendRing.Resize(kRingSize);
  m_bOpened = true;
  m_hDeviceHandle = reinterpret_cast<HANDLE>(static_cast<intptr_t>(m_Socket.Fd()));
  return true;
}

bool CQZRTCP::Close() {
  m_Socket.Close();
  return CCommDev::Close();
}

bool CQZRTCP::Pump() {
  if (!m_Socket.IsOpen()) return false;
  uint8_t staging[4096];
  for (;;) {
    const long got = m_Socket.Receive(staging, sizeof staging);
    if (got < 0) return Fail(errno);
    if (got == 0) break;
    Received(staging, static_cast<DWORD>(got));
    m_ReceiveRing.PushMany(staging, static_cast<size_t>(got));
  }
  while (m_SendRing.Count() > 0) {
    uint8_t chunk[kSendChunk];
    size_t count = sizeof chunk;
    m_SendRing.PopMany(chunk, count);
    const long sent = m_Socket.Send(chunk, count);
    if (sent < 0) return Fail(errno);
    if (static_cast<size_t>(sent) < count) {
      // The socket is full: the rest goes back to the front of the ring on
      // the next pump, in order.
      CCircularBuffer rest;
      rest.Resize(kRingSize);
      rest.PushMany(chunk + sent, count - static_cast<size_t>(sent));
      uint8_t byte = 0;
      while (m_SendRing.Pop(byte)) rest.Push(byte);
      m_SendRing = rest;
      break;
    }
  }
  return true;
}

bool CQZRTCP::BytesAvailable(DWORD& count) {
  count = 0;
  if (!Pump()) return false;
  count = static_cast<DWORD>(m_ReceiveRing.Count());
  return true;
}

bool CQZRTCP::Read(uint8_t* buffer, DWORD& count) {
  Pump();
  size_t n = count;
  m_ReceiveRing.PopMany(buffer, n);
  count = static_cast<DWORD>(n);
  return true;
}

bool CQZRTCP::ReadByte(uint8_t&) {
  Pump();
  return false;
}

bool CQZRTCP::Write(const uint8_t* buffer, DWORD count) {
  if (!m_Socket.IsOpen()) return false;
  m_SendRing.PushMany(buffer, count);
  Pump();
  return true;
}

bool CQZRTCP::Purge() {
  Pump();
  m_ReceiveRing.Reset();
  return true;
}
