/*
 * Averages blocks of raw samples down to the calculator's rate and copies each finished result set
 * into the order clients read. Samples count only while measuring is on, which StartMeasuring or
 * Trigger begins and StopMeasuring ends; two stop watches time the measuring and the age of the
 * last set.
 */
#include "devices/live/CQZRImpCheck.h"

#include <algorithm>
#include <cmath>

CQZRImpCheck::CQZRImpCheck() {
  SetClassName(u"CQZRBase");
  m_Calc.SetRate(256);
}

void CQZRImpCheck::SetCalculationType(int32_t type) {
  if (type != 0 && type != 1) return;
  m_liCalculationType = type;
  m_Calc.SetCalculationType(static_cast<uint32_t>(type));
  m_Calc.Reset();
}

float CQZRImpCheck::GetResult(int32_t index) const {
  if (index < 0 || index >= kResults) return -1;
  return m_fResults[index];
}

float CQZRImpCheck::GetAge() const {
  return m_ResultWatch.IsRunning() ? static_cast<float>(m_ResultWatch.GetElapsed()) : 0.0f;
}

void CQZRImpCheck::StartMeasuring() {
  m_bMeasuring = true;
  m_Calc.Reset();
  m_MeasuringWatch.Restart();
  m_Calc.ClearResultReady();
}

void CQZRImpCheck::StopMeasuring() {
  m_MeasuringWatch.Stop();
  m_bMeasuring = false;
}

void CQZRImpCheck::Trigger() {
  m_bMeasuring = true;
  m_Calc.TriggerCollect();
  m_bTriggerPending = true;
}

void CQZRImpCheck::StartOrTakeTrigger() {
  // Trigger has already switched measuring on and told the calculator to collect, so the start
  // that follows just uses up the flag; StartMeasuring would reset the calculator.
  if (m_bTriggerPending) {
    m_bTriggerPending = false;
    return;
  }
  StartMeasuring();
}

int32_t CQZRImpCheck::DecimationFactor() const {
  // 2048 samples a second give blocks of 8. The fraction is cut off, and the lower limit of 1
  // keeps rates below 256 from giving a division by zero in AddSample.
  return std::max(1, static_cast<int32_t>(m_fSampleRate / 256));
}

float CQZRImpCheck::Published(float result) { return std::isnan(result) ? 1000.0f : result; }

bool CQZRImpCheck::AddSample(float raw) {
  if (!m_bMeasuring) return false;
  m_lfBlockSum += raw;
  if (++m_liBlockCount < DecimationFactor()) return false;
  const float mean = static_cast<float>(m_lfBlockSum / DecimationFactor());
  m_lfBlockSum = 0;
  m_liBlockCount = 0;
  m_Calc.AddSamples(&mean, 1);
  if (!m_Calc.IsResultReady()) return false;
  constexpr std::array<int32_t, kResults> kFromCalculator = {
      CImpedanceCalc::kElectrodePlus, CImpedanceCalc::kElectrodeMinus, CImpedanceCalc::kElectrodeReference,
      CImpedanceCalc::kPair1,         CImpedanceCalc::kPair2,          CImpedanceCalc::kPair3};
  for (int32_t i = 0; i < kResults; ++i) m_fResults[i] = Published(m_Calc.GetResult(kFromCalculator[i]));
  // Cleared once the set is published, so that the flag next stands for a newer set.
  m_Calc.ClearResultReady();
  m_ResultWatch.Restart();
  return true;
}
