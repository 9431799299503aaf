// What the link tests share: the two libraries loaded by name, and plain
// socket peers that play the other side, byte for byte, on 127.0.0.x.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "link/LinkPacket.h"
#include "link/PeerlinkApi.h"
#include "win32/Module.h"
#include "win32/Utf.h"

namespace link_test {

using Bytes = std::vector<uint8_t>;

// A library of the program folder loaded by name, and its exports by name.
class Library {
 public:
  // The object owns the module, and a copy would free the same handle again, so pass it by
  // reference. Ask Loaded() before Get.
  explicit Library(const char* path) : module_(LoadLibrary(win32::FromUtf8(path).c_str())) {}
  ~Library() {
    if (module_) FreeLibrary(module_);
  }
  bool Loaded() const { return module_ != nullptr; }
  template <class F>
  F* Get(const char* name) const {
    // The cast is not checked, so F has to be the export's true type, as decltype of its
    // declaration gives it. A name that is not exported gives null. The pointer is good only while
    // the Library lives.
    return reinterpret_cast<F*>(GetProcAddress(module_, name));
  }

 private:
  HMODULE module_;
};

// The client library's exports, taken by name.
struct PeerlinkApi {
  explicit PeerlinkApi(const link_test::Library& l)
      : initialize(l.Get<decltype(cxcInitialize)>("cxcInitialize")),
        terminate(l.Get<decltype(cxcTerminate)>("cxcTerminate")),
        connectA(l.Get<decltype(cxcConnectA)>("cxcConnectA")),
        connectW(l.Get<decltype(cxcConnectW)>("cxcConnectW")),
        disconnect(l.Get<decltype(cxcDisconnect)>("cxcDisconnect")),
        setPort(l.Get<decltype(cxcSetPort)>("cxcSetPort")),
        getStates(l.Get<decltype(cxcGetStates)>("cxcGetStates")),
        getFormats(l.Get<decltype(cxcGetFormats)>("cxcGetFormats")),
        getClientId(l.Get<decltype(cxcGetClientId)>("cxcGetClientId")),
        getSessionMode(l.Get<decltype(cxcGetSessionMode)>("cxcGetSessionMode")),
        getSessionState(l.Get<decltype(cxcGetSessionState)>("cxcGetSessionState")),
        getActionData(l.Get<decltype(cxcGetActionData)>("cxcGetActionData")),
        getDataSampleRate(l.Get<decltype(cxcGetDataSampleRate)>("cxcGetDataSampleRate")) {}
  decltype(cxcInitialize)* initialize;
  decltype(cxcTerminate)* terminate;
  decltype(cxcConnectA)* connectA;
  decltype(cxcConnectW)* connectW;
  decltype(cxcDisconnect)* disconnect;
  decltype(cxcSetPort)* setPort;
  decltype(cxcGetStates)* getStates;
  decltype(cxcGetFormats)* getFormats;
  decltype(cxcGetClientId)* getClientId;
  decltype(cxcGetSessionMode)* getSessionMode;
  decltype(cxcGetSessionState)* getSessionState;
  decltype(cxcGetActionData)* getActionData;
  decltype(cxcGetDataSampleRate)* getDataSampleRate;
};

// Every test program keeps its registry in a folder of its own.
inline void PrivateRegistry() {
  static TempDir folder;
  static ScopedEnvironment environment;
  // Only the first call sets the variable; it has to come before the program first uses the
  // registry.
  static const bool set = [] {
    environment.Set("AURELON_REGISTRY_DIR", folder.path().string());
    return true;
  }();
  (void)set;
}

inline sockaddr_in Address(const char* dotted, uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // The port is given in host order: 8080, which is 0x1F90, is stored as the bytes 1F 90.
  address.sin_port = htons(port);
  ::inet_pton(AF_INET, dotted, &address.sin_addr);
  return address;
}

// A port nobody listens on just now.
inline uint16_t FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Port 0 makes the system pick a free one, and getsockname tells which. Closing the socket gives
  // the port back, so the caller should take it at once.
  sockaddr_in address = Address("127.0.0.1", 0);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(fd);
  return ntohs(address.sin_port);
}

