// The child bar on the canvas: the shared class with the designer's menu and
// shared handlers in front of it. It loads through the shared loader, whose
// channel check answers every channel present on the canvas.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "instruments/CBarChildInstrument.h"

namespace design {

class CBarChildInstrument : public ::CBarChildInstrument {
 public:
  using ::CBarChildInstrument::CBarChildInstrument;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
    return ::CBarChildInstrument::WindowProc(message, wParam, lParam);
  }

 private:
  DesignOffer Offer() {
    DesignOffer offer;
    offer.refreshesFromParent = true;
    return offer;
  }
};

}  // namespace design
