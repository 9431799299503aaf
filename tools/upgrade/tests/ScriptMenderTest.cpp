// ScriptMender as its callers run it: the real program of the program
// folder on scripts made from the script template, in a data root of the
// test's own.
#include <thread>

#include "UpgradeTestSupport.h"
#include "datafiles/DataFileTrailers.h"
#include "win32/Process.h"
#include "win32/Wait.h"

namespace upgradetest {
namespace {

// Runs the built ScriptMender program on script databases copied from a template and judges it
// from outside: by its exit code, by scripts.log and by the trailer block at the end of the
// script. The fixture makes a script with one Protocol row; a test then changes it by SQL or
// stamps it, runs the program and reads columns or raw bytes back. Databases opened for the setup
// are closed before the run, except where a held file is the subject. The step cases take the same
// path from a table of SQL to undo and queries to check.
constexpr uint32_t kMarkedScriptVersion = 100660001;

class ScriptMender : public DataRootTest {
 protected:
  fs::path Scripts() const { return Root() / "Scripts"; }
  fs::path Log() const { return Root() / "scripts.log"; }

  // A script of the current layout with one Protocol row.
  fs::path Script(const std::string& name, const char16_t* description = u"Calm") {
    // The name may hold a sub-folder, as "Old/Deeper.prt" does, which puts the script outside the
    // folder an all-files run visits.
    const fs::path path = FromTemplate("Protocols.emp", Scripts() / name);
    CADODatabase database;
    // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void and this
    // one returns the path.
    EXPECT_TRUE(database.Open(Windows(path)));
    // The description is pasted between single quotes, so it must hold none itself. The 3 and the
    // 90 are the values TrailerBytes later looks for in the block.
    database.Execute(CString(u"INSERT INTO Protocol (Description, NumberOfActivities, Duration) VALUES ('") +
                     description + u"', 3, 90)");
    return path;
  }

