// The line graph on the canvas, single and multi-line: the shared class with
// the designer's menu and shared handlers in front of it. It loads through
// the shared loader, whose channel check answers every channel present on
// the canvas.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "instruments/CLinegraphInstrument.h"

namespace design {

class CLinegraphInstrument : public ::CLinegraphInstrument {
 public:
  using ::CLinegraphInstrument::CLinegraphInstrument;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
    return ::CLinegraphInstrument::WindowProc(message, wParam, lParam);
  }

 private:
  DesignOffer Offer() {
    DesignOffer offer;
    offer.autoScaling = &m_autoScaling;
    return offer;
  }
};

}  // namespace design
