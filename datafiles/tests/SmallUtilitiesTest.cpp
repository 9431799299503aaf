/*
 * Tests three independent helpers: a ramp that turns elapsed time into a value, Base64 conversion
 * in both directions, and UUID texts. The ramp is driven by a stepped clock, so its values are
 * exact and no test has to wait.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <set>

#include "SteppedClock.h"
#include "datafiles/Base64.h"
#include "datafiles/CTimeRamp.h"
#include "win32/Time.h"

namespace {

TEST(TimeRamp, RisesFallsAndPauses) {
  testsupport::SteppedClock clock;
  CTimeRamp ramp;
  ramp.m_nMaximum = 100;
  ramp.m_nRampTime = 1000;
  ramp.m_dValue = 42;
  EXPECT_EQ(ramp.GetValue(), 0);  // not started: the minimum, not the stored value
  ramp.Start();
  clock.Advance(std::chrono::milliseconds(500));
  // 500 of 1000 ms is half the way from 0 to 100. Once the ramp time is over, the value stays at
  // the maximum.
  EXPECT_EQ(ramp.GetValue(), 50);
  clock.Advance(std::chrono::milliseconds(1500));
  EXPECT_EQ(ramp.GetValue(), 100);
  clock.Advance(std::chrono::milliseconds(100));
  EXPECT_EQ(ramp.GetValue(), 100);

  // The fall is timed from here, not from Start(): 250 ms take off a quarter, leaving 75.
  ramp.SetRising(false);
  clock.Advance(std::chrono::milliseconds(250));
  EXPECT_EQ(ramp.GetValue(), 75);
  ramp.Pause();
  clock.Advance(std::chrono::milliseconds(10000));
  EXPECT_EQ(ramp.GetValue(), 75);  // frozen
  ramp.Resume();
  clock.Advance(std::chrono::milliseconds(250));
  EXPECT_EQ(ramp.GetValue(), 50);  // the paused time is not counted
  clock.Advance(std::chrono::milliseconds(5000));
  EXPECT_EQ(ramp.GetValue(), 0);  // a falling ramp stays at the minimum
  ramp.Stop();
  EXPECT_EQ(ramp.m_dValue, 0);
  EXPECT_EQ(ramp.GetValue(), 0);
}

TEST(Base64Text, EncodeAndDecode) {
  Base64 base64;
  struct Case {
    std::string bytes;
    std::string text;
  };
  // One or two left-over bytes need two or one padding signs. The last case reaches "+" and "/",
  // and its explicit length keeps the zero byte in the string.
  const Case cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"}, {std::string("\xFB\xFF\x00", 3), "+/8A"},
  };
  for (const Case& c : cases) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(c.bytes.data());
    EXPECT_EQ(base64.Encode(bytes, c.bytes.size()), c.text) << c.bytes;
    const auto decoded = base64.Decode(c.text);
    EXPECT_EQ(std::string(decoded.begin(), decoded.end()), c.bytes) << c.text;
  }
  // Decoding stops at a line break or any other stranger.
  const auto stopped = base64.Decode("Zm9v\nYmFy");
  EXPECT_EQ(std::string(stopped.begin(), stopped.end()), "foo");
  // Without padding, the last two characters still hold one full byte.
  const auto partial = base64.Decode("Zm9vYg");
  EXPECT_EQ(std::string(partial.begin(), partial.end()), "foob");
}

TEST(UuidText, FreshLowerCaseTexts) {
  const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    const std::string text = NewUuidText();
    EXPECT_TRUE(std::regex_match(text, form)) << text;
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 100u);
}

}  // namespace
