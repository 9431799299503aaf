// Every text number the main program's code loads is in the language
// table: the numbers written in the sources (scanned here, as the code
// stands) and the ones the channel labels compute.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "datafiles/ChannelLabels.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/SessionValues.h"
#include "datafiles/SettingTexts.h"
#include "win32/Utf.h"

namespace fs = std::filesystem;

namespace {

std::set<int> TableNumbers() {
  std::ifstream table(AURELON_LANG_TABLE_SOURCE);
  std::set<int> numbers;
  std::string line;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#') continue;
    numbers.insert(std::stoi(line.substr(0, line.find('\t'))));
  }
  return numbers;
}

void AddNumbers(const std::string& list, const std::string& where, std::map<int, std::string>& found) {
  static const std::regex number(R"(\d+)");
  for (std::sregex_iterator it(list.begin(), list.end(), number), end; it != end; ++it)
    found.emplace(std::stoi(it->str()), where);
}

// Text numbers written in one source: arguments of the loaders and message
// helpers, named text constants and the lists of choice texts.
void ScanSource(const std::string& text, const std::string& where, std::map<int, std::string>& found) {
  static const std::regex patterns[] = {
      std::regex(R"(\b(?:LoadLangString|LoadLangStringDirect|Text|ShowErrorMessageId|ShowWarningMessageId|)"
                 R"(ShowInfoMessageId|ShowSessionWarning|ShowSessionWarningWithName|ShowSessionWarningFormatted|)"
                 R"(ReportNumbered|Ask|Warn)\((?:[A-Za-z_][\w.>-]*,\s*)?(\d{2,5})\b)"),
      std::regex(R"(\bk(?:Text|Question|Warning)(?!\w*(?:Size|Length)\b)[A-Z]\w*\s*=\s*(\d{2,5})\b)"),
      std::regex(R"(\b(?:Choice|ChoiceOrEmpty)\(\w+,\s*\{([\d,\s]+)\})"),
      std::regex(R"(\bk(?:Texts|Long|Short)\[\d*\]\s*=\s*\{([\d,\s]+)\})"),
      std::regex(R"(\bZeroOrOther\(\w+,\s*(\d+,\s*\d+)\))"),
  };
  for (const std::regex& pattern : patterns) {
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
      AddNumbers((*it)[1].str(), where, found);
  }
}

std::map<int, std::string> NumbersInSources() {
  std::map<int, std::string> found;
  for (const char* folder : {"db", "datafiles", "acquisition"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(AURELON_SOURCE_DIR) / folder)) {
      const fs::path& path = entry.path();
      if (path.string().find("/tests") != std::string::npos) continue;
      if (path.extension() != ".cpp" && path.extension() != ".h") continue;
      std::ifstream file(path);
      std::stringstream text;
      text << file.rdbuf();
      ScanSource(text.str(), fs::relative(path, AURELON_SOURCE_DIR).string(), found);
    }
  }
  return found;
}

TEST(TextNumbers, EveryNumberTheSourcesLoadIsInTheTable) {
  const std::set<int> table = TableNumbers();
  const std::map<int, std::string> found = NumbersInSources();
  // The scan must see the code's texts, or it proves nothing.
  ASSERT_GT(found.size(), 200u);
  for (const auto& [number, where] : found) EXPECT_TRUE(table.count(number)) << number << " in " << where;
}

