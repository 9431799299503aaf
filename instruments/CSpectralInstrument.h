// What the spectrum and the multi-band instrument share: one or two
// channels of frames (the second drawn mirrored below the axis), the time
// gate of their blocks, the review fetch at the replay time, automatic
// scaling from a running peak, and the context menu and commands of menu
// 8041 with its virtual-channel entries.
#pragma once

#include "instruments/CChartInstrument.h"

class CSpectralInstrument : public CChartInstrument {
 public:
  CSpectralInstrument(UINT templateId, int chartId, CScreen* host);

  void ResetForNewStep() override { ResetDisplay(); }
  void ResetDisplay() override { RefreshFromSettings(); }
  // Every series of the chart falls back to one point of 0 and the layout
  // is rebuilt with the next block of each input.
  void RefreshFromSettings() override;
  void ToggleDisplayOption() override;
  void RefreshValue() override;
  ScaleInfo GetScaleInfo(ScaleInfo& info) override;
  bool SetScaleInfo(ScaleInfo info) override;
  int GetChannelNumber() override;
  // Inputs 0 and 1, the two channels; a missing first channel still
  // answers, without a callback.
  bool GetDataInput(int index, InputDescriptor& input) override;
  // One block of input 0 or 1.
  virtual void ProcessFrameBlock(int input, const float* samples, int count, const BlockHeader& header) = 0;

  // The scale automatic scaling gives a running peak: the peak plus a
  // fifth of it (at least 0.1), truncated to two decimals.
  static double ScaleForPeak(double peak);
  // Whether the running peak has left 0.8 .. 1.2 times the scale.
  static bool PeakLeavesScale(double peak, double scale) { return peak > 1.2 * scale || peak < 0.8 * scale; }

  enum Command : int {
    kShowConnection = 8055, kDesignShowConnection = 6004, kEditVirtualSettings = 8056, kEditFirst = 8084,
    kEditSecond = 8085, kVisibleRange = 8053, kAutoScale = 8060, kHide = 8066, kOwnOption = 8101,
  };
  HMENU BuildContextMenu(CMenu& menu) override;
  // Two channels offer each one's settings as the channel set allows; one
  // channel is judged by its number.
  bool TakeVirtualChannels(const VirtualChannelLookup& lookup) override;
  bool OnCommand(int command) override;
  CString ConnectionText() const;

  bool m_twoChannels = false;
  int m_channel[2] = {};
  // Whether the menu may open each channel's settings; both until the
  // session's channel set tells.
  bool m_channelEditable[2] = {true, true};
  CString m_description[2];
  double m_yMax = 100.0;
  double m_yMin = 0.0;
  bool m_autoScaling = false;
  bool m_orientation = true;
  bool m_showOutlines = false;
  bool m_largeFont = false;
  double m_runningPeak = 0.0;
  bool m_rebuildX = true;
  bool m_rebuild[2] = {true, true};
  bool m_force = false;
  InputCallback m_callback[2] = {};

 protected:
  // The Y axis and the second Y axis take YMin .. YMax.
  void ApplyValueRange();
  // The background and the contrasting axes.
  void ApplyChartColours();
  // Checks the stored channels against the channel set as the kind of
  // channel they must be; false when none is left.
  bool CheckChannels(int kind);
  // The same as the load reads the row's channels: the screen designer
  // does its template work on them there.
  virtual bool CheckChannelsAtLoad(int kind) { return CheckChannels(kind); }
  // The block is drawn unless the replay time lies inside the span the
  // block covers; a review fetch forces the next block through.
  bool PassesTimeGate(const BlockHeader& header);
  // Automatic scaling after a block of input `input` whose largest
  // magnitude is blockPeak; the last input drawn of a delivery reviews it.
  void ReviewScale(int input, double blockPeak);
  // Whether the instrument's settings may be edited now: in review, with
  // no session running, or paused on a live picture.
  static bool MayEditSettings();

  // What the menu and commands of each instrument add: the text of the
  // visible-range item, the item after "hide" (none: 0), the separator of
  // the first channel's line in the connected-channels text, whether a
  // locked session greys the settings entries as a whole.
  virtual int VisibleRangeText() const = 0;
  virtual void AddOwnItem(CMenu&) {}
  virtual const char16_t* FirstChannelSeparator() const { return u": \t"; }
  virtual bool LockGreysWholeEntry() const { return false; }
  // The caption of input i's entry in the two-channel settings submenu.
  virtual CString EntryCaption(int input) const { return m_description[input]; }
  virtual void EditVisibleRange() = 0;
  virtual void OnOwnOption() {}
  // Whether the second channel is drawn as its own mirrored series.
  virtual bool MirrorsSecond() const { return m_twoChannels; }
  // The callback of an input: each channel's block drawn as it comes.
  virtual InputCallback CallbackFor(int index) const { return index == 0 ? &OnFirstBlock : &OnSecondBlock; }

 private:
  static void OnFirstBlock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  static void OnSecondBlock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
};
