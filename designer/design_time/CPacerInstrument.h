// The breathing pacer on the canvas: the shared class with the designer's
// menu and shared handlers in front of it. It loads through the shared
// loader, whose channel check answers every channel present on the canvas.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "instruments/CPacerInstrument.h"

namespace design {

class CPacerInstrument : public ::CPacerInstrument {
 public:
  using ::CPacerInstrument::CPacerInstrument;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
    return ::CPacerInstrument::WindowProc(message, wParam, lParam);
  }

 private:
  DesignOffer Offer() { return DesignOffer(); }
};

}  // namespace design
