// A pseudo-terminal pair: a simulator writes to the master side and the
// suite opens the slave path as if it were a serial port.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace io {

class PseudoTerminal {
 public:
  PseudoTerminal() = default;
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // Creates the pair in raw mode; false when the system has no pseudo-terminals left.
  bool Open();
  void Close();
  const std::string& SlavePath() const { return slavePath_; }
  int MasterFd() const { return master_; }
  // Writes all bytes to the master side; false when the slave went away.
  bool Write(const void* bytes, size_t count);
  // Sends as a device on a serial line does, never waiting for the
  // receiver: what the line has room for goes, the rest is lost as in an
  // overrun. False only when the line itself fails.
  bool Offer(const void* bytes, size_t count);
  // The bytes Offer had no room for since Open: the overrun count a
  // receiver that stopped reading has run up.
  uint64_t BytesLost() const { return bytesLost_; }
  // Reads what the slave side wrote, without waiting; -1 on failure.
  long Read(void* buffer, size_t count);
  // The line speed the slave side was last set to, in bits per second (0
  // when unknown): a simulated device sends only when it matches its own.
  unsigned LineSpeed() const;

 private:
  int master_ = -1;
  int slaveKeeper_ = -1;
  std::string slavePath_;
  std::atomic<uint64_t> bytesLost_{0};
};

}  // namespace io
