// Channel labels and names: those built here and those the language
// library gives.
#include "datafiles/ChannelLabels.h"

#include <gtest/gtest.h>

#include "datafiles/LanguageTexts.h"

namespace {

// Copies the text into a std::u16string so that gtest can compare it with the u"" literals by
// content; the copy ends at the first null character.
std::u16string Text(const CString& s) { return std::u16string(static_cast<LPCTSTR>(s)); }

// Ten inputs belong to one encoder: channel 23 is encoder (23 - 1) / 10 + 1 = 3 and letter (23 -
// 1) % 10 = 2, counted from A, so "3C". Above 100 the number less 100 follows a V, as in 500
// giving "V400". The space at the end is part of the label.
TEST(ChannelLabelsTest, LabelsNameEncoderAndInputOrTheVirtualNumber) {
  const struct {
    int channel;
    const char16_t* label;
  } cases[] = {{1, u"1A "},   {10, u"1J "},   {11, u"2A "},    {23, u"3C "},   {100, u"10J "},
               {101, u"V1 "}, {500, u"V400 "}, {501, u"V401 "}};
  for (const auto& c : cases) EXPECT_EQ(Text(FormatChannelLabel(c.channel)), c.label) << c.channel;
}

TEST(ChannelLabelsTest, ArrayLengthsFollowTheZScoreMode) {
  // The mode is a global that decides the array length of algorithm 57, so it is set before the
  // call.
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
  // Sites run from 0 to 18; the first index past them gives an empty text.
  EXPECT_EQ(Text(GetEEGSiteName(19)), u"");
  EXPECT_EQ(Text(GetZScoreSitePairSuffix(0)), u" 1-2");
  EXPECT_EQ(Text(GetZScoreSitePairSuffix(5)), u" 3-4");
  EXPECT_EQ(Text(GetZScoreSitePairSuffix(6)), u"");
  // Pairs are taken in the order 1-2, 1-3, 1-4, 2-3, 2-4, 3-4. With F3, F4, FZ and CZ as the four
  // names, pair 1 joins names 1 and 3, and pair 4 joins names 2 and 4.
  ZScoreSiteNames = {GetEEGSiteName(2), GetEEGSiteName(3), GetEEGSiteName(16), GetEEGSiteName(17)};
  EXPECT_EQ(Text(GetZScoreSitePairName(1)), u"F3-FZ");
  EXPECT_EQ(Text(GetZScoreSitePairName(4)), u"F4-CZ");
  EXPECT_EQ(Text(GetZScoreBandName(8, 0)), u"");
  EXPECT_EQ(Text(GetZScoreBandName(10, 2)), u"");
  EXPECT_EQ(Text(GetAlgorithmName(103)), u"");
  EXPECT_EQ(Text(GetAlgorithmName(112)), u"");
}

// The language library lies beside the tests (the build links it there).
TEST(ChannelLabelsTest, NamesAreTheLanguageTablesTexts) {
  ASSERT_TRUE(LoadLanguageLibrary(_T("AurelonLang.dll")));
  ZScoreTwoSiteMode = true;
  // The names are fetched while this array is built, so the library must be loaded and the mode
  // set by then. Item 75 is the last of the 76 that the two-site form has.
  const std::pair<CString, const char16_t*> names[] = {
      {GetAlgorithmName(1), u"Aritmética: suma"},
      {GetAlgorithmName(102), u"IBI a partir de PVS"},  // the name of 35
      {GetAlgorithmName(111), u"Logaritmo"},
      {GetZScoreBandName(2, 0), u"Alfa"},
      {GetZScoreBandName(5, 0), u"Beta 1"},
      {GetZScoreBandName(9, 2), u"Beta / Beta alta"},
      {GetArrayItemName(62, 1, false), u"Banda 2"},
      {GetArrayItemName(82, 0, false, 101), u"Banda 1"},  // no channel set: no range
      {GetArrayItemName(73, 0, false), u"Falsos positivos"},
      {GetArrayItemName(86, 0, false), u"Mínimo"},
      {GetArrayItemName(85, 2, false), u"Total"},
      {GetArrayItemName(57, 0, false), u"Potencia absoluta, Entrada 1, Delta"},
      {GetArrayItemName(57, 0, true), u"Pot. abs., Entrada 1, Delta"},
      {GetArrayItemName(57, 75, false), u"Diferencia de fase, Beta 3"},
      {GetInstrumentTypeName(1), u"Etiqueta"},
      {GetInstrumentTypeName(32), u"Marcapasos respiratorio"},
      {GetInstrumentTypeName(43), u"Error desconocido"},
  };
  for (const auto& [name, expected] : names) EXPECT_EQ(Text(name), expected);
}

}  // namespace
