// Settings and values of a running channel set, as the session window and
// the settings dialogs read and change them.
#include <gtest/gtest.h>

#include "TestSet.h"
#include "acquisition/CDBChannelSet.h"

namespace acqtest {
namespace {

// Reads and changes the values, settings and spectrum layout of a channel set that is built by
// hand and neither connected nor started. The channels form a chain: 101 computes bands from 102,
// which reads 103, a channel without a settings block, and constant 501 stands beside them.
// Changes go in through the set's setters and are checked both through its getters and on the
// channel objects. The frozen flag belongs to the program's shared acquisition values, so the test
// that raises it lowers it again before reading back.
class SettingsAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    // No encoder is connected to supply a block rate, and the rate expected of 101 after a
    // settings change is a multiple of it.
    set.blockRate = acq::kLiveBlockRate;
    AddVirtual(set, {101, FakeComputation::kBands, 102});
    AddVirtual(set, {102, 28, 103, 0, 256});
    auto plain = std::make_unique<CVirtChannel>(103u, 1u, 0, 0, nullptr, u"plain", 0, 0);
    ASSERT_TRUE(set.AddVirtChannel(plain));
    auto constant = std::make_unique<CGenConstantChannel>(501u, u"k", 2.0f);
    ASSERT_TRUE(set.AddConstantChannel(constant));
  }
  FakeDevices devices;
  CDBChannelSet set;
};

TEST_F(SettingsAccess, ValuesOfChannelsAndConstants) {
  float value = 0;
  EXPECT_TRUE(set.SetChannelValue(101, 4.0f));
  EXPECT_TRUE(set.GetVirtChannelValue(101, value));
  EXPECT_FLOAT_EQ(value, 4.0f);
  EXPECT_TRUE(set.SetChannelValue(501, 6.0f));
  EXPECT_TRUE(set.GetConstantValue(501, value));
  EXPECT_FLOAT_EQ(value, 6.0f);
  EXPECT_FALSE(set.SetChannelValue(150, 1.0f));
  EXPECT_FALSE(set.GetVirtChannelValue(150, value));
  EXPECT_FALSE(set.GetConstantValue(502, value));
  // Zero stands for no rate: a constant and an unknown number get the same answer.
  EXPECT_EQ(set.GetChannelRate(501), 0);
  EXPECT_EQ(set.GetChannelRate(7), 0);
}

// While a recorded session is reviewed on another channel set, a value
// meant for the recorded set's channels leaves every channel as it was and
// is answered as taken.
TEST_F(SettingsAccess, AnActiveReviewSetKeepsTheValuesAndAnswersTrue) {
  // A value other than the one sent later, so that an overwrite would show.
  ASSERT_TRUE(set.SetChannelValue(101, 4.0f));
  acq::Acquisition().m_values.settingsFrozen = true;
  struct Case {
    int channel;
    float value;
  };
  // 150 does not exist and is refused when nothing is frozen; here it is answered true as well, so
  // true does not prove that the channel exists.
  const Case cases[] = {{101, 9.0f}, {501, 9.0f}, {150, 9.0f}};
  for (const Case& c : cases) EXPECT_TRUE(set.SetChannelValue(c.channel, c.value)) << c.channel;
  acq::Acquisition().m_values.settingsFrozen = false;
  float value = 0;
  EXPECT_TRUE(set.GetVirtChannelValue(101, value));
  EXPECT_FLOAT_EQ(value, 4.0f);
  EXPECT_TRUE(set.GetConstantValue(501, value));
  EXPECT_FLOAT_EQ(value, 2.0f);
  EXPECT_FALSE(set.FindVirtChannel(150));
}

