// The display texts of virtual-channel settings, filters, windows, Z-score
// measures and sensors, as tables of cases.
#include <gtest/gtest.h>

#include "datafiles/ChannelLabels.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/SessionValues.h"
#include "datafiles/SettingTexts.h"

namespace {

// Text 2582 is itself the format string and has to take one integer. Threshold(2218, 300) gives
// text 2218, a blank, text 2333, a full stop and a blank, then text 2582 with 300 filled in. The
// language library has to be loaded before this is called.
CString Threshold(int text, int value) {
  CString defaultValue;
  defaultValue.Format(LoadLangString(2582).GetString(), value);
  return LoadLangString(text) + _T(" ") + LoadLangString(2333) + _T(". ") + defaultValue;
}

// Item 5 of the four-site Z-score channel: absolute power of input 1 in
// the band Beta 1.
CString ZScoreItem5() { return LoadLangString(1104) + _T(", ") + LoadLangString(1110) + _T(" 1, ") + LoadLangString(1114) + _T(" 1"); }

// Puts the global state these texts depend on into a known condition before each test. The case
// tables are locals of the test bodies because their expected texts are looked up while the table
// is built, and the library is not loaded until SetUp has run. At namespace scope they would be
// built before main.
class SettingTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no table is filled when the
    // library did not load.
    ASSERT_TRUE(LoadLanguageLibrary(_T("AurelonLang.dll")));
    // SensorNames sets this to 10 and leaves it there. Without the reset, a later test in the same
    // process would get other names for sensor types such as 5 and 7.
    g_nCurrentEncoderProtocol = 0;
    // ZScoreItem5() spells out the four-site reading of item 5, so its row in ValueTexts needs the
    // two-site mode off.
    ZScoreTwoSiteMode = false;
  }
};

// The arguments of one GetAlgorithmSettingLabel call, in their order. The type tells apart rows
// that agree in the first three numbers: group 11, algorithm 65, field 1 expects text 2085 for
// type 3 but 2087 for type -1. An empty expected text means that no label is to be given.
struct LabelCase {
  int group, algorithm, field, type;
  CString expected;
};

