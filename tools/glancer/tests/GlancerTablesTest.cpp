// What the quick scan program derives from a channel's rate and the chosen
// times, and how it shows the control's codes.
#include <gtest/gtest.h>

#include "GlancerTables.h"

namespace {

// Pins the helpers in the glancer namespace with fixed inputs and exact results, without a dialog
// or a live control. The first tests cover the arithmetic on rates and times, the later ones the
// lookups from a code to a text, format or default unit, including codes the tables do not hold.
// The tests share no state, so their order does not matter.
TEST(GlancerTables, AnalysisBufferLengths) {
  const struct {
    float rate;
    int seconds;
    float length;
  } cases[] = {{200, 2, 512}, {2048, 1, 2048}, {20, 1, 32}, {20, 4, 128}, {256, 16, 4096}, {0, 4, 0}, {-5, 1, 0}};
  // Rate times seconds goes up to a power of two: 200 × 2 = 400 gives 512, while 2048 is one
  // already and stays. A zero or negative rate gives 0.
  for (const auto& c : cases) EXPECT_EQ(glancer::AnalysisBufferLength(c.rate, c.seconds), c.length) << c.rate << " × " << c.seconds;
}

TEST(GlancerTables, BlocksAndTimerPeriods) {
  EXPECT_EQ(glancer::BlockSize(256, 0.1f), 25) << "25.6 truncated";
  EXPECT_EQ(glancer::BlockSize(2048, 0.05f), 102);
  // The period is half the shorter time: 2.0 s is cut to the 1 s buffer, and half of that is 500
  // ms.
  EXPECT_EQ(glancer::TimerPeriodMs(2.0f, 1), 500u) << "refresh limited to the buffering time";
  EXPECT_EQ(glancer::TimerPeriodMs(0.1f, 1), 50u);
  EXPECT_EQ(glancer::TimerPeriodMs(0.05f, 16), 25u);
}

TEST(GlancerTables, UnitFormatsAndNames) {
  const struct {
    long unit;
    const char16_t *name, *value, *mean;
  } cases[] = {{9, u"count", u"%2.0f", u"%2.2f"}, {10, u"V (enc)", u"%2.3f", u"%2.3f"}, {3, u"V(sens)", u"%2.5f", u"%2.5f"},
               {19, u"mA", u"%2.1f", u"%2.1f"},  {21, u"", u"", u""},                 {22, u"Err", u"%2.2f", u"%2.2f"},
               {-1, u"Err", u"%2.2f", u"%2.2f"}};
  for (const auto& c : cases) {
    EXPECT_EQ(std::u16string(glancer::UnitName(c.unit)), c.name) << c.unit;
    EXPECT_EQ(std::u16string(glancer::UnitValueFormat(c.unit)), c.value) << c.unit;
    EXPECT_EQ(std::u16string(glancer::UnitMeanFormat(c.unit)), c.mean) << c.unit;
  }
}

TEST(GlancerTables, CodesOutsideTheTablesShowSafely) {
  EXPECT_EQ(std::u16string(glancer::SensorTypeText(27)), u"INT");
  EXPECT_EQ(std::u16string(glancer::SensorTypeText(-1)), u"Offline");
  // Code 26 has no name here and shows as its own number, unlike its neighbour 27.
  EXPECT_EQ(std::u16string(glancer::SensorTypeText(26)), u"26");
  EXPECT_EQ(std::u16string(glancer::SensorStateText(4)), u"IC run");
  EXPECT_EQ(std::u16string(glancer::EncoderStateText(-1)), u"Offline");
  EXPECT_EQ(std::u16string(glancer::EncoderStateText(7)), u"Unknown");
  EXPECT_EQ(std::u16string(glancer::ProtocolText(11)), u"");
  EXPECT_EQ(std::u16string(glancer::ProtocolText(12)), u"Unknown");
  EXPECT_EQ(std::u16string(glancer::EncoderModelText(11)), u"Unknown");
  EXPECT_EQ(glancer::DefaultSensorUnit(9), 15);
  EXPECT_EQ(glancer::DefaultSensorUnit(128), 13);
  EXPECT_EQ(glancer::DefaultSensorUnit(14), 0);
}

TEST(GlancerTables, VersionTexts) {
  EXPECT_EQ(std::u16string(glancer::VersionText(0x02030004).GetString()), u"02.03.0004");
  // 0x0A is 10 and 0x0C is 12; the 0x0B between them does not appear.
  EXPECT_EQ(std::u16string(glancer::HardwareVersionText(0x000A0B0C).GetString()), u"10.12");
  EXPECT_EQ(std::u16string(glancer::EncoderTimeText(39629.37847222222).GetString()), u"2008-Jun-30, 09:05:00");
}

}  // namespace
