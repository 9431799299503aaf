#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <set>

#include "datafiles/Base64.h"
#include "datafiles/CTimeRamp.h"
#include "win32/Time.h"

namespace {

// A steady clock the test moves by hand.
class ManualClock : public win32::Clock {
 public:
  ManualClock() { win32::SetClockForTesting(this); }
  ~ManualClock() override { win32::SetClockForTesting(nullptr); }
  std::chrono::nanoseconds Steady() const override { return now; }
  std::chrono::system_clock::time_point Wall() const override { return std::chrono::system_clock::time_point(now); }
  void Advance(int milliseconds) { now += std::chrono::milliseconds(milliseconds); }
  std::chrono::nanoseconds now = std::chrono::hours(1);
};

TEST(TimeRamp, RisesFallsAndPauses) {
  ManualClock clock;
  CTimeRamp ramp;
  ramp.m_nMaximum = 100;
  ramp.m_nRampTime = 1000;
  ramp.m_dValue = 42;
  EXPECT_EQ(ramp.GetValue(), 0);  // not started: the minimum, not the stored value
  ramp.Start();
  clock.Advance(500);
  EXPECT_EQ(ramp.GetValue(), 50);
  clock.Advance(1500);
  EXPECT_EQ(ramp.GetValue(), 100);
  clock.Advance(100);
  EXPECT_EQ(ramp.GetValue(), 100);

  ramp.SetRising(false);
  clock.Advance(250);
  EXPECT_EQ(ramp.GetValue(), 75);
  ramp.Pause();
  clock.Advance(10000);
  EXPECT_EQ(ramp.GetValue(), 75);  // frozen
  ramp.Resume();
  clock.Advance(250);
  EXPECT_EQ(ramp.GetValue(), 50);  // the paused time is not counted
  clock.Advance(5000);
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
