// A value that moves linearly between a minimum and a maximum over a given
// time, up or down: the fades of sound volume and balance.
#pragma once

#include <cstdint>

#include "win32/WinTypes.h"

class CTimeRamp {
 public:
  void Start();
  void Stop();
  void Pause();
  void Resume();
  void SetRising(bool rising) { m_bRising = rising; }
  void ResetValue() { m_dValue = 0; }
  // Moves the value on by the time since the last call and answers it,
  // truncated; the minimum while the ramp is not started.
  int GetValue();

  double m_dValue = 0;
  bool m_bRising = true;
  int32_t m_nMinimum = 0;
  int32_t m_nMaximum = 100;
  int32_t m_nRampTime = 1;  // milliseconds for a full sweep
  bool m_bPaused = false;
  bool m_bStarted = false;
  DWORD m_dwLastTick = 0;
};
