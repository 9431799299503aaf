// Every numbered text a program of the suite shows is in its own language
// table (the main program's, the designer's, the upgrade and maintenance
// tools', the download tool's: each a number space of its own), and the
// reader that finds the numbers in the code sees them in each form the
// code passes them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "SourceTree.h"
#include "TextNumberScan.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSuiteRoot = AURELON_SOURCE_DIR;

// Drops where each number was found and keeps the numbers alone, so that a test can compare them
// as a set.
std::set<int> Numbers(const std::map<int, textscan::Use>& found) {
  std::set<int> numbers;
  for (const auto& [number, use] : found) numbers.insert(number);
  return numbers;
}

// ---- the reader, on small trees ----

struct ScanCase {
  // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
  // must differ from case to case.
  const char* name;
  std::string source;
  std::set<int> expected;
};

// A file of the program's folder with the loader's declaration before it.
std::vector<std::pair<std::string, std::string>> ProgramFiles(const std::string& source) {
  // The paths begin with app/ because the scan below is told to look in that folder. The loader is
  // only declared, never defined, so a case can call it without declaring it again.
  return {{"app/Texts.h", "#pragma once\nCString LoadLangString(int number);\n"},
          {"app/Code.cpp", "#include \"app/Texts.h\"\n" + source}};
}

// The sources are read, not compiled: HWND and CWnd are declared nowhere in them. In the case of
// bounded offsets, kind 1 to 2 on base 90 gives 91 and 92, and code 0 to 1 on 95 gives 95 and 96.
// Side::right is 2 and gives 102, while Other counts from 4, so its right is 6 and gives 106:
// equal enumerator names must be told apart. In the last case 98 stands in a comment and 99 in a
// string, and a comparison, 0 and an unbounded x give no number. kTexts[1] gives both 81 and 82,
// as an indexed table counts whole.
const ScanCase kScanCases[] = {
    {"LiteralsConstantsAndBothArmsOfAChoice",
     "constexpr int kTextTitle = 13;\n"
     "enum { kTextFirst = 16, kTextSecond = 17 };\n"
     "void F(bool on) {\n"
     "  LoadLangString(12);\n  LoadLangString(kTextTitle);\n  LoadLangString(on ? 14 : 15);\n"
     "  LoadLangString(on ? kTextFirst : kTextSecond);\n}\n",
     {12, 13, 14, 15, 16, 17}},
    {"AHelperThatHandsItsParameterOn",
     "void Warn(HWND owner, int text) { ShowAppMessage(owner, LoadLangString(text)); }\n"
     "void Ask(int question) { Warn(nullptr, question); }\n"
     "void F() { Warn(nullptr, 21); Ask(22); }\n",
     {21, 22}},
    {"TheRowsOfATableTheCallWalks",
     "void F(CWnd& w) {\n"
     "  const std::pair<int, int> texts[] = {{1001, 31}, {1002, 32}};\n"
     "  for (const auto& [id, text] : texts) w.SetDlgItemText(id, LoadLangString(text));\n"
     "  for (int text : {33, 34}) LoadLangString(text);\n}\n",
     {31, 32, 33, 34}},
    {"AStructsFieldInItsTableAndWrittenOut",
     "struct Column { int width; int text; };\n"
     "constexpr Column kColumns[] = {{80, 41}, {60, 42}};\n"
     "struct Refusal { int text; };\n"
     "void Check(bool bad) { if (bad) throw Refusal{43}; }\n"
     "void F() {\n"
     "  for (const Column& c : kColumns) LoadLangString(c.text);\n"
     "  try { Check(true); } catch (const Refusal& refusal) { LoadLangString(refusal.text); }\n}\n",
     {41, 42, 43}},
    {"ALoopsCounterAndWhatAFunctionReturns",
     "int CaptionText(int mode) { return mode == 1 ? 71 : 72; }\n"
     "void F(int mode) {\n"
     "  for (int i = 0; i < 3; ++i) LoadLangString(50 + i);\n"
     "  LoadLangString(CaptionText(mode));\n}\n",
     {50, 51, 52, 71, 72}},
    {"AnOffsetKeptWithinBoundsAndEnumerators",
     "enum class Side { none, left, right };\n"
     "enum class Other { none = 4, left, right };\n"
     "constexpr int kFirstKindText = 90;\n"
     "CString KindText(int kind) { return kind >= 1 && kind <= 2 ? LoadLangString(kFirstKindText + kind) : CString(); }\n"
     "void F(int code) {\n"
     "  if (code >= 0 && code < 2) LoadLangString(95 + code);\n"
     "  LoadLangString(100 + static_cast<int>(Side::right));\n"
     "  LoadLangString(100 + static_cast<int>(Other::right));\n}\n",
     {91, 92, 95, 96, 102, 106}},
    {"ANumberAConstructorKeepsForLater",
     "class CBox {\n public:\n  explicit CBox(int text) : m_nText(text) {}\n"
     "  void Show() { LoadLangString(m_nText); }\n private:\n  int m_nText;\n};\n"
     "void F() { CBox box(61); box.Show(); }\n",
     {61}},
    {"NothingThatIsNoText",
     "constexpr int kTexts[] = {81, 82};\n"
     "// LoadLangString(98)\n"
     "void F(int x) {\n"
     "  CString quoted = u\"LoadLangString(99)\";\n"
     "  LoadLangString(x == 5);\n  LoadLangString(0);\n  LoadLangString(x);\n  LoadLangString(kTexts[1]);\n}\n",
     {81, 82}},
};

