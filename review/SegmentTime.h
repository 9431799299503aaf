// The rules of the segment time adjustment: the line graph's segment is
// shown rounded to milliseconds, and the typed times are accepted only when
// they parse and lie inside the time window the graph shows.
#pragma once

#include "mfc/CString.h"

// Rounded to the millisecond; exactly half a millisecond rounds down.
double RoundToMillisecond(double seconds);

// The segment's ends rounded, the earlier first.
void RoundSegmentEnds(double& start, double& end);

struct TSegmentTimeCheck {
  enum Outcome { kBadFormat, kOutsideWindow, kEmpty, kAccepted };
  Outcome outcome = kBadFormat;
  double start = 0;
  double end = 0;
};

// Reads the typed times (hh:mm:ss.ddd): swapped ends are put in order, times
// outside [windowStart, windowEnd] are refused, the accepted ones are kept
// within [0, sessionLength], and a segment of no length cancels.
TSegmentTimeCheck CheckSegmentTimes(const CString& startText, const CString& endText, double windowStart,
                                    double windowEnd, double sessionLength);
