#include "io/SerialDevice.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace io {
namespace {

speed_t SpeedOf(DWORD baud) {
  switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 500000: return B500000;
    case 921600: return B921600;
    default: return B0;
  }
}

}  // namespace

SerialDevice::~SerialDevice() { Close(); }

bool SerialDevice::Fail() {
  lastErrno_ = errno;
  return false;
}

bool SerialDevice::Open(const std::string& path) {
  Close();
  fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) return Fail();
  if (!TakeExclusively()) return false;
  termios tio{};
  if (::tcgetattr(fd_, &tio) == 0) {
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    ::tcsetattr(fd_, TCSANOW, &tio);
  }
  return true;
}

bool SerialDevice::TakeExclusively() {
  // A serial line has one reader: a second one would split the byte stream
  // with the first. The lock refuses a second open whoever asks (TIOCEXCL
  // alone lets a privileged process through); TIOCEXCL also keeps out
  // programs that do not lock.
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) errno = EBUSY;
    Fail();
    // Closed without Close(): the owner's exclusive mark must stay.
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  ::ioctl(fd_, TIOCEXCL);
  return true;
}

void SerialDevice::Close() {
  if (fd_ >= 0) {
    // The mark belongs to the line, not to this descriptor: it would outlive
    // the close while another descriptor (a pseudo-terminal's keeper) is open.
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
  }
  fd_ = -1;
}

bool SerialDevice::Apply(const DCB& settings) {
  termios tio{};
  if (::tcgetattr(fd_, &tio) != 0) return Fail();
  ::cfmakeraw(&tio);
  tio.c_cflag |= CLOCAL | CREAD;
  tio.c_cflag &= ~CSIZE;
  tio.c_cflag |= settings.ByteSize == 7 ? CS7 : CS8;
  if (settings.StopBits == TWOSTOPBITS) tio.c_cflag |= CSTOPB; else tio.c_cflag &= ~CSTOPB;
  if (settings.Parity != NOPARITY) tio.c_cflag |= PARENB; else tio.c_cflag &= ~PARENB;
  if (settings.fRtsControl == RTS_CONTROL_HANDSHAKE) tio.c_cflag |= CRTSCTS; else tio.c_cflag &= ~CRTSCTS;
  const speed_t speed = SpeedOf(settings.BaudRate);
  if (speed == B0) {
    errno = EINVAL;
    return Fail();
  }
  ::cfsetispeed(&tio, speed);
  ::cfsetospeed(&tio, speed);
  if (::tcsetattr(fd_, TCSANOW, &tio) != 0) return Fail();
  // Modem lines: a pseudo-terminal has none, so their failure is not fatal.
  int lines = TIOCM_DTR;
  ::ioctl(fd_, settings.fDtrControl == DTR_CONTROL_DISABLE ? TIOCMBIC : TIOCMBIS, &lines);
  lines = TIOCM_RTS;
  ::ioctl(fd_, settings.fRtsControl == RTS_CONTROL_DISABLE ? TIOCMBIC : TIOCMBIS, &lines);
  return true;
}

long SerialDevice::QueueLength() {
  int waiting = 0;
  if (::ioctl(fd_, FIONREAD, &waiting) != 0) {
    Fail();
    return -1;
  }
  return waiting;
}

long SerialDevice::Read(void* buffer, size_t count) {
  if (count == 0) return 0;
  const ssize_t got = ::read(fd_, buffer, count);
  if (got >= 0) return got;
  if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
  Fail();
  return -1;
}

bool SerialDevice::HungUp() const {
  pollfd wait{fd_, POLLIN, 0};
  return ::poll(&wait, 1, 0) > 0 && (wait.revents & POLLHUP);
}

void SerialDevice::WaitReadable(int ms) const {
  pollfd wait{fd_, POLLIN, 0};
  ::poll(&wait, 1, ms);
}

long SerialDevice::Write(const void* buffer, size_t count) {
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    const ssize_t put = ::write(fd_, bytes + done, count - done);
    if (put > 0) {
      done += static_cast<size_t>(put);
      continue;
    }
    if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      Fail();
      return -1;
    }
    pollfd waiter{fd_, POLLOUT, 0};
    if (::poll(&waiter, 1, 500) <= 0) {
      errno = ETIMEDOUT;
      Fail();
      return static_cast<long>(done);
    }
  }
  return static_cast<long>(done);
}

bool SerialDevice::Purge() { return ::tcflush(fd_, TCIOFLUSH) == 0 || Fail(); }

bool SerialDevice::SetBreak(bool on) { return ::ioctl(fd_, on ? TIOCSBRK : TIOCCBRK) == 0 || Fail(); }

}  // namespace io
