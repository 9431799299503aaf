// The review time scroll bar in tenths of a second, and the window start
// it allows, for a recording of a length and a shown time frame.
#pragma once

struct ReviewTimeScroll {
  bool enabled = false;
  int maximum = 0;  // range 0 ... maximum
  int page = 0;
  int position = 0;
  double windowStart = 0.0;  // where the shown window starts afterwards
  bool windowMoved = false;  // the window start had to change
};

// The range is the length rounded up to whole seconds; the page is the
// frame rounded up to whole seconds, in tenths only above 2 s (1 s and 2 s
// frames give pages of 1 and 2 units); a page as long as the range shows
// the session from 0 with the bar disabled, and a window that would run
// past the end is moved back to end there (whole seconds).
ReviewTimeScroll ComputeReviewTimeScroll(double sessionLength, double frame, double windowStart);

// The last time the review cursor may reach in a window: its end, or just
// before the session's end when the window runs past it.
double ReviewCursorLimit(double windowStart, double frame, double sessionLength);
