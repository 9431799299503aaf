// SessionMender on old session copies made from the templates by undoing
// its steps: the run's databases, the segment conversion, the rejection
// conditions, the session settings row, the bands, the sensor criteria and
// the virtual-channel settings matched to the session's channel set; in
// this process and as the program.
#include <functional>

#include "../sessionmender/CSessionMenderDlg.h"
#include "JetFixtures.h"
#include "UpgradeTestSupport.h"
#include "XvfbServer.h"
#include "datafiles/AlgorithmSettingsCheck.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SchemaVerification.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventStore.h"
#include "display/ScreenCapture.h"
#include "tools/upgrade/frame/UpgradePicture.h"

namespace upgradetest {
namespace {

struct SessionProbe : CSessionMenderDlg {
  SessionProbe(const CString& commandLine, const CString& root, const CString& appFolder)
      : CSessionMenderDlg(commandLine) {
    m_strDataRoot = root;
    m_strAppFolder = appFolder;
    RunLog().Open(root + _T("\\SessionSettings.log"));
  }
  using CSessionMenderDlg::WalkFiles;
};

std::u16string U(const std::string& text) { return win32::FromUtf8(text); }

class SessionMender : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    clients_ = FromTemplate("Main.emp", Root() / "csdb.qzr");
  }

  // The session's row: an open-display session on channel set Pulse.chs
  // with screens 1, 2 and 4, started from favourite Focus.fvr.
  void SessionRow(int client, int session, bool open = true, const std::string& favourite = "Focus.fvr") {
    Execute(clients_, {U("INSERT INTO Sessions (ClientID, SessionID, FileName, OpenSession, Screen1FileName, "
                         "Screen2FileName, Screen4FileName, FavouriteFileName) VALUES (" +
                         std::to_string(client) + ", " + std::to_string(session) + ", 'Pulse.chs', " +
                         (open ? "TRUE" : "FALSE") + ", 'A.scr', 'B.scr', 'D.scr', '" + favourite + "')")
                           .c_str()});
  }

  // The channel set, protocol 10, with the virtual channels the copy's
  // rows are matched to.
  fs::path ChannelSet() {
    const fs::path path = FromTemplate("ChannelSets.emp", Root() / "Channels" / "Pulse.chs");
    Execute(path, {u"INSERT INTO SetInfo (Description, NumberOfEncoders, EncoderID, ProtocolID) VALUES ('P', 1, 1, 10)",
                   u"INSERT INTO PhysicalChannels (PChannelNumber, Description, SensorType) VALUES (1, 'a', 1)",
                   u"INSERT INTO PhysicalChannels (PChannelNumber, Description, SensorType) VALUES (2, 'b', 999)",
                   u"INSERT INTO VirtualChannels (VChannelNumber, AlgorithmID, Input1, Input2) VALUES (101, 84, 1, 0)",
                   u"INSERT INTO VirtualChannels (VChannelNumber, AlgorithmID, Input1, Input2) VALUES (102, 102, 1, 0)",
                   u"INSERT INTO VirtualChannels (VChannelNumber, AlgorithmID, Input1, Input2) VALUES (103, 57, 1, 0)",
                   u"INSERT INTO VirtualChannels (VChannelNumber, AlgorithmID, Input1, Input2) VALUES (104, 63, 103, 0)",
                   u"INSERT INTO VirtualChannels (VChannelNumber, AlgorithmID, Input1, Input2) VALUES (105, 25, 1, 0)"});
    return path;
  }

