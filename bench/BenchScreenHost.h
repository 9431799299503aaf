// A screen that hosts instruments in a benchmark: no channel set, no
// protocol, nothing pending, at a fixed sample period.
// It hosts the suite's side of the instrument benchmarks.
#pragma once

#include "instruments/CScreen.h"

class BenchScreenHost : public CScreen {
 public:
  BenchScreenHost(const char16_t* name, double samplePeriod) : name_(name), samplePeriod_(samplePeriod) {}
  const CString& GetChannelSetName() override { return name_; }
  const CString& GetScreenName() override { return name_; }
  int DeliverPendingData() override { return 0; }
  double GetCurrentSessionTime() override { return 0.0; }
  void HideInstrument(int) override {}
  double GetSamplePeriod() override { return samplePeriod_; }
  bool HasActiveProtocol() override { return false; }
  int GetClientID() override { return 1; }

 private:
  CString name_;
  double samplePeriod_;
};
