/*
 * Computes scroll bar numbers and a cursor limit from plain session times. Nothing is kept between
 * calls, so the caller has to take over the returned window start whenever windowMoved is set.
 */
#include "session/ReviewTimeScroll.h"

#include <cmath>

namespace {

// The last block of a recording ends this long before its length.
constexpr double kLastBlockMargin = 0.03125;

}  // namespace

ReviewTimeScroll ComputeReviewTimeScroll(double sessionLength, double frame, double windowStart) {
  ReviewTimeScroll scroll;
  scroll.windowStart = windowStart;
  const int seconds = static_cast<int>(std::ceil(sessionLength));
  if (seconds <= 0) return scroll;
  scroll.maximum = seconds * 10;
  const int framePage = static_cast<int>(std::ceil(frame));
  scroll.page = frame > 2.0 ? framePage * 10 : framePage;
  scroll.position = static_cast<int>(windowStart) * 10;
  scroll.enabled = true;
  if (scroll.page >= scroll.maximum) {
    scroll.position = 0;
    scroll.windowStart = 0.0;
    scroll.windowMoved = windowStart != 0.0;
    scroll.enabled = false;
  } else if (scroll.position + scroll.page > scroll.maximum) {
    // Length 95.2, frame 30 and start 80 give maximum 960, page 300 and position 800; 1100 exceeds
    // 960, so the position becomes 660 and the window starts at 66.
    scroll.position = scroll.maximum - scroll.page;
    scroll.windowStart = static_cast<double>((scroll.maximum - scroll.page) / 10);
    scroll.windowMoved = true;
  }
  return scroll;
}

double ReviewCursorLimit(double windowStart, double frame, double sessionLength) {
  const double end = windowStart + frame;
  return end > sessionLength ? sessionLength - kLastBlockMargin : end;
}
