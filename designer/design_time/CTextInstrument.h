// The text instrument on the canvas, every kind of it: the prompt, the
// label, the numeric read-out and its child, and the counters: the shared
// class with the designer's menu and shared handlers in front of it. It
// loads through the shared loader, whose channel check answers every channel
// present on the canvas.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "instruments/CTextInstrument.h"

namespace design {

class CTextInstrument : public ::CTextInstrument {
 public:
  using ::CTextInstrument::CTextInstrument;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
    return ::CTextInstrument::WindowProc(message, wParam, lParam);
  }

 private:
  DesignOffer Offer() {
    DesignOffer offer;
    offer.menu = DesignOffer::kTextMenu;
    offer.refreshesFromParent = Kind == kNumericChild;
    return offer;
  }
};

}  // namespace design
