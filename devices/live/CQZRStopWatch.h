// An elapsed-time meter on the performance counter.
#pragma once

#include "devices/live/CQZRBase.h"

class CQZRStopWatch : public CQZRBase {
 public:
  CQZRStopWatch();
  std::ostream& Dump(std::ostream& out) const override;
  void Start();
  void Restart() { Start(); }
  void Stop();
  bool IsRunning() const { return m_bRunning; }
  // Seconds since Start, up to Stop when stopped.
  double GetElapsed() const;
  // Moves the start later, so the elapsed time shrinks by that many seconds.
  void Advance(double seconds);

 private:
  int64_t m_i64Start = 0;
  int64_t m_i64Stop = 0;
  int64_t m_i64PerformanceFrequency = 0;
  bool m_bRunning = false;
};
