// The settings instrument on the canvas, with the text instrument's menu:
// the shared class with the designer's menu and shared handlers in front of
// it. It loads through the shared loader, whose channel check answers every
// channel present on the canvas.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "instruments/CSettingsInstrument.h"

namespace design {

class CSettingsInstrument : public ::CSettingsInstrument {
 public:
  using ::CSettingsInstrument::CSettingsInstrument;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
    return ::CSettingsInstrument::WindowProc(message, wParam, lParam);
  }

 private:
  DesignOffer Offer() {
    DesignOffer offer;
    offer.menu = DesignOffer::kTextMenu;
    return offer;
  }
};

}  // namespace design
