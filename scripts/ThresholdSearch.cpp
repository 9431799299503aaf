/*
 * Hunts for a constant by trial: each pass sets one in the running protocol, has the session
 * reprocessed and reads the channel's value back. The direction is chosen anew from the last miss,
 * while the step stays at 100 until the output first crosses the desired value.
 */
#include "scripts/ThresholdSearch.h"

#include <cmath>

namespace {

constexpr double kFirstStep = 100.0;
constexpr double kSmallestStep = 0.1;
constexpr double kReversedStep = -200.0;
constexpr int kTriesBeforeReversal = 10;

}  // namespace

bool WithinThresholdTolerance(double desired, double output) {
  constexpr double kPercent = 0.5;
  // The relative error has no meaning at 0: the scale's own 0.5 stands in.
  if (desired == 0.0) return std::fabs(output) <= kPercent;
  return std::fabs(desired - output) * 100.0 / desired <= kPercent;
}

bool CalculateThreshold(IRunningProtocol& protocol, ThresholdRow& row, double& constant, double& output) {
  if (row.calculated) return true;
  const double desired = row.desired;
  if (WithinThresholdTolerance(desired, output)) {
    row.calculated = true;
    return true;
  }
  double c = constant;
  double diff = desired - output;
  double step = kFirstStep;
  bool halving = false;
  int tries = 0;
  for (;;) {
    const bool up = row.direction != 0 ? diff >= 0 : diff < 0;
    const double trial = up ? c + step : c - step;
    protocol.SetVirtChannelConstant(row.channel, float(trial));
    protocol.ReprocessToCurrentTime();
    const double result = protocol.GetChannelCurrentValue(row.channel);
    const bool within = WithinThresholdTolerance(desired, result);
    if (within || step <= kSmallestStep) {
      // The one trial back after a run of misses is no answer unless it hits.
      if (!within && step < 0) return false;
      constant = trial;
      output = result;
      row.calculated = true;
      return true;
    }
    const double left = desired - result;
    // Once begun, the halving goes on whether or not the output crosses again: 100, 50, 25 and so
    // on to 0.195 and 0.098. The trial at 0.098 ends the search as a success even when its output
    // is still out of tolerance.
    if (halving) {
      step /= 2;
    } else if ((left > 0 && diff < 0) || (left < 0 && diff > 0)) {
      halving = true;
      step /= 2;
    } else if (++tries > kTriesBeforeReversal) {
      if (step != kFirstStep) return false;
      step = kReversedStep;
      tries = 0;
    }
    c = trial;
    diff = left;
  }
}
