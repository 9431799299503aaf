#include <gtest/gtest.h>

#include <vector>

#include "ScreenSupport.h"
#include "acquisition/AcquisitionConstants.h"
#include "instruments/CTextInstrument.h"
#include "instruments/ReviewState.h"

namespace {

constexpr float kGap = acq::kNoData;

// A host whose channel 4 holds the value 10 + t in review.
class CReviewHost : public CTestHost {
 public:
  double GetChannelValue(int channel, double time) override { return channel == 4 ? 10.0 + time : kGap; }
};

class NumericTextTest : public ::testing::Test {
 protected:
  void SetUp() override { TheReviewState() = ReviewState{}; }
  void TearDown() override { TheReviewState() = ReviewState{}; }

  // Delivers samples through the instrument's own input, as a block of a
  // channel whose data are valid from its start unless the valid-from mark
  // given lies later.
  static void Deliver(CTextInstrument& text, std::vector<float> samples, std::uint32_t rate = 256,
                      double time = 0.0, float validFrom = 0.0f) {
    InputDescriptor input;
    ASSERT_TRUE(text.GetDataInput(0, input));
    ConsumerBlockInfo info;
    info.period = 1.0 / rate;
    info.effectiveRate = rate;
    info.time = time;
    info.startSpan = validFrom;
    input.callback(samples.data(), &info, static_cast<int>(samples.size()), input.context);
  }

  CReviewHost host;
};

TEST_F(NumericTextTest, PrecisionFormatsTheValueAndWholeNumbersTruncateInDoublePrecision) {
  CTextInstrument text(&host, CTextInstrument::kNumeric);
  struct Case {
    std::uint8_t precision;
    float value;
    const char16_t* shown;
  } cases[] = {
      {0, 2.99f, u"2"},      {0, -2.99f, u"-2"},          {0, 3e9f, u"3000000000"},
      {0, -0.5f, u"0"},      {2, 3.14159f, u"3.14"},      {5, 1.0f, u"1.00000"},
  };
  for (const Case& c : cases) {
    text.Precision = c.precision;
    text.ResetNumeric();
    text.ShowValue(c.value);
    EXPECT_EQ(text.Text(), CString(c.shown)) << int(c.precision) << " " << c.value;
  }
}

TEST_F(NumericTextTest, MissingSamplesHoldTheLastValidValue) {
  CTextInstrument text(&host, CTextInstrument::kNumeric);
  text.SourceID = 4;
  Deliver(text, {1.5f});
  EXPECT_EQ(text.Text(), CString(u""));  // nothing shows before the session runs
  text.StartDisplay();
  Deliver(text, {kGap, kGap});
  EXPECT_EQ(text.Text(), CString(u""));  // nothing valid yet
  Deliver(text, {1.5f, kGap});
  EXPECT_EQ(text.Text(), CString(u"1.50"));
  Deliver(text, {kGap, kGap, kGap});
  EXPECT_EQ(text.Text(), CString(u"1.50"));
  text.PauseDisplay();
  Deliver(text, {7.0f});
  EXPECT_EQ(text.Text(), CString(u"1.50"));  // paused: taken but not shown
}

TEST_F(NumericTextTest, AnArrayChannelShowsOneElementOfEachSample) {
  CTextInstrument text(&host, CTextInstrument::kNumeric);
  text.UseArrayElement(5, 76);
  text.StartDisplay();
  std::vector<float> samples(760);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i);
  Deliver(text, samples);
  EXPECT_EQ(text.Text(), CString(u"689.00"));  // the tenth frame's element: 9 x 76 + 5
  EXPECT_FLOAT_EQ(text.m_currentValue, 689.0f);
}

TEST_F(NumericTextTest, ReviewShowsTheChannelsValueAtTheReviewTime) {
  CTextInstrument text(&host, CTextInstrument::kNumeric);
  text.SourceID = 4;
  TheReviewState().sessionMode = kSessionReview;
  host.SetReviewTime(2.25, false);
  EXPECT_EQ(text.Text(), CString(u"12.25"));
  text.SourceID = 9;  // a channel without data empties the text
  host.SetReviewTime(3.0, false);
  EXPECT_EQ(text.Text(), CString(u""));
}

TEST_F(NumericTextTest, ANumericChildShowsItsParentsValueOnlyWhileASessionRuns) {
  CTestInstrument parent(&host, 8);
  CTextInstrument child(&host, CTextInstrument::kNumericChild);
  child.SourceID = 8;
  child.ParentInstrument = &parent;
  parent.m_currentValue = 4.5f;
  child.RefreshChildValue(false);
  EXPECT_EQ(child.Text(), CString(u""));  // no session started
  TheReviewState().running = true;
  child.StartDisplay();
  InputDescriptor input;
  ASSERT_TRUE(child.GetDataInput(0, input));
  EXPECT_EQ(input.channel, 0);  // a clock input
  input.callback(nullptr, nullptr, 0, input.context);
  EXPECT_EQ(child.Text(), CString(u"4.50"));
  parent.m_currentValue = kGap;
  EXPECT_FALSE(child.RefreshChildValue(false));
  EXPECT_EQ(child.Text(), CString(u""));
}

// The sound commands, which the child has no dialog for, show the parent's
// value afresh.
TEST_F(NumericTextTest, TheSoundCommandsShowANumericChildsParentValueAfresh) {
  CTestInstrument parent(&host, 8);
  CTextInstrument child(&host, CTextInstrument::kNumericChild);
  child.SourceID = 8;
  child.ParentInstrument = &parent;
  TheReviewState().running = true;
  child.StartDisplay();
  const struct {
    int command;
    float value;
    const char16_t* shown;
  } cases[] = {{CTextInstrument::kEditSound, 4.5f, u"4.50"}, {CTextInstrument::kDesignEditSound, 6.25f, u"6.25"}};
  for (const auto& c : cases) {
    parent.m_currentValue = c.value;
    EXPECT_TRUE(child.OnTextCommand(c.command)) << c.command;
    EXPECT_EQ(child.Text(), CString(c.shown)) << c.command;
  }
}

TEST_F(NumericTextTest, AfterADataRestartTheOldRunsValueNoLongerReachesTheChild) {
  CTextInstrument parent(&host, CTextInstrument::kNumeric);
  parent.SourceID = 4;
  CTextInstrument child(&host, CTextInstrument::kNumericChild);
  child.SourceID = 8;
  child.ParentInstrument = &parent;
  TheReviewState().running = true;
  parent.StartDisplay();
  child.StartDisplay();
  InputDescriptor clock;
  ASSERT_TRUE(child.GetDataInput(0, clock));
  Deliver(parent, {1.5f}, 256, 1.0);
  clock.callback(nullptr, nullptr, 0, clock.context);
  EXPECT_EQ(child.Text(), CString(u"1.50"));
  // The buffer restarted: its mark is the no-data value until the new run
  // delivers, so the gap is no longer the old run's value.
  Deliver(parent, {kGap, kGap}, 256, 2.0, acq::kNoData);
  clock.callback(nullptr, nullptr, 0, clock.context);
  EXPECT_EQ(child.Text(), CString(u""));
  Deliver(parent, {kGap, 2.25f}, 256, 3.0, 2.5f);
  clock.callback(nullptr, nullptr, 0, clock.context);
  EXPECT_EQ(child.Text(), CString(u"2.25"));
}

}  // namespace