// One end of a TCP connection with blocking reads bounded by a time limit.
class Peer {
 public:
  explicit Peer(int fd = -1) : fd_(fd) {}
  ~Peer() { Close(); }
  // The source is left with -1, so its destructor closes nothing.
  Peer(Peer&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Peer& operator=(Peer&& other) noexcept {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    return *this;
  }

  // Connects to a server, from a source address of our choice.
  static Peer Connect(uint16_t port, const char* to = "127.0.0.1", const char* from = nullptr) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The source is bound before connecting, so the server sees that address as the client's, and
    // different 127.0.0.x addresses can play different computers.
    if (from != nullptr) {
      sockaddr_in source = Address(from, 0);
      ::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source);
    }
    sockaddr_in address = Address(to, port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      ::close(fd);
      return Peer();
    }
    return Peer(fd);
  }

  bool Open() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  // MSG_NOSIGNAL makes a send on a closed connection fail here instead of ending the program with
  // SIGPIPE.
  void Write(const Bytes& bytes) const { ASSERT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size())); }
  void Ready(const char* text = "READY") const { Write(qzlink::BuildText(text, 1)); }

  // Exactly n bytes, or what came before the time limit or the end.
  Bytes Read(size_t n, int waitMs = 2000) {
    Bytes bytes;
    // One deadline holds for the whole read: if the first part takes 1500 of 2000 ms, the rest has
    // 500.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (bytes.size() < n) {
      const int left = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
      pollfd wait{fd_, POLLIN, 0};
      // The test of left comes first, as poll takes a negative time for no limit. A timeout leaves
      // closed_ as it was.
      if (left <= 0 || ::poll(&wait, 1, left) <= 0) break;
      uint8_t chunk[4096];
      // Takes no more than is still missing, so the next packet stays in the socket: of 6000
      // bytes, at most 4096 come first and the rest later.
      const ssize_t got = ::recv(fd_, chunk, std::min(sizeof chunk, n - bytes.size()), 0);
      // 0 is the other side's orderly end, a negative result an error such as a reset; both count
      // as closed.
      if (got <= 0) {
        closed_ = true;
        break;
      }
      bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
  }

  // The next whole packet: its header fields and payload.
  struct Packet {
    int32_t identifier = 0, type = 0, count = 0;
    Bytes payload;
    // Copied because the bytes need not be aligned for a float. The caller keeps i within the
    // payload: i = 2 reads bytes 8 to 11.
    float Float(size_t i = 0) const {
      float v;
      std::memcpy(&v, payload.data() + 4 * i, 4);
      return v;
    }
    int32_t Int(size_t i = 0) const {
      int32_t v;
      std::memcpy(&v, payload.data() + 4 * i, 4);
      return v;
    }
    // Reads up to the first zero byte, so the payload must hold one.
    std::string Text() const { return std::string(reinterpret_cast<const char*>(payload.data())); }
  };
  std::optional<Packet> Next(int waitMs = 2000) {
    const Bytes header = Read(qzlink::kHeaderSize, waitMs);
    if (header.size() < qzlink::kHeaderSize) return std::nullopt;
    qzlink::PacketHeader h;
    std::memcpy(&h, header.data(), sizeof h);
    // The length in the header counts the header too, so the difference is the payload. This
    // second read has a time limit of its own and may come back short.
    Packet packet{h.identifier, h.type, h.count, Read(h.length - qzlink::kHeaderSize, waitMs)};
    return packet;
  }
  // Whether the other side closed the connection within the time.
  bool ClosedWithin(int waitMs) {
    // Asks for 1048576 bytes and drops what comes, so that the read normally runs on to the end of
    // the connection or the time limit.
    Read(1 << 20, waitMs);
    return closed_;
  }

 private:
  int fd_;
  bool closed_ = false;
};

// Waits until a condition holds, looking every few milliseconds.
template <class Condition>
bool Eventually(Condition condition, int waitMs = 3000) {
  // The condition is tested before the time, so it is called at least once and perhaps many times;
  // one that sends something sends it on each round.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

inline Bytes Floats(std::initializer_list<float> values) {
  Bytes bytes(values.size() * 4);
  // memcpy must not be given a null pointer even for no bytes, and an empty vector may have one.
  if (!bytes.empty()) std::memcpy(bytes.data(), std::data(values), bytes.size());
  return bytes;
}

inline Bytes Ints(std::initializer_list<int32_t> values) {
  Bytes bytes(values.size() * 4);
  // The values keep the machine's byte order: 42 becomes 2A 00 00 00 on a little-endian one.
  if (!bytes.empty()) std::memcpy(bytes.data(), std::data(values), bytes.size());
  return bytes;
}

}  // namespace link_test
