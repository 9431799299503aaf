// A channel's sample-delay adjustment: a short FIR filter from the filter
// bank set that moves the channel's samples by the fraction of a sample by
// which its encoder sampled it before or after the others, so that the
// channels of one frame line up in time.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "devices/live/CQZRBase.h"
#include "devices/live/CQZRFilterBanks.h"
#include "devices/live/CQZRLiveSettings.h"

template <class T, int Taps>
class CQZRSampleDelayAdj : public CQZRBase {
 public:
  CQZRSampleDelayAdj() { SetClassName(u"CQZRBase"); }

  bool IsActive() const { return m_bActive; }
  void Deactivate() { m_bActive = false; }
  int32_t GetTapCount() const { return m_liTapCount; }
  T GetCoefficient(int32_t tap) const { return m_Coefficients[static_cast<size_t>(tap)]; }

  T Filter(T x) {
    if (!m_bActive) return x;
    if (!m_bPrimed) {
      m_History.fill(x);
      m_bPrimed = true;
    }
    for (int32_t k = m_liTapCount - 1; k > 0; --k) m_History[static_cast<size_t>(k)] = m_History[static_cast<size_t>(k - 1)];
    m_History[0] = x;
    T sum = 0;
    for (int32_t k = 0; k < m_liTapCount; ++k)
      sum += m_Coefficients[static_cast<size_t>(k)] * m_History[static_cast<size_t>(k)];
    return sum;
  }

  // With "Init SDA Filters with first sample it receives." on, the next
  // sample fills the history; off, the history starts from zero.
  void Reset() {
    if (QZRLiveGlobalSettings().initSdaFiltersWithFirstSample) {
      m_bPrimed = false;
      return;
    }
    m_History.fill(0);
    m_bPrimed = true;
  }

  // Takes the filter for an input from the loaded bank set and switches it
  // on; a status code of the bank set when it cannot. A row the bank does
  // not have throws the reader's code, and the filter stays off.
  int32_t SelectBank(int32_t model, int32_t protocol, int32_t index) {
    const CQZRFilterBanks& banks = CQZRFilterBanks::Instance();
    if (!banks.IsLoaded()) return QZRFB_NOT_LOADED;
    m_bActive = false;
    Reset();
    QZRFilterBankChoice choice;
    if (const int32_t status = CQZRFilterBanks::Choose(model, protocol, index, choice)) return status;
    std::vector<double> taps;
    if (const int32_t status = banks.ReadFilter(choice.name, index + choice.rowOffset, Taps, taps)) return status;
    m_Coefficients.fill(0);
    for (size_t c = 0; c < taps.size(); ++c) m_Coefficients[c] = static_cast<T>(taps[c]);
    m_liTapCount = static_cast<int32_t>(taps.size());
    m_liModelType = model;
    m_liProtocolType = protocol;
    m_liPhysicalIndex = index;
    m_bActive = true;
    return QZRFB_NO_ERROR;
  }

 private:
  bool m_bActive = false;
  bool m_bPrimed = false;
  int32_t m_liTapCount = Taps;
  int32_t m_liProtocolType = -1;
  int32_t m_liModelType = -1;
  int32_t m_liPhysicalIndex = -1;
  std::array<T, Taps> m_Coefficients{};
  std::array<T, Taps> m_History{};
};
