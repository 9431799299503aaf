// The scale on the canvas: the shared class with the designer's menu and
// shared handlers in front of it and the design-time operations it shares
// with the growing shape. It loads through the shared loader, whose
// channel check answers every channel present on the canvas, and whose
// range steps round a span to whole steps of 0.0001.
#pragma once

#include "designer/design_time/ScaleDesignTime.h"
#include "instruments/CScaleInstrument.h"

namespace design {

class CScaleInstrument : public ScaleDesignTime<::CScaleInstrument> {
 public:
  using ScaleDesignTime<::CScaleInstrument>::ScaleDesignTime;
};

}  // namespace design
