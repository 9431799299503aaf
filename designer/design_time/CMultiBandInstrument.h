// The multi-band instrument on the canvas: the shared class with the
// designer's menu and shared handlers in front of it, and its design-time
// operations: made with one or two multi-band channels of one band count,
// its subsets set through the multi-band settings, deleted with its rows
// and subset rows, and shown with random band values since the canvas has
// no data.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "instruments/CMultiBandInstrument.h"

struct MultiBandValues;

namespace design {

class CMultiBandInstrument : public ::CMultiBandInstrument {
 public:
  using ::CMultiBandInstrument::CMultiBandInstrument;
  // A new instrument in template work has the most bands a channel has.
  static constexpr int kTemplateBands = 32;

  // The shared load (its subsets through the shared reader), then the
  // template work on both inputs and the preview.
  int LoadFromDatabase(int controlId) override;
  int CreateAtDesignTime() override;
  // Input 1, then input 2 of the same band count, or none.
  bool ChooseInputs() override;
  bool HasInputsConnected() override { return m_channel[0] != 0; }
  // Its row written whole, found or added, and one row per subset.
  bool SaveToDatabase() override;
  void DeleteOwnRows(CADODatabase& screen) override;

  // Command 6001: the background, asked about against every subset; 6002:
  // the settings; 6003: the inputs again. True when something changed.
  bool EditBackground();
  bool EditDesignSettings();
  bool ReselectChannels();
  // Random band values on the chart.
  void DrawPreview();
  // The chart laid out again after a change of the settings or inputs,
  // with a new preview.
  void Relayout();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The template work on the row's channels, where the load checks them:
  // while a screen becomes a template they turn into connections, while a
  // template is applied the connections give them, with their band count.
  bool CheckChannelsAtLoad(int kind) override;

 private:
  DesignOffer Offer();
  bool OnDesignCommand(UINT command);
  void TakeValues(MultiBandValues& values) const;
  void ApplyValues(const MultiBandValues& values);

  bool m_convertedAtLoad = false;
  bool m_conversionFailed = false;
};

}  // namespace design