  // A copy of an older layout: no tables of later versions, SessionSettings
  // empty, bands without their algorithm and selection, the rows of 34 and
  // 41 of older versions, a filter-coefficient count as an INTEGER.
  fs::path OldCopy(const std::string& folder, const char* channelSet = "Pulse.chs") {
    const fs::path path = FromTemplate("Settings.emp", Root() / "Clients" / folder / "Settings.dat");
    Execute(path, {U(std::string("INSERT INTO FileName (ChannelSetName) VALUES ('") + channelSet + "')").c_str(),
                   u"DROP TABLE GeneralConstants", u"DROP TABLE PhysChCriterions", u"DROP TABLE ScreenSeeds",
                   u"DROP TABLE VCSeeds", u"DROP TABLE SensorLocations", u"DELETE FROM SessionSettings",
                   u"ALTER TABLE SessionSettings DROP COLUMN AutoRejection",
                   u"ALTER TABLE SessionSettings DROP COLUMN VovuVererExportFileName",
                   u"ALTER TABLE ChannelBands DROP COLUMN AlgorithmID",
                   u"ALTER TABLE ChannelBands DROP COLUMN OptionSelection",
                   u"INSERT INTO ChannelBands (VChannelNumber, BandNumber, BandHCF) VALUES (106, 1, 12)",
                   u"INSERT INTO ChannelBands (VChannelNumber, BandNumber, BandHCF) VALUES (107, 1, 0)",
                   u"ALTER TABLE ODStatistics DROP COLUMN ItemIndex",
                   u"ALTER TABLE VCSettings DROP COLUMN NumberOfFilterCoefficients",
                   u"ALTER TABLE VCSettings ADD COLUMN NumberOfFilterCoefficients INTEGER",
                   u"INSERT INTO VCSettings (VChannelNumber, AlgorithmID, SettingGroup, Option, Coefficient1, "
                   u"Coefficient2) VALUES (101, 34, 0, 1, 5, 5)",
                   u"INSERT INTO VCSettings (VChannelNumber, AlgorithmID, SettingGroup) VALUES (109, 41, 0)",
                   u"INSERT INTO VCSettings (VChannelNumber, AlgorithmID, NumberOfFilterCoefficients) VALUES (103, 57, 3)",
                   u"INSERT INTO VCSettings (VChannelNumber, AlgorithmID, SettingGroup, Type, "
                   u"NumberOfFilterCoefficients) VALUES (104, 63, 10, 0, 0)",
                   u"INSERT INTO VCSettings (VChannelNumber, AlgorithmID, Option, [Order]) VALUES (105, 25, 2, 0)"});
    return path;
  }

  fs::path Favourite(int rows) {
    const fs::path path = FromTemplate("Presets.emp", Root() / "Presets" / "Focus.fvr");
    for (int row = 1; row <= rows; ++row)
      Execute(path, {U("INSERT INTO Rejection (Type, ChannelNumber, ThresholdValue) VALUES (1, " +
                       std::to_string(row) + ", 40)")
                         .c_str()});
    return path;
  }

  bool Upgrade(const fs::path& path, int client, int session, const CString& commandLine = _T("C"),
               const fs::path& programFolder = ProgramDir()) {
    SessionProbe dialog(commandLine, Windows(Root()), Windows(programFolder));
    EXPECT_TRUE(dialog.OpenRunDatabases());
    dialog.UpgradeSessionSettingsFile(Windows(path), {client, session});
    dialog.CloseRunDatabases();
    return !dialog.FileFailed();
  }

  std::string Log() const { return ReadFile(Root() / "SessionSettings.log"); }

  fs::path clients_;
};

