// A countdown on the performance counter.
#pragma once

#include "devices/live/CQZRBase.h"

class CQZRTimer2 : public CQZRBase {
 public:
  // Start(0) stops the timer.
  virtual void Start(int32_t milliseconds);
  virtual void Restart();
  virtual bool Expired() const;
  virtual bool IsRunning() const { return m_i64Period != 0; }
  virtual int32_t RemainingMs() const { return RemainingUs() / 1000; }
  virtual int32_t RemainingUs() const;

 private:
  double m_lfFrequency = 0;
  int64_t m_i64Frequency = 0;
  int64_t m_i64Period = 0;
  int64_t m_i64Start = 0;
};
