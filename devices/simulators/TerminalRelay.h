// Carries a socket-served simulator onto a pseudo-terminal: the suite opens
// the terminal's slave path as the serial line of a USB converter, and the
// simulator keeps serving one end of a socket pair. A thread copies the
// bytes both ways until the relay stops.
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "io/PseudoTerminal.h"

namespace sim {

class TerminalRelay {
 public:
  TerminalRelay() = default;
  ~TerminalRelay() { Stop(); }
  TerminalRelay(const TerminalRelay&) = delete;
  TerminalRelay& operator=(const TerminalRelay&) = delete;

  // The socket end for the simulator to serve (it owns it from then on), or
  // -1 when no terminal or socket pair could be made.
  int Start();
  void Stop();
  const std::string& TerminalPath() const { return terminal_.SlavePath(); }

 private:
  void Copy();

  io::PseudoTerminal terminal_;
  int relayEnd_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace sim