TEST_F(SessionMender, MissingRunDatabaseIsOneLine) {
  const fs::path emptyProgramFolder = Root() / "NoProgram";
  fs::create_directories(emptyProgramFolder);
  struct Case {
    std::string what;
    bool withClients;
    fs::path programFolder;
    std::string line;
  } cases[] = {{"no unit database", true, emptyProgramFolder, "Cannot open file QZRUnit.dat\r\n"},
               {"no clients database", false, ProgramDir(), "Cannot open file csdb.qzr\r\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.withClients) fs::remove(clients_);
    SessionProbe dialog(CString(), Windows(Root()), Windows(c.programFolder));
    EXPECT_FALSE(dialog.OpenRunDatabases());
    EXPECT_EQ(Log(), c.line);
  }
}

// A unit database without its sensors leaves a new criteria table empty
// for a later run, and says so, also for a channel set without physical
// channels.
TEST_F(SessionMender, NoSensorsLeaveTheCriteriaEmpty) {
  const fs::path programFolder = Root() / "Program";
  fs::create_directories(programFolder);
  fs::copy_file(ProgramDir() / "QZRUnit.dat", programFolder / "QZRUnit.dat");
  Execute(programFolder / "QZRUnit.dat", {u"DROP TABLE Sensor"});
  SessionRow(7, 3);
  const fs::path channelSet = ChannelSet();
  Favourite(1);
  for (const bool withChannels : {true, false}) {
    SCOPED_TRACE(withChannels ? "with channels" : "without channels");
    if (!withChannels) Execute(channelSet, {u"DELETE FROM PhysicalChannels"});
    const fs::path copy = OldCopy("7/Sess0003");
    EXPECT_FALSE(Upgrade(copy, 7, 3, _T("C"), programFolder));
    EXPECT_EQ(Log(), "Cannot open Sensor recordset in database QZRUnit.dat\r\n");
    EXPECT_EQ(Column(copy, u"SELECT COUNT(*) FROM PhysChCriterions"), std::vector<std::string>{"0"});
  }
}

// The copy of the whole old layout: every table and column it lacked, the
// session's settings from its Sessions row, conditions from the favourite,
// bands and criteria, and its virtual-channel settings in the current
// form; it then passes the schema and settings check and carries the
// current trailer.
TEST_F(SessionMender, OldCopyComesBackCurrent) {
  SessionRow(7, 3);
  ChannelSet();
  Favourite(4);
  const fs::path copy = OldCopy("7/Sess0003");
  EXPECT_TRUE(Upgrade(copy, 7, 3));
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(CheckSessionFileTrailer(Windows(copy), false), trailerCurrent);

  EXPECT_EQ(Column(copy, u"SELECT ODChannelSetFileName || '|' || ODScreenNumber || '|' || ODScreen1FileName || '|' || "
                         u"ODScreen2FileName || '|' || ODScreen3FileName || '|' || COALESCE(ODScreen4FileName, '') || "
                         u"'|' || AutoRejection FROM SessionSettings"),
            std::vector<std::string>{"Pulse.chs|3|A.scr|B.scr|D.scr||0"});
  EXPECT_EQ(Column(copy, u"SELECT COUNT(DISTINCT RejectionID) || '/' || SUM(ChannelNumber) FROM Rejection"),
            std::vector<std::string>{"4/10"});
  EXPECT_EQ(Column(copy, u"SELECT VChannelNumber || ':' || AlgorithmID || ':' || OptionSelection FROM ChannelBands "
                         u"ORDER BY VChannelNumber"),
            (std::vector<std::string>{"106:82:0", "107:87:0"}));
  EXPECT_EQ(Column(copy, u"SELECT PChannelNumber || ':' || SensorID || ':' || CASE WHEN HighLimit > 0 THEN 'y' ELSE 'n' END "
                         u"FROM PhysChCriterions "
                         u"ORDER BY PChannelNumber"),
            (std::vector<std::string>{"1:1:y", "2:999:n"}));
  EXPECT_EQ(Column(copy, u"SELECT VChannelNumber || ' a' || AlgorithmID || ' g' || SettingGroup || ' t' || Type || ' o' "
                         u"|| Option || ' r' || [Order] || ' c' || CAST(Coefficient1 AS INTEGER) || '-' || "
                         u"CAST(Coefficient2 AS INTEGER) || ' n' || NumberOfFilterCoefficients FROM VCSettings "
                         u"ORDER BY VChannelNumber"),
            (std::vector<std::string>{"101 a84 g2 t0 o0 r0 c300-2000 n0", "102 a102 g2 t1 o0 r0 c300-2000 n0",
                                      "103 a57 g0 t0 o0 r0 c0-0 n3", "104 a63 g10 t2 o0 r0 c0-0 n248",
                                      "105 a25 g0 t0 o3 r1 c0-0 n0"}));
  EXPECT_EQ(ColumnType(copy, _T("[VCSettings]"), _T("NumberOfFilterCoefficients")), 2);

  g_strAppFolder = Windows(ProgramDir());
  g_strDataRoot = Windows(Root());
  CADODatabase clients;
  ASSERT_TRUE(clients.Open(Windows(clients_)));
  SetClientsDatabaseForChecks(&clients);
  EXPECT_TRUE(VerifySessionAlgorithmSettings(Windows(copy)));
  EXPECT_EQ(VerifyDatabaseSchema(templateSessionSettings, Windows(copy)), schemaMatches);
  for (const std::string& difference : SchemaDifferences(copy, "Settings.emp")) ADD_FAILURE() << difference;
  SetClientsDatabaseForChecks(nullptr);

  // A second run keeps the rows the first one made.
  const std::vector<std::string> rows = Column(copy, u"SELECT * FROM VCSettings ORDER BY VChannelNumber");
  EXPECT_TRUE(Upgrade(copy, 7, 3));
  EXPECT_EQ(Column(copy, u"SELECT * FROM VCSettings ORDER BY VChannelNumber"), rows);
  EXPECT_EQ(Column(copy, u"SELECT COUNT(*) FROM Rejection"), std::vector<std::string>{"4"});
}

// A session with conditions of its own keeps them; a script session's
// settings name its script; a favourite that is gone fails the copy.
TEST_F(SessionMender, RejectionFromTheFavouriteOnlyForASessionWithout) {
  SessionRow(2, 1, false);
  SessionRow(2, 2, true, "Gone.fvr");
  SessionRow(2, 4, true, "..\\Focus.fvr");
  Favourite(4);
  const fs::path own = OldCopy("2/Sess0001", "");
  Execute(own, {u"INSERT INTO Rejection (Type, ChannelNumber) VALUES (0, 9)"});
  EXPECT_TRUE(Upgrade(own, 2, 1));
  EXPECT_EQ(Column(own, u"SELECT ChannelNumber FROM Rejection"), std::vector<std::string>{"9"});
  EXPECT_EQ(Column(own, u"SELECT ScriptFileName || '|' || COALESCE(ODScreenNumber, 0) FROM SessionSettings"),
            std::vector<std::string>{"Pulse.chs|0"});

  for (const auto& [folder, session, favourite] :
       {std::tuple{"2/Sess0002", 2, "Gone.fvr"}, std::tuple{"2/Sess0004", 4, "..\\Focus.fvr"}}) {
    SCOPED_TRACE(folder);
    const fs::path gone = OldCopy(folder, "");
    EXPECT_FALSE(Upgrade(gone, 2, session));
    EXPECT_EQ(Log(), "Cannot open file " + win32::ToUtf8(Windows(Root()).GetString()) + "\\Presets\\" + favourite +
                         "\r\n");
    EXPECT_NE(CheckSessionFileTrailer(Windows(gone), false), trailerCurrent);
  }
}

// The old layout's Enabled goes, Scope and Bipolar come, and the first
// row's Enabled becomes the session's AutoRejection.
TEST_F(SessionMender, OldRejectionLayoutConverted) {
  const fs::path copy = OldCopy("5/Sess0001", "");
  Execute(copy, {u"ALTER TABLE Rejection DROP COLUMN Scope", u"ALTER TABLE Rejection DROP COLUMN Bipolar",
                 u"ALTER TABLE Rejection ADD COLUMN Enabled YESNO",
                 u"INSERT INTO Rejection (Type, ChannelNumber, Enabled) VALUES (1, 1, TRUE)",
                 u"INSERT INTO Rejection (Type, ChannelNumber, Enabled) VALUES (0, 2, FALSE)"});
  EXPECT_TRUE(Upgrade(copy, 5, 1));
  EXPECT_FALSE(HasColumn(copy, u"Rejection", u"Enabled"));
  EXPECT_EQ(Column(copy, u"SELECT ChannelNumber || ':' || (Scope <> 0) || ':' || (Bipolar <> 0) FROM Rejection "
                         u"ORDER BY ChannelNumber"),
            (std::vector<std::string>{"1:-1:-1", "2:-1:0"}));
  // Yes/No values come as -1 and 0 in expressions, as "T" and "F" alone.
  EXPECT_EQ(Column(copy, u"SELECT AutoRejection FROM SessionSettings"), std::vector<std::string>{"T"});
}

// An old layout that lacks one of its columns is no old layout to convert:
// the copy is left as it is and the run says so.
TEST_F(SessionMender, MalformedOldRejectionLayoutLeftAsItIs) {
  const fs::path copy = OldCopy("5/Sess0003", "");
  Execute(copy, {u"ALTER TABLE Rejection DROP COLUMN Scope", u"ALTER TABLE Rejection DROP COLUMN Bipolar",
                 u"ALTER TABLE Rejection DROP COLUMN ThresholdValue", u"ALTER TABLE Rejection ADD COLUMN Enabled YESNO",
                 u"INSERT INTO Rejection (Type, ChannelNumber, Enabled) VALUES (1, 1, TRUE)"});
  EXPECT_FALSE(Upgrade(copy, 5, 3));
  EXPECT_EQ(Log().rfind("Cannot open Rejection recordset in database ", 0), 0u) << Log();
  EXPECT_TRUE(HasColumn(copy, u"Rejection", u"Enabled"));
  EXPECT_FALSE(HasColumn(copy, u"Rejection", u"Scope"));
  EXPECT_NE(CheckSessionFileTrailer(Windows(copy), false), trailerCurrent);
}

// Scope is made in the type and size of the Enabled it replaces.
TEST_F(SessionMender, ScopeTakesTheTypeAndSizeOfEnabled) {
  const fs::path copy = OldCopy("5/Sess0002", "");
  Execute(copy, {u"ALTER TABLE Rejection DROP COLUMN Scope", u"ALTER TABLE Rejection ADD COLUMN Enabled VARCHAR(7)"});
  Upgrade(copy, 5, 2);
  CADODatabase database;
  ASSERT_TRUE(database.Open(Windows(copy)));
  CADORecordset rows(&database);
  rows.Open(CADORecordset::openTable, _T("[Rejection]"), true);
  TADOFieldInfo scope;
  ASSERT_TRUE(rows.GetFieldInfo(_T("Scope"), &scope));
  EXPECT_EQ(scope.m_nType, 202);
  EXPECT_EQ(scope.m_lSize, 7);
}

// Without its channel set (none named, a name reaching out of Channels, or
// a file that is not there) a copy keeps the rows that only the channel set
// could repair, and its criteria table stays empty.
TEST_F(SessionMender, CopyWithoutItsChannelSetSkipsTheChannelSteps) {
  ChannelSet();
  for (const char* name : {"", "..\\Channels\\Pulse.chs", "Missing.chs"}) {
    SCOPED_TRACE(name);
    const fs::path copy = OldCopy("6/Sess0001", name);
    EXPECT_TRUE(Upgrade(copy, 6, 1));
    EXPECT_EQ(Column(copy, u"SELECT AlgorithmID FROM VCSettings WHERE VChannelNumber = 101"),
              std::vector<std::string>{"34"});
    EXPECT_EQ(Column(copy, u"SELECT COUNT(*) FROM VCSettings WHERE AlgorithmID = 41"), std::vector<std::string>{"0"});
    EXPECT_EQ(Column(copy, u"SELECT COUNT(*) FROM PhysChCriterions"), std::vector<std::string>{"0"});
  }
}

// A copy whose channel set an earlier installation left in Jet's own
// format: the channel set is converted and the copy gets its channel steps.
TEST_F(SessionMender, ChannelSetInJetFormatIsConverted) {
  const fs::path set = ChannelSet();
  testsupport::JetFileWriter writer(testsupport::JetVersion::Jet4);
  for (const auto& table : testsupport::JetTablesOf(win32::WindowsPath(set.string()))) writer.AddTable(table);
  writer.Write(set.string());
  const fs::path copy = OldCopy("8/Sess0001");
  EXPECT_TRUE(Upgrade(copy, 8, 1));
  EXPECT_EQ(Column(copy, u"SELECT AlgorithmID FROM VCSettings WHERE VChannelNumber = 101"),
            std::vector<std::string>{"84"});
  EXPECT_EQ(ReadFile(set).compare(0, 15, "SQLite format 3"), 0);
}

// Three old records become 72 bytes the event store reads; an empty file
// goes without a new one; a failed write keeps the old file.
TEST_F(SessionMender, SegmentsConverted) {
  const fs::path folder = Root() / "Clients" / "1" / "Sess0001";
  fs::create_directories(folder);
  const double old[] = {1, 2, 5, 7, 10, 12.5};
  WriteFile(folder / "Segments.dat", std::string(reinterpret_cast<const char*>(old), sizeof old));
  CSessionMenderDlg::ConvertSessionSegments(Windows(folder));
  EXPECT_FALSE(fs::exists(folder / "Segments.dat"));
  ASSERT_EQ(fs::file_size(folder / "ChannelSegments.dat"), 72u);
  ClearSessionSegmentList();
  LoadSessionSegmentsFile(Windows(folder / "ChannelSegments.dat"));
  EXPECT_EQ(GetSessionSegmentCount(), 3);
  EXPECT_EQ(CountChannelSegments(-1), 3);
  ClearSessionSegmentList();

  WriteFile(folder / "Segments.dat", "");
  CSessionMenderDlg::ConvertSessionSegments(Windows(folder));
  EXPECT_FALSE(fs::exists(folder / "Segments.dat"));
  EXPECT_EQ(fs::file_size(folder / "ChannelSegments.dat"), 72u);

  WriteFile(folder / "Segments.dat", std::string(reinterpret_cast<const char*>(old), 16));
  SetSessionFileWriteHook([](const CString&) { return false; });
  CSessionMenderDlg::ConvertSessionSegments(Windows(folder));
  SetSessionFileWriteHook(nullptr);
  EXPECT_TRUE(fs::exists(folder / "Segments.dat"));
  EXPECT_EQ(fs::file_size(folder / "ChannelSegments.dat"), 72u);
}

// An old segment file that cannot be read is never deleted: it is kept
// aside with what it holds, and the run's log names both names.
TEST_F(SessionMender, AnUnreadableSegmentFileIsKeptAsideAndLogged) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"a folder in its place", [](const fs::path& old) { WriteFile(old / "inside.bin", "segments"); }},
      {"a link to nothing", [](const fs::path& old) { fs::create_symlink("gone.dat", old); }},
  };
  int session = 1;
  for (const Case& c : cases) {
    const fs::path folder = Root() / "Clients" / "1" / ("Sess000" + std::to_string(session++));
    fs::create_directories(folder);
    c.make(folder / "Segments.dat");
    const CString line = CSessionMenderDlg::ConvertSessionSegments(Windows(folder));
    const std::string old = win32::ToUtf8(Windows(folder / "Segments.dat").GetString());
    EXPECT_EQ(win32::ToUtf8(line.GetString()), "Cannot read file " + old + ", kept as " + old + ".unreadable\n")
        << c.what;
    EXPECT_TRUE(fs::exists(fs::symlink_status(folder / "Segments.dat.unreadable"))) << c.what;
    EXPECT_FALSE(fs::exists(folder / "ChannelSegments.dat")) << c.what;
  }
  EXPECT_EQ(ReadFile(Root() / "Clients/1/Sess0001/Segments.dat.unreadable/inside.bin"), "segments");

  // The program's run logs the line and ends as a run with failures.
  const fs::path walked = Root() / "Clients" / "2" / "Sess0001";
  WriteFile(walked / "Segments.dat" / "inside.bin", "segments");
  EXPECT_EQ(Run("SessionMender"), 1);
  const std::string old = win32::ToUtf8(Windows(walked / "Segments.dat").GetString());
  EXPECT_NE(Log().find("Cannot read file " + old + ", kept as " + old + ".unreadable"), std::string::npos) << Log();
  EXPECT_EQ(ReadFile(walked / "Segments.dat.unreadable" / "inside.bin"), "segments");
}

