// The correlation instrument on the canvas: the shared class with the
// designer's menu and shared handlers in front of it, and its design-time
// operations: made with a correlation channel (keeping its own name), its
// colours applied to the chart, its preview curve drawn, deleted with its
// row. It loads through the shared loader, whose channel check answers
// every channel present on the canvas, and then does the template work.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "instruments/CCorrelationInstrument.h"

namespace design {

class CCorrelationInstrument : public ::CCorrelationInstrument {
 public:
  using ::CCorrelationInstrument::CCorrelationInstrument;
  using CChartInstrument::Chart;
  // Correlation channels: virtual channels of output type 3.
  static constexpr int kComputationKind = 3;

  int LoadFromDatabase(int controlId) override;
  int CreateAtDesignTime() override;
  bool ChooseInputs() override;
  bool HasInputsConnected() override { return m_channel != 0; }
  void DeleteOwnRows(CADODatabase& screen) override;
  // The whole row, found or added.
  bool SaveToDatabase() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  DesignOffer Offer();
};

}  // namespace design
