// Channel labels and the names that do not come from the language library.
#include "acquisition/ChannelLabels.h"

#include <gtest/gtest.h>

namespace {

// Copies the text so that gtest compares and prints the characters; two bare pointers would be
// compared by address.
std::u16string Text(const CString& s) { return std::u16string(static_cast<LPCTSTR>(s)); }

TEST(ChannelLabelsTest, LabelsNameEncoderAndInputOrTheVirtualNumber) {
  // Ten inputs to an encoder: 23 gives (23 - 1) / 10 + 1 = 3 and remainder 2, the letter C. From
  // 101 on the label is V and the number less 100. Each label ends in a blank.
  const struct {
    int channel;
    const char16_t* label;
  } cases[] = {{1, u"1A "},   {10, u"1J "},   {11, u"2A "},    {23, u"3C "},   {100, u"10J "},
               {101, u"V1 "}, {500, u"V400 "}, {501, u"V401 "}};
  for (const auto& c : cases) EXPECT_EQ(Text(FormatChannelLabel(c.channel)), c.label) << c.channel;
}

TEST(ChannelLabelsTest, ArrayLengthsFollowTheZScoreMode) {
  // The mode is a global that changes the length for algorithm 57, so it is set before each call;
  // the test leaves it false.
  ZScoreTwoSiteMode = true;
  EXPECT_EQ(GetArrayItemCount(57), 76);
  ZScoreTwoSiteMode = false;
  EXPECT_EQ(GetArrayItemCount(57), 248);
  const std::pair<int, int> counts[] = {{62, 4}, {79, 4}, {80, 4}, {95, 4}, {73, 6}, {82, 32}, {85, 3}, {86, 5}, {1, 0}};
  for (auto [algorithm, items] : counts) EXPECT_EQ(GetArrayItemCount(algorithm), items) << algorithm;
  EXPECT_EQ(Text(GetArrayItemName(85, 0, false)), u"A");
  EXPECT_EQ(Text(GetArrayItemName(85, 1, false)), u"B");
}

TEST(ChannelLabelsTest, SitesAndSitePairs) {
  EXPECT_EQ(Text(GetEEGSiteName(0)), u"Fp1");
  EXPECT_EQ(Text(GetEEGSiteName(18)), u"PZ");
  EXPECT_EQ(Text(GetEEGSiteName(19)), u"");
  EXPECT_EQ(Text(GetZScoreSitePairSuffix(0)), u" 1-2");
  EXPECT_EQ(Text(GetZScoreSitePairSuffix(5)), u" 3-4");
  EXPECT_EQ(Text(GetZScoreSitePairSuffix(6)), u"");
  // The pairs run 1-2, 1-3, 1-4, 2-3, 2-4, 3-4 over these four names. Index 1 is therefore the
  // first with the third, F3-FZ, and index 4 the second with the fourth, F4-CZ.
  ZScoreSiteNames = {GetEEGSiteName(2), GetEEGSiteName(3), GetEEGSiteName(16), GetEEGSiteName(17)};
  EXPECT_EQ(Text(GetZScoreSitePairName(1)), u"F3-FZ");
  EXPECT_EQ(Text(GetZScoreSitePairName(4)), u"F4-CZ");
  EXPECT_EQ(Text(GetZScoreBandName(8, 0)), u"");
  EXPECT_EQ(Text(GetZScoreBandName(10, 2)), u"");
  EXPECT_EQ(Text(GetAlgorithmName(103)), u"");
  EXPECT_EQ(Text(GetAlgorithmName(112)), u"");
}

}  // namespace
