// Finds the impedance test pattern an EEG sensor puts on its own signal and
// turns it into electrode impedances. Input is the channel decimated to 256
// samples per second: a falling step, a sine burst at one eighth of the rate
// in four segments (the sensor switching its electrode pairs against an
// internal reference), and a falling step at the end. Each segment is
// measured with a one-bin discrete Fourier transform against the first.
#pragma once

#include <array>
#include <complex>
#include <cstdint>

class CImpedanceCalc {
 public:
  enum Result : int32_t { kPair1, kPair2, kPair3, kElectrodePlus, kElectrodeMinus, kElectrodeReference, kResults };

  CImpedanceCalc();
  virtual ~CImpedanceCalc() = default;

  // Only 256 samples per second are accepted.
  bool SetRate(float rate);
  void Reset();
  // Starts a triggered check (at most two result sets), or takes its second trigger.
  void TriggerCollect();
  void AddSamples(const float* values, int32_t count);
  void Compute();

  // Bit 0: 1 = total impedance (magnitude), 0 = resistive (real part).
  void SetCalculationType(uint32_t type) { m_dwFlags = (m_dwFlags & ~1u) | (type & 1u); }
  bool IsResultReady() const { return m_bResultReady; }
  void ClearResultReady() { m_bResultReady = false; }
  float GetResult(int32_t index) const { return m_fResults[index]; }
  int32_t GetState() const { return m_liState; }
  float GetReferenceResistance() const { return m_fReference; }

  // The sensor's impedance against the reference resistance j from the
  // measured ratio x; a division by zero gives not-a-number parts.
  static std::complex<double> SeriesImpedance(double j, std::complex<double> x);

 private:
  static constexpr int32_t kBufferSize = 512;
  static constexpr int32_t kWindow = 48;

  std::complex<double> Transform(int32_t position) const;
  void Step();
  void Drop(int32_t count);
  // Index of the first sample past the search position that leaves the
  // mean by more than 500, or -1.
  int32_t FindEdge() const;
  // Looks for the start step; true when a falling one was found (the buffer
  // then starts at it).
  bool TakeStartEdge();
  void StepQuiet();
  void StepStartEdge();
  void StepTrigger();
  int32_t RateRounded() const { return static_cast<int32_t>(m_fRate + 0.5f); }

  uint32_t m_dwFlags = 0;
  bool m_bResultReady = false;
  std::array<float, kResults> m_fResults{};
  float m_fReference = 27.183406829833984f;
  int32_t m_liState = 0;
  float m_fMean = 0;
  std::array<float, kBufferSize> m_fSamples{};
  std::array<float, kBufferSize> m_fDeviationSums{};
  std::array<float, kWindow> m_fSine{};
  std::array<float, kWindow> m_fCosine{};
  float m_fRate = 256;
  int32_t m_liToCollect = 256;
  int32_t m_liCollected = 0;
  int32_t m_liSearchPosition = 0;
  int32_t m_liSavedCount = 0;
};
