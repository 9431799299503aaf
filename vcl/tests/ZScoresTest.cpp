#include "ChannelHarness.h"
#include "ZScoreInstall.h"

#include <unistd.h>

#include <cstdlib>

namespace vcl_test {
namespace {

using S = TVirtChannelSettings;

// A session start with the library in place and the method and age set.
struct ZScoreSession {
  // EXPECT is used because the fatal ASSERT macros cannot be used in a constructor.
  explicit ZScoreSession(uint8_t method = 1) : install(AURELON_VCL_MODULE, AURELON_ZSCORE_DOUBLE_1070) {
    SetZScoreMethod(method);
    SetClientAge(30);
    EXPECT_EQ(GetZScoreStatus(), 0);
  }
  // Being a member, the installation keeps its file lock for as long as the session object lives.
  ZScoreInstall install;
};

TEST(ZScoresTest, TheLibraryCheckWantsAPresentRecentLibraryThatStarts) {
  SetZScoreMethod(1);
  {
    // The inner block ends this installation, and with it the lock, before the next one is made.
    ZScoreInstall none(AURELON_VCL_MODULE, "");
    EXPECT_EQ(GetZScoreStatus(), -1);
  }
  {
    ZScoreInstall old(AURELON_VCL_MODULE, AURELON_ZSCORE_DOUBLE_1069);
    EXPECT_EQ(GetZScoreStatus(), -3) << "version 1.0.6.9";
  }
  ZScoreInstall current(AURELON_VCL_MODULE, AURELON_ZSCORE_DOUBLE_1070);
  EXPECT_EQ(GetZScoreStatus(), 0) << "version 1.0.7.0";
  setenv("ZSCORE_DOUBLE_REFUSE", "1", 1);
  EXPECT_EQ(GetZScoreStatus(), -2);
  unsetenv("ZSCORE_DOUBLE_REFUSE");
  SetZScoreMethod(0);
  EXPECT_EQ(GetZScoreStatus(), 0) << "the four-channel family";
}

// The program changes its working directory; a library planted there must
// not be taken for the one of the application folder.
TEST(ZScoresTest, ALibraryInTheWorkingDirectoryIsNotLoaded) {
  ZScoreInstall none(AURELON_VCL_MODULE, "");
  const std::filesystem::path planted = std::filesystem::temp_directory_path() / ("zscore-plant-" + std::to_string(getpid()));
  std::filesystem::create_directories(planted / "ZScore Biofeedback");
  std::filesystem::copy_file(AURELON_ZSCORE_DOUBLE_1070, planted / "ZScore Biofeedback" / "libANI_CDBioFeedBack.so");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(planted);
  SetZScoreMethod(1);
  // The status is kept and judged only after the working directory is restored and the planted
  // folder deleted, so a failed check leaves nothing behind.
  const int status = GetZScoreStatus();
  std::filesystem::current_path(before);
  std::filesystem::remove_all(planted);
  EXPECT_EQ(status, -1);
}

TEST(ZScoresTest, ChannelsStayQuietWhileTheCheckFailed) {
  ZScoreInstall none(AURELON_VCL_MODULE, "");
  SetClientAge(30);
  SetZScoreMethod(1);
  EXPECT_EQ(GetZScoreStatus(), -1);
  Channel channel(57);
  channel.Run(std::vector<float>(16, 1.0f), std::vector<float>(16, 2.0f), 76);
  EXPECT_EQ(channel.result(), 3);
}

TEST(ZScoresTest, TwoChannelsWarmUpForHalfASecond) {
  ZScoreSession session;
  Channel channel(57);
  channel.settings.Type = 3;
  channel.settings.Order = 5;
  std::vector<float> out;
  // Seven calls of 16 are 112 samples, short of the 128 that make half a second at 256 per second.
  // Until then the result is 3 and the array is filled with the missing marker.
  for (int call = 0; call < 7; ++call) {
    out = channel.Run(std::vector<float>(16, 1.0f), std::vector<float>(16, 2.0f), 76);
    ASSERT_EQ(channel.result(), 3) << "call " << call;
    ASSERT_EQ(out, std::vector<float>(76, N));
  }
  out = channel.Run(std::vector<float>(16, 1.0f), std::vector<float>(16, 2.0f), 76);
  EXPECT_EQ(channel.result(), 0) << "128 samples fed";
  EXPECT_EQ(out[0], 128.0f) << "one library call per position";
  EXPECT_EQ(out[1], 21.0f) << "input 1 and input 2 in their order";
  EXPECT_EQ(out[16], 256.0f);
  EXPECT_EQ(out[17], 30.0f);
  EXPECT_EQ(out[18], 3.0f) << "Type and Order are the channel indexes";
  EXPECT_EQ(out[19], 5.0f);
  EXPECT_EQ(out[32], 300.0f) << "group 3 follows the 16 and 16";
  // The sixth group starts at 16 + 16 + 20 + 8 + 8 = 68, so output 75 is its item 7: 600 + 7.
  EXPECT_EQ(out[75], 607.0f);

  std::vector<float> gap(16, 1.0f);
  gap[9] = N;
  out = channel.Run(gap, std::vector<float>(16, 2.0f), 76);
  EXPECT_EQ(channel.result(), 0);
  EXPECT_EQ(out, std::vector<float>(76, N)) << "one missing sample spoils the array";
}

TEST(ZScoresTest, AnUnsetAgeGivesNothing) {
  ZScoreSession session;
  SetClientAge(-1);
  Channel channel(57);
  const std::vector<float> out = channel.Run(std::vector<float>(16, 1.0f), std::vector<float>(16, 2.0f), 76);
  EXPECT_EQ(channel.result(), 3);
  // An unset age leaves the output untouched, unlike the warm-up, which fills it with missing
  // values.
  EXPECT_EQ(out[0], kUntouched);
}

TEST(ZScoresTest, FourChannelsFeedHalfTheirLengthInPositions) {
  ZScoreSession session(0);
  Channel join(83);
  std::vector<float> first(16, 1.0f), second(16, 3.0f);
  std::fill(first.begin() + 8, first.end(), 2.0f);
  std::fill(second.begin() + 8, second.end(), 4.0f);
  // 83 lays out channels 1 and 2, and 3 and 4, as the z-scores read them.
  const std::vector<float> input1 = join.Run(first, std::vector<float>(16, 2.0f), 32);
  ASSERT_EQ(join.result(), 0);
  ASSERT_EQ(input1[16], 2.0f);
  // Each input carries two channels, one per half: a holds channels 1 and 2, b holds 3 and 4. An
  // input of 32 values is therefore 16 positions.
  std::vector<float> a(32), b(32);
  for (int i = 0; i < 16; ++i) {
    a[size_t(i)] = 1.0f;
    a[size_t(16 + i)] = 2.0f;
    b[size_t(i)] = 3.0f;
    b[size_t(16 + i)] = 4.0f;
  }
  Channel channel(57);
  std::vector<float> out;
  for (int call = 0; call < 8; ++call) out = channel.Run(a, b, 248);
  EXPECT_EQ(channel.result(), 0);
  EXPECT_EQ(out[0], 128.0f) << "16 positions a call";
  // 1 x 1 + 10 x 2 + 100 x 3 + 1000 x 4 = 4321, so each decimal digit shows one channel.
  EXPECT_EQ(out[1], 4321.0f) << "channels 1 to 4";
  EXPECT_EQ(out[247], 647.0f);
  // Element 31 is the last sample of channel 4, the digit worth thousands.
  b[31] = H;
  out = channel.Run(a, b, 248);
  EXPECT_EQ(out[1], 4321.0f) << "a held sample repeats its channel's last valid one";
  b[31] = N;
  out = channel.Run(a, b, 248);
  EXPECT_EQ(out, std::vector<float>(248, N)) << "channel 4 is read";
}

TEST(ZScoresTest, AChannelWhoseStartFailedNeitherCrashesNorSilencesAnother) {
  ZScoreSession session;
  Channel working(57), refused(57);
  refused.settings.Option = 7;
  // 128 samples complete the warm-up within one call, so a 3 from the refused channel cannot be a
  // matter of too few samples.
  const std::vector<float> x(128, 1.0f);
  working.Run(x, x, 76);
  EXPECT_EQ(working.result(), 0);
  refused.Run(x, x, 76);
  EXPECT_EQ(refused.result(), 3);
  working.Run(x, x, 76);
  EXPECT_EQ(working.result(), 0) << "not silenced by the other's failure";
  refused.Run(x, x, 76);
  EXPECT_EQ(refused.result(), 3) << "and the refused one calls nothing";

  // The reverse order: a failure after a start.
  Channel later(57);
  later.settings.Option = 8;  // handle 0
  later.Run(x, x, 76);
  EXPECT_EQ(later.result(), 3);
  // The new session starts its warm-up from zero: the first 64 samples give 3 and the second 64
  // bring it to 128.
  working.settings.SettingsChanged = 1;  // a new session for the working one
  const std::vector<float> half(64, 1.0f);
  working.Run(half, half, 76);
  EXPECT_EQ(working.result(), 3) << "warming up again";
  working.Run(half, half, 76);
  EXPECT_EQ(working.result(), 0);
}

TEST(ZScoresTest, BandPercentageReadsTheNewestArray) {
  SetZScoreMethod(1);
  std::vector<float> arrays(152, 5.0f);
  // Two arrays of 76 lie one after the other. In the newer one the first 10 items are 0.5 and the
  // rest 3.0.
  for (size_t k = 76; k < 152; ++k) arrays[k] = k < 86 ? 0.5f : 3.0f;
  const auto configure = [](S& s) {
    s.Coefficient1 = -1.0f;
    s.Coefficient2 = 1.0f;
    // Twenty measures are selected, of which the first 10 lie within -1 to 1, so the result is 10
    // / 20 = 50 percent. Reading the older array, all 5.0, would give 0.
    for (int k = 0; k < 20; ++k) s.OptionSelection[k] = 1;
  };
  RunCases({
      {"items 76 to 151", 87, configure, arrays, {}, {50.0f}},
      {"not a whole array", 87, configure, std::vector<float>(100, 0.0f), {}, {kUntouched}, 3},
      {"no measure selected", 87, nullptr, arrays, {}, {kUntouched}, 3},
  });
}

}  // namespace
}  // namespace vcl_test
