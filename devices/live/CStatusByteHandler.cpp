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
  // moves on or ends the pulse with the switch's failure.
  auto settle = [&](int next, bool on, bool failResult) {
    if (m_iSwitchState == kIdle) {
      if (next == kPulseIdle) {
        m_iPulseState = kPulseIdle;
        m_iPulseResult = 0;
        return;
      }
      m_iPulseState = SetOutput(transport, on) ? next : kPulseFailed;
    } else if (m_iSwitchState == kFailed) {
      m_iPulseState = kPulseFailed;
      if (failResult) m_iPulseResult = 2;
    } else if (m_iSwitchState == kTimedOut) {
      m_iPulseState = kPulseTimedOut;
      if (failResult) m_iPulseResult = 2;
    }
  };
  switch (m_iPulseState) {
    case kWaitOffBeforeRise: settle(kWaitOn, true, false); break;
    case kWaitOn: settle(kWaitOffAfter, false, true); break;
    case kWaitOffAfter: settle(kPulseIdle, false, true); break;
    default: break;
  }
}

void CStatusByteHandler::Pulse(CCommDev& transport) {
  const bool wasOn = m_bReported;
  if (!SetOutput(transport, !wasOn)) {
    m_iPulseState = kPulseFailed;
    return;
  }
  m_iPulseResult = 1;
  m_iPulseState = wasOn ? kWaitOffBeforeRise : kWaitOn;
}
