// EngineMender on data files made from the templates: marked files are
// skipped, clean ones re-stamped with their times kept, and files holding
// the old module tables rebuilt from the templates.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "JetFixtures.h"
#include "PausedProgram.h"
#include "UpgradeTestSupport.h"
#include "WritingProcess.h"
#include "datafiles/DataFileTrailers.h"
#include "db/DatabaseMaintenance.h"

namespace upgradetest {
namespace {


class EngineMender : public DataRootTest {
 protected:
  fs::path Log() const { return Root() / "versions.log"; }

  // A script with rows; `moduleTable` names the old module table it holds
  // (none when null). The trailer comes last: writing to the database would
  // grow the file over it.
  fs::path ScriptFile(const std::string& name, uint32_t version, const char16_t* moduleTable = nullptr) {
    const fs::path path = FromTemplate("Protocols.emp", Root() / "Scripts" / name);
    Execute(path, {u"INSERT INTO Protocol (ProtocolID, Description) VALUES (7, 'Calm')",
                   u"INSERT INTO Step (StepID, ActivityNumber, StepNumber, Description) VALUES (40, 1, 1, 'One')",
                   u"INSERT INTO Step (StepID, ActivityNumber, StepNumber, Description) VALUES (42, 1, 2, 'Two')"});
    if (moduleTable != nullptr) AddModuleTable(path, moduleTable);
    if (version != 0) {
      TScriptFileInfo info;
      info.Description = _T("Calm");
      EXPECT_TRUE(WriteScriptTrailer(info, Windows(path), version > kCurrentEngineMark));
    }
    return path;
  }

  // A file of an earlier engine: it holds the old module table.
  static void AddModuleTable(const fs::path& path, const char16_t* name = u"MSysModules2") {
    Execute(path, {(std::u16string(u"CREATE TABLE ") + name + u" (ID LONG, Data VARCHAR(50))").c_str()});
  }

