// The trend histogram on the canvas: the shared class with the designer's
// menu and shared handlers in front of it, and its design-time operations:
// its four Y1 and four Y2 signal channels and its control channel chosen
// in three rounds, made in the canvas's colours, set up through the scale
// dialog's trend form, its colours through the trace colour dialog, shown
// with a preview, deleted with its row. It loads through the shared loader,
// which on the canvas keeps a trend whose channels are gone.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "instruments/CHistogramInstrument.h"

struct InputChannelChoice;

namespace design {

class CScaleSettings;

class CHistogramInstrument : public ::CHistogramInstrument {
 public:
  using ::CHistogramInstrument::CHistogramInstrument;
  // The chart the preview is drawn on, for the canvas's checks.
  using CChartInstrument::Chart;
  static constexpr UINT kDesignSettings = 6002;
  // The input groups: the Y1 channels, the Y2 channels, the control
  // channel.
  enum Group : int { kY1Group = 1, kY2Group = 2, kControlGroup = 3 };

  int LoadFromDatabase(int controlId) override;
  int CreateAtDesignTime() override;
  bool ChooseInputs() override;
  bool HasInputsConnected() override { return m_channel[0] != 0 && m_controlChannel != 0; }
  void DeleteOwnRows(CADODatabase& screen) override;
  // The whole row, found or added.
  bool SaveToDatabase() override;
  // Command 6002: the trend form of the scale dialog; true after OK.
  bool EditDesignSettings();
  void TakeValues(CScaleSettings& dialog) const;
  void ApplyValues(const CScaleSettings& dialog);
  // Command 6003 outside template work: the three rounds again.
  bool EditChannels();
  // Command 6000: a colour and width per channel.
  bool EditColors();
  // Command 6001: the background, checked against every channel's colour.
  bool EditBackground();
  // Command 6003 in template work: the groups' computations.
  bool EditComputations();
  // The signal channels of each axis, counted from its first slot.
  void CountGroups();
  // Both axes' scales on the chart.
  void ApplyScales();
  // The chart from the settings: bars, scales, grid, preview and styles.
  void RedrawFromSettings();

  // The Y2 scale's bipolar switch, which only the designer edits.
  bool m_twoPolarityY2 = false;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  DesignOffer Offer();
  // One round of the channel choice for an axis (0 or 1); false when the
  // user cancelled.
  bool ChooseAxis(int axis);
  bool ChooseControl();
  // The channel dialog's start for a round of the group.
  InputChannelChoice RoundChoice(int group, int channel);
  int CreateForTemplate();
  bool ConvertForTemplate();
  void TakeResolvedChannels();
  void ResolveForTemplate();
};

}  // namespace design
