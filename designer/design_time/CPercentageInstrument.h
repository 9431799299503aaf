// The percentage instrument on the canvas: the shared class with the
// designer's menu and shared handlers in front of it. It loads through the
// shared loader, whose channel check answers every channel present on the
// canvas.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "instruments/CPercentageInstrument.h"

namespace design {

class CPercentageInstrument : public ::CPercentageInstrument {
 public:
  using ::CPercentageInstrument::CPercentageInstrument;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
    return ::CPercentageInstrument::WindowProc(message, wParam, lParam);
  }

 private:
  DesignOffer Offer() {
    DesignOffer offer;
    offer.autoScaling = &m_autoScaling;
    offer.largeFont = &m_largeFont;
    return offer;
  }
};

}  // namespace design
