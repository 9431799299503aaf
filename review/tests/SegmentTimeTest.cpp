// The segment time rules: rounding to milliseconds, swapped ends, the
// visible-window check, and a segment of no length cancelling.
#include <gtest/gtest.h>

#include "datafiles/ProgramTexts.h"
#include "review/SegmentTime.h"

namespace {

TEST(SegmentTime, RoundsToMillisecondsAndOrdersTheEnds) {
  struct Case {
    double in, rounded;
  };
  const Case cases[] = {{12.3454, 12.345}, {12.3456, 12.346}, {0.0004, 0.0}, {3599.9996, 3600.0}};
  for (const Case& c : cases) EXPECT_NEAR(RoundToMillisecond(c.in), c.rounded, 1e-9) << c.in;
  double start = 20.0006;
  double end = 10.0001;
  RoundSegmentEnds(start, end);
  EXPECT_NEAR(start, 10.0, 1e-9);
  EXPECT_NEAR(end, 20.001, 1e-9);
}

TEST(SegmentTime, ChecksTypedTimes) {
  using Check = TSegmentTimeCheck;
  struct Case {
    const char16_t* start;
    const char16_t* end;
    Check::Outcome outcome;
    double from, to;
    double session = 55;
  };
  g_chDecimalSeparator = _T('.');
  // The graph shows 00:00:10 to 00:01:00 of a session 55 s long.
  const Case cases[] = {
      {u"00:00:12.500", u"00:00:20.250", Check::kAccepted, 12.5, 20.25},
      {u"00:00:20.250", u"00:00:12.500", Check::kAccepted, 12.5, 20.25},   // swapped
      {u"00:00:12.500", u"00:01:00.000", Check::kAccepted, 12.5, 55.0},    // kept within the session
      {u"00:00:09.000", u"00:00:20.000", Check::kOutsideWindow, 0, 0},
      {u"00:00:12.000", u"00:01:00.500", Check::kOutsideWindow, 0, 0},
      {u"00:00:15.000", u"00:00:15.000", Check::kEmpty, 15, 15},
      {u"0:00:15", u"00:00:20.000", Check::kBadFormat, 0, 0},
      {u"00-00-15.000", u"00:00:20.000", Check::kBadFormat, 0, 0},
      // A start typed at the end of a session 55.1 s long, in the precision
      // of a typed time, leaves nothing of the segment.
      {u"00:00:55.100", u"00:00:58.000", Check::kEmpty, 55.1F, 55.1F, 55.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << (&c - cases));
    const Check check = CheckSegmentTimes(c.start, c.end, 10, 60, c.session);
    EXPECT_EQ(check.outcome, c.outcome);
    if (c.outcome == Check::kAccepted || c.outcome == Check::kEmpty) {
      EXPECT_NEAR(check.start, c.from, 1e-6);
      EXPECT_NEAR(check.end, c.to, 1e-6);
    }
  }
}

}  // namespace
