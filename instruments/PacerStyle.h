// The look both pacers' settings dialogs edit on two spins: the width of
// the curve or track, and the size of the marker or guide.
#pragma once

#include "mfc/CSpinButtonCtrl.h"

namespace pacer_style {

constexpr int kWidestLine = 20;
constexpr int kLargestMarker = 40;

inline void InitSpins(CSpinButtonCtrl& line, CSpinButtonCtrl& marker, int lineWidth, int markerSize) {
  line.SetRange(1, kWidestLine);
  line.SetPos(lineWidth);
  marker.SetRange(1, kLargestMarker);
  marker.SetPos(markerSize);
}

}  // namespace pacer_style
