// A coarse countdown on the local wall clock, for time-outs of hundreds of
// milliseconds.
#pragma once

#include "devices/live/CQZRBase.h"

class CQZRTimer : public CQZRBase {
 public:
  CQZRTimer();
  std::ostream& Dump(std::ostream& out) const override;
  virtual bool IsSet() const { return m_liMilliseconds > 0; }
  virtual void Start(int32_t milliseconds);
  virtual void Restart();
  virtual bool Expired() const;
  virtual bool NotExpired() const { return !Expired(); }

 private:
  SYSTEMTIME m_systemTimeLast{};
  int32_t m_liMilliseconds = 0;
};