TEST_F(SettingsAccess, AChangedBlockWaitsAndReadsBackWithoutUnit) {
  TVirtChannelSettings block = NewVirtChannelSettings();
  block.InputMax = 9.0f;
  block.AveragingFactor = 2;
  block.BandLCF[0] = 8.0f;
  block.BandLCF[1] = 12.0f;
  block.BandLCF[2] = 99.0f;  // beyond the bands in use
  // Three characters, the terminating zero included.
  std::copy_n(u"uV", 3, block.OutputUnit);
  ASSERT_TRUE(set.SetVirtChannelSettings(101, &block, true, 3.0f));
  const CVirtChannel& channel = *set.FindVirtChannel(101);
  EXPECT_EQ(channel.settingsPending, 1);
  EXPECT_EQ(channel.settings->SettingsChanged, 1);
  // The block is marked as pending, but the value passed with it is stored at once.
  EXPECT_FLOAT_EQ(channel.settableValue, 3.0f);
  // The library's block length for the bands is 4 samples a block.
  EXPECT_EQ(channel.rate, 4u * acq::kLiveBlockRate);

  TVirtChannelSettings read{};
  int algorithm = 0;
  ASSERT_TRUE(set.GetVirtChannelSettings(101, read, algorithm));
  EXPECT_EQ(algorithm, int(FakeComputation::kBands));
  EXPECT_FLOAT_EQ(read.InputMax, 9.0f);
  EXPECT_FLOAT_EQ(read.BandLCF[1], 12.0f);
  // Sent as 99, read back as 0: only the first two bands are in use, and index 1 still returns its
  // 12.
  EXPECT_FLOAT_EQ(read.BandLCF[2], 0.0f);
  EXPECT_EQ(read.OutputUnit[0], u'\0');
  EXPECT_EQ(read.SettingsChanged, 0);
}

TEST_F(SettingsAccess, ABlockForAChannelWithoutSettingsIsRefused) {
  const TVirtChannelSettings block = NewVirtChannelSettings();
  EXPECT_FALSE(set.SetVirtChannelSettings(103, &block, true, 5.0f));
  // The refusal covers the whole call: the 5 sent along with the block is not stored either.
  EXPECT_FLOAT_EQ(set.FindVirtChannel(103)->settableValue, 0.0f);
  // Without a block only the constant changes.
  EXPECT_TRUE(set.SetVirtChannelSettings(103, nullptr, true, 5.0f));
  EXPECT_FLOAT_EQ(set.FindVirtChannel(103)->settableValue, 5.0f);
  TVirtChannelSettings untouched{};
  untouched.InputMax = 42.0f;
  int algorithm = 0;
  // True does not mean that a block was filled in: for a channel without settings only the
  // algorithm is written, so a caller must initialise its block first.
  EXPECT_TRUE(set.GetVirtChannelSettings(103, untouched, algorithm));
  EXPECT_FLOAT_EQ(untouched.InputMax, 42.0f);
  EXPECT_EQ(algorithm, 1);
}

struct SpectrumCase {
  uint8_t code;
  int bins;
  double width;
};

TEST_F(SettingsAccess, SpectrumOfTheFeedingChannelByResolutionCode) {
  // Codes 0 and 1 span the same range, 64 * 1.0 = 128 * 0.5 = 64, at different resolution; code 2
  // spans only 32 / 64 = 0.5.
  for (const SpectrumCase& c : {SpectrumCase{0, 64, 1.0}, SpectrumCase{1, 128, 0.5}, SpectrumCase{2, 32, 1.0 / 64}}) {
    // The option is changed on 102 while the question goes to 101: the bins are those of the
    // spectrum that 101 takes in, worked out from the option as it stands at the call.
    set.FindVirtChannel(102)->settings->Option = c.code;
    double width = 0;
    EXPECT_EQ(set.GetSpectrumBins(101, width), c.bins) << int(c.code);
    EXPECT_DOUBLE_EQ(width, c.width) << int(c.code);
  }
  double width = 0;
  EXPECT_EQ(set.GetSpectrumBins(102, width), 0);  // fed by a channel without settings
  // An unknown channel also gives 0 bins, so callers need to check for 0 before using the width.
  EXPECT_EQ(set.GetSpectrumBins(150, width), 0);
}

}  // namespace
}  // namespace acqtest
