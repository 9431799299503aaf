#include "devices/peripherals/SensCalComputation.h"

#include <cmath>
#include <optional>

#include "devices/peripherals/CQZRSensCalDbError.h"
#include "devices/peripherals/QZRControlBase.h"

namespace {

constexpr UINT kTextPointsTooClose = 22566;

struct Point {
  float nominal;
  float measured;
};

// The mean of a measuring step, or nothing when its ring took no sample.
// A step without samples measured nothing: a mean of 0 would be stored as
// the sensor's offset (or a calibration point) with today's date, a value
// no sensor gave, so the run fails with text 22566 instead.
std::optional<float> Measured(const CQZRSensCalDBSchemeStep& step) {
  if (step.samples.Capacity() == 0 || step.samples.Written() == 0) return std::nullopt;
  return step.samples.Mean();
}

UINT Calibrate(const CQZRSensCalDBScheme& scheme, CQZRSensCalDBChannel& working, CCalibrationLog& log, DATE today) {
  float pending = 0.0f;
  std::vector<Point> points;
  for (const CQZRSensCalDBSchemeStep& step : scheme.steps) {
    if (step.kind == SensCalStepKind::PointEntry) pending = step.userEntry;
    if (step.kind != SensCalStepKind::PointCal) continue;
    const std::optional<float> measured = Measured(step);
    if (!measured) return kTextPointsTooClose;
    points.push_back({pending, *measured});
    pending = 0.0f;
  }
  // Two points make the line; a scheme with fewer has nothing to fit.
  if (points.size() < 2) return kTextPointsTooClose;
  const Point first = points[0];
  const Point second = points[1];
  if (second.nominal - first.nominal == 0.0f) return kTextPointsTooClose;
  const long double slope = (static_cast<long double>(second.measured) - first.measured) /
                            (static_cast<long double>(second.nominal) - first.nominal);
  // Equal measured values give a flat line: no gain can map it back.
  if (slope == 0.0L || !std::isfinite(static_cast<double>(slope))) return kTextPointsTooClose;
  const auto offset = static_cast<float>((first.measured - slope * first.nominal) / slope);
  const auto gain = static_cast<float>(1.0L / slope);
  if (!std::isfinite(offset) || !std::isfinite(gain)) return kTextPointsTooClose;
  log.kind = 1;
  log.unitSuffix = scheme.unitSuffix;
  log.nominal[0] = first.nominal;
  log.nominal[1] = second.nominal;
  log.measured[0] = first.measured;
  log.measured[1] = second.measured;
  log.previousOffset = working.offset.value_or(0.0f);
  log.previousGain = working.gain.value_or(1.0f);
  log.newOffset = offset;
  log.newGain = gain;
  working.gain = gain;
  working.offset = offset;
  working.calibrationDate = today;
  working.zeroingDate = today;
  return kSensCalNoError;
}

UINT Zero(const CQZRSensCalDBScheme& scheme, CQZRSensCalDBChannel& working, CCalibrationLog& log, DATE today) {
  std::optional<float> offset;
  for (const CQZRSensCalDBSchemeStep& step : scheme.steps) {
    if (step.kind != SensCalStepKind::PointCal) continue;
    offset = Measured(step);
    if (!offset) return kTextPointsTooClose;
  }
  if (!offset) return kTextPointsTooClose;
  log.kind = 0;
  log.unitSuffix = scheme.unitSuffix;
  log.previousOffset = working.Offset();
  log.newOffset = *offset;
  working.offset = *offset;
  working.zeroingDate = today;
  return kSensCalNoError;
}

}  // namespace

UINT ComputeCalibrationResult(CQZRSensCalDBScheme& scheme, CQZRSensCalDBChannel& working, CCalibrationLog& log,
                              DATE today) {
  CQZRSensCalDBChannel result = working;
  const UINT outcome = scheme.kind == QZRSENSCAL_SCHT_CALIBRATION ? Calibrate(scheme, result, log, today)
                                                                   : Zero(scheme, result, log, today);
  if (outcome == kSensCalNoError) working = result;
  for (CQZRSensCalDBSchemeStep& step : scheme.steps) {
    step.samples.Reset();
    step.userEntry = 0.0f;
  }
  return outcome;
}

DATE LocalToday() {
  const T_DATETIME now = QZRGetLocalDateTime();
  return QZRMakeDate(now.date.woYear, now.date.byMonth, now.date.byDay, 0, 0, 0);
}
