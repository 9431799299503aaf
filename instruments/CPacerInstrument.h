// The breathing pacer (type 32): one breath cycle as a curve (inhale ramp,
// hold, exhale ramp, hold) and a marker running along it on a millisecond
// clock. The rate stays at the target, steps from a start rate towards it
// every few breaths, or follows a breathing-rate channel and leads the
// client one step towards the target. The breath phase drives the
// instrument's sound feedback; pacer children read its look and timing.
#pragma once

#include <cstdint>

#include "charts/CChart2D.h"
#include "instruments/CInstrument.h"
#include "instruments/CTextControl.h"

class CMenu;
class CRecPacer;

class CPacerInstrument : public CInstrument {
 public:
  static constexpr UINT kTemplateId = 7030;
  static constexpr int kType = 32;
  static constexpr int kRateLabelId = 1808;
  static constexpr int kTargetLabelId = 8438;
  static constexpr UINT_PTR kTimerId = 1;
  static constexpr UINT kTimerPeriod = 50;
  // The rate a row gives no usable period with falls back to.
  static constexpr double kDefaultRate = 6.0;
  enum Command : int { kShowConnections = 8055, kEditVirtualSettings = 8056, kSettings = 8081, kEditSound = 8043,
                       kHide = 8066, kMuteSound = 8589 };

  explicit CPacerInstrument(CScreen* host);

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  int LoadFromDatabase(int controlId) override;
  void StartDisplay() override;
  void StopDisplay() override;
  void PauseDisplay() override;
  void ResumeDisplay() override;
  void ResetDisplay() override;
  void RefreshFromSettings() override;
  int GetInstrumentType() override { return kType; }
  ScaleInfo GetScaleInfo(ScaleInfo& info) override;
  void GetPacerState(PacerState& state) override;
  void GetPacerTiming(PacerTiming& timing) override;
  bool GetDataInput(int index, InputDescriptor& input) override;
  bool HasFixedThreshold() override { return true; }
  int GetChannelNumber() override { return ChannelNumber; }

  // After loading and after the settings dialog: the cycle at the current
  // rate, the curve and, for a stepping pacer, the breaths per step.
  void ApplyPacerSettings();
  void OnPacerTimer(UINT_PTR id);
  // The feedback phase of the current point of the breath: 50 to 100 over
  // inhale and hold, 0 to 50 over exhale and hold.
  double FeedbackPhase() const;
  bool HasRate() const;
  void LayoutPacer();
  void UpdateRateLabels();
  HMENU BuildContextMenu(CMenu& loaded);
  void SaveSoundSwitches();
  // Every column of the pacer's row but its mute switch, which stays as
  // the row holds it.
  void WriteRow(CRecPacer& row) const;
  // The settings dialog; on OK the new settings are applied and stored.
  void EditPacerSettings();
  // The look and cycle at the current rate.
  PacerState CurrentState() const;

  // Settings (durations in seconds at the target rate in the row, at the
  // current rate while in use).
  int ChannelNumber = 0;
  CString ChannelDescription;
  COLORREF LineColor = 0;
  COLORREF SymbolColor = 0;
  std::uint8_t LineWidth = 5;
  double StartRate = 0.0;
  double TargetRate = kDefaultRate;
  double StepRate = 0.0;
  double StepDuration = 0.0;
  bool ChannelConnection = false;
  bool StableBreathing = true;
  double InDuration = 4.0;
  double HoldInDuration = 1.0;
  double HoldOutDuration = 1.0;
  std::uint8_t SymbolSize = 10;
  bool ShowRateValues = true;

  // Working state.
  double CurrentRate = kDefaultRate;
  double ChannelRate = 0.0;
  double CyclePeriod = 10.0;
  double InFraction = 0.0;
  double HoldInFraction = 0.0;
  double HoldOutFraction = 0.0;
  std::uint32_t BreathsPerStep = 1;
  std::uint32_t BreathCount = 0;
  std::uint32_t CycleStartTime = 0;
  std::uint32_t CycleElapsed = 0;
  std::int32_t PeriodMs = 0;
  std::int32_t InMs = 0;
  std::int32_t HoldInMs = 0;
  std::int32_t OutMs = 0;
  std::int32_t HoldOutMs = 0;
  double CycleTime = 0.0;
  double PacerValue = 0.0;
  UINT_PTR TimerId = 0;
  bool HaveChannelData = false;
  CTextControl RateLabel;
  CTextControl TargetLabel;
  CChart2D m_chart;
  charts::Chart2D* Chart() const { return m_chart.GetChart(); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The timing a loaded pacer starts with: a session paces at the current
  // rate. The designer previews the stored settings without scaling them.
  virtual void TimeLoadedPacer() { ApplyPacerSettings(); }
  // The curve of one breath and the rate shown over it.
  void BuildBreathCurve();

 private:
  static void OnBreathingRateData(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  void TakeChannelBlock(float* samples, ConsumerBlockInfo* info, int count);
  void ScaleDurations();
  void ComputeMilliseconds();
  void ComputeBreathsPerStep();
  void StepRateAtNewBreath();
  void ClearRate();
  void StopSoundFeedback();
  bool OnCommand(int command);
  void StartTimer();
  void KillPacerTimer();
  CString RateText(int text, double rate) const;

  double m_fixedThreshold = 50.0;
  float m_heldSample = 1e38f;
};
