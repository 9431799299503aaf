// A serial line over termios: the COM port of the Windows suite, or a
// pseudo-terminal standing in for one. Reads never block: the caller asks
// how many bytes wait and reads those.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "io/Comm.h"

namespace io {

class SerialDevice {
 public:
  SerialDevice() = default;
  ~SerialDevice();
  SerialDevice(const SerialDevice&) = delete;
  SerialDevice& operator=(const SerialDevice&) = delete;

  // Opens the device in raw mode and for this object alone: a line already
  // open elsewhere fails with EBUSY. False with errno kept in LastErrno().
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  int LastErrno() const { return lastErrno_; }

  // Applies line speed, framing and the DTR/RTS lines of a settings block.
  // Pseudo-terminals accept the speed and ignore the modem lines.
  bool Apply(const DCB& settings);
  // Bytes waiting in the receive queue, or -1 on failure.
  long QueueLength();
  // Reads up to count bytes without waiting; -1 on failure.
  long Read(void* buffer, size_t count);
  // Writes every byte (waiting for the line when it is busy); -1 on failure.
  long Write(const void* buffer, size_t count);
  // Drops both queues.
  bool Purge();
  // Whether the other end hung up (a pseudo-terminal's master went away).
  bool HungUp() const;
  // Waits at most ms for bytes to read (or a hang-up).
  void WaitReadable(int ms) const;
  bool SetBreak(bool on);

 private:
  bool Fail();
  bool TakeExclusively();

  int fd_ = -1;
  int lastErrno_ = 0;
};

}  // namespace io
