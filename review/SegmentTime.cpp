#include "review/SegmentTime.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "datafiles/Formatting.h"

double RoundToMillisecond(double seconds) {
  double rounded = std::trunc(seconds * 1000) / 1000;
  if (seconds - rounded > 0.0005) rounded += 0.001;
  return rounded;
}

void RoundSegmentEnds(double& start, double& end) {
  start = RoundToMillisecond(start);
  end = RoundToMillisecond(end);
  if (start > end) std::swap(start, end);
}

TSegmentTimeCheck CheckSegmentTimes(const CString& startText, const CString& endText, double windowStart,
                                    double windowEnd, double sessionLength) {
  TSegmentTimeCheck check;
  float start = 0;
  float end = 0;
  if (!ParseTimeHMS(startText, start) || !ParseTimeHMS(endText, end)) return check;
  if (start > end) std::swap(start, end);
  if (windowStart > start || end > windowEnd) {
    check.outcome = TSegmentTimeCheck::kOutsideWindow;
    return check;
  }
  // The session's end is held in the typed times' precision, so that a start
  // typed at that end leaves a segment of no length.
  check.start = std::max(start, 0.0F);
  check.end = std::min(end, static_cast<float>(sessionLength));
  check.outcome = check.start == check.end ? TSegmentTimeCheck::kEmpty : TSegmentTimeCheck::kAccepted;
  return check;
}
