// A channel's impedance check: decimates the channel's raw samples to the
// calculator's 256 per second while the sensor runs its test pattern, and
// publishes each result set with its age.
#pragma once

#include <array>

#include "devices/live/CImpedanceCalc.h"
#include "devices/live/CQZRBase.h"
#include "devices/live/CQZRStopWatch.h"

class CQZRImpCheck : public CQZRBase {
 public:
  // In the order clients read them.
  enum Result : int32_t {
    kElectrodePlus,
    kElectrodeMinus,
    kElectrodeReference,
    kPairPlusReference,
    kPairMinusReference,
    kPairPlusMinus,
    kResults
  };

  CQZRImpCheck();

  void SetSampleRate(float rate) { m_fSampleRate = rate; }
  // 1 total, 0 resistive (the calculator restarts); anything else is ignored.
  void SetCalculationType(int32_t type);
  // -1 for an index outside the results.
  float GetResult(int32_t index) const;
  // Seconds since the last result set, 0 before the first.
  float GetAge() const;
  float GetMeasuringTime() const { return static_cast<float>(m_MeasuringWatch.GetElapsed()); }
  bool IsMeasuring() const { return m_bMeasuring; }
  void StartMeasuring();
  void StopMeasuring();
  void Trigger();
  void StartOrTakeTrigger();
  // True when a new result set was published.
  bool AddSample(float raw);

  // What a client reads for a result: a not-a-number result (the sensor's
  // ratio made the impedance a division by zero) is out of range.
  static float Published(float result);

 private:
  int32_t DecimationFactor() const;

  CImpedanceCalc m_Calc;
  CQZRStopWatch m_ResultWatch;
  CQZRStopWatch m_MeasuringWatch;
  bool m_bMeasuring = false;
  bool m_bTriggerPending = false;
  int32_t m_liCalculationType = 0;
  double m_lfBlockSum = 0;
  int32_t m_liBlockCount = 0;
  float m_fSampleRate = 256;
  std::array<float, kResults> m_fResults{};
};
