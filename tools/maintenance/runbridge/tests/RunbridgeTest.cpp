// Runbridge: its command line and list as tables, and the program run from
// a program folder of its own, with stand-in programs that note how they
// were started, and with real upgrade utilities.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "../RunbridgeList.h"
#include "ChildProcess.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "db/CADODatabase.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace {

namespace fs = std::filesystem;

std::string Utf8(const CString& text) { return win32::ToUtf8(text.GetString()); }

std::vector<std::string> Programs(const std::string& bytes) {
  std::vector<std::string> names;
  for (const CString& name : ListedPrograms(DecodeRunbridgeList(bytes))) names.push_back(Utf8(name));
  return names;
}

std::string Utf16(const std::u16string& text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t c : text) {
    const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

TEST(RunbridgeList, CommandLineGrammar) {
  struct Case {
    const char16_t* commandLine;
    bool passC;
    const char* list;
  };
  const Case cases[] = {
      {u"", false, "ModifyFiles.dat"},          {u"C", false, "ModifyFiles.dat"},
      {u"C ", true, "ModifyFiles.dat"},         {u"c ", true, "ModifyFiles.dat"},
      {u"C list.dat", true, "list.dat"},        {u"X list.dat", false, "list.dat"},
      {u"list.dat", false, "list.dat"},         {u"C list.txt", true, "ModifyFiles.dat"},
      {u"C list.DAT", true, "ModifyFiles.dat"}, {u"C list.dat more", true, "list.dat"},
      {u"C ../list.dat", true, "ModifyFiles.dat"}, {u"C a\\list.dat", true, "ModifyFiles.dat"},
  };
  for (const Case& c : cases) {
    const RunbridgeCommand command = ParseRunbridgeCommandLine(CString(c.commandLine));
    EXPECT_EQ(command.passC, c.passC) << win32::ToUtf8(c.commandLine);
    EXPECT_EQ(Utf8(command.listName), c.list) << win32::ToUtf8(c.commandLine);
  }
}

// Every encoding gives the same programs; a line break is no separator,
// ".EXE" folds no case, and names leaving the program folder are ignored.
TEST(RunbridgeList, EncodingsAndPieces) {
  const std::u16string list = u"A.exe B.exe";
  const std::vector<std::string> both = {"A.exe", "B.exe"};
  EXPECT_EQ(Programs(Utf16(list, false)), both);
  EXPECT_EQ(Programs(Utf16(list, true)), both);
  // A UTF-16 list whose last byte lost its partner: the byte still counts,
  // read with the zero that closes the text.
  const std::string littleCut = Utf16(list, false).substr(0, Utf16(list, false).size() - 1);
  EXPECT_EQ(Programs(littleCut), both);
  const std::string bigCut = Utf16(list, true).substr(0, Utf16(list, true).size() - 1);
  EXPECT_EQ(Programs(bigCut), std::vector<std::string>{"A.exe"});
  EXPECT_EQ(Programs("\xEF\xBB\xBF" "A.exe B.exe"), both);
  EXPECT_EQ(Programs("A.exe B.exe"), both);
  EXPECT_EQ(Programs("Caf\xE9.exe"), std::vector<std::string>{"Caf\xC3\xA9.exe"});  // ANSI
  EXPECT_EQ(Programs("A.exe\r\nB.exe\r\n"), std::vector<std::string>{});
  EXPECT_EQ(Programs("A.exe B.exe\r\n"), std::vector<std::string>{"A.exe"});
  EXPECT_EQ(Programs("A.EXE B.exe"), std::vector<std::string>{"B.exe"});
  EXPECT_EQ(Programs("../A.exe x/B.exe y\\C.exe D.exe"), std::vector<std::string>{"D.exe"});
}

// A program folder of its own: copies of Runbridge (and of the utilities a
// test runs for real), which take their copy's folder for the program
// folder, the language library and the templates beside them.
class RunbridgeProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Programs());
    fs::create_directories(Root());
    for (const auto& entry : fs::directory_iterator(AURELON_PROGRAM_DIR)) {
      const std::string ext = entry.path().extension().string();
      if (ext == ".so" || ext == ".emp") fs::create_symlink(entry.path(), Programs() / entry.path().filename());
    }
    Copy("Runbridge");
    environment_.Set("AURELON_COMMON_APPDATA", dir_.path().string());
    environment_.Set("DISPLAY", std::nullopt);
  }

  fs::path Programs() const { return dir_.path() / "bin"; }
  fs::path Root() const { return dir_.path() / "Veltrane" / "Aurelon"; }
  fs::path Record() const { return dir_.path() / "started.txt"; }

  void Copy(const std::string& program) {
    fs::copy_file(fs::path(AURELON_PROGRAM_DIR) / program, Programs() / program);
  }

  // A stand-in program that notes its name and arguments.
  void StandIn(const std::string& name) {
    const fs::path path = Programs() / name;
    std::ofstream(path) << "#!/bin/sh\necho \"$(basename \"$0\") $*\" >> '" << Record().string() << "'\n";
    fs::permissions(path, fs::perms::owner_all);
  }

  void WriteList(const std::string& name, const std::string& bytes) {
    std::ofstream(Programs() / name, std::ios::binary) << bytes;
  }

  // Runs Runbridge; what it wrote to standard error (its message boxes,
  // unattended).
  std::string Run(const std::string& arguments) {
    const fs::path errors = dir_.path() / "errors.txt";
    testx::ChildProcess child("/bin/sh", {"-c", "'" + (Programs() / "Runbridge").string() + "' " + arguments + " 2> '" +
                                                    errors.string() + "'"});
    EXPECT_TRUE(child.WaitFor(std::chrono::seconds(120)).has_value());
    return ReadText(errors);
  }

  static std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  TempDir dir_;
  ScopedEnvironment environment_;
};

