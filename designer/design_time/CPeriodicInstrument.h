// The periodic graph on the canvas: the shared class with the designer's
// menu and shared handlers in front of it, and its design-time operations:
// made with a cycle channel (keeping its own name) in the canvas's colours,
// set up through the scale dialog's periodic form, its preview drawn from
// its settings, deleted with its row. It loads through the shared loader,
// whose channel check answers every channel present on the canvas, and
// then does the template work.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "instruments/CPeriodicInstrument.h"

namespace design {

class CScaleSettings;

class CPeriodicInstrument : public ::CPeriodicInstrument {
 public:
  using ::CPeriodicInstrument::CPeriodicInstrument;
  using CChartInstrument::Chart;
  // Cycle channels: the computations of one value per cycle.
  static constexpr int kComputationKind = 25;
  static constexpr UINT kDesignSettings = 6002;

  int LoadFromDatabase(int controlId) override;
  int CreateAtDesignTime() override;
  bool ChooseInputs() override;
  bool HasInputsConnected() override { return m_channel != 0; }
  void DeleteOwnRows(CADODatabase& screen) override;
  // The whole row, found or added.
  bool SaveToDatabase() override;
  // A new time frame: a time line's axis and the preview over it, which
  // the new window emptied.
  void ResetTimeAxis() override;
  // Command 6002: the periodic form of the scale dialog; true after OK.
  bool EditDesignSettings();
  void TakeValues(CScaleSettings& dialog) const;
  // True when any value changed.
  bool ApplyValues(const CScaleSettings& dialog);
  void RedrawFromSettings();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  DesignOffer Offer();
  void OnBackgroundColor();
};

}  // namespace design
