// The scale on the canvas: the shared class with the designer's menu and
// shared handlers in front of it. It loads through the shared loader, whose
// channel check answers every channel present on the canvas.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "instruments/CScaleInstrument.h"

namespace design {

class CScaleInstrument : public ::CScaleInstrument {
 public:
  using ::CScaleInstrument::CScaleInstrument;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
    return ::CScaleInstrument::WindowProc(message, wParam, lParam);
  }

 private:
  DesignOffer Offer() {
    DesignOffer offer;
    offer.autoScaling = &m_autoScaling;
    return offer;
  }
};

}  // namespace design