class ScanTable : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanTable, FindsTheNumbersTheCodePasses) {
  const source::Tree tree(ProgramFiles(GetParam().source));
  const auto found = textscan::TextNumbers(tree, {"App", {"app"}, {"LoadLangString"}});
  // The sets must be equal, so a number too many fails just as a missing one does.
  EXPECT_EQ(Numbers(found), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Forms, ScanTable, ::testing::ValuesIn(kScanCases),
                         [](const ::testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

// Two programs, two number spaces: each program's numbers are its own
// loaders' in its own folders, though a shared helper serves both.
TEST(TextNumberScan, EachProgramHasItsOwnNumbers) {
  const source::Tree tree({
      {"shared/Texts.h", "#pragma once\nCString LoadLangString(int number);\n"
                         "inline void Warn(int text) { Show(LoadLangString(text)); }\n"},
      {"main/Window.cpp", "#include \"shared/Texts.h\"\nvoid F() { Warn(101); }\n"},
      {"designer/Canvas.cpp", "#include \"shared/Texts.h\"\nCString DesignerText(int number);\n"
                              "void G() { Warn(102); DesignerText(103); }\n"},
  });
  // 102 goes through the same Warn, but it is written in designer/, which is not among these
  // folders. What counts is where the number stands, not where the loader is called.
  EXPECT_EQ(Numbers(textscan::TextNumbers(tree, {"Main", {"main", "shared"}, {"LoadLangString"}})), std::set<int>({101}));
  // Warn(102) is in this folder too, but it ends in LoadLangString, which is not named as a loader
  // here.
  EXPECT_EQ(Numbers(textscan::TextNumbers(tree, {"Designer", {"designer"}, {"DesignerText"}})), std::set<int>({103}));
  // Warn lies outside the one folder given, yet it is still followed: the folders limit the
  // numbers, not the helpers they pass through.
  EXPECT_EQ(Numbers(textscan::TextNumbers(tree, {"Shared texts", {"designer"}, {"LoadLangString"}})), std::set<int>({102}));
}

// ---- the suite's programs against their tables ----

struct ProgramCase {
  textscan::Program program;
  // A file name within resources/lang.
  const char* table;
  size_t atLeast;  // numbers the scan must find, or it proves nothing
};

// The folders are read from the disk, so a new top-level folder is scanned without being added
// here. Only hidden folders and the five named ones are left out; a plain file is skipped.
std::vector<std::string> MainProgramFolders() {
  std::vector<std::string> folders;
  for (const auto& entry : fs::directory_iterator(kSuiteRoot)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_directory() || name[0] == '.' || name == "build" || name == "bench" || name == "fuzz" ||
        name == "testsupport" || name == "tools")
      continue;
    folders.push_back(name);
  }
  // The program that makes the starter content loads the main program's
  // library.
  folders.push_back("tools/templates");
  return folders;
}

// The first and third programs use the same loader names and are kept apart by their folders
// alone. The first and second overlap in the designer folder and are kept apart by their loader
// names. A change to either list can therefore mix two number spaces. The list is built at the
// first call and lives until the program ends, so the reference stays valid.
const std::vector<ProgramCase>& Programs() {
  static const std::vector<ProgramCase> programs = {
      {{"Focusline", MainProgramFolders(), {"LoadLangString", "LoadLangStringDirect"}}, "AurelonLang.tsv", 1500},
      {{"Panelsmith", {"designer"}, {"PanelsmithText"}}, "PanelsmithLang.tsv", 300},
      {{"UpgradeAndMaintenance", {"tools/upgrade", "tools/maintenance"}, {"LoadLangString", "LoadLangStringDirect"}},
       "upgrade_lang.tsv",
       30},
      {{"OrvoDownload", {"tools/orvodownload"}, {"OrvoText"}}, "OrvoDownloadLan.tsv", 20},
  };
  return programs;
}

// The tests share one tree, read once before the first of them and released after the last. They
// only read it, and tree_ is null outside that time.
class ProgramTexts : public ::testing::TestWithParam<ProgramCase> {
 protected:
  static void SetUpTestSuite() {
    std::vector<std::string> folders = MainProgramFolders();
    // The upgrade, maintenance and download programs lie under tools, which MainProgramFolders
    // leaves out but for the templates.
    folders.push_back("tools");
    tree_ = std::make_unique<source::Tree>(kSuiteRoot, folders);
  }
  static void TearDownTestSuite() { tree_.reset(); }
  static std::unique_ptr<source::Tree> tree_;
};

std::unique_ptr<source::Tree> ProgramTexts::tree_;

TEST_P(ProgramTexts, EveryNumberTheProgramLoadsIsInItsTable) {
  const ProgramCase& c = GetParam();
  const auto found = textscan::TextNumbers(*tree_, c.program);
  // An assertion, not an expectation: with too few numbers found, the comparison below would pass
  // without having checked much.
  ASSERT_GE(found.size(), c.atLeast) << "the scan no longer sees the program's texts";
  const std::set<int> table = textscan::TableNumbers(kSuiteRoot / "resources" / "lang" / c.table);
  std::string missing;
  // The check goes one way: a number in the table that no code loads is not reported. Each missing
  // number is listed once, with one place that uses it.
  for (const auto& [number, use] : found)
    if (!table.count(number))
      missing += "  " + std::to_string(number) + "  " + use.file + ":" + std::to_string(use.line) + " (" + use.call + ")\n";
  EXPECT_TRUE(missing.empty()) << c.table << " lacks texts the code loads:\n" << missing;
}

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as
// ProgramCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const ProgramCase& c, std::ostream* out) { *out << c.program.name; }

// The program's name ends the test's name, so it has to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Suite, ProgramTexts, ::testing::ValuesIn(Programs()),
                         [](const ::testing::TestParamInfo<ProgramCase>& info) { return info.param.program.name; });

}  // namespace
