/*
 * Pins the date and time classes to fixed values: OLE dates held as a double of days from
 * 1899-12-30, CTime held as seconds since 1970, their spans, and strftime-style formatting. Known
 * moments go through construction, arithmetic, formatting and parsing, and ExpectFields compares
 * the six calendar fields. The parsing, local-time and clock tests first set an environment
 * variable or install a FixedClock, so that input is in place before the conversion runs.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "LocaleIds.h"
#include "ScopedEnvironment.h"
#include "com/Variant.h"
#include "mfc/COleDateTime.h"
#include "mfc/CTime.h"
#include "mfc/Exceptions.h"
#include "mfc/TimeFormat.h"
#include "win32/Time.h"

namespace {


struct Moment {
  int year, month, day, hour, minute, second;
};

void ExpectFields(const COleDateTime& t, const Moment& m) {
  EXPECT_EQ(t.GetYear(), m.year);
  EXPECT_EQ(t.GetMonth(), m.month);
  EXPECT_EQ(t.GetDay(), m.day);
  EXPECT_EQ(t.GetHour(), m.hour);
  EXPECT_EQ(t.GetMinute(), m.minute);
  EXPECT_EQ(t.GetSecond(), m.second);
}

TEST(COleDateTime, KnownOleDatesBothWays) {
  struct Case {
    DATE date;
    Moment moment;
    int dayOfWeek;
  } cases[] = {
      {0.0, {1899, 12, 30, 0, 0, 0}, 7},
      {2.5, {1900, 1, 1, 12, 0, 0}, 2},
      {-1.25, {1899, 12, 29, 6, 0, 0}, 6},
      {-1.75, {1899, 12, 29, 18, 0, 0}, 6},
      {36526.0, {2000, 1, 1, 0, 0, 0}, 7},
      {45651.5, {2024, 12, 25, 12, 0, 0}, 4},
      {-657434.0, {100, 1, 1, 0, 0, 0}, 6},
      {2958465.75, {9999, 12, 31, 18, 0, 0}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    const COleDateTime fromDate(c.date);
    ASSERT_EQ(fromDate.GetStatus(), COleDateTime::valid);
    ExpectFields(fromDate, c.moment);
    EXPECT_EQ(fromDate.GetDayOfWeek(), c.dayOfWeek);

    const Moment& m = c.moment;
    const COleDateTime fromFields(m.year, m.month, m.day, m.hour, m.minute, m.second);
    ASSERT_EQ(fromFields.GetStatus(), COleDateTime::valid);
    EXPECT_DOUBLE_EQ(fromFields.m_dt, c.date);
  }
  EXPECT_EQ(COleDateTime(2024, 12, 31, 0, 0, 0).GetDayOfYear(), 366);
}

TEST(COleDateTime, FieldsOutOfRangeMakeItInvalid) {
  const Moment bad[] = {{99, 12, 31, 0, 0, 0},  {10000, 1, 1, 0, 0, 0}, {2024, 13, 1, 0, 0, 0},
                        {2023, 2, 29, 0, 0, 0}, {2024, 4, 31, 0, 0, 0}, {2024, 1, 1, 24, 0, 0},
                        {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, 60}};
  for (const Moment& m : bad) {
    COleDateTime t;
    EXPECT_EQ(t.SetDateTime(m.year, m.month, m.day, m.hour, m.minute, m.second), 1) << m.year << "-" << m.month;
    EXPECT_EQ(t.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(t.GetYear(), -1);
    EXPECT_EQ(t.Format(), u"Invalid DateTime");
  }
  COleDateTime leap;
  EXPECT_EQ(leap.SetDate(2024, 2, 29), 0);
  EXPECT_EQ(COleDateTime(3e6).GetStatus(), COleDateTime::invalid);
}

TEST(COleDateTime, FieldsRoundToTheMillisecondThenDropIt) {
  const DATE newYearsEve = COleDateTime(2024, 12, 31, 0, 0, 0).m_dt;
  const auto at = [&](double secondsIntoDay) { return COleDateTime(newYearsEve + secondsIntoDay / 86400.0); };

  // 86399.9996 s rounds to 86400.000 s and carries into the next day and year. 86399.9994 s rounds
  // to 86399.999 s, and the dropped milliseconds leave 23:59:59. In the same way 36000.6 s stays
  // at 10:00:00 and does not become 10:00:01.
  ExpectFields(at(86399.9996), {2025, 1, 1, 0, 0, 0});
  ExpectFields(at(86399.9994), {2024, 12, 31, 23, 59, 59});
  ExpectFields(at(36000.6), {2024, 12, 31, 10, 0, 0});
  // Just before 1899-12-30 the fraction still counts forward.
  ExpectFields(COleDateTime(-1.99999999999), {1899, 12, 30, 0, 0, 0});

  SYSTEMTIME st{};
  ASSERT_TRUE(at(36000.25).GetAsSystemTime(st));
  EXPECT_EQ(st.wMilliseconds, 250);
}

TEST(COleDateTime, SpanArithmeticCrossesTheNegativeDateBoundary) {
  const COleDateTime morning(1899, 12, 30, 6, 0, 0);  // 0.25
  // Arithmetic has to run on a linear day count, because the stored double is not linear below
  // zero. Here 0.25 - 0.5 gives -0.25, which is day -1 plus 0.75 and is stored as -1.75.
  const COleDateTime before = morning - COleDateTimeSpan(0.5);
  ExpectFields(before, {1899, 12, 29, 18, 0, 0});
  EXPECT_DOUBLE_EQ(before.m_dt, -1.75);
  EXPECT_DOUBLE_EQ((before + COleDateTimeSpan(0.5)).m_dt, 0.25);

  const COleDateTime dayBefore(-1.25);  // 1899-12-29 06:00
  // On the linear scale -1.25 is -0.75, so the difference is 0.25 + 0.75 = 1.0; subtracting the
  // stored doubles would give 1.5.
  EXPECT_DOUBLE_EQ((morning - dayBefore).m_span, 1.0);
  EXPECT_DOUBLE_EQ((dayBefore - morning).m_span, -1.0);
  ExpectFields(dayBefore + COleDateTimeSpan(2, 0, 0, 0), {1899, 12, 31, 6, 0, 0});

  // Comparison needs the same conversion: -1.75 is the smaller double but the later time, 18:00
  // against 06:00 on 1899-12-29.
  EXPECT_TRUE(COleDateTime(-1.75) > COleDateTime(-1.25));
  EXPECT_TRUE(COleDateTime(-1.25) < COleDateTime(0.0));
  EXPECT_TRUE(COleDateTime(-0.5) == COleDateTime(0.5));  // both noon of day 0
}

TEST(COleDateTime, StatusesPropagateThroughArithmetic) {
  COleDateTime nothing;
  nothing.SetStatus(COleDateTime::null);
  COleDateTime broken;
  broken.SetStatus(COleDateTime::invalid);
  const COleDateTime valid(2024, 1, 1, 0, 0, 0);

  EXPECT_EQ((nothing + COleDateTimeSpan(1.0)).GetStatus(), COleDateTime::null);
  EXPECT_EQ((broken + COleDateTimeSpan(1.0)).GetStatus(), COleDateTime::invalid);
  EXPECT_EQ((valid - broken).GetStatus(), COleDateTimeSpan::invalid);
  EXPECT_EQ((valid - nothing).GetStatus(), COleDateTimeSpan::null);
  EXPECT_EQ((valid + COleDateTimeSpan(3e6)).GetStatus(), COleDateTime::invalid);
  EXPECT_EQ(nothing.Format(), u"");
}

TEST(COleDateTime, FormatsLikeVariantTextOrWithStrftimeCodes) {
  const COleDateTime christmas(2024, 12, 25, 13, 45, 10);
  EXPECT_EQ(christmas.Format(0, kSpanish), u"25/12/2024 13:45:10");
  EXPECT_EQ(christmas.Format(0, kEnglishUS), u"12/25/2024 1:45:10 PM");
  EXPECT_EQ(christmas.Format(VAR_DATEVALUEONLY, kSpanish), u"25/12/2024");
  // With flags 0, a midnight time is left out, and so is the date when it is day 0, as with 0.75.
  EXPECT_EQ(COleDateTime(2024, 12, 25, 0, 0, 0).Format(0, kSpanish), u"25/12/2024");
  EXPECT_EQ(COleDateTime(0.75).Format(0, kSpanish), u"18:00:00");

  EXPECT_EQ(christmas.Format(u"%Y-%m-%d %H:%M:%S"), u"2024-12-25 13:45:10");
  EXPECT_EQ(COleDateTime(2024, 3, 5, 9, 7, 0).Format(u"%a %#d %b, %A %B %j %I%p %y %%"),
            u"Tue 5 Mar, Tuesday March 065 09AM 24 %");
  EXPECT_EQ(COleDateTime(2024, 3, 5, 9, 7, 0).Format(u"%#c"), u"Tuesday, March 5, 2024, 09:07:00");
}

// The slashed date 03/04/2024 is 3 April in Spanish and March 4 in US English, while the
// year-first form reads the same in both.
TEST(COleDateTime, ParsesInTheUserLocale) {
  struct Case {
    const char* locale;
    const char16_t* text;
    std::optional<Moment> moment;
  } cases[] = {
      {"es_ES.UTF-8", u"25/12/2024 13:45:10", Moment{2024, 12, 25, 13, 45, 10}},
      {"es_ES.UTF-8", u"2024-12-25 13:45:10", Moment{2024, 12, 25, 13, 45, 10}},
      {"es_ES.UTF-8", u"03/04/2024", Moment{2024, 4, 3, 0, 0, 0}},
      {"en_US.UTF-8", u"03/04/2024", Moment{2024, 3, 4, 0, 0, 0}},
      {"en_US.UTF-8", u"2024-12-25 13:45:10", Moment{2024, 12, 25, 13, 45, 10}},
      {"en_US.UTF-8", u"December 25, 2024 1:45:10 PM", Moment{2024, 12, 25, 13, 45, 10}},
      {"es_ES.UTF-8", u"31/02/2024", std::nullopt},
      {"es_ES.UTF-8", u"mañana", std::nullopt},
  };
  for (const Case& c : cases) {
    ScopedEnvironment locale;
    locale.Set("AURELON_LOCALE", c.locale);
    // Starts from day 1, so the 0.0 expected after a failed parse proves that the value was reset.
    COleDateTime t(1.0);
    const bool parsed = t.ParseDateTime(c.text);
    ASSERT_EQ(parsed, c.moment.has_value()) << c.locale << " " << CString(c.text);
    if (c.moment) {
      ExpectFields(t, *c.moment);
    } else {
      EXPECT_EQ(t.GetStatus(), COleDateTime::invalid);
      EXPECT_EQ(t.m_dt, 0.0);
    }
  }
}

TEST(COleDateTime, ComesFromVariantsSystemTimesAndLocalClock) {
  VARIANT text;
  VariantInit(&text);
  COleDateTime fromEmpty(text);  // VT_EMPTY is day 0
  EXPECT_EQ(fromEmpty.GetStatus(), COleDateTime::valid);
  text.vt = VT_NULL;
  EXPECT_EQ(COleDateTime(text).GetStatus(), COleDateTime::invalid);

  // The third member, the day of the week, is given as 0 although this date is a Thursday; the 4
  // read back is worked out from the date.
  SYSTEMTIME st{2024, 2, 0, 29, 23, 59, 58, 500};
  const COleDateTime fromSystem(st);
  SYSTEMTIME back{};
  ASSERT_TRUE(fromSystem.GetAsSystemTime(back));
  EXPECT_EQ(back.wDay, 29);
  EXPECT_EQ(back.wSecond, 58);
  EXPECT_EQ(back.wMilliseconds, 500);
  EXPECT_EQ(back.wDayOfWeek, 4);

  ScopedEnvironment zone;
  // In this POSIX rule CET-1 means one hour ahead of UTC, with summer time from the last Sunday in
  // March to the last in October. The 1970 epoch thus reads 01:00 and the June moment 02:00.
  zone.Set("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
  ExpectFields(COleDateTime(time_t{0}), {1970, 1, 1, 1, 0, 0});
  const FILETIME summer = {0xCB2D0000u, 0x01DAC2A4u};  // 2024-06-20 00:00:00 UTC
  ExpectFields(COleDateTime(summer), {2024, 6, 20, 2, 0, 0});
}

// Wall reports 700 ms past the chosen second, so a reader that rounds instead of truncating would
// land one second late.
class FixedClock : public win32::Clock {
 public:
  explicit FixedClock(time_t now) : now_(std::chrono::system_clock::from_time_t(now)) {}
  std::chrono::nanoseconds Steady() const override { return {}; }
  std::chrono::system_clock::time_point Wall() const override { return now_ + std::chrono::milliseconds(700); }

 private:
  std::chrono::system_clock::time_point now_;
};

TEST(TimeClasses, CurrentTimeReadsTheInjectedClockInWholeSeconds) {
  ScopedEnvironment zone;
  zone.Set("TZ", "UTC0");
  FixedClock clock(1735134310);  // 2024-12-25 13:45:10 UTC
  win32::SetClockForTesting(&clock);
  const CTime now = CTime::GetCurrentTime();
  const COleDateTime oleNow = COleDateTime::GetCurrentTime();
  // The installed pointer refers to a local object, so it is cleared before that object goes out
  // of scope.
  win32::SetClockForTesting(nullptr);

  EXPECT_EQ(now.GetTime(), 1735134310);
  ExpectFields(oleNow, {2024, 12, 25, 13, 45, 10});
  EXPECT_DOUBLE_EQ(oleNow.m_dt, COleDateTime(2024, 12, 25, 13, 45, 10).m_dt);
}

TEST(CTime, LocalFieldsFormattingAndGmt) {
  ScopedEnvironment zone;
  zone.Set("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
  const CTime christmas(2024, 12, 25, 14, 45, 10);
  EXPECT_EQ(christmas.GetTime(), 1735134310);
  EXPECT_EQ(christmas.GetDayOfWeek(), 4);
  EXPECT_EQ(christmas.Format(u"%d/%m/%Y %I:%M:%S %p"), u"25/12/2024 02:45:10 PM");
  EXPECT_EQ(christmas.FormatGmt(u"%H:%M %Z"), u"13:45 GMT");
  EXPECT_EQ(christmas.Format(u"%z"), u"+0100");

  SYSTEMTIME st{};
  ASSERT_TRUE(christmas.GetAsSystemTime(st));
  EXPECT_EQ(st.wHour, 14);
  EXPECT_EQ(CTime(st).GetTime(), christmas.GetTime());

  const FILETIME epoch = {0xD53E8000u, 0x019DB1DEu};
  EXPECT_EQ(CTime(epoch).GetTime(), 0);
  // A SYSTEMTIME before 1900 yields time 0, whereas the constructor taking separate fields throws
  // for the same year.
  EXPECT_EQ(CTime(SYSTEMTIME{1899, 12, 0, 31, 0, 0, 0, 0}).GetTime(), 0);
}

TEST(CTime, RejectsFieldsOutOfRange) {
  const int cases[][6] = {{1899, 12, 31, 0, 0, 0}, {2024, 1, 1, 24, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0] * 100 + c[3]);
    // Caught and deleted: MFC exceptions are heap objects their catcher frees.
    try {
      CTime(c[0], c[1], c[2], c[3], c[4], c[5]);
      ADD_FAILURE() << "no exception";
    } catch (CInvalidArgException* e) {
      e->Delete();
    }
  }
}

TEST(CTimeSpan, PartsArithmeticAndFormat) {
  // The total is 86400 + 7200 + 180 + 4 = 93784 s. GetHours returns the 2 left after whole days,
  // while GetTotalMinutes includes them: 1440 + 120 + 3.
  const CTimeSpan span(1, 2, 3, 4);
  EXPECT_EQ(span.GetTotalSeconds(), 93784);
  EXPECT_EQ(span.GetDays(), 1);
  EXPECT_EQ(span.GetHours(), 2);
  EXPECT_EQ(span.GetTotalMinutes(), 1563);
  EXPECT_EQ(span.Format(u"%D days %H:%M:%S %%"), u"1 days 02:03:04 %");

  const CTime start(time_t{1000});
  EXPECT_EQ((start + span) - start, span);
  EXPECT_EQ((start - CTimeSpan(0, 0, 0, 1000)).GetTime(), 0);
  EXPECT_TRUE(start + span > start);
}

TEST(COleDateTimeSpan, PartsRoundToTheSecondAndTotalsToTheMillisecond) {
  const COleDateTimeSpan span(1, 2, 3, 4);
  EXPECT_EQ(span.GetDays(), 1);
  EXPECT_EQ(span.GetHours(), 2);
  EXPECT_EQ(span.GetMinutes(), 3);
  EXPECT_EQ(span.GetSeconds(), 4);
  EXPECT_EQ(span.GetTotalSeconds(), 93784.0);
  EXPECT_EQ(span.Format(u"%D:%H:%M:%S"), u"1:02:03:04");

  const COleDateTime a(2024, 5, 1, 10, 0, 0);
  const COleDateTime b(2024, 5, 1, 10, 0, 10);
  // Ten seconds have no exact double as a fraction of a day, so the exact comparison relies on the
  // total being rounded.
  EXPECT_EQ((b - a).GetTotalSeconds(), 10.0);
  EXPECT_EQ((a - b).GetSeconds(), -10);

  // A span is a plain signed day count, unlike a date: -1.25 is -1 day and -6 hours, or -30 hours
  // in total.
  const COleDateTimeSpan negative(-1.25);
  EXPECT_EQ(negative.GetDays(), -1);
  EXPECT_EQ(negative.GetHours(), -6);
  EXPECT_EQ(negative.GetTotalHours(), -30.0);

  COleDateTimeSpan bad(1e7);
  EXPECT_EQ(bad.GetStatus(), COleDateTimeSpan::invalid);
  EXPECT_EQ(bad.Format(u"%D"), u"Invalid DateTimeSpan");
}

TEST(TimeFormat, TcsftimeReportsShortBuffers) {
  std::tm t{};
  t.tm_year = 124;
  t.tm_mon = 0;
  t.tm_mday = 2;
  // The text needs 10 characters and a terminator. A size of 11 just fits and returns 10; a size
  // of 10 returns 0 and leaves an empty string.
  TCHAR buffer[11];
  EXPECT_EQ(_tcsftime(buffer, 11, u"%Y-%m-%d", &t), 10u);
  EXPECT_EQ(std::u16string(buffer), u"2024-01-02");
  EXPECT_EQ(_tcsftime(buffer, 10, u"%Y-%m-%d", &t), 0u);
  EXPECT_EQ(buffer[0], 0);
}

}  // namespace
