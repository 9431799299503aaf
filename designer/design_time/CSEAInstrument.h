// The synchronized event average on the canvas: the shared class with the
// designer's menu and shared handlers in front of it. It loads through the
// shared loader, whose channel check answers every channel present on the
// canvas.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "instruments/CSEAInstrument.h"

namespace design {

class CSEAInstrument : public ::CSEAInstrument {
 public:
  using ::CSEAInstrument::CSEAInstrument;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
    return ::CSEAInstrument::WindowProc(message, wParam, lParam);
  }

 private:
  DesignOffer Offer() { return DesignOffer(); }
};

}  // namespace design
