/*
 * Builds a pseudo-terminal pair and holds both ends: the master carries the simulator's bytes,
 * while the slave descriptor only keeps the pair alive and gives access to its line settings. Open
 * comes first, since the other calls work on the descriptors it sets. Write waits for room in the
 * line; Offer drops and counts what does not fit.
 */
#include "io/PseudoTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace io {

PseudoTerminal::~PseudoTerminal() { Close(); }

bool PseudoTerminal::Open() {
  Close();
  bytesLost_ = 0;
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master_ < 0) return false;
  // The slave path can be opened only after both calls: grantpt sets its access rights and
  // unlockpt releases its lock.
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    Close();
    return false;
  }
  char name[128] = {};
  if (::ptsname_r(master_, name, sizeof name) != 0) {
    Close();
    return false;
  }
  slavePath_ = name;
  // Holding the slave open keeps the master readable and writable before the
  // suite opens the port and after it closes it again.
  slaveKeeper_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  // The settings belong to the terminal, not to this descriptor, so they hold for whoever opens
  // the slave path next. Without raw mode the terminal would echo bytes back and translate line
  // ends.
  termios tio{};
  if (slaveKeeper_ >= 0 && ::tcgetattr(slaveKeeper_, &tio) == 0) {
    ::cfmakeraw(&tio);
    ::tcsetattr(slaveKeeper_, TCSANOW, &tio);
  }
  return true;
}

void PseudoTerminal::Close() {
  if (slaveKeeper_ >= 0) ::close(slaveKeeper_);
  if (master_ >= 0) ::close(master_);
  slaveKeeper_ = master_ = -1;
  slavePath_.clear();
}

bool PseudoTerminal::Write(const void* bytes, size_t count) {
  const auto* data = static_cast<const uint8_t*>(bytes);
  size_t done = 0;
  while (done < count) {
    const ssize_t put = ::write(master_, data + done, count - done);
    if (put > 0) {
      done += static_cast<size_t>(put);
      continue;
    }
    // A full queue or an interrupted call goes on to the poll, which allows one second for room.
    // When that passes, the result is false although the first done bytes have already gone.
    if (put < 0 && errno != EAGAIN && errno != EINTR) return false;
    pollfd waiter{master_, POLLOUT, 0};
    if (::poll(&waiter, 1, 1000) <= 0) return false;
  }
  return true;
}

bool PseudoTerminal::Offer(const void* bytes, size_t count) {
  const auto* data = static_cast<const uint8_t*>(bytes);
  size_t done = 0;
  while (done < count) {
    const ssize_t put = ::write(master_, data + done, count - done);
    if (put > 0) {
      done += static_cast<size_t>(put);
    } else if (put < 0 && errno == EAGAIN) {
      // If 100 bytes are offered and 60 fit, the next write reports EAGAIN, 40 are counted as lost
      // and the call still succeeds.
      bytesLost_ += count - done;
      return true;
    } else if (put == 0 || errno != EINTR) {
      return false;
    }
  }
  return true;
}

long PseudoTerminal::Read(void* buffer, size_t count) {
  const ssize_t got = ::read(master_, buffer, count);
  if (got >= 0) return got;
  // Linux reports EIO on a master whose slave is open nowhere; that counts as nothing to read.
  return (errno == EAGAIN || errno == EIO) ? 0 : -1;
}

unsigned PseudoTerminal::LineSpeed() const {
  termios tio{};
  if (slaveKeeper_ < 0 || ::tcgetattr(slaveKeeper_, &tio) != 0) return 0;
  struct Speed {
    speed_t code;
    unsigned bits;
  };
  static constexpr Speed kSpeeds[] = {{B1200, 1200},     {B2400, 2400},     {B4800, 4800},   {B9600, 9600},
                                      {B19200, 19200},   {B38400, 38400},   {B57600, 57600}, {B115200, 115200},
                                      {B230400, 230400}, {B460800, 460800}, {B921600, 921600}};
  // The speed comes back as a termios code, hence the table. A speed outside it, such as B500000,
  // gives 0.
  const speed_t code = ::cfgetospeed(&tio);
  for (const Speed& speed : kSpeeds)
    if (speed.code == code) return speed.bits;
  return 0;
}

}  // namespace io