// The program as Runbridge starts it walks every client's sessions; with a
// copy's path it upgrades that copy alone, its session told by the path.
TEST_F(SessionMender, ProgramWalksOrUpgradesOneCopy) {
  SessionRow(7, 3);
  SessionRow(7, 10001);
  ChannelSet();
  Favourite(2);
  const fs::path walked = OldCopy("7/Sess0003");
  const double old[] = {1, 2};
  WriteFile(Root() / "Clients/7/Sess0003/Segments.dat", std::string(reinterpret_cast<const char*>(old), sizeof old));
  EXPECT_EQ(Run("SessionMender"), 0);
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(CheckSessionFileTrailer(Windows(walked), false), trailerCurrent);
  EXPECT_EQ(fs::file_size(Root() / "Clients/7/Sess0003/ChannelSegments.dat"), 24u);
  EXPECT_EQ(Column(walked, u"SELECT COUNT(*) FROM Rejection"), std::vector<std::string>{"2"});

  const fs::path alone = OldCopy("7/Sess10001");
  WriteFile(Root() / "Clients/7/Sess10001/Segments.dat", std::string(reinterpret_cast<const char*>(old), sizeof old));
  EXPECT_EQ(Run("SessionMender", {win32::ToUtf8(Windows(alone).GetString())}), 0);
  EXPECT_EQ(CheckSessionFileTrailer(Windows(alone), false), trailerCurrent);
  EXPECT_EQ(Column(alone, u"SELECT ODScreenNumber FROM SessionSettings"), std::vector<std::string>{"3"});
  EXPECT_TRUE(fs::exists(Root() / "Clients/7/Sess10001/Segments.dat")) << "a one-file run converts no segments";

  EXPECT_EQ(Run("SessionMender", {win32::ToUtf8(Windows(Root() / "Clients/7/Sess0003/SettingsTemp.dat").GetString())}),
            2);
}

