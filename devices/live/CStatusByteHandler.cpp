#include "devices/live/CStatusByteHandler.h"

#include "devices/live/CCommDev.h"
#include "devices/live/CQZREncoderIntimate.h"

namespace {

constexpr uint8_t kOutputOn = 0x1D;
constexpr uint8_t kOutputOff = 0x1E;

}  // namespace

CStatusByteHandler::CStatusByteHandler() { m_ThrottleTimer.Start(50); }

void CStatusByteHandler::Fail(int switchState) {
  m_iSwitchState = switchState;
  if (m_pListener) m_pListener->OnEventOutputFailure(m_bRequested);
}

bool CStatusByteHandler::SetOutput(CCommDev& transport, bool on) {
  m_bRequested = on;
  if (!transport.WriteByte(on ? kOutputOn : kOutputOff)) {
    Fail(kFailed);
    return false;
  }
  if (m_pListener) {
    m_AckTimer.Start(1000);
    m_iSwitchState = kWaiting;
  }
  return true;
}

void CStatusByteHandler::OnStatusByte(uint8_t statusByte) {
  const bool on = (statusByte & 0x08) == 0;
  if (on == m_bReported) return;
  if (!m_ThrottleTimer.Expired()) return;
  m_ThrottleTimer.Restart();
  m_bReported = on;
  if (m_iSwitchState == kWaiting) m_iSwitchState = kConfirmed;
  if (m_pListener) m_pListener->OnEventSwitch(on);
}

void CStatusByteHandler::Poll(CCommDev& transport) {
  if (m_iSwitchState == kWaiting && m_AckTimer.Expired() && m_pListener) Fail(kTimedOut);
  if (m_iSwitchState == kConfirmed) {
    if (m_bRequested == m_bReported)
      m_iSwitchState = kIdle;
    else if (m_pListener)
      Fail(kFailed);
  }
  // Each pulse step waits for the previous switch to settle, then either
  // moves on or ends the pulse with the switch's failure. Every failed end
  // answers "failed": a pulse left "in progress" would hold the control's
  // synchronisation back from sending any further pulse.
  auto settle = [&](int next, bool on) {
    if (m_iSwitchState == kIdle) {
      if (next == kPulseIdle) {
        m_iPulseState = kPulseIdle;
        m_iPulseResult = 0;
        return;
      }
      if (SetOutput(transport, on))
        m_iPulseState = next;
      else
        EndPulse(kPulseFailed);
    } else if (m_iSwitchState == kFailed) {
      EndPulse(kPulseFailed);
    } else if (m_iSwitchState == kTimedOut) {
      EndPulse(kPulseTimedOut);
    }
  };
  switch (m_iPulseState) {
    case kWaitOffBeforeRise: settle(kWaitOn, true); break;
    case kWaitOn: settle(kWaitOffAfter, false); break;
    case kWaitOffAfter: settle(kPulseIdle, false); break;
    default: break;
  }
}

void CStatusByteHandler::EndPulse(int pulseState) {
  m_iPulseState = pulseState;
  m_iPulseResult = 2;
}

void CStatusByteHandler::Pulse(CCommDev& transport) {
  const bool wasOn = m_bReported;
  if (!SetOutput(transport, !wasOn)) {
    EndPulse(kPulseFailed);
    return;
  }
  m_iPulseResult = 1;
  m_iPulseState = wasOn ? kWaitOffBeforeRise : kWaitOn;
}
