/*
 * Holds the one shared review state, built when it is first asked for.
 */
#include "instruments/ReviewState.h"

ReviewState& TheReviewState() {
  static ReviewState state;
  return state;
}

void ClearPendingMarker(ReviewState& state) {
  state.markerTime = 0.0;
  state.markerType = 0;
  state.previousMarkerType = 0;
  state.markerLabel.Empty();
}
