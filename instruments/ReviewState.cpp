#include "instruments/ReviewState.h"

ReviewState& TheReviewState() {
  static ReviewState state;
  return state;
}
