/*
 * Advances a value by the clock time between calls of GetValue, with no timer of its own.
 */
#include "datafiles/CTimeRamp.h"

#include "win32/Time.h"

void CTimeRamp::Start() {
  m_dValue = m_nMinimum;
  m_dwLastTick = GetTickCount();
  m_bStarted = true;
}

void CTimeRamp::Stop() {
  m_bStarted = false;
  m_dValue = 0;
}

void CTimeRamp::Pause() { m_bPaused = true; }

void CTimeRamp::Resume() {
  if (!m_bPaused) return;
  // Restarting the clock here keeps the paused time out of the next step.
  m_dwLastTick = GetTickCount();
  m_bPaused = false;
}

int CTimeRamp::GetValue() {
  if (!m_bStarted) return m_nMinimum;
  if (m_bPaused) return static_cast<int>(m_dValue);
  const DWORD now = GetTickCount();
  // With 0 to 100 over 2000 ms, 500 ms give a step of 25. The unsigned difference stays right when
  // the tick count wraps.
  const double step = static_cast<double>(m_nMaximum - m_nMinimum) * static_cast<DWORD>(now - m_dwLastTick) /
                      static_cast<double>(m_nRampTime);
  m_dValue += m_bRising ? step : -step;
  if (m_dValue > m_nMaximum) m_dValue = m_nMaximum;
  if (m_dValue < m_nMinimum) m_dValue = m_nMinimum;
  m_dwLastTick = now;
  return static_cast<int>(m_dValue);
}
