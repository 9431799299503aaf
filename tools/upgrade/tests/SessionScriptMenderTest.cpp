// SessionScriptMender on session copies of scripts made from the copy's
// template, with their scripts in the Scripts folder.
#include "UpgradeTestSupport.h"

namespace upgradetest {
namespace {

constexpr size_t kSessionBlock = 12;
constexpr uint32_t kMarkedCopyVersion = 100600006;

class SessionScriptMender : public DataRootTest {
 protected:
  fs::path Log() const { return Root() / "session_script.log"; }

  // A copy in a session folder that names the script it came from, in the
  // layout before the step and prompt durations kept their screens.
  fs::path OldCopy(const std::string& client, const std::string& session, const char16_t* scriptName) {
    const fs::path copy = FromTemplate("Protocol.emp", Root() / "Clients" / client / session / "Protocol.dat");
    Execute(copy, {u"ALTER TABLE StepDurations DROP COLUMN ScreenName",
                   u"ALTER TABLE StepDurations DROP COLUMN ConditionalStep",
                   u"ALTER TABLE StepDurations DROP COLUMN Threshold1",
                   u"ALTER TABLE StepDurations DROP COLUMN Threshold2",
                   u"ALTER TABLE StepDurations DROP COLUMN Threshold3",
                   u"ALTER TABLE PromptDurations DROP COLUMN ScreenName",
                   u"ALTER TABLE PromptDurations ALTER COLUMN TextPrompt VARCHAR(255)",
                   u"CREATE TABLE ScreenSeeds (ScreenSeedID COUNTER, ScreenFileName VARCHAR(255), Seed LONG)",
                   u"INSERT INTO StepDurations (ActivityNumber, StepNumber, StepType) VALUES (1, 1, 0)",
                   u"INSERT INTO StepDurations (ActivityNumber, StepNumber, StepType) VALUES (1, 2, 1)",
                   u"INSERT INTO StepDurations (ActivityNumber, StepNumber, StepType) VALUES (2, 9, 0)",
                   u"INSERT INTO PromptDurations (ActivityNumber, StepNumber, PromptNumber, TextPrompt) "
                   u"VALUES (1, 1, 1, 'Breathe in')",
                   u"INSERT INTO PromptDurations (ActivityNumber, StepNumber, PromptNumber, TextPrompt) "
                   u"VALUES (1, 1, 2, 'Und aus, ruhig ausatmen')"});
    Execute(copy, {(std::u16string(u"INSERT INTO ProtocolInfo (ProtocolFileName) VALUES ('") + scriptName + u"')").c_str()});
    return copy;
  }

  void Script(const std::string& name) {
    const fs::path script = FromTemplate("Protocols.emp", Root() / "Scripts" / name);
    Execute(script, {u"INSERT INTO Step (ActivityNumber, StepNumber, InstrumentScreen, ConditionalStep, Threshold1, "
                     u"Threshold2, Threshold3) VALUES (1, 1, 'Waves.scr', TRUE, 1.5, 2.5, 3.5)",
                     u"INSERT INTO Step (ActivityNumber, StepNumber, InstrumentScreen, ConditionalStep, Threshold1) "
                     u"VALUES (1, 2, 'Bars.scr', FALSE, 7)",
                     u"INSERT INTO Prompt (ActivityNumber, StepNumber, PromptNumber, InstrumentScreen) "
                     u"VALUES (1, 1, 2, 'Lungs.scr')"});
  }

