// The step axis of the instruments that record one point per event (a
// step, a cycle): where a session time falls among the recorded times.
#pragma once

#include <algorithm>
#include <vector>

// How many of the ascending times are at or below t.
inline int CountTimesUpTo(const std::vector<double>& times, double t) {
  return static_cast<int>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
}

// Between the last point recorded at or before t and the next; time 0 lies
// at the axis's start.
inline double StepAxisPosition(const std::vector<double>& times, double t) {
  return t == 0.0 ? 0.0 : CountTimesUpTo(times, t) + 0.5;
}
