// The palette animation on the canvas: the shared class with the
// design-time operations of the animations in front of it. A picture that
// is not in the palette folder leaves the preview empty and the instrument
// as it is.
#pragma once

#include "designer/design_time/AnimationDesignTime.h"
#include "designer/design_time/DesignTimeInput.h"
#include "instruments/CPaletteInstrument.h"

namespace design {

class CPaletteInstrument : public AnimationDesignTime<::CPaletteInstrument, CRecPaletteAnimation> {
 public:
  using AnimationDesignTime::AnimationDesignTime;

  void DeleteOwnRows(CADODatabase& screen) override {
    DesignTimeInput::DeleteRowsOf(screen, m_controlId, {u"PaletteAnimation"});
  }
};

}  // namespace design
