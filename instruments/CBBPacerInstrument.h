// The binaural-beat pacer (type 39): a sine tone in the left ear at the
// base frequency and one in the right ear at base plus beat. In phase mode
// the beat follows a programme of linear phases on a millisecond clock and
// a guide dot runs along a track marked at the phase boundaries; in channel
// mode it starts at an input channel's value, ramps toward a target and is
// pulled back to the channel at a set interval when the client drifts.
#pragma once

#include <cstdint>
#include <vector>

#include "charts/CChart2D.h"
#include "instruments/CInstrument.h"
#include "instruments/CTextControl.h"
#include "instruments/KeyForwardingControl.h"
#include "instruments/TBBeatInfo.h"

class CMenu;
class CRecBBPacer;

class CBBPacerInstrument : public CInstrument {
 public:
  static constexpr UINT kTemplateId = 7064;
  static constexpr int kType = 39;
  static constexpr int kPhaseTextId = 1808;
  static constexpr int kFrequencyTextId = 8438;
  static constexpr int kChartId = 8079;
  enum Timer : UINT_PTR { kPacingTimer = 15, kRampTimer = 16, kSyncTimer = 17 };
  static constexpr UINT kPacingPeriod = 50;
  static constexpr double kMaxBeat = 45.0;
  enum Command : int { kShowConnections = 8055, kEditVirtualSettings = 8056, kSettings = 8081, kHide = 8066,
                       kMuteSound = 8589, kRestart = 5019 };

  explicit CBBPacerInstrument(CScreen* host);
  ~CBBPacerInstrument() override;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  int LoadFromDatabase(int controlId) override;
  void ResetForNewStep() override { ResetDisplay(); }
  void StartDisplay() override;
  void StopDisplay() override;
  void PauseDisplay() override;
  void ResumeDisplay() override;
  void ResetDisplay() override;
  void RefreshFromSettings() override;
  int GetInstrumentType() override { return kType; }
  ScaleInfo GetScaleInfo(ScaleInfo& info) override;
  bool GetDataInput(int index, InputDescriptor& input) override;
  bool HasFixedThreshold() override { return true; }
  int GetChannelNumber() override { return ChannelNumber; }

  void OnPacerTimer(UINT_PTR id);
  // The phase running at `elapsed` ms, -1 past the programme.
  int GetPhaseAt(std::uint32_t elapsed) const;
  // The beat of phase `index` at `elapsed` ms: linear from its start beat
  // to its end beat.
  double GetBeatAt(std::uint32_t elapsed, int index) const;
  // Both channels at `percent` (0 to 100); false without both channels.
  bool SetBeatVolume(int percent);
  void TakeChannelBlock(const float* samples, const ConsumerBlockInfo* info, int count);
  // After loading and after the settings dialog: the phase counts and the
  // chart's track, phase marks and guide.
  void ApplyPhases();
  void BuildChart();
  void RecalcLayout();
  void UpdateTexts();
  HMENU BuildContextMenu(CMenu& loaded);
  void ToggleMute();
  // The settings dialog of the pacer's mode; on OK the new settings are
  // shown and stored.
  void EditPacerSettings();
  charts::Chart2D* Chart() const { return m_chart.GetChart(); }
  bool PhaseMode() const { return !ChannelConnection; }
  // The right ear's rate (base plus beat), 0 without a beat oscillator.
  float BeatRate() const;

  // Settings.
  std::vector<TBBeatInfo> Phases;
  int ChannelNumber = 0;
  CString ChannelDescription;
  COLORREF LineColor = 0;
  COLORREF SymbolColor = 0;
  std::uint8_t LineWidth = 5;
  bool ChannelConnection = false;
  std::uint8_t SymbolSize = 10;
  bool ShowRateValues = true;
  bool LowerVolume = false;
  double BaseFrequency = 300.0;
  std::int32_t LowerVolumeDuration = 30;
  double SpeedOfChange = 1.0;
  double TargetFreq = 10.0;
  std::int32_t SyncPeriod = 10;

  // Working state.
  std::int32_t PhaseCount = 0;
  std::int32_t TotalDuration = 0;
  UINT_PTR PacingTimer = 0;
  UINT_PTR RampTimer = 0;
  UINT_PTR SyncTimer = 0;
  std::uint32_t StartTime = 0;
  std::uint32_t Elapsed = 0;
  std::uint32_t PausedTotal = 0;
  std::uint32_t PauseStart = 0;
  bool HaveChannelValue = false;
  std::int32_t CurrentPhase = -1;
  double CurrentBeat = 0.0;
  double ChannelValue = 0.0;
  FMOD::DSP* BaseOscillator = nullptr;
  FMOD::DSP* BeatOscillator = nullptr;
  FMOD::Channel* BaseChannel = nullptr;
  FMOD::Channel* BeatChannel = nullptr;
  CTextControl FrequencyText;
  CTextControl PhaseText;
  // Outside review the chart hands its keys to the instrument.
  KeyForwardingControl<CChart2D> m_chart;

 protected:
  // What the screen designer's half of the class reuses.
  void StoreSettings(CRecBBPacer& row);
  // The columns the settings give into the row being written; a channel
  // pacer leaves the stored phases and look as they are.
  void WriteRow(CRecBBPacer& row) const;
  // Every column but the mute switch, phases included whatever the mode: a
  // saved screen keeps a connected pacer's own phases for a later disconnect.
  void WriteFullRow(CRecBBPacer& row) const;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  static void OnChannelData(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  void WriteChannelColumns(CRecBBPacer& row) const;
  UINT_PTR StartTimer(UINT_PTR id, UINT period);
  void KillPacerTimer(UINT_PTR& timer);
  void StopPacing();
  void StartOscillators();
  FMOD::DSP* MakeOscillator(double rate);
  void SetBeatRate(float rate);
  void OnPacingTick();
  void OnRampTick();
  void OnSyncTick();
  void ShowPhase(int index);
  void ShowFrequency(const char16_t* format, double beat);
  void MoveGuide(double percent);
  bool OnCommand(int command);
  void SaveMuteSound();

  double m_fixedThreshold = 50.0;
};
