// The link instrument on the canvas, which has no display: the shared class
// with the designer's menu and shared handlers in front of it. It loads
// through the shared loader, whose channel check answers every channel
// present on the canvas.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "instruments/CLinkInstrument.h"

namespace design {

class CLinkInstrument : public ::CLinkInstrument {
 public:
  using ::CLinkInstrument::CLinkInstrument;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
    return ::CLinkInstrument::WindowProc(message, wParam, lParam);
  }

 private:
  DesignOffer Offer() {
    DesignOffer offer;
    offer.menu = DesignOffer::kInvisibleMenu;
    return offer;
  }
};

}  // namespace design
