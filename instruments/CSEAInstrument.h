// The event-average instrument (type 20): the averaged waveforms that up to
// eight event-average channels deliver, four against the y axis and four
// against the y2 axis, on one time axis with the event at 0. Earlier
// waveforms may stay in a shadow colour.
#pragma once

#include <array>
#include <cstdint>

#include "instruments/CChartInstrument.h"

class CSEAInstrument : public CChartInstrument {
 public:
  static constexpr UINT kTemplateId = 7018;
  static constexpr int kChartId = 8251;
  static constexpr int kType = 20;
  static constexpr int kPlaces = 8;
  enum Command : int { kShowConnections = 8055, kEditVirtualSettings = 8056, kAutoScale = 8060, kHide = 8066,
                       kDoubleScale = 8062, kHalveScale = 8063, kFirstChannelSettings = 8084 };

  explicit CSEAInstrument(CScreen* host);

  BOOL OnInitDialog() override;
  void ResetForNewStep() override { ResetDisplay(); }
  int LoadFromDatabase(int controlId) override;
  void ResetDisplay() override { RefreshFromSettings(); }
  void RefreshFromSettings() override;
  void ToggleDisplayOption() override;
  void RefreshValue() override;
  bool SaveToDatabase() override;
  int GetInstrumentType() override { return kType; }
  ScaleInfo GetScaleInfo(ScaleInfo& info) override;
  bool SetScaleInfo(ScaleInfo info) override;
  bool GetDataInput(int index, InputDescriptor& input) override;
  bool CheckOutput() override;
  // Which channels' settings the context menu offers to edit: virtual
  // channels the channel set records, except those a settings instrument
  // of the screen already edits; the others are listed greyed.
  bool TakeVirtualChannels(const VirtualChannelLookup& lookup) override;
  HMENU BuildContextMenu(CMenu& loaded) override;
  bool OnCommand(int command) override;

  // The channels' event windows: the same for all, taken as the time axis;
  // false (told unless quiet) when they differ or cannot be read.
  bool CheckChannelSettings(bool quiet);
  void OnWaveform(int input, const float* samples, int count, const BlockHeader* header);
  void ApplyScales(bool recompute);
  void UpdateScaleCommands();
  // Look 0 prints (white, black lines), any other the screen's look.
  void SetReportLook(int look);
  int CopyChartToClipboard();
  bool SingleChannel() const { return YChannelCount == 1 && Y2ChannelCount == 0; }

  bool NewestInSeries2 = false;
  std::array<int, kPlaces> Channels{};
  std::array<CString, kPlaces> Descriptions;
  std::array<COLORREF, kPlaces> LineColors{};
  std::array<std::uint8_t, kPlaces> LineWidths{};
  double YMax = 100, YMin = 0, Y2Max = 100, Y2Min = 0;
  int YChannelCount = 0, Y2ChannelCount = 0;
  double XMin = -5, XMax = 5;
  COLORREF ShadowColor;
  COLORREF GridColor = 0;
  BOOL Grid = TRUE;
  BOOL TwoPolarity = FALSE, TwoPolarity2 = FALSE;
  bool AutoScaling = false;
  std::int16_t ShadowMode = 0;
  bool CanDoubleScale = true, CanHalveScale = true;
  double LastWaveformMax = 0, LastWaveformMin = 0;
  bool AwaitingValue = true;
  bool LargeFont = false;
  struct VCMenuItem {
    int command = 0;
    int channel = 0;  // 0: offered greyed
    CString name;
  };
  std::array<VCMenuItem, kPlaces> VCMenuItems;

 protected:
  // What the screen designer's half of the class reuses.
  void ApplyColors();
  void ApplyGrid();
  void ApplySeriesStyles();
  // The whole row, from the members: what the load reads.
  void WriteRow(class CRecSEAInstrument& row) const;
  // The font and margins, the second axis's room included.
  void ApplyLayout();
  void OnChartSized() override { ApplyLayout(); }
  // The texts of the event-timing check: the program's own language
  // library's by default.
  static constexpr int kDifferentTimingText = 1234;
  virtual CString EventTimingText(int number) const;
  // The event window a load of channels takes: the channels' settings,
  // all alike, by default.
  virtual bool LoadEventWindow() { return CheckChannelSettings(false); }

 private:
  template <int Input>
  static void OnInput(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  void ApplySingleSeriesStyle(int series, bool shadow);
  void AutoScale(int group, double lo, double hi);
  int NewestSeries() const;
  void ScaleCommand(bool widen);
  CString ConnectionsText() const;
};
