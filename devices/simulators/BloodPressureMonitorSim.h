// The blood pressure monitor on a pseudo-terminal, as its converter's line
// shows it: it acknowledges the session and measurement commands with "70"
// and sends a 10-byte result after each measurement, with switches for a
// refused or missing acknowledgement, a hang-up and damaged results.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "io/PseudoTerminal.h"

namespace sim {

enum class MonitorAnswer { Ack, Nak, Silent, HangUp };
enum class MonitorResult { Normal, Short, NonHex, None };

class BloodPressureMonitorSim {
 public:
  BloodPressureMonitorSim() = default;
  ~BloodPressureMonitorSim();
  BloodPressureMonitorSim(const BloodPressureMonitorSim&) = delete;
  BloodPressureMonitorSim& operator=(const BloodPressureMonitorSim&) = delete;

  // Opens the pseudo-terminal and starts answering; false without one.
  bool Start();
  const std::string& Path() const { return terminal_.SlavePath(); }

  // Hangs up on the wake-up byte, before the session is opened.
  std::atomic<bool> hangUpOnWake{false};
  std::atomic<MonitorAnswer> openAnswer{MonitorAnswer::Ack};
  std::atomic<MonitorAnswer> startAnswer{MonitorAnswer::Ack};
  std::atomic<MonitorResult> result{MonitorResult::Normal};
  std::atomic<int> systolic{110}, diastolic{80}, heartRate{70};

  int OpenSessions() const { return opens_; }
  int Measurements() const { return measurements_; }
  int EndSessions() const { return ends_; }
  // Waits until the monitor has handled everything the driver wrote before
  // this call (it then found its line empty); false after `timeoutMs`. The
  // counts above are read after it, not while the monitor may still be
  // reading the driver's last command.
  bool WaitUntilHandled(int timeoutMs = 2000) const;

 private:
  void Serve();
  void Answer(MonitorAnswer answer);
  void SendResult();

  io::PseudoTerminal terminal_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> opens_{0}, measurements_{0}, ends_{0};
  // Rounds of the serving loop that found nothing to read.
  std::atomic<unsigned> idleRounds_{0};
};

}  // namespace sim