TEST_F(SettingTextsTest, Labels) {
  // A field number has no fixed label. In group 2, field 10 expects text 2174 for algorithm 84,
  // text 1081 for algorithm 72 and nothing for 102. The last two rows use groups 0 and 20, just
  // outside the 1 to 19 used above, and expect an empty text.
  const LabelCase cases[] = {
      {1, 89, 1, -1, LoadLangString(2311)},
      {1, 89, 4, -1, LoadLangString(209)},
      {1, 86, 2, -1, LoadLangString(415)},
      {1, 55, 3, -1, LoadLangString(837)},
      {1, 55, 1, -1, Threshold(2218, 300)},
      {1, 55, 2, -1, Threshold(2219, 2000)},
      {1, 107, 2, -1, LoadLangString(2726)},
      {1, 10, 1, -1, LoadLangString(204)},
      {1, 10, 2, -1, LoadLangString(205)},
      {1, 10, 3, -1, CString()},
      {2, 73, 13, -1, LoadLangString(839)},
      {2, 105, 5, -1, LoadLangString(2203)},
      {2, 102, 4, -1, LoadLangString(2554)},
      {2, 84, 1, -1, Threshold(2218, 300)},
      {2, 84, 13, -1, LoadLangString(2173)},
      {2, 102, 13, -1, CString()},
      {2, 84, 10, -1, LoadLangString(2174)},
      {2, 102, 10, -1, CString()},
      {2, 72, 10, -1, LoadLangString(1081)},
      {3, 63, 4, 2, LoadLangString(286)},
      {10, 63, 4, 1, LoadLangString(209)},
      {3, 28, 4, -1, CString()},
      {3, 28, 5, -1, LoadLangString(208)},
      {10, 77, 5, -1, LoadLangString(208)},
      {4, 57, 3, -1, LoadLangString(837) + _T(" (") + LoadLangString(838) + _T(")")},
      {4, 53, 3, -1, LoadLangString(2097) + _T(" (") + LoadLangString(838) + _T(")")},
      {4, 30, 3, -1, LoadLangString(223) + _T(" (") + LoadLangString(838) + _T(")")},
      {5, 1, 15, -1, LoadLangString(567)},
      {6, 90, 10, -1, LoadLangString(2303)},
      {6, 90, 3, -1, CString()},
      {6, 91, 3, -1, LoadLangString(223)},
      {7, 1, 11, -1, LoadLangString(234)},
      {7, 1, 11, 2, LoadLangString(226)},
      {12, 1, 12, -1, LoadLangString(227)},
      {8, 1, 9, -1, LoadLangString(232)},
      {9, 1, 0, -1, LoadLangString(233)},
      {9, 1, 6, -1, LoadLangString(229)},
      {11, 71, 13, -1, LoadLangString(200)},
      {11, 71, 14, -1, LoadLangString(2193)},
      {11, 59, 2, -1, LoadLangString(801)},
      {11, 65, 1, 3, LoadLangString(2085)},
      {11, 65, 1, -1, LoadLangString(2087)},
      {11, 65, 2, 3, LoadLangString(2086)},
      {11, 65, 2, 0, LoadLangString(2088)},
      {11, 57, 4, -1, LoadLangString(209)},
      {11, 57, 15, -1, LoadLangString(2114) + _T(" 4")},
      {13, 12, 10, -1, LoadLangString(2218) + _T(" (") + LoadLangString(356) + _T(")")},
      {13, 47, 10, -1, LoadLangString(1081)},
      {13, 78, 4, -1, LoadLangString(209)},
      {13, 77, 5, -1, LoadLangString(208)},
      {13, 77, 4, -1, LoadLangString(209)},
      {13, 77, 10, -1, CString()},
      {14, 1, 14, -1, LoadLangString(1116) + _T(" 3")},
      {15, 67, 12, -1, LoadLangString(2187)},
      {15, 68, 13, -1, LoadLangString(2188)},
      {15, 70, 4, 0, LoadLangString(2180)},
      {15, 70, 4, 1, LoadLangString(2189)},
      {16, 1, 5, -1, CString()},
      {17, 1, 5, -1, LoadLangString(208)},
      {18, 1, 4, -1, LoadLangString(209)},
      {19, 1, 2, -1, LoadLangString(2219)},
      {0, 1, 1, -1, CString()},
      {20, 1, 1, -1, CString()},
  };
  for (const LabelCase& c : cases) {
    // EXPECT lets the loop go on after a mismatch, and the four streamed numbers identify the row
    // that failed.
    EXPECT_EQ(GetAlgorithmSettingLabel(c.group, c.algorithm, c.field, c.type), c.expected)
        << c.group << " " << c.algorithm << " " << c.field << " " << c.type;
  }
}

// As LabelCase, with the stored value placed before the type. This is the argument order of
// GetAlgorithmSettingText, and since all five are int, swapped numbers would still compile.
struct TextCase {
  int group, algorithm, field, value, type;
  CString expected;
};