// The progress counts the settings copies, not the segment files converted
// on the way: two copies and three segment files make a total of two.
TEST_F(SessionMender, ProgressCountsTheCopiesOnly) {
  for (const char* folder : {"7/Sess0003", "7/Sess0004", "8/Sess0001"}) {
    fs::create_directories(Root() / "Clients" / folder);
    WriteFile(Root() / "Clients" / folder / "Segments.dat", "");
  }
  FromTemplate("Settings.emp", Root() / "Clients/7/Sess0003/Settings.dat");
  FromTemplate("Settings.emp", Root() / "Clients/8/Sess0001/Settings.dat");
  SessionProbe probe(CString(), Windows(Root()), Windows(ProgramDir()));
  const std::vector<UpgradeWalkFile> files = probe.WalkFiles();
  EXPECT_EQ(files.size(), 5u);
  int counted = 0;
  for (const UpgradeWalkFile& file : files) {
    counted += file.counted;
    EXPECT_EQ(file.counted, file.kind != CSessionMenderDlg::kSegmentsEntry) << CString(file.path);
  }
  EXPECT_EQ(counted, 2);
}

// SessionMender's dialog has its own small picture at the top left corner:
// the drum fits in a square of about 20 dialog units (30 pixels or so), not
// the frame's 63 x 54 units.
TEST_F(SessionMender, DialogShowsItsSmallPicture) {
  ChannelSet();
  Favourite(2);
  for (int i = 1; i <= 12; ++i) {
    char folder[32];
    std::snprintf(folder, sizeof folder, "7/Sess%04d", i);
    SessionRow(7, i);
    OldCopy(folder);
  }
  testx::XvfbServer server;
  HeldInstanceLock instanceLock(Root() / "SessionSettings.log.lock");
  testx::ChildProcess child((ProgramDir() / "SessionMender").string());
  int drumPixels = 0, width = 0, height = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!child.WaitFor(std::chrono::milliseconds(40)) && std::chrono::steady_clock::now() < deadline) {
    const display::ScreenCapture shot = display::ScreenCapture::Take();
    int pixels = 0, left = shot.Width(), right = -1, top = shot.Height(), bottom = -1;
    for (int y = 0; y < shot.Height(); ++y)
      for (int x = 0; x < shot.Width(); ++x) {
        if (shot.At(x, y) != kUpgradePictureDrum) continue;
        ++pixels;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    if (pixels > 50) instanceLock.Release();
    if (pixels > drumPixels) {
      drumPixels = pixels;
      width = right - left + 1;
      height = bottom - top + 1;
      fs::create_directories(AURELON_RENDER_DIR);
      shot.SavePng(fs::path(AURELON_RENDER_DIR) / "SessionMender.png");
    }
  }
  instanceLock.Release();
  EXPECT_GT(drumPixels, 50) << "no picture on the screen";
  EXPECT_LE(width, 40);
  EXPECT_LE(height, 40);
  EXPECT_EQ(child.WaitFor(std::chrono::seconds(60)), 0);
  EXPECT_EQ(Log(), "");
}

}  // namespace
}  // namespace upgradetest