  static int ColumnType(const fs::path& path, const char16_t* sql) {
    CADODatabase database;
    if (!database.Open(Windows(path))) return -1;
    CADORecordset rows(&database);
    rows.Open(CADORecordset::openQuery, sql, true);
    TADOFieldInfo info;
    rows.GetFieldInfoAt(0, &info);
    return info.m_nType;
  }
};

// A copy naming its script with folders takes nothing from a script
// outside the Scripts folder; it is upgraded as one whose script is gone.
TEST_F(SessionScriptMender, ScriptNameLeadingOutOfTheScriptsFolderIsNotFollowed) {
  const fs::path outside = FromTemplate("Protocols.emp", Root() / "Outside.prt");
  Execute(outside, {u"INSERT INTO Step (ActivityNumber, StepNumber, InstrumentScreen) VALUES (1, 1, 'Waves.scr')"});
  const fs::path copy = OldCopy("Ana", "Session1", u"..\\Outside.prt");
  ASSERT_EQ(Run("SessionScriptMender", {copy.string()}), 0);
  EXPECT_EQ(ReadFile(Log()), "");
  EXPECT_EQ(Column(copy, u"SELECT ScreenName FROM StepDurations WHERE StepNumber = 1 AND ActivityNumber = 1"),
            std::vector<std::string>{""});
  EXPECT_EQ(LastBlock(copy, kSessionBlock).version, kMarkedCopyVersion);
}

// A copy without step or prompt rows has nothing to take from its script:
// a script without those tables is not read and the copy is stamped.
TEST_F(SessionScriptMender, CopyWithoutRowsLeavesItsScriptUnread) {
  const fs::path script = FromTemplate("Protocols.emp", Root() / "Scripts" / "Bare.prt");
  Execute(script, {u"DROP TABLE Step", u"DROP TABLE Prompt"});
  const fs::path copy = OldCopy("Ana", "Session1", u"Bare.prt");
  Execute(copy, {u"DELETE FROM StepDurations", u"DELETE FROM PromptDurations"});
  ASSERT_EQ(Run("SessionScriptMender", {copy.string()}), 0);
  EXPECT_EQ(ReadFile(Log()), "");
  EXPECT_TRUE(HasColumn(copy, u"StepDurations", u"ScreenName"));
  EXPECT_TRUE(HasColumn(copy, u"PromptDurations", u"ScreenName"));
  EXPECT_EQ(LastBlock(copy, kSessionBlock).version, kMarkedCopyVersion);
}

TEST_F(SessionScriptMender, CopyTakesItsScreensAndThresholdsFromTheScript) {
  Script("Calm.prt");
  const fs::path copy = OldCopy("Ana", "Session1", u"Calm.prt");
  ASSERT_EQ(Run("SessionScriptMender", {copy.string()}), 0);
  EXPECT_EQ(ReadFile(Log()), "");
  // A step of type 1 gets no screen, a row the script lacks stays as it was.
  EXPECT_EQ(Column(copy, u"SELECT ScreenName FROM StepDurations ORDER BY ActivityNumber, StepNumber"),
            (std::vector<std::string>{"Waves.scr", "", ""}));
  EXPECT_EQ(Column(copy, u"SELECT StepNumber FROM StepDurations WHERE Threshold1 = 1.5 AND Threshold2 = 2.5 "
                         u"AND Threshold3 = 3.5 AND ConditionalStep = TRUE"),
            std::vector<std::string>{"1"});
  EXPECT_EQ(Column(copy, u"SELECT StepNumber FROM StepDurations WHERE Threshold1 = 7 AND ConditionalStep = FALSE"),
            std::vector<std::string>{"2"});
  EXPECT_EQ(Column(copy, u"SELECT count(*) FROM StepDurations WHERE StepNumber = 9 AND Threshold1 = 0"),
            std::vector<std::string>{"1"});
  EXPECT_EQ(Column(copy, u"SELECT ScreenName FROM PromptDurations ORDER BY PromptNumber"),
            (std::vector<std::string>{"", "Lungs.scr"}));
  // TextPrompt is a long text column now, each row keeping its own text.
  EXPECT_EQ(ColumnType(copy, u"SELECT TextPrompt FROM PromptDurations"), 203);
  EXPECT_EQ(Column(copy, u"SELECT TextPrompt FROM PromptDurations ORDER BY PromptNumber"),
            (std::vector<std::string>{"Breathe in", "Und aus, ruhig ausatmen"}));
  CADODatabase database;
  ASSERT_TRUE(database.Open(Windows(copy)));
  EXPECT_FALSE(database.TableExists(_T("ScreenSeeds")));
  database.Close();
  EXPECT_EQ(LastBlock(copy, kSessionBlock).version, kMarkedCopyVersion);
}

// A script holding a step or a prompt twice gives the copy the first of
// them, as a search from the script's first row finds it.
TEST_F(SessionScriptMender, FirstOfTwoMatchingScriptRowsCounts) {
  Script("Twice.prt");
  Execute(Root() / "Scripts" / "Twice.prt",
          {u"INSERT INTO Step (ActivityNumber, StepNumber, InstrumentScreen, ConditionalStep, Threshold1) "
           u"VALUES (1, 1, 'Later.scr', FALSE, 9)",
           u"INSERT INTO Prompt (ActivityNumber, StepNumber, PromptNumber, InstrumentScreen) "
           u"VALUES (1, 1, 2, 'LaterLungs.scr')"});
  const fs::path copy = OldCopy("Ana", "Session1", u"Twice.prt");
  ASSERT_EQ(Run("SessionScriptMender", {copy.string()}), 0);
  EXPECT_EQ(Column(copy, u"SELECT ScreenName || ' ' || Threshold1 FROM StepDurations "
                         u"WHERE ActivityNumber = 1 AND StepNumber = 1"),
            std::vector<std::string>{"Waves.scr 1.5"});
  EXPECT_EQ(Column(copy, u"SELECT ScreenName FROM PromptDurations WHERE PromptNumber = 2"),
            std::vector<std::string>{"Lungs.scr"});
}

// A copy whose script is gone, or that names one outside the Scripts
// folder, gets its columns without values and is stamped all the same.
TEST_F(SessionScriptMender, MissingOrForeignScript) {
  Script("Calm.prt");
  WriteFile(Root() / "Outside.prt", ReadFile(Root() / "Scripts" / "Calm.prt"));
  for (const char16_t* name : {u"Gone.prt", u"..\\Outside.prt", u".."}) {
    SCOPED_TRACE(win32::ToUtf8(name));
    const fs::path copy = OldCopy("Ana", "Session1", name);
    ASSERT_EQ(Run("SessionScriptMender", {copy.string()}), 0);
    EXPECT_EQ(ReadFile(Log()), "");
    EXPECT_TRUE(HasColumn(copy, u"StepDurations", u"ScreenName"));
    EXPECT_EQ(Column(copy, u"SELECT count(*) FROM StepDurations WHERE ScreenName <> ''"), std::vector<std::string>{"0"});
    EXPECT_EQ(LastBlock(copy, kSessionBlock).version, kMarkedCopyVersion);
  }
}

// Only copies directly in session folders are visited, whatever the case
// of their name; current copies are left alone without an argument.
TEST_F(SessionScriptMender, AllFilesWalk) {
  Script("Calm.prt");
  const fs::path visited = OldCopy("Ana", "Session1", u"Calm.prt");
  const fs::path capital = Root() / "Clients" / "Ben" / "Session7" / "PROTOCOL.DAT";
  fs::create_directories(capital.parent_path());
  fs::rename(OldCopy("Ben", "Session7", u"Calm.prt"), capital);
  const fs::path inClient = FromTemplate("Protocol.emp", Root() / "Clients" / "Ana" / "Protocol.dat");
  const fs::path deeper = FromTemplate("Protocol.emp", Root() / "Clients" / "Ana" / "S" / "Deep" / "Protocol.dat");
  const fs::path current = FromTemplate("Protocol.emp", Root() / "Clients" / "Cy" / "S1" / "Protocol.dat");
  WriteFile(current, ReadFile(current) + std::string("\x02\xe0\x19\xe9\x0c\0\0\0\xc6\x27\x09\0", 12));
  const std::string inClientBytes = ReadFile(inClient), deeperBytes = ReadFile(deeper), currentBytes = ReadFile(current);

  EXPECT_EQ(Run("SessionScriptMender"), 0);
  EXPECT_EQ(ReadFile(Log()), "");
  EXPECT_EQ(LastBlock(visited, kSessionBlock).version, kMarkedCopyVersion);
  EXPECT_EQ(LastBlock(capital, kSessionBlock).version, kMarkedCopyVersion);
  EXPECT_TRUE(ReadFile(inClient) == inClientBytes);
  EXPECT_TRUE(ReadFile(deeper) == deeperBytes);
  EXPECT_TRUE(ReadFile(current) == currentBytes);
}

TEST_F(SessionScriptMender, CommandLineNamesACopy) {
  const fs::path copy = OldCopy("Ana", "S1", u"Calm.prt");
  const fs::path other = FromTemplate("Protocol.emp", Root() / "Clients" / "Ana" / "S1" / "Xrotocol.dat");
  WriteFile(Log(), "earlier\r\n");
  EXPECT_EQ(Run("SessionScriptMender", {other.string()}), 2);
  EXPECT_EQ(Run("SessionScriptMender", {"otocol.dat"}), 2);
  EXPECT_EQ(ReadFile(Log()), "earlier\r\n");
  const fs::path lower = copy.parent_path() / "protocol.DAT";
  fs::rename(copy, lower);
  EXPECT_EQ(Run("SessionScriptMender", {lower.string()}), 0);
  EXPECT_EQ(ReadFile(Log()), "");
}

// A copy without its ProtocolInfo table is named in the log and keeps its
// old layout and trailer.
TEST_F(SessionScriptMender, CopyWithoutProtocolInfo) {
  const fs::path copy = OldCopy("Ana", "S1", u"Calm.prt");
  Execute(copy, {u"DROP TABLE ProtocolInfo"});
  EXPECT_EQ(Run("SessionScriptMender", {copy.string()}), 1);
  EXPECT_EQ(ReadFile(Log()), "Cannot open ProtocolInfo recordset in database " + copy.string() + "\r\n");
  EXPECT_FALSE(HasColumn(copy, u"StepDurations", u"ScreenName"));
  EXPECT_NE(LastBlock(copy, kSessionBlock).tag, 0xE919E002u);
}

}  // namespace
}  // namespace upgradetest
