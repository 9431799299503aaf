// Switches an encoder's event output on and off and watches the encoder
// confirm it in the status byte of its frames; also produces sync pulses
// (off, on, off).
#pragma once

#include "devices/live/CQZRTimer2.h"

class CCommDev;
class CQZREncoderIntimate;

class CStatusByteHandler {
 public:
  enum SwitchState { kIdle = 0, kWaiting = 1, kConfirmed = 2, kFailed = 3, kTimedOut = 4 };
  enum PulseState { kPulseIdle = 0, kWaitOffBeforeRise = 1, kWaitOn = 2, kWaitOffAfter = 3, kPulseTimedOut = 4,
                    kPulseFailed = 5 };

  CStatusByteHandler();
  virtual ~CStatusByteHandler() = default;

  void SetListener(CQZREncoderIntimate* listener) { m_pListener = listener; }
  bool SetOutput(CCommDev& transport, bool on);
  void Pulse(CCommDev& transport);
  void Poll(CCommDev& transport);
  void OnStatusByte(uint8_t statusByte);

  bool GetReportedState() const { return m_bReported; }
  bool GetRequestedState() const { return m_bRequested; }
  int GetSwitchState() const { return m_iSwitchState; }
  int GetPulseState() const { return m_iPulseState; }
  int GetPulseResult() const { return m_iPulseResult; }

 private:
  void Fail(int switchState);
  // A pulse that cannot finish: its state, and the result "failed".
  void EndPulse(int pulseState);

  CQZRTimer2 m_AckTimer;
  CQZRTimer2 m_ThrottleTimer;
  bool m_bRequested = false;
  bool m_bReported = false;
  int m_iSwitchState = kIdle;
  int m_iPulseState = kPulseIdle;
  int m_iPulseResult = 0;
  CQZREncoderIntimate* m_pListener = nullptr;
};