  // Writes a trailer without running the program, so that a test can start from a script that
  // already counts as current, with or without the engine mark. A failed ASSERT leaves this helper
  // but not the test that called it.
  void Stamp(const fs::path& path, bool engineMark) {
    TScriptFileInfo info;
    info.Description = _T("Calm");
    ASSERT_TRUE(WriteScriptTrailer(info, Windows(path), engineMark));
  }
};

// The command line is one argument: refused ones end the program at once
// with a non-zero code and leave an earlier log as it was.
TEST_F(ScriptMender, CommandLineTable) {
  const fs::path script = Script("Relax.prt");
  const fs::path capital = Script("Loud.PRT");
  // The two blanks before "Slow" matter: given as three arguments and joined with single blanks,
  // the name becomes "Deep Breath Slow.prt", which does not exist.
  const fs::path blanks = Script("Deep Breath  Slow.prt");
  WriteFile(Root() / "notes.txt", "x");
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    int exitCode;
  };
  // Code 2 stands for a refused command line; a run that started but failed on a script ends with
  // 1, as AllFilesRunWithoutArgument expects.
  const Case cases[] = {
      {"no argument", {}, 0},
      {"C", {"C"}, 0},
      {"c", {"c"}, 0},
      {"one file", {script.string()}, 0},
      {"a capital extension", {capital.string()}, 0},
      {"blanks kept in one argument", {blanks.string()}, 0},
      {"four characters", {".prt"}, 2},
      {"another extension", {(Root() / "notes.txt").string()}, 2},
      {"a missing file", {(Scripts() / "Gone.prt").string()}, 2},
      {"a path split at a double blank comes back with one blank: no such file", {(Scripts() / "Deep").string(), "Breath", "Slow.prt"}, 2},
      {"two words", {"C", "C"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written anew for each case, so that a log emptied by an accepted run can be told from one a
    // refused run never touched.
    WriteFile(Log(), "earlier run\r\n");
    EXPECT_EQ(Run("ScriptMender", c.arguments), c.exitCode);
    EXPECT_EQ(ReadFile(Log()), c.exitCode == 0 ? "" : "earlier run\r\n");
  }
  // Looked at after the loop, when the scripts have been through several runs: the last block must
  // still be a marked trailer after the repeats.
  for (const fs::path& path : {script, capital, blanks})
    EXPECT_EQ(LastBlock(path, kScriptBlock).version, kMarkedScriptVersion) << path;
}

// Focusline starts the utility through CreateProcess with the path quoted,
// "ScriptMender.exe" standing for the program.
TEST_F(ScriptMender, StartedAsTheDataFileCheckStartsIt) {
  const fs::path script = Script("Two  Blanks.prt");
  const std::u16string program = win32::WindowsPath((ProgramDir() / "ScriptMender.exe").string());
  // Both parts are quoted, so the double blank in the script's name reaches the program inside one
  // argument.
  std::u16string commandLine = win32::QuoteCommandLineArgument(program) + u" " +
                               win32::QuoteCommandLineArgument(win32::WindowsPath(script.string()));
  STARTUPINFO startup{};
  // CreateProcess reads the structure by this size, so it has to be set before the call.
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // With no application name the program is taken from the first quoted part of the command line.
  // The command line is passed through data() because the call wants a writable buffer. The ASSERT
  // ends the test on failure, before the handles are used.
  ASSERT_TRUE(CreateProcess(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            win32::WindowsPath(ProgramDir().string()).c_str(), &startup, &process));
  WaitForSingleObject(process.hProcess, INFINITE);
  // Starts as a failure code, so the check below cannot pass if the exit code is never filled in.
  DWORD exitCode = 1;
  GetExitCodeProcess(process.hProcess, &exitCode);
  // CreateProcess hands over a thread handle as well as a process handle, and the caller has to
  // close both.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  EXPECT_EQ(exitCode, 0u);
  EXPECT_EQ(ReadFile(Log()), "");
  EXPECT_EQ(LastBlock(script, kScriptBlock).version, kMarkedScriptVersion);
}

// Without an argument current files stay as they are (counted, not
// changed); outdated, unstamped and unreadable ones are taken up; files in
// sub-folders are not visited. A file that cannot be opened is named in
// the log, gets no trailer, and the run goes on.
TEST_F(ScriptMender, AllFilesRunWithoutArgument) {
  const fs::path current = Script("Current.prt");
  Stamp(current, false);
  // Read after the stamp, so the later comparison covers the trailer as well as the database.
  const std::string currentBytes = ReadFile(current);
  const fs::path marked = Script("Marked.prt");
  Stamp(marked, true);
  const std::string markedBytes = ReadFile(marked);
  const fs::path unstamped = Script("Unstamped.prt");
  const fs::path deeper = Script("Old/Deeper.prt");
  const std::string deeperBytes = ReadFile(deeper);
  // 5000 bytes of "x" have the right extension but are no database, so opening fails while the
  // file itself exists.
  WriteFile(Scripts() / "Broken.prt", std::string(5000, 'x'));
  // The log is expected to name the path in its Windows form, since in an all-files run the
  // program finds the file itself.
  const std::string brokenPath = win32::ToUtf8(Windows(Scripts() / "Broken.prt").GetString());

  // One broken script is enough for exit code 1, even though the others come through.
  EXPECT_EQ(Run("ScriptMender"), 1);
  EXPECT_TRUE(ReadFile(current) == currentBytes);
  EXPECT_TRUE(ReadFile(marked) == markedBytes);
  EXPECT_TRUE(ReadFile(deeper) == deeperBytes);
  EXPECT_EQ(LastBlock(unstamped, kScriptBlock).version, kMarkedScriptVersion);
  EXPECT_TRUE(ReadFile(Scripts() / "Broken.prt") == std::string(5000, 'x'));
  // The one broken file gives two lines, the database first and then the file. Comparing the whole
  // log also shows that no other script was complained about.
  EXPECT_EQ(ReadFile(Log()), "Cannot open database " + brokenPath + "\r\nCannot open file " + brokenPath + "\r\n");

  // With "C" the current files are upgraded too, and stamped once.
  fs::remove(Scripts() / "Broken.prt");
  EXPECT_EQ(Run("ScriptMender", {"C"}), 0);
  EXPECT_FALSE(ReadFile(current) == currentBytes);
  EXPECT_EQ(LastBlock(current, kScriptBlock).version, kMarkedScriptVersion);
  const std::string bytes = ReadFile(current);
  // find gives the first place the four tag bytes occur. If the old trailer had stayed inside the
  // file with a new one behind it, the first hit would lie before the last block and the
  // comparison would fail; a missing tag fails too.
  EXPECT_EQ(bytes.find("\x02\xc0\x19\xc9"), bytes.size() - kScriptBlock);
}

// The block as the trailer readers of the suite read it, from the script's
// Protocol row after the steps.
TEST_F(ScriptMender, TrailerBytes) {
  const fs::path script = Script("Bytes.prt", u"Evening walk");
  // These columns are set before the run, because the block is filled from the row as the upgrade
  // leaves it.
  Execute(script, {u"UPDATE Protocol SET ChannelSet = 'EEG', Category = 'Sleep', SuiteName = 'Home'"});
  ASSERT_EQ(Run("ScriptMender", {script.string()}), 0);
  const std::string bytes = ReadFile(script);
  // Guards the subtraction below: the sizes are unsigned, so a file shorter than the block would
  // give a huge offset instead of a negative one.
  ASSERT_GT(bytes.size(), kScriptBlock);
  TScriptTrailer block{};
  // Copied rather than cast, since the block may start at any byte offset in the string.
  std::memcpy(&block, bytes.data() + bytes.size() - kScriptBlock, kScriptBlock);
  EXPECT_EQ(block.header.dwTag, kScriptTrailerTag);
  EXPECT_EQ(block.header.dwSize, kScriptBlock);
  EXPECT_EQ(block.header.dwVersion, kMarkedScriptVersion);
  EXPECT_EQ(block.nProtocolID, 1);
  EXPECT_EQ(block.nNumberOfActivities, 3);
  EXPECT_FLOAT_EQ(block.fDuration, 90.0f);
  // Each text is read up to its terminating zero, so whatever follows it in the fixed-size field
  // is not compared.
  EXPECT_EQ(std::u16string(block.szDescription), u"Evening walk");
  EXPECT_EQ(std::u16string(block.szCategory), u"Sleep");
  EXPECT_EQ(std::u16string(block.szChannelSet), u"EEG");
  EXPECT_EQ(std::u16string(block.szSuiteName), u"Home");
  // Asks the suite's own reader as well, so the writer and the reader have to agree on the same
  // bytes.
  EXPECT_EQ(CheckScriptTrailer(Windows(script)), trailerCurrent);
}

// Each step on scripts of older layouts, made by undoing what the step
// adds. Checks are queries and the values they must give.
struct StepCase {
  const char* what;
  const char* fileName;
  // Run in the order given, after the sample rows are in. The order counts where one statement
  // makes room for the next, as when a table is dropped and a view then takes its name.
  std::vector<const char16_t*> undo;
  // True passes the script's path, false passes "C". The choice matters for the description, which
  // an all-files run fills from the file name and a one-file run leaves empty.
  bool oneFile;
  // A query goes with one expected string per row, so {"0", "0"} stands for two rows and not for
  // two columns.
  std::vector<std::pair<const char16_t*, std::vector<std::string>>> checks;
  std::string logLine;  // "%s" stands for the script's path; empty: no log
};

class ScriptMenderSteps : public ScriptMender, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ScriptMenderSteps, UpgradesTheOldLayout) {
  const StepCase& c = GetParam();
  // The empty description lets the cases show whether the file name is put in its place.
  const fs::path script = Script(c.fileName, u"");
  // Rows have to be there before the columns are dropped, or the checks could not tell whether
  // existing rows get the new values. The two Step rows are why the step queries expect two
  // results.
  Execute(script, {u"INSERT INTO Step (ActivityNumber, StepNumber) VALUES (1, 1)",
                   u"INSERT INTO Step (ActivityNumber, StepNumber) VALUES (1, 2)",
                   u"INSERT INTO Activity (ActivityNumber) VALUES (1)",
                   u"INSERT INTO Trends (VChannelNumber) VALUES (4)",
                   u"INSERT INTO Statistic (StepNumber) VALUES (2)"});
  {
    // The inner block closes the database before the program starts. Left open, it would keep the
    // compacted copy from replacing the script, which is a case of its own further down.
    CADODatabase database;
    ASSERT_TRUE(database.Open(Windows(script)));
    for (const char16_t* sql : c.undo) {
      // A statement that fails is reported with its text and the rest still run, so one run shows
      // every bad undo of a case.
      try {
        database.Execute(sql);
      } catch (CADOException* e) {
        ADD_FAILURE() << win32::ToUtf8(sql) << ": " << win32::ToUtf8(e->GetErrorMessage().GetString());
        // These exceptions are thrown as pointers, so the handler has to free them.
        e->Delete();
      }
    }
  }
  const int exitCode = c.oneFile ? Run("ScriptMender", {script.string()}) : Run("ScriptMender", {"C"});
  for (const auto& [sql, expected] : c.checks) EXPECT_EQ(Column(script, sql), expected) << win32::ToUtf8(sql);
  if (c.logLine.empty()) {
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(ReadFile(Log()), "");
    EXPECT_EQ(LastBlock(script, kScriptBlock).version, kMarkedScriptVersion);
  } else {
    std::string line = c.logLine;
    // The path as the command line gave it.
    line.replace(line.find("%s"), 2, c.oneFile ? script.string() : win32::ToUtf8(Windows(script).GetString()));
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(ReadFile(Log()), line + "\r\n");
    // A failed script must stay unstamped, because a run without an argument passes over scripts
    // that are already current and would not try this one again.
    EXPECT_NE(LastBlock(script, kScriptBlock).tag, kScriptTrailerTag);
  }
}

// The long file name has 55 characters before its extension and is cut after "fil", the 50th. A
// date after the start of 2025 stands in for today, so the check needs no fixed day. In the
// blocked case a view holds the table's name, so the table cannot be created. Test names come from
// the index, so a case put in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptMenderSteps,
    ::testing::Values(
        StepCase{"a Protocol row without the date and export columns gets today and the export defaults",
                 "Dated.prt",
                 {u"ALTER TABLE Protocol DROP COLUMN DateModified", u"ALTER TABLE Protocol DROP COLUMN ExcelFileName",
                  u"ALTER TABLE Protocol DROP COLUMN ExportType", u"ALTER TABLE Protocol DROP COLUMN ExportHeader",
                  u"ALTER TABLE Protocol DROP COLUMN Category"},
                 true,
                 {{u"SELECT count(*) FROM Protocol WHERE DateModified > #2025-01-01#", {"1"}},
                  {u"SELECT ExportType FROM Protocol", {"2"}},
                  {u"SELECT ExportHeader FROM Protocol", {"-1"}}},
                 ""},
        StepCase{"a Protocol row that names its spreadsheet keeps its date and exports without header",
                 "Sheet.prt",
                 {u"UPDATE Protocol SET ExcelFileName = 'out.xls', DateModified = #2001-02-03#",
                  u"ALTER TABLE Protocol DROP COLUMN ExportType", u"ALTER TABLE Protocol DROP COLUMN ExportHeader"},
                 true,
                 {{u"SELECT count(*) FROM Protocol WHERE DateModified = #2001-02-03#", {"1"}},
                  {u"SELECT ExportType FROM Protocol", {"0"}},
                  {u"SELECT ExportHeader FROM Protocol", {"0"}}},
                 ""},
        StepCase{"an empty description takes the file's name in an all-files run", "Relax.prt", {}, false,
                 {{u"SELECT Description FROM Protocol", {"Relax"}}}, ""},
        StepCase{"a long file name gives its first 50 characters",
                 "A name of fifty-five characters for one script file xyz.prt", {}, false,
                 {{u"SELECT Description FROM Protocol", {"A name of fifty-five characters for one script fil"}}}, ""},
        StepCase{"a one-file run leaves an empty description alone", "Quiet.prt", {}, true,
                 {{u"SELECT Description FROM Protocol", {""}}}, ""},
        StepCase{"steps get their new columns in every row",
                 "Steps.prt",
                 {u"ALTER TABLE Step DROP COLUMN StepType", u"ALTER TABLE Step DROP COLUMN CheckBloodPressure",
                  u"ALTER TABLE Step DROP COLUMN StepEndEventType"},
                 true,
                 {{u"SELECT StepType FROM Step", {"0", "0"}},
                  {u"SELECT count(*) FROM Step WHERE CheckBloodPressure = FALSE", {"2"}},
                  {u"SELECT StepEndEventType FROM Step", {"0", "0"}}},
                 ""},
        StepCase{"activities lose ShowStatistics and the ones there show Continue/Repeat",
                 "Activities.prt",
                 {u"ALTER TABLE Activity ADD COLUMN ShowStatistics YESNO",
                  u"ALTER TABLE Activity DROP COLUMN ShowContinueRepeat", u"ALTER TABLE Activity DROP COLUMN ActivityType"},
                 true,
                 {{u"SELECT count(*) FROM Activity WHERE ShowContinueRepeat = TRUE", {"1"}},
                  {u"SELECT ActivityType FROM Activity", {"0"}}},
                 ""},
        StepCase{"trends and statistics get their algorithm columns",
                 "Trends.prt",
                 {u"ALTER TABLE Trends DROP COLUMN AlgorithmID", u"ALTER TABLE Trends DROP COLUMN InterStepStatistic",
                  u"ALTER TABLE Statistic DROP COLUMN ItemIndex"},
                 true,
                 {{u"SELECT AlgorithmID FROM Trends", {"0"}},
                  {u"SELECT count(*) FROM Trends WHERE InterStepStatistic = FALSE", {"1"}},
                  {u"SELECT ItemIndex FROM Statistic", {"0"}}},
                 ""},
        StepCase{"a missing inter-step statistics table is made with every column",
                 "Inter.prt",
                 {u"DROP TABLE InterStepStatistics"},
                 true,
                 {{u"SELECT count(*) FROM InterStepStatistics", {"0"}},
                  {u"SELECT count(TrendColor) + count(AlgorithmDescription) FROM InterStepStatistics", {"0"}}},
                 ""},
        StepCase{"an inter-step statistics table there is kept as it is",
                 "KeepInter.prt",
                 {u"ALTER TABLE InterStepStatistics DROP COLUMN TrendColor"},
                 true,
                 {{u"SELECT count(*) FROM InterStepStatistics", {"0"}}},
                 ""},
        StepCase{"an inter-step statistics table that cannot be made is logged and not stamped",
                 "Blocked.prt",
                 {u"DROP TABLE InterStepStatistics", u"CREATE VIEW InterStepStatistics AS SELECT * FROM Step"},
                 true,
                 {{u"SELECT count(*) FROM Step", {"2"}}},
                 "Cannot create InterStepStatistics table in database %s"},
        StepCase{"a script without a Components table is logged and not stamped",
                 "NoComponents.prt",
                 {u"DROP TABLE Components"},
                 true,
                 {},
                 "Cannot change FileName field size in Components table in database %s"},
        StepCase{"scripts without trend points or reports lose nothing",
                 "NoTrendPoints.prt",
                 {u"DROP TABLE TrendPoints", u"DROP TABLE TrendReports"},
                 true,
                 {{u"SELECT count(*) FROM Step", {"2"}}},
                 ""}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return "Case" + std::to_string(info.index); });

// Columns added with no default text take the empty text: rows added after
// the upgrade have an empty Category, not a missing one.
TEST_F(ScriptMender, EmptyDefaultTextColumnAdded) {
  const fs::path script = Script("Blank.prt");
  Execute(script, {u"ALTER TABLE Protocol DROP COLUMN Category", u"ALTER TABLE Protocol DROP COLUMN MainBitmap"});
  ASSERT_EQ(Run("ScriptMender", {script.string()}), 0);
  EXPECT_TRUE(HasColumn(script, u"Protocol", u"Category"));
  // This row leaves both columns out, so it shows the default of the column itself; the script's
  // first row would show only what the upgrade did to rows already there.
  Execute(script, {u"INSERT INTO Protocol (Description) VALUES ('Later')"});
  EXPECT_EQ(Column(script, u"SELECT Category FROM Protocol WHERE Description = 'Later'"), std::vector<std::string>{""});
  EXPECT_EQ(Column(script, u"SELECT MainBitmap FROM Protocol WHERE Description = 'Later'"), std::vector<std::string>{""});
}

// Two instances at once: the second waits for the first, so neither takes
// the other's temporary file or log, and every script ends stamped once.
TEST_F(ScriptMender, TwoInstancesLoseNothing) {
  std::vector<fs::path> scripts;
  for (int i = 0; i < 6; ++i) scripts.push_back(Script("Twin" + std::to_string(i) + ".prt"));
  // Both are started before either is waited for, so their runs can overlap; Run would wait for
  // the first to end.
  testx::ChildProcess first((ProgramDir() / "ScriptMender").string(), {"C"});
  testx::ChildProcess second((ProgramDir() / "ScriptMender").string(), {"C"});
  // The time limit turns two instances that block each other into a failed check instead of a
  // hanging test.
  EXPECT_EQ(first.WaitFor(std::chrono::seconds(60)), 0);
  EXPECT_EQ(second.WaitFor(std::chrono::seconds(60)), 0);
  EXPECT_EQ(ReadFile(Log()), "");
  for (const fs::path& script : scripts) {
    const std::string bytes = ReadFile(script);
    // A second trailer from the other instance would put the first tag before the last block, so
    // this holds only for a script stamped once.
    EXPECT_EQ(bytes.find("\x02\xc0\x19\xc9"), bytes.size() - kScriptBlock) << script;
    EXPECT_EQ(Column(script, u"SELECT Description FROM Protocol"), std::vector<std::string>{"Calm"});
  }
  // A leftover here would mean an instance ended without removing or moving its temporary copy.
  EXPECT_FALSE(fs::exists(Root() / "ScriptTemp.mdb"));
}

// A script another process holds open is upgraded and stamped where it
// lies: its compacted copy cannot replace it, so what that process writes
// afterwards reaches the file rather than a replaced, orphaned one.
TEST_F(ScriptMender, FileHeldOpenElsewhereLosesNothing) {
  const fs::path script = Script("Held.prt");
  CADODatabase held;
  // Opened before the run and kept open through it, so this connection belongs to the file as it
  // was before the upgrade.
  ASSERT_TRUE(held.Open(Windows(script)));
  EXPECT_EQ(Run("ScriptMender", {script.string()}), 0);
  EXPECT_EQ(ReadFile(Log()), "");
  EXPECT_EQ(LastBlock(script, kScriptBlock).tag, kScriptTrailerTag);
  // Goes through the old connection. Had the script been replaced, the row would land in the file
  // that was removed and the query below would find "Calm" alone.
  held.Execute(_T("INSERT INTO Protocol (Description) VALUES ('While held')"));
  held.Close();
  // The sort order fixes which row comes first. The extra parentheses keep the macro from
  // splitting the list at its comma.
  EXPECT_EQ(Column(script, u"SELECT Description FROM Protocol ORDER BY Description"),
            (std::vector<std::string>{"Calm", "While held"}));
}

// Without the language library the program says so and ends, its log
// untouched.
TEST_F(ScriptMender, MissingLanguageLibrary) {
  const fs::path copy = dir_.path() / "bin";
  fs::create_directories(copy);
  // The program file is copied alone, so nothing it expects to find beside itself is there.
  fs::copy_file(ProgramDir() / "ScriptMender", copy / "ScriptMender");
  WriteFile(Log(), "earlier run\r\n");
  testx::ChildProcess child((copy / "ScriptMender").string(), {"C"});
  EXPECT_EQ(child.WaitFor(std::chrono::seconds(30)), 1);
  // An accepted run empties the log, so the old text shows that the program stopped before it got
  // that far.
  EXPECT_EQ(ReadFile(Log()), "earlier run\r\n");
}

}  // namespace
}  // namespace upgradetest
