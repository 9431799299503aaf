// The video and Flash animations on the canvas: the shared class with the
// design-time operations of the animations in front of it. Its preview
// opens the file in the type's player; the Flash animation (type 35) is
// made only here.
#pragma once

#include "designer/design_time/AnimationDesignTime.h"
#include "designer/design_time/DesignTimeInput.h"
#include "instruments/CAVIInstrument.h"

namespace design {

class CAVIInstrument : public AnimationDesignTime<::CAVIInstrument, CRecAVIAnimation> {
 public:
  using AnimationDesignTime::AnimationDesignTime;

  void DeleteOwnRows(CADODatabase& screen) override {
    DesignTimeInput::DeleteRowsOf(screen, m_controlId, {u"AVIAnimation"});
  }
};

}  // namespace design