TEST_F(SettingTextsTest, ValueTexts) {
  // Values outside the known choices are treated differently from field to field. Algorithm 72,
  // field 13 falls back to "A" for value 3, while algorithm 56, field 4 gives an empty text for 3.
  // Numbered items count from 0 but are shown from 1, so value 3 of algorithm 57, field 13 reads
  // "F4". For algorithm 63 the type selects the list: value 9 gives text 1414 under type 4 and
  // text 6147 under type 7.
  const TextCase cases[] = {
      {1, 89, 4, 0, -1, LoadLangString(953)},
      {1, 89, 4, 7, -1, LoadLangString(954)},
      {2, 72, 13, 2, -1, CString(_T("B"))},
      {2, 72, 13, 0, -1, CString(_T("A"))},
      {2, 72, 13, 3, -1, CString(_T("A"))},
      {2, 105, 5, 1, -1, LoadLangString(2250)},
      {2, 84, 13, 0, -1, LoadLangString(469)},
      {3, 28, 5, 0, -1, LoadLangString(2407)},
      {10, 77, 5, 1, -1, LoadLangString(2373)},
      {3, 56, 4, 2, -1, LoadLangString(238)},
      {3, 56, 4, 3, -1, CString()},
      {3, 77, 4, 2, -1, CString()},
      {3, 46, 4, 1, -1, LoadLangString(635)},
      {3, 63, 4, 0, 0, LoadLangString(1116) + _T(" 1")},
      {3, 63, 4, 5, 2, ZScoreItem5()},
      {3, 63, 4, 1, 3, CString(_T("B"))},
      {3, 63, 4, 2, 3, LoadLangString(1415)},
      {3, 63, 4, 3, 4, LoadLangString(1413)},
      {3, 63, 4, 9, 4, LoadLangString(1414)},
      {3, 63, 4, 4, 1, LoadLangString(6146)},
      {3, 63, 4, 9, 7, LoadLangString(6147)},
      {3, 76, 4, 3, -1, LoadLangString(1271)},
      {3, 95, 4, 1, -1, LoadLangString(2446)},
      {3, 95, 4, 2, -1, LoadLangString(1161)},
      {3, 92, 4, 0, -1, LoadLangString(953)},
      {3, 30, 4, 1, -1, LoadLangString(243)},
      {3, 30, 5, 1, -1, CString()},
      {11, 71, 13, 2, -1, CString(_T("B"))},
      {11, 71, 14, 0, -1, LoadLangString(958)},
      {11, 71, 5, 3, -1, CString()},
      {11, 65, 4, 1, -1, LoadLangString(541)},
      {11, 57, 4, 0, -1, LoadLangString(2133)},
      {11, 57, 13, 3, -1, CString(_T("F4"))},
      {11, 65, 5, 2, -1, CString(_T("F3"))},
      {13, 5, 4, 2, 0, LoadLangString(238)},
      {13, 12, 4, 0, 1, LoadLangString(1148)},
      {13, 12, 4, 5, 1, LoadLangString(1149)},
      {13, 78, 5, 1, -1, LoadLangString(2165)},
      {13, 78, 4, 1, -1, LoadLangString(635)},
      {13, 77, 5, 1, -1, LoadLangString(2373)},
      {13, 77, 4, 1, -1, LoadLangString(237)},
      {13, 77, 4, 2, -1, CString()},
      {3, 110, 4, 2, -1, LoadLangString(954)},
      {14, 1, 5, 0, -1, LoadLangString(540)},
      {15, 67, 4, 3, -1, LoadLangString(2185)},
      {15, 68, 4, 5, -1, LoadLangString(2183)},
      {15, 69, 4, 1, -1, LoadLangString(470)},
      {15, 70, 4, 1, 0, LoadLangString(2182)},
      {15, 70, 4, 1, 1, CString()},
      {17, 1, 5, 0, -1, LoadLangString(812)},
      {17, 1, 5, 1, -1, LoadLangString(957) + _T("\n") + LoadLangString(726)},
      {18, 1, 4, 2, -1, LoadLangString(954)},
      {4, 53, 3, 0, -1, CString()},
      {19, 1, 1, 0, -1, CString()},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(GetAlgorithmSettingText(c.group, c.algorithm, c.field, c.value, c.type), c.expected)
        << c.group << " " << c.algorithm << " " << c.field << " " << c.value << " " << c.type;
  }
}

