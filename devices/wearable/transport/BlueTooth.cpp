/*
 * Carries bytes between a recorder's stream socket and the callbacks held by the base class. Open
 * connects and starts one reader thread, which passes each received block to the receive callback
 * and reports a lost link through the status callback. Writes run on the caller's thread under a
 * lock of their own, so sending doesn't wait for the reader. Both directions add to shared window
 * counters, which the reader turns into transfer rates. Close must stop and join the reader before
 * it gives up the socket.
 */
#include "devices/wearable/transport/BlueTooth.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include "io/BluetoothSource.h"
#include "win32/Time.h"

namespace QZR::Utils {

namespace {

constexpr auto kConnectDelay = std::chrono::milliseconds(500);
constexpr auto kRateWindow = std::chrono::milliseconds(1000);
constexpr size_t kReceiveBlock = 512;

enum WriteResult : int32_t { kWritten = 0, kSendFailed = 4, kNotOpen = 6 };

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(win32::CurrentClock().Steady()).count();
}

}  // namespace

BlueTooth::BlueTooth() : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

BlueTooth::~BlueTooth() {
  Close();
  if (wake_ >= 0) ::close(wake_);
}

int BlueTooth::Connect(int* error) {
  if (record_.kind == kEmulator) {
    const auto port = static_cast<uint16_t>(std::strtoul(record_.port, nullptr, 10));
    // The address may fill all 64 bytes without a terminator, so its length is bounded here.
    io::Socket socket = io::Socket::ConnectTcp(std::string(record_.address, strnlen(record_.address, 64)), port, error);
    if (!socket.IsOpen()) return -1;
    socket_ = std::move(socket);
    return 0;
  }
  const uint64_t address = std::strtoull(record_.address, nullptr, 10);
  const int fd = io::CurrentBluetoothSource().ConnectSerialPort(address, error);
  if (fd < 0) return -1;
  socket_ = io::Socket(fd);
  return 0;
}

int32_t BlueTooth::Open() {
  std::lock_guard guard(connectionLock_);
  stop_ = false;
  if (open_) return 0;
  if (record_.kind != kBluetooth && record_.kind != kEmulator) return EAFNOSUPPORT;
  win32::CurrentClock().SleepFor(kConnectDelay);
  int error = 0;
  if (Connect(&error) != 0) return error ? error : EIO;
  // One read takes an eventfd's whole count, and the next fails because the descriptor doesn't
  // block. The reader never reads wake_ itself, so a count left by the last Close would make each
  // of its polls return at once.
  uint64_t drained = 0;
  while (::read(wake_, &drained, sizeof drained) > 0) {
  }
  open_ = true;
  reader_ = std::thread(&BlueTooth::ReceiveLoop, this);
  return 0;
}

int32_t BlueTooth::Close() {
  std::lock_guard guard(connectionLock_);
  if (!open_) return 0;
  // Set before the wake-up, so that the reader finds it true when its poll returns.
  stop_ = true;
  const uint64_t one = 1;
  (void)::write(wake_, &one, sizeof one);
  if (reader_.joinable()) reader_.join();
  // Waits for a Write in progress, so the socket isn't closed under it.
  std::lock_guard sending(sendLock_);
  ::shutdown(socket_.Fd(), SHUT_RDWR);
  socket_.Close();
  open_ = false;
  return 0;
}

// Sends the whole buffer or fails; the lock keeps two callers' bytes from mixing. After a failure
// part of the buffer may already be sent, and none of it enters the rate.
int32_t BlueTooth::Write(const uint8_t* bytes, int32_t count) {
  std::lock_guard guard(sendLock_);
  if (!open_) return kNotOpen;
  int32_t sent = 0;
  while (sent < count) {
    const long put = socket_.Send(bytes + sent, static_cast<size_t>(count - sent));
    if (put < 0) return kSendFailed;
    if (put == 0) {
      // The socket's buffer is full: wait until it takes more.
      pollfd writable{socket_.Fd(), POLLOUT, 0};
      if (::poll(&writable, 1, 1000) <= 0) return kSendFailed;
      continue;
    }
    sent += static_cast<int32_t>(put);
  }
  windowSent_ += static_cast<uint64_t>(count);
  return kWritten;
}

void BlueTooth::GetTransferRate(float* received, float* sent) const {
  *received = receivedRate_;
  *sent = sentRate_;
}

void BlueTooth::ReceiveLoop() {
  uint8_t block[kReceiveBlock];
  int64_t windowStart = NowMs();
  windowReceived_ = 0;
  windowSent_ = 0;
  bool lost = false;
  while (!stop_) {
    pollfd waits[2] = {{socket_.Fd(), POLLIN, 0}, {wake_, POLLIN, 0}};
    // The timeout matters on an idle link: it lets the loop reach the rate update, so old rates
    // fall to 0.
    const int ready = ::poll(waits, 2, static_cast<int>(kRateWindow.count()));
    if (ready < 0 && errno != EINTR) {
      lost = true;
      break;
    }
    if (stop_) break;
    if (ready > 0 && (waits[0].revents & (POLLIN | POLLHUP | POLLERR))) {
      const long got = socket_.Receive(block, sizeof block);
      // A failed receive and an orderly close both end the link.
      if (got < 0) {
        lost = true;
        break;
      }
      windowReceived_ += static_cast<uint64_t>(got);
      if (stop_) break;
      if (got > 0 && receive_) receive_(context_, block, static_cast<int32_t>(got));
    }
    const int64_t now = NowMs();
    // The rate is the window's plain byte count, not divided by its length: 1500 bytes in 1001 ms
    // are given as 1500. exchange reads and clears in one step, so bytes added by a concurrent
    // Write go into one window or the next.
    if (now - windowStart > kRateWindow.count()) {
      receivedRate_ = static_cast<float>(windowReceived_.exchange(0));
      sentRate_ = static_cast<float>(windowSent_.exchange(0));
      windowStart = now;
    }
  }
  receivedRate_ = 0;
  sentRate_ = 0;
  // An end caused by Close is not a loss and stays unreported.
  if (lost && !stop_) ReportLost();
}

void BlueTooth::ReportLost() {
  if (status_) status_(context_, -1);
}

}  // namespace QZR::Utils
