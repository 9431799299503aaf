// The 3D spectrum on the canvas, the one class that keeps "Restore 3D
// Settings": the shared class with the designer's menu and shared handlers
// in front of it, and its design-time operations: made with a spectral
// channel, its frequency range from the channel's grid, its scales set
// through the designer's scale dialog, deleted with its row.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "instruments/C3DInstrument.h"

namespace design {

class C3DInstrument : public ::C3DInstrument {
 public:
  using ::C3DInstrument::C3DInstrument;
  static constexpr UINT kDesignSettings = 6002;
  static constexpr UINT kDesignRestore = 6005;
  // A new instrument in template work takes the grid of this rate.
  static constexpr int kTemplateInputRate = 256;
  static constexpr double kNewAmplitude = 500.0;
  // Without a channel the widest limit a channel may give.
  static constexpr double kWidestLimit = 512.0;

  int CreateAtDesignTime() override;
  bool ChooseInputs() override;
  bool HasInputsConnected() override { return m_channel != 0; }
  // Its row written whole, found or added.
  bool SaveToDatabase() override;
  void DeleteOwnRows(CADODatabase& screen) override;
  // Command 6002: the 3D scales; true after OK.
  bool EditDesignSettings();

  int m_inputRate = 0;
  // The load found the channel a template's connections name.
  bool m_resolvedAtLoad = false;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The template work on the row's channel, before the load takes its
  // grid: while a screen becomes a template the channel turns into a
  // connection, while a template is applied the connections give it.
  int CheckChannelAtLoad() override;
  // In template work the applied channel's grid, or the widest one.
  void TakeGridAtLoad() override;
  // The stored ranges judged as stored, then held to the grid: only a
  // range the row itself contradicts is a change to save.
  void HoldFrequencyRanges() override;

 private:
  DesignOffer Offer();
  void TakeGridFromInput();
  // The window kind, the rate and the grid of a channel of the screen's
  // set (without a rate the set is reported as out of date).
  void TakeGridOf(int channel);
  // The axes and the surface laid out again after a change.
  void Relayout();
};

}  // namespace design
