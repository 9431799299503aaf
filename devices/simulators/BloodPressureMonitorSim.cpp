/*
 * Plays the monitor on the master end of a pseudo-terminal from a background thread. Serve gathers
 * incoming bytes, cuts them into fixed-length commands, counts these and replies through Answer
 * and SendResult. The switches, readings and counters are atomics, so a test can use them while
 * the thread runs.
 */
#include "devices/simulators/BloodPressureMonitorSim.h"

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <string_view>

namespace sim {

namespace {

// Serve cuts messages by the length of this one, so the three commands must stay equally long,
// seven bytes. The literals are split after \x02 because the C that follows would be read as
// another hex digit of the escape.
constexpr std::string_view kOpenSession = "\x02" "CPC05;";
constexpr std::string_view kStartMeasurement = "\x02" "CPC40:";
constexpr std::string_view kEndSession = "\x02" "CPC04:";

}  // namespace

BloodPressureMonitorSim::~BloodPressureMonitorSim() {
  // The thread uses the terminal and the atomics, so it has to end before they are destroyed;
  // poll's 10 ms limit lets it see the flag soon.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

bool BloodPressureMonitorSim::Start() {
  if (!terminal_.Open()) return false;
  thread_ = std::thread([this] { Serve(); });
  return true;
}

void BloodPressureMonitorSim::Answer(MonitorAnswer answer) {
  static constexpr char kAck[] = {0x02, '7', '0', '0', ';', 0x03};
  static constexpr char kNak[] = {0x02, '8', '1', '0', ';', 0x03};
  switch (answer) {
    case MonitorAnswer::Ack: terminal_.Write(kAck, sizeof kAck); break;
    case MonitorAnswer::Nak: terminal_.Write(kNak, sizeof kNak); break;
    case MonitorAnswer::Silent: break;
    case MonitorAnswer::HangUp: terminal_.Close(); break;
  }
}

// "\x02M", systolic less diastolic, diastolic and heart rate as hexadecimal
// pairs, then CR LF.
void BloodPressureMonitorSim::SendResult() {
  char message[16];
  // The defaults 110, 80 and 70 give 30, 80 and 70, so M1E5046 stands between STX and CR LF: ten
  // bytes. Short stops inside the last pair.
  std::snprintf(message, sizeof message, "\x02M%02X%02X%02X\r\n", systolic - diastolic, diastolic.load(),
                heartRate.load());
  switch (result.load()) {
    case MonitorResult::Normal: terminal_.Write(message, 10); break;
    case MonitorResult::Short: terminal_.Write(message, 7); break;
    case MonitorResult::NonHex:
      message[3] = 'G';
      terminal_.Write(message, 10);
      break;
    case MonitorResult::None: break;
  }
}

// A round that found the line empty began after the call, so what was
// written before it has been read and answered: two rounds make sure one
// began after the call.
bool BloodPressureMonitorSim::WaitUntilHandled(int timeoutMs) const {
  const unsigned start = idleRounds_;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // Unsigned subtraction keeps the distance right when the counter wraps.
  while (idleRounds_ - start < 2) {
    if (std::chrono::steady_clock::now() > deadline || terminal_.MasterFd() < 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void BloodPressureMonitorSim::Serve() {
  std::string pending;
  while (!stop_ && terminal_.MasterFd() >= 0) {
    pollfd wait{terminal_.MasterFd(), POLLIN, 0};
    if (poll(&wait, 1, 10) <= 0) {
      ++idleRounds_;
      continue;
    }
    char chunk[64];
    const long got = terminal_.Read(chunk, sizeof chunk);
    if (got <= 0) continue;
    pending.append(chunk, static_cast<size_t>(got));
    if (hangUpOnWake && pending.find('\x11') != std::string::npos) return terminal_.Close();
    for (;;) {
      // Bytes ahead of the STX are dropped together with the command, and an incomplete command
      // waits in pending for the next read.
      const size_t stx = pending.find('\x02');
      if (stx == std::string::npos || pending.size() - stx < kOpenSession.size()) break;
      const std::string_view message = std::string_view(pending).substr(stx, kOpenSession.size());
      if (message == kOpenSession) {
        ++opens_;
        Answer(openAnswer);
      } else if (message == kStartMeasurement) {
        ++measurements_;
        Answer(startAnswer);
        if (startAnswer == MonitorAnswer::Ack) SendResult();
      } else if (message == kEndSession) {
        ++ends_;
      }
      pending.erase(0, stx + kOpenSession.size());
      // Answer may have closed the terminal; commands still pending then get no reply.
      if (terminal_.MasterFd() < 0) return;
    }
  }
}

}  // namespace sim
