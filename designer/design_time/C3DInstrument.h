// The 3D spectrum on the canvas, the one class that keeps "Restore 3D
// Settings": the shared class with the designer's menu and shared handlers
// in front of it. It loads through the shared loader, whose channel check
// answers every channel present on the canvas.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "instruments/C3DInstrument.h"

namespace design {

class C3DInstrument : public ::C3DInstrument {
 public:
  using ::C3DInstrument::C3DInstrument;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
    return ::C3DInstrument::WindowProc(message, wParam, lParam);
  }

 private:
  DesignOffer Offer() {
    DesignOffer offer;
    offer.autoScaling = &m_autoScaling;
    offer.largeFont = &m_largeFont;
    offer.restores3D = true;
    return offer;
  }
};

}  // namespace design