  static void SetTimes(const fs::path& path, time_t when) {
    const timespec times[2] = {{when, 0}, {when + 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }

  static std::pair<time_t, time_t> Times(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return {info.st_atim.tv_sec, info.st_mtim.tv_sec};
  }
};

TEST_F(EngineMender, MarkedFileSkipped) {
  // The module table is not even looked at.
  const fs::path script = ScriptFile("Marked.prt", kCurrentEngineMark + kScriptVersion, u"MSysModules2");
  const std::string bytes = ReadFile(script);
  EXPECT_EQ(Run("EngineMender", {script.string()}), 0);
  EXPECT_EQ(Run("EngineMender", {"C"}), 0);
  EXPECT_TRUE(ReadFile(script) == bytes);
  EXPECT_EQ(ReadFile(Log()), "");
}

// A file in Jet's own format is converted whatever its trailer says (here
// the marked current one, which a current file of that installation
// carried), then re-stamped as the clean file it is, its times put back;
// the Jet file's module table does not come along.
TEST_F(EngineMender, JetFileConvertedThenRestamped) {
  const fs::path script = ScriptFile("Jet.prt", 0, u"MSysModules2");
  testsupport::JetFileWriter writer(testsupport::JetVersion::Jet4);
  for (auto table : testsupport::JetTablesOf(win32::WindowsPath(script.string()))) {
    table.system = table.name == u"MSysModules2";
    writer.AddTable(table);
  }
  writer.Write(script.string());
  TScriptFileInfo info;
  info.Description = _T("Calm");
  ASSERT_TRUE(WriteScriptTrailer(info, Windows(script), true));
  SetTimes(script, 1000000000);
  EXPECT_EQ(Run("EngineMender", {script.string()}), 0);
  EXPECT_EQ(Times(script), std::make_pair(time_t{1000000000}, time_t{1000000060}));  // before anything reads it
  EXPECT_EQ(ReadFile(Log()), "");
  EXPECT_TRUE(IsJet4DatabaseFile(Windows(script)));
  EXPECT_EQ(Column(script, u"SELECT StepID FROM Step ORDER BY StepID"), (std::vector<std::string>{"40", "42"}));
  EXPECT_EQ(LastBlock(script, kScriptBlock).version, kCurrentEngineMark + kScriptVersion);
}

// A damaged Jet file is logged and left as it was.
TEST_F(EngineMender, DamagedJetFileLeftAlone) {
  const fs::path script = Root() / "Scripts" / "Broken.prt";
  WriteFile(script, std::string("\0\1\0\0Standard Jet DB\0", 20) + std::string(9000, 'j'));
  const std::string bytes = ReadFile(script);
  EXPECT_NE(Run("EngineMender", {script.string()}), 0);
  EXPECT_TRUE(ReadFile(script) == bytes);
  EXPECT_NE(ReadFile(Log()).find("Cannot open database"), std::string::npos);
}

// A clean file with an unmarked trailer is compacted and stamped with the
// mark; its access and modification times are put back.
TEST_F(EngineMender, CleanFileRestampedWithItsTimes) {
  const fs::path script = ScriptFile("Clean.prt", kScriptVersion);
  SetTimes(script, 1000000000);
  EXPECT_EQ(Run("EngineMender", {script.string()}), 0);
  EXPECT_EQ(Times(script), std::make_pair(time_t{1000000000}, time_t{1000000060}));
  EXPECT_EQ(ReadFile(Log()), "");
  EXPECT_EQ(LastBlock(script, kScriptBlock).version, kCurrentEngineMark + kScriptVersion);
}

// A file holding the old module tables is rebuilt: rows keep their keys,
// what only the file had (tables, columns) is gone, and it is stamped.
TEST_F(EngineMender, RebuildKeepsRowsByKey) {
  const fs::path script = ScriptFile("Old.prt", 0, u"MSysModules");
  Execute(script, {u"CREATE TABLE Notes (NoteID LONG, Body VARCHAR(50))", u"ALTER TABLE Step ADD COLUMN Legacy SMALLINT"});
  EXPECT_EQ(Run("EngineMender", {script.string()}), 0);
  EXPECT_EQ(ReadFile(Log()), "");
  EXPECT_EQ(Column(script, u"SELECT StepID FROM Step ORDER BY StepNumber"), (std::vector<std::string>{"40", "42"}));
  EXPECT_EQ(Column(script, u"SELECT Description FROM Step ORDER BY StepID"), (std::vector<std::string>{"One", "Two"}));
  EXPECT_EQ(Column(script, u"SELECT ProtocolID FROM Protocol"), std::vector<std::string>{"7"});
  EXPECT_FALSE(HasColumn(script, u"Step", u"Legacy"));
  CADODatabase database;
  ASSERT_TRUE(database.Open(Windows(script)));
  EXPECT_FALSE(database.TableExists(_T("Notes")));
  EXPECT_FALSE(database.TableExists(_T("MSysModules")));
  database.Close();
  EXPECT_EQ(LastBlock(script, kScriptBlock).version, kCurrentEngineMark + kScriptVersion);
  EXPECT_TRUE(IsJet4DatabaseFile(Windows(script)));
  // New rows go on after the largest key kept.
  Execute(script, {u"INSERT INTO Step (ActivityNumber, StepNumber) VALUES (1, 3)"});
  EXPECT_EQ(Column(script, u"SELECT StepID FROM Step WHERE StepNumber = 3"), std::vector<std::string>{"43"});
}

// The file is claimed before the copy reads it: a process that opens the
// file, writes and closes it after EngineMender has read it and before the
// rebuilt file is in its place (EngineMender held there as it closes the
// rebuilt file) waits, and its row lands in the rebuilt file.
TEST_F(EngineMender, AWriterWhileTheFileIsRebuiltWritesToTheRebuiltFile) {
  const fs::path script = ScriptFile("Busy.prt", 0, u"MSysModules");
  const fs::path temporary = Root() / "Scripts" / "TempScript.mdb";
  testx::PausedProgram mender(AURELON_PAUSE_AT_CLOSE_LIBRARY, temporary.string(),
                              (ProgramDir() / "EngineMender").string(), {script.string()});
  ASSERT_TRUE(mender.AwaitHeld()) << "never held";
  testx::WritingProcess writer(
      win32::WindowsPath(script.string()), u"INSERT INTO Step (StepID, ActivityNumber, StepNumber, Description) VALUES (44, 1, 3, 'Late')");
  ASSERT_TRUE(writer.Started());
  writer.Go();
  EXPECT_TRUE(writer.AwaitEndOrLockWaitOn(script.string())) << "the writer was not kept out";
  mender.Resume();
  EXPECT_EQ(mender.WaitFor(std::chrono::seconds(60)), 0);
  ASSERT_TRUE(writer.Ended());
  EXPECT_EQ(ReadFile(Log()), "");
  EXPECT_EQ(Column(script, u"SELECT Description FROM Step ORDER BY StepID"),
            (std::vector<std::string>{"One", "Two", "Late"}));
  EXPECT_TRUE(IsJet4DatabaseFile(Windows(script)));
}

// Aborts leave the file as it was, with one line naming the reason.
struct AbortCase {
  const char* what;
  std::vector<const char16_t*> change;
  std::string logLine;  // %s: the file's path
};

class EngineMenderAbort : public EngineMender, public ::testing::WithParamInterface<AbortCase> {};

TEST_P(EngineMenderAbort, FileUntouched) {
  const AbortCase& c = GetParam();
  const fs::path script = ScriptFile("Abort.prt", 0, u"MSysModules2");
  {
    CADODatabase database;
    ASSERT_TRUE(database.Open(Windows(script)));
    for (const char16_t* sql : c.change) database.Execute(sql);
  }
  const std::string bytes = ReadFile(script);
  EXPECT_EQ(Run("EngineMender", {script.string()}), 1);
  std::string line = c.logLine;
  line.replace(line.find("%s"), 2, script.string());
  EXPECT_EQ(ReadFile(Log()), line + "\r\n");
  EXPECT_TRUE(ReadFile(script) == bytes);
  EXPECT_FALSE(fs::exists(Root() / "Scripts" / "TempScript.mdb"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EngineMenderAbort,
    ::testing::Values(
        AbortCase{"a table of the template missing", {u"DROP TABLE Trends"},
                  "Source file: %s. Table Trends does not exist"},
        AbortCase{"a column of the template missing", {u"ALTER TABLE Step DROP COLUMN Voice"},
                  "Source file: %s, table: Step. There is no field Voice in source file"},
        AbortCase{"a type change that is not allowed", {u"ALTER TABLE Step ALTER COLUMN StepType INTEGER"},
                  "Source file: %s, table: Step, field StepType. Empty file type is 2, source type is 3"}),
    [](const ::testing::TestParamInfo<AbortCase>& info) { return "Case" + std::to_string(info.index); });

// The client database may hold 32-bit numbers where the template has
// 16-bit ones in its marker columns; it has no trailer. The HRV module
// database has no template.
TEST_F(EngineMender, AllFilesRunOverTheFixedDatabases) {
  const fs::path clients = FromTemplate("Main.emp", Root() / "csdb.qzr");
  AddModuleTable(clients);
  Execute(clients, {u"ALTER TABLE Sessions ALTER COLUMN TemporaryMarkerVChannel INTEGER",
                    u"INSERT INTO Sessions (SessionID, TemporaryMarkerVChannel) VALUES (5, 12)"});
  const fs::path hrv = FromTemplate("Main.emp", Root() / "HRVModule.qzr");
  AddModuleTable(hrv);
  const std::string hrvBytes = ReadFile(hrv);
  EXPECT_EQ(Run("EngineMender", {"C"}), 1);
  const std::string log = ReadFile(Log());
  EXPECT_EQ(log.rfind("Cannot copy empty file ", 0), 0u) << log;
  EXPECT_NE(log.find("HRVModule.emp\r\n"), std::string::npos) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_TRUE(ReadFile(hrv) == hrvBytes);
  EXPECT_TRUE(IsJet4DatabaseFile(Windows(clients)));
  EXPECT_EQ(Column(clients, u"SELECT SessionID FROM Sessions"), std::vector<std::string>{"5"});
}

// The screens and session copies an all-files run visits: a file of the
// Screens folder whose name ends in "scr" and the screens of its
// sub-folders, and both copies of a session folder; nothing else there.
TEST_F(EngineMender, AllFilesRunVisitsScreensAndSessionCopies) {
  const fs::path screen = FromTemplate("Screens.emp", Root() / "Screens" / "A.scr");
  const fs::path longer = FromTemplate("Screens.emp", Root() / "Screens" / "B.scrx");
  const fs::path nested = FromTemplate("Screens.emp", Root() / "Screens" / "Sub" / "C.scr");
  const fs::path settings = FromTemplate("Settings.emp", Root() / "Clients" / "Ann" / "S1" / "Settings.dat");
  const fs::path protocol = FromTemplate("Protocol.emp", Root() / "Clients" / "Ann" / "S1" / "Protocol.dat");
  const fs::path other = FromTemplate("Settings.emp", Root() / "Clients" / "Ann" / "S1" / "Other.dat");
  const std::string longerBytes = ReadFile(longer), otherBytes = ReadFile(other);
  EXPECT_EQ(Run("EngineMender", {"C"}), 0);
  EXPECT_EQ(ReadFile(Log()), "");
  for (const fs::path& visited : {screen, nested})
    EXPECT_EQ(LastBlock(visited, sizeof(TScreenTrailer)).version, kCurrentEngineMark + kUpgradedScreenVersion)
        << visited;
  EXPECT_EQ(LastBlock(settings, 12).version, kCurrentEngineMark + kSessionSettingsVersion);
  EXPECT_EQ(LastBlock(protocol, 12).version, kCurrentEngineMark + kSessionScriptVersion);
  EXPECT_TRUE(ReadFile(longer) == longerBytes);
  EXPECT_TRUE(ReadFile(other) == otherBytes);
}

TEST_F(EngineMender, CommandLineKinds) {
  const fs::path clients = FromTemplate("Main.emp", Root() / "csdb.qzr");
  const fs::path copy = FromTemplate("Settings.emp", Root() / "Clients" / "A" / "S" / "SettingsTemp.dat");
  const fs::path settings = FromTemplate("Settings.emp", Root() / "Clients" / "A" / "S" / "OldSettings.dat");
  WriteFile(Log(), "earlier\r\n");
  EXPECT_EQ(Run("EngineMender", {copy.string()}), 2);
  EXPECT_EQ(ReadFile(Log()), "earlier\r\n");
  // A refused or missing file ends the run at once and says nothing: the
  // exit code alone tells.
  const fs::path told = Root() / "told.txt";
  const fs::path missing = Root() / "Clients" / "gone.dat";
  for (const fs::path& named : {copy, missing}) {
    const std::string command = "'" + (ProgramDir() / "EngineMender").string() + "' '" + named.string() + "' 2>'" +
                                told.string() + "'";
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 2);
    EXPECT_EQ(ReadFile(told), "") << named;
  }
  EXPECT_EQ(ReadFile(Log()), "earlier\r\n");
  // The client database goes by its name, as the main program hands it
  // over after SettingsMender.
  EXPECT_EQ(Run("EngineMender", {clients.string()}), 0);
  EXPECT_EQ(ReadFile(Log()), "");
  EXPECT_TRUE(IsJet4DatabaseFile(Windows(clients)));
  EXPECT_EQ(Run("EngineMender", {settings.string()}), 0);
  EXPECT_EQ(LastBlock(settings, 12).version, kCurrentEngineMark + kSessionSettingsVersion);
}

}  // namespace
}  // namespace upgradetest