TEST_F(RunbridgeProgram, RunsTheListInOrderWithPassC) {
  StandIn("One");
  StandIn("Two");
  WriteList("list.dat", Utf16(u"Two.exe One.exe Two.EXE", false));
  const std::string said = Run("C list.dat");
  EXPECT_EQ(ReadText(Record()), "Two C\nOne C\n");
  EXPECT_NE(said.find("Runbridge: "), std::string::npos);
  fs::remove(Record());
  WriteList("ModifyFiles.dat", "One.exe\r\nTwo.exe\r\n");
  Run("C");
  EXPECT_FALSE(fs::exists(Record()));
  WriteList("ModifyFiles.dat", "One.exe Two.exe");
  Run("");
  EXPECT_EQ(ReadText(Record()), "One \nTwo \n");
}

TEST_F(RunbridgeProgram, MissingListStartsNothing) {
  StandIn("One");
  EXPECT_EQ(Run("C"), "");
  EXPECT_FALSE(fs::exists(Record()));
}

TEST_F(RunbridgeProgram, SuiteMoverOnlyForAnAdministrator) {
  StandIn("SuiteMover");
  StandIn("One");
  WriteList("ModifyFiles.dat", "SuiteMover.exe One.exe");
  environment_.Set("AURELON_USER_IS_ADMIN", "0");
  Run("");
  EXPECT_EQ(ReadText(Record()), "One \n");
  fs::remove(Record());
  environment_.Set("AURELON_USER_IS_ADMIN", "1");
  Run("");
  EXPECT_EQ(ReadText(Record()), "SuiteMover \nOne \n");
}

// Two real utilities in turn with " C": an outdated client database and an
// outdated script both come out current.
TEST_F(RunbridgeProgram, RealUtilitiesUpgradeTheirFiles) {
  Copy("SettingsMender");
  Copy("ScriptMender");
  const fs::path main = Root() / "csdb.qzr";
  const fs::path script = Root() / "Scripts" / "Calm.prt";
  fs::create_directories(script.parent_path());
  fs::copy_file(fs::path(AURELON_PROGRAM_DIR) / "Main.emp", main);
  fs::copy_file(fs::path(AURELON_PROGRAM_DIR) / "Protocols.emp", script);
  {
    CADODatabase database;
    ASSERT_TRUE(database.Open(CString(win32::WindowsPath(main.string()).c_str())));
    database.Execute(u"ALTER TABLE Settings DROP COLUMN VideoSound");
    database.Close();
    ASSERT_TRUE(database.Open(CString(win32::WindowsPath(script.string()).c_str())));
    database.Execute(u"ALTER TABLE Protocol DROP COLUMN Category");
  }
  WriteList("list.dat", "SettingsMender.exe ScriptMender.exe");
  Run("C list.dat");
  CADODatabase database;
  ASSERT_TRUE(database.Open(CString(win32::WindowsPath(main.string()).c_str())));
  EXPECT_TRUE(database.FieldExists(u"Settings", u"VideoSound"));
  database.Close();
  ASSERT_TRUE(database.Open(CString(win32::WindowsPath(script.string()).c_str())));
  EXPECT_TRUE(database.FieldExists(u"Protocol", u"Category"));
  EXPECT_EQ(ReadText(Root() / "settings.log"), "");
  EXPECT_EQ(ReadText(Root() / "scripts.log"), "");
}

// The shipped list names the utilities in their order, EngineMender last.
TEST(RunbridgeShippedList, UtilitiesInOrder) {
  std::ifstream in(fs::path(AURELON_PROGRAM_DIR) / "ModifyFiles.dat", std::ios::binary);
  const std::vector<std::string> names = Programs(std::string(std::istreambuf_iterator<char>(in), {}));
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names.front(), "SettingsMender.exe");
  EXPECT_EQ(names[1], "ClientSpreader.exe");
  EXPECT_EQ(names.back(), "EngineMender.exe");
}

}  // namespace
