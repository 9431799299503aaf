// The growing shape on the canvas: the shared class with the designer's
// menu and shared handlers in front of it and the design-time operations
// it shares with the scale. It loads through the shared loader, whose
// channel check answers every channel present on the canvas.
#pragma once

#include "designer/design_time/ScaleDesignTime.h"
#include "instruments/CGrowingShapeInstrument.h"

namespace design {

class CGrowingShapeInstrument : public ScaleDesignTime<::CGrowingShapeInstrument> {
 public:
  using ScaleDesignTime<::CGrowingShapeInstrument>::ScaleDesignTime;
};

}  // namespace design
