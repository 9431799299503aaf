/*
 * Checks the arithmetic of a sensor calibration run on hand-built schemes, without a window or
 * device. The helpers build steps whose sample rings are already filled, and
 * ComputeCalibrationResult turns the ring means and typed nominal values into a gain, an offset,
 * dates and a log entry. The tests cover both a usable result and a refused one, since a refusal
 * must leave the working channel as it was. The last test exercises the ring itself, on whose size
 * and mean the others rely.
 */
#include <gtest/gtest.h>

#include <limits>

#include "devices/peripherals/CQZRSensCalDbError.h"
#include "devices/peripherals/QZRControlBase.h"
#include "devices/peripherals/SensCalComputation.h"

namespace {

// Fills a measuring step's ring with `count` copies of `value`.
CQZRSensCalDBSchemeStep Measuring(float value, int count) {
  CQZRSensCalDBSchemeStep step;
  step.kind = SensCalStepKind::PointCal;
  // The capacity is rate × milliseconds / 1000, so a rate of `count` over 1000 ms holds exactly
  // `count` samples; a count of 0 gives a ring without room.
  step.samples.Size(static_cast<float>(count), 1000);
  for (int i = 0; i < count; ++i) step.samples.Add(value);
  return step;
}

CQZRSensCalDBSchemeStep Entry(float nominal) {
  CQZRSensCalDBSchemeStep step;
  step.kind = SensCalStepKind::PointEntry;
  step.userEntry = nominal;
  return step;
}

// Each nominal entry comes directly before the measuring step it belongs to, which is the pairing
// the line is computed from.
CQZRSensCalDBScheme TwoPoints(float n1, float m1, float n2, float m2, int samples = 512) {
  CQZRSensCalDBScheme scheme;
  scheme.kind = QZRSENSCAL_SCHT_CALIBRATION;
  scheme.unitSuffix = u"kg";
  scheme.steps.push_back(Entry(n1));
  scheme.steps.push_back(Measuring(m1, samples));
  scheme.steps.push_back(Entry(n2));
  scheme.steps.push_back(Measuring(m2, samples));
  return scheme;
}

TEST(SensCalComputation, TwoPointsGiveTheGainAndOffsetThatMapMeasuredOntoNominal) {
  CQZRSensCalDBScheme scheme = TwoPoints(0.0f, 0.2f, 100.0f, 10.2f);
  CQZRSensCalDBChannel working;
  working.offset = 0.5f;
  CCalibrationLog log;
  const DATE today = QZRMakeDate(2024, 3, 7, 0, 0, 0);
  ASSERT_EQ(ComputeCalibrationResult(scheme, working, log, today), kSensCalNoError);
  // The points are floats: 0.2 and 10.2 are not exact, so neither is the line.
  EXPECT_NEAR(working.Gain(), 10.0f, 1e-4);
  // The gain is (100 − 0) / (10.2 − 0.2) = 10, and the offset is 0.2 × 10 − 0 = 2.
  EXPECT_NEAR(working.Offset(), 2.0f, 1e-4);
  // The channel delivers v × s − o.
  EXPECT_NEAR(5.2f * working.Gain() - working.Offset(), 50.0f, 1e-4);
  EXPECT_EQ(working.calibrationDate, today);
  EXPECT_EQ(working.zeroingDate, today);
  EXPECT_EQ(log.kind, 1);
  EXPECT_FLOAT_EQ(log.previousOffset, 0.5f);
  EXPECT_FLOAT_EQ(log.previousGain, 1.0f);
  EXPECT_FLOAT_EQ(log.measured[1], 10.2f);
  EXPECT_EQ(scheme.steps[1].samples.Written(), 0u) << "rings are reset";
  // The typed 100 is cleared along with the rings, so a scheme can be run again from an empty
  // state.
  EXPECT_EQ(scheme.steps[2].userEntry, 0.0f);
}

TEST(SensCalComputation, RefusesRunsThatGiveNoUsableLine) {
  struct Case {
    const char* what;
    CQZRSensCalDBScheme scheme;
  } cases[] = {
      {"equal nominal values", TwoPoints(5.0f, 0.2f, 5.0f, 10.2f)},
      {"equal measured values (an unplugged sensor)", TwoPoints(0.0f, 3.0f, 100.0f, 3.0f)},
      {"a measuring step without samples", TwoPoints(0.0f, 0.2f, 100.0f, 10.2f, 0)},
      {"a result that is no number", TwoPoints(0.0f, std::numeric_limits<float>::infinity(), 100.0f, 10.2f)},
  };
  for (Case& c : cases) {
    CQZRSensCalDBChannel working;
    // A gain other than the default of 1 shows that a refusal leaves the old value rather than
    // resetting it.
    working.gain = 3.0f;
    CCalibrationLog log;
    EXPECT_EQ(ComputeCalibrationResult(c.scheme, working, log, 0.0), 22566u) << c.what;
    EXPECT_FLOAT_EQ(working.Gain(), 3.0f) << c.what;
    EXPECT_FALSE(working.calibrationDate) << c.what;
  }
}

TEST(SensCalComputation, ZeroingTakesTheLastMeanAsOffset) {
  CQZRSensCalDBScheme scheme;
  scheme.kind = QZRSENSCAL_SCHT_ZEROING;
  scheme.steps.push_back(Measuring(1.0f, 8));
  // The two means differ so that the result tells which step counts: 0.25 is the last one, not the
  // average 0.625.
  scheme.steps.push_back(Measuring(0.25f, 8));
  CQZRSensCalDBChannel working;
  CCalibrationLog log;
  ASSERT_EQ(ComputeCalibrationResult(scheme, working, log, 1.0), kSensCalNoError);
  EXPECT_FLOAT_EQ(working.Offset(), 0.25f);
  EXPECT_EQ(working.zeroingDate, 1.0);
  EXPECT_FALSE(working.calibrationDate);
  EXPECT_EQ(log.kind, 0);

  CQZRSensCalDBScheme empty;
  empty.kind = QZRSENSCAL_SCHT_ZEROING;
  empty.steps.push_back(Measuring(1.0f, 0));
  // The refused run passes date 2.0, yet the date 1.0 of the earlier success must remain.
  EXPECT_EQ(ComputeCalibrationResult(empty, working, log, 2.0), 22566u);
  EXPECT_EQ(working.zeroingDate, 1.0);
}

TEST(CalSamples, FillsWrapsAndAveragesFromTheStart) {
  CCalSamples ring;
  ring.Size(256.0f, 2000);
  EXPECT_EQ(ring.Capacity(), 512u);
  bool full = false;
  // `full` is overwritten on each pass, so the check below sees the 512th Add alone. The mean is
  // (256 × 1 + 256 × 3) / 512 = 2.
  for (int i = 0; i < 512; ++i) full = ring.Add(i < 256 ? 1.0f : 3.0f);
  EXPECT_TRUE(full);
  EXPECT_FLOAT_EQ(ring.Mean(), 2.0f);
  ring.Add(5.0f);  // wraps: the mean covers the start up to the write position
  EXPECT_FLOAT_EQ(ring.Mean(), 5.0f);
  ring.Size(10.0f, 50);  // 10 × 50 / 1000 = 0 samples
  EXPECT_EQ(ring.Capacity(), 0u);
  EXPECT_FALSE(ring.Add(1.0f));
  EXPECT_EQ(ring.Mean(), 0.0f);
}

}  // namespace