// Where a text of a language table reads wrong as it stands: a sentence
// run into the next without its space ("ANSI.Para"), an empty item of a
// list (", ,") or one left dangling at the end, or an escape the table does
// not know ("\\N" shows as it is written). Empty when it reads right.
std::string MisjoinedText(const std::u16string& text) {
  static const std::u16string upper = u"ABCDEFGHIJKLMNOPQRSTUVWXYZÁÉÍÓÚÑÜ";
  static const std::u16string lower = u"abcdefghijklmnopqrstuvwxyzáéíóúñü";
  const auto isUpper = [](char16_t c) { return upper.find(c) != std::u16string::npos; };
  const auto isLower = [](char16_t c) { return lower.find(c) != std::u16string::npos; };
  for (size_t i = 1; i + 2 < text.size(); ++i) {
    // A full stop between a word (or a message insert, "%1!s!") and a
    // capitalised word ends one sentence and starts the next.
    const bool ends = text[i] == u'.' || text[i] == u'?' || text[i] == u':';
    if (ends && (isLower(text[i - 1]) || text[i - 1] == u'!') && isUpper(text[i + 1]) && isLower(text[i + 2]))
      return "a sentence runs into the next";
  }
  if (text.find(u", ,") != std::u16string::npos) return "a list has an empty item";
  if (!text.empty() && text.back() == u',') return "a list ends in a comma";
  for (size_t at = text.find(u'\\'); at != std::u16string::npos; at = text.find(u'\\', at + 2)) {
    const char16_t next = at + 1 < text.size() ? text[at + 1] : u' ';
    if (next != u'n' && next != u't' && next != u'\\') return "an unknown escape";
  }
  return {};
}

// Every language library's table reads as a sentence does: the texts that
// the programs join to others are checked where they are joined.
TEST(LanguageTables, EveryTextReadsWhole) {
  const fs::path folder = fs::path(AURELON_LANG_TABLE_SOURCE).parent_path();
  int texts = 0;
  for (const char* name : {"AurelonLang.tsv", "PanelsmithLang.tsv", "upgrade_lang.tsv", "OrvoDownloadLan.tsv"}) {
    std::ifstream table(folder / name);
    std::string line;
    while (std::getline(table, line)) {
      if (line.empty() || line[0] == '#') continue;
      const size_t tab = line.find('\t');
      const std::string fault = MisjoinedText(win32::FromUtf8(line.substr(tab + 1)));
      EXPECT_TRUE(fault.empty()) << name << " text " << line.substr(0, tab) << ": " << fault << "\n  " << line;
      ++texts;
    }
  }
  // The tables must have been read, or the test proves nothing.
  EXPECT_GT(texts, 3000);
}

class ComputedTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadLanguageLibrary(_T("AurelonLang.dll")));
    ZScoreTwoSiteMode = false;
    g_nCurrentEncoderProtocol = 0;
  }
};

TEST_F(ComputedTexts, NamesOfAlgorithmsInstrumentsBandsItemsAndSensors) {
  for (int id = 1; id <= 111; ++id) {
    if (AlgorithmNameText(id) != 0) EXPECT_FALSE(GetAlgorithmName(id).IsEmpty()) << "algorithm " << id;
  }
  for (int type = 0; type <= 42; ++type) EXPECT_FALSE(GetInstrumentTypeName(type).IsEmpty()) << "instrument " << type;
  for (int algorithm : {57, 62, 73, 79, 80, 82, 85, 86, 95}) {
    for (int item = 0; item < GetArrayItemCount(algorithm); ++item) {
      const CString name = GetArrayItemName(static_cast<uint8_t>(algorithm), item, item % 2 == 0);
      // An empty text leaves a separator at an end or two side by side.
      EXPECT_FALSE(name.IsEmpty() || name.Find(_T(", ,")) >= 0 || name.Right(2) == _T(", ") || name.Left(1) == _T(","))
          << "item " << item << " of " << algorithm;
    }
  }
  for (int code = 0; code <= 23; ++code) EXPECT_NE(GetSensorTypeName(code), CString(_T("    --"))) << code;
  EXPECT_EQ(GetZScoreBandName(0, 0), LoadLangString(1111));
  EXPECT_EQ(GetZScoreBandName(0, 0), CString(_T("Delta")));
  EXPECT_EQ(GetZScoreBandName(9, 2), LoadLangString(1114) + _T(" / ") + LoadLangString(1115));
  EXPECT_EQ(GetAlgorithmName(1), CString(_T("Aritmética: suma")));
  EXPECT_EQ(GetInstrumentTypeName(0), LoadLangString(601));
}

}  // namespace