TEST_F(SettingTextsTest, FilterAndWindowNames) {
  // The text numbers do not run on with the type (2 is 241, 3 is 827), so each pair is written
  // out. The calls after the loop try numbers outside 0 to 3 and expect an empty name.
  const std::pair<int, int> filters[] = {{0, 239}, {1, 240}, {2, 241}, {3, 827}};
  for (auto [type, text] : filters) EXPECT_EQ(GetFilterTypeName(type), LoadLangString(text));
  EXPECT_EQ(GetFilterTypeName(-1), CString());
  EXPECT_EQ(GetFilterTypeName(4), CString());
  // Types 3 and 4 leave the run of 244 to 246, so a name cannot be had by adding the type to a
  // base number.
  const std::pair<int, int> windows[] = {{0, 244}, {1, 245}, {2, 246}, {3, 2185}, {4, 2186}};
  for (auto [type, text] : windows) EXPECT_EQ(GetWindowTypeName(type), LoadLangString(text));
  EXPECT_EQ(GetWindowTypeName(5), CString());
  EXPECT_EQ(GetWindowTypeName(-2), CString());
}

// The expected names of measures 0 to 11 fit four sites for each kind. Measure 5 has 5 / 4 = 1,
// the second kind (text 1105), and 5 % 4 = 1, shown as site 2. Measure 11 gives the third kind and
// site 4.
TEST_F(SettingTextsTest, EEGMeasureNames) {
  const CString comma = _T(", ");
  EXPECT_EQ(GetEEGMeasureName(0), LoadLangString(1104) + comma + LoadLangString(2215) + _T(" 1"));
  EXPECT_EQ(GetEEGMeasureName(5), LoadLangString(1105) + comma + LoadLangString(2215) + _T(" 2"));
  EXPECT_EQ(GetEEGMeasureName(11), LoadLangString(1106) + comma + LoadLangString(2215) + _T(" 4"));
  // From 12 on a name carries a pair of sites, and four sites make six pairs. Measure 19 is 7 past
  // 12: 7 / 6 = 1 gives the second kind (text 1109), and 7 % 6 = 1 gives the second pair, 1-3.
  EXPECT_EQ(GetEEGMeasureName(12), LoadLangString(1108) + comma + LoadLangString(1417) + _T("1-2"));
  EXPECT_EQ(GetEEGMeasureName(19), LoadLangString(1109) + comma + LoadLangString(1417) + _T("1-3"));
  EXPECT_EQ(GetEEGMeasureName(29), LoadLangString(1107) + comma + LoadLangString(1417) + _T("3-4"));
  // Measure 30 is 18 past 12, beyond three kinds of six pairs. The pair starts again at 1-2, while
  // the kind stays at text 1107, the one that 29 has.
  EXPECT_EQ(GetEEGMeasureName(30), LoadLangString(1107) + comma + LoadLangString(1417) + _T("1-2"));
}

TEST_F(SettingTextsTest, SensorNames) {
  // Many types follow 4000 plus the type, but 21 to 23 and those from 253 up do not. Changing the
  // numbering of either side therefore needs the pairs here checked one by one.
  const std::pair<int, int> names[] = {{0, 4000},  {4, 4004},   {5, 4005},   {7, 4007},    {20, 4020},
                                       {21, 4029}, {22, 4023},  {23, 4022},  {253, 929},   {254, 543},
                                       {256, 2717}, {257, 2718}, {1000, 4021}, {1001, 4025}};
  for (auto [type, text] : names) EXPECT_EQ(GetSensorTypeName(type), LoadLangString(text)) << type;
  // Unknown types give a placeholder of four blanks and two dashes, not an empty text. The numbers
  // sit at the edges of the known ones: 24 follows 23, 252 precedes 253, 255 lies between 254 and
  // 256, and 258 follows 257.
  for (int type : {24, 100, 252, 255, -1, 258}) EXPECT_EQ(GetSensorTypeName(type), CString(_T("    --"))) << type;
  // The protocol changes the names of types 5 to 7, so 5 moves from text 4005 to 4026. Type 8
  // still follows 4000 plus the type.
  g_nCurrentEncoderProtocol = 10;
  EXPECT_EQ(GetSensorTypeName(5), LoadLangString(4026));
  EXPECT_EQ(GetSensorTypeName(6), LoadLangString(4027));
  EXPECT_EQ(GetSensorTypeName(7), LoadLangString(4028));
  EXPECT_EQ(GetSensorTypeName(8), LoadLangString(4008));
}

}  // namespace
