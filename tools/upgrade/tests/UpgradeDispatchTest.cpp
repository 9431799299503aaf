// The data-file check as the main program runs it, with the real upgrade
// utilities of the program folder: an outdated script, session script copy
// or favourite is brought up to date by its utility and EngineMender, then
// opens with the current marked trailer and the current schema.
#include <unistd.h>

#include "JetFixtures.h"
#include "OldScreens.h"
#include "UpgradeTestSupport.h"
#include "datafiles/AlgorithmSettingsCheck.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SchemaVerification.h"
#include "win32/Responder.h"

namespace upgradetest {
namespace {

// One kind of file the dispatch hands to a utility.
struct DispatchKind {
  const char* name;
  const char* templateName;
  const char* relativePath;  // below the data root
  int schemaKind;
  uint32_t tag;
  uint32_t blockSize;
  uint32_t version;
  const char* log;
  // Statements that bring a file from the template back to an older layout.
  std::vector<const char16_t*> older;
};

const DispatchKind kKinds[] = {
    {"script", "Protocols.emp", "Scripts/Evening.prt", templateScript, kScriptTrailerTag, 2088, kScriptVersion,
     "scripts.log",
     {u"INSERT INTO Protocol (Description) VALUES ('Evening')",
      u"INSERT INTO Step (ActivityNumber, StepNumber) VALUES (1, 1)",
      u"ALTER TABLE Protocol DROP COLUMN Category", u"ALTER TABLE Protocol DROP COLUMN VovuVererAutoLaunch",
      u"ALTER TABLE Step DROP COLUMN StepEndEventType", u"ALTER TABLE Activity DROP COLUMN ShowContinueRepeat",
      u"ALTER TABLE Statistic ALTER COLUMN ChannelDescription VARCHAR(40)", u"DROP TABLE InterStepStatistics"}},
    {"session script copy", "Protocol.emp", "Clients/Ana/Session 1/Protocol.dat", templateSessionScript,
     kSessionTrailerTag, 12, kSessionScriptVersion, "session_script.log",
     {u"INSERT INTO ProtocolInfo (ProtocolFileName) VALUES ('Gone.prt')",
      u"INSERT INTO PromptDurations (ActivityNumber, StepNumber, PromptNumber, TextPrompt) VALUES (1, 1, 1, 'In')",
      u"ALTER TABLE StepDurations DROP COLUMN ScreenName", u"ALTER TABLE PromptDurations DROP COLUMN ScreenName",
      u"ALTER TABLE PromptDurations ALTER COLUMN TextPrompt VARCHAR(255)"}},
    {"favourite", "Presets.emp", "Presets/Focus.fvr", templateFavourite, kFavouriteTrailerTag, 1572,
     kFavouriteVersion, "presets.log",
     {u"INSERT INTO PresetInfo (Description) VALUES ('Focus')",
      u"ALTER TABLE Rejection DROP COLUMN Scope", u"ALTER TABLE Rejection DROP COLUMN Bipolar",
      u"ALTER TABLE Rejection ADD COLUMN Enabled YESNO", u"INSERT INTO Rejection (ChannelNumber, Enabled) VALUES (2, TRUE)",
      u"ALTER TABLE PresetInfo DROP COLUMN SuiteName", u"ALTER TABLE ODStatistics DROP COLUMN ItemIndex"}},
    {"channel set", "ChannelSets.emp", "Channels/Pulse.chs", templateChannelSet, kChannelSetTrailerTag, 1580,
     kChannelSetVersion, "channels.log",
     {u"INSERT INTO SetInfo (Description, NumberOfEncoders, EncoderID, ProtocolID) VALUES ('Pulse', 1, 4, 1)",
      u"INSERT INTO PhysicalChannels (PChannelNumber, Description, SensorType) VALUES (1, 'EEG', 1)",
      u"INSERT INTO VirtualChannels (VChannelNumber, AlgorithmID, Input1, Input2) VALUES (101, 34, 1, 0)",
      u"INSERT INTO VirtualChannels (VChannelNumber, AlgorithmID, Input1, Input2) VALUES (102, 57, 1, 0)",
      u"INSERT INTO VirtualChannels (VChannelNumber, AlgorithmID, Input1, Input2) VALUES (103, 63, 102, 0)",
      u"INSERT INTO AlgorithmSettings (VChannelNumber, NumberOfFilterCoefficients) VALUES (102, 3)",
      u"INSERT INTO AlgorithmSettings (VChannelNumber, SettingGroup, Type) VALUES (103, 4, 1)",
      u"ALTER TABLE SetInfo DROP COLUMN DateModified", u"ALTER TABLE SetInfo DROP COLUMN SuiteName",
      u"DROP TABLE GeneralConstants", u"DROP TABLE ArrayItemColors", u"DROP TABLE ChannelBands",
      u"ALTER TABLE PhysicalChannels DROP COLUMN SamplingRate", u"ALTER TABLE VirtualChannels DROP COLUMN SamplingRate",
      u"ALTER TABLE VirtualChannels DROP COLUMN InputSamplingRate"}},
    {"session settings copy", "Settings.emp", "Clients/7/Sess0003/Settings.dat", templateSessionSettings,
     kSessionTrailerTag, 12, kSessionSettingsVersion, "SessionSettings.log",
     {u"DROP TABLE GeneralConstants", u"DROP TABLE PhysChCriterions", u"DROP TABLE SensorLocations",
      u"ALTER TABLE SessionSettings DROP COLUMN AutoRejection", u"ALTER TABLE ChannelBands DROP COLUMN AlgorithmID",
      u"ALTER TABLE Rejection DROP COLUMN Bipolar", u"ALTER TABLE ODStatistics DROP COLUMN ItemIndex",
      u"INSERT INTO VCSettings (VChannelNumber, AlgorithmID, SettingGroup, Type) VALUES (101, 28, 0, 1)",
      u"INSERT INTO VCSettings (VChannelNumber, AlgorithmID) VALUES (102, 41)"}},
};

// The forms an outdated file comes in: no trailer, an older version, an
// older version with the engine mark.
enum class Age { NoTrailer, Older, OlderMarked };

class UpgradeDispatch : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    // The main program runs from its program folder, beside the utilities.
    static const bool started = [] {
      ::chdir(AURELON_PROGRAM_DIR);
      g_strAppFolder = GetProgramFolderText();
      return LoadLanguageLibrary(_T("AurelonLang.dll"));
    }();
    ASSERT_TRUE(started);
    TCHAR root[MAX_PATH] = {};
    ASSERT_EQ(GetCommonDataFolder(MAX_PATH, root), 1);
    g_strDataRoot = root;
    g_nShowAutoModifyMessage = 1;
    g_bSessionStartPending = false;
    g_bAutoModifyDeclined = false;
    g_nFillingFileList = 0;
    // The clients database SessionMender and the session check read, with
    // the row of the session copies' session.
    const fs::path clients = FromTemplate("Main.emp", Root() / "csdb.qzr");
    Execute(clients, {u"INSERT INTO Sessions (ClientID, SessionID, FileName) VALUES (7, 3, 'Pulse.chs')"});
    ASSERT_TRUE(clients_.Open(Windows(clients)));
    SetClientsDatabaseForChecks(&clients_);
  }

  void TearDown() override {
    SetClientsDatabaseForChecks(nullptr);
    clients_.Close();
    DataRootTest::TearDown();
  }

  CADODatabase clients_;

  fs::path Make(const DispatchKind& kind, Age age) {
    const fs::path path = FromTemplate(kind.templateName, Root() / kind.relativePath);
    CADODatabase database;
    EXPECT_TRUE(database.Open(Windows(path)));
    for (const char16_t* sql : kind.older) database.Execute(sql);
    database.Close();
    if (age != Age::NoTrailer) AppendBlock(path, kind, 500000 + (age == Age::OlderMarked ? kCurrentEngineMark : 0));
    return path;
  }

  // The same file as an earlier installation left it in Jet's own format,
  // the block (if any) behind its pages.
  static void RewriteAsJet(const fs::path& path, testsupport::JetVersion version) {
    testsupport::JetFileWriter writer(version);
    for (const auto& table : testsupport::JetTablesOf(win32::WindowsPath(path.string()))) writer.AddTable(table);
    writer.Write(path.string());
  }

  static void AppendBlock(const fs::path& path, const DispatchKind& kind, uint32_t version) {
    std::string block(kind.blockSize, '\0');
    const uint32_t header[3] = {kind.tag, kind.blockSize, version};
    std::memcpy(block.data(), header, sizeof header);
    WriteFile(path, ReadFile(path) + block);
  }

  // Opens the file as the main program does; the message boxes it showed.
  std::vector<std::u16string> Open(const fs::path& path, bool expectOpen) {
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    CADODatabase database;
    EXPECT_EQ(OpenDataFile(database, Windows(path)), expectOpen);
    std::vector<std::u16string> boxes;
    for (const win32::ModalRequest& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox) boxes.push_back(request.text);
    return boxes;
  }
};

// Each kind is a test of its own: its three ages run a utility and
// EngineMender each, whose start timers make the kind's run long.
class UpgradeDispatchOfKind : public UpgradeDispatch, public ::testing::WithParamInterface<size_t> {};

TEST_P(UpgradeDispatchOfKind, OutdatedFilesComeBackCurrent) {
  const DispatchKind& kind = kKinds[GetParam()];
  for (Age age : {Age::NoTrailer, Age::Older, Age::OlderMarked}) {
    SCOPED_TRACE(std::string(kind.name) + " of age " + std::to_string(static_cast<int>(age)));
    const fs::path path = Make(kind, age);
    EXPECT_TRUE(Open(path, true).empty());
    const TrailerHeader trailer = LastBlock(path, kind.blockSize);
    EXPECT_EQ(trailer.tag, kind.tag);
    EXPECT_EQ(trailer.version, kCurrentEngineMark + kind.version);
    EXPECT_EQ(VerifyDatabaseSchema(kind.schemaKind, Windows(path)), schemaMatches);
    EXPECT_EQ(ReadFile(Root() / kind.log), "");
    EXPECT_EQ(ReadFile(Root() / "versions.log"), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, UpgradeDispatchOfKind, ::testing::Range<size_t>(0, std::size(kKinds)),
                         [](const ::testing::TestParamInfo<size_t>& info) { return "Kind" + std::to_string(info.index); });

// Files in Jet's own format are outdated whatever their block says: each is
// converted, upgraded by its utility when it has one, and opens current.
TEST_F(UpgradeDispatch, JetFilesComeBackCurrent) {
  using testsupport::JetVersion;
  struct JetCase {
    const char* what;
    const DispatchKind& kind;
    Age age;
    bool marked;  // the current version with the mark
    JetVersion version;
  };
  const JetCase cases[] = {{"current marked Jet 4 script", kKinds[0], Age::NoTrailer, true, JetVersion::Jet4},
                           {"old Jet 3 favourite", kKinds[2], Age::Older, false, JetVersion::Jet3},
                           {"Jet 4 session script copy without block", kKinds[1], Age::NoTrailer, false,
                            JetVersion::Jet4},
                           {"old Jet 4 channel set", kKinds[3], Age::Older, false, JetVersion::Jet4},
                           {"Jet 4 session settings copy without block", kKinds[4], Age::NoTrailer, false,
                            JetVersion::Jet4}};
  for (const JetCase& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path path = c.marked ? FromTemplate(c.kind.templateName, Root() / c.kind.relativePath)
                                   : Make(c.kind, Age::NoTrailer);
    if (c.marked) Execute(path, {c.kind.older.front()});
    RewriteAsJet(path, c.version);
    if (c.marked || c.age == Age::Older)
      AppendBlock(path, c.kind, c.marked ? kCurrentEngineMark + c.kind.version : 500000);
    EXPECT_TRUE(Open(path, true).empty());
    EXPECT_EQ(ReadFile(path).compare(0, 15, "SQLite format 3"), 0);
    const TrailerHeader trailer = LastBlock(path, c.kind.blockSize);
    EXPECT_EQ(trailer.tag, c.kind.tag);
    EXPECT_EQ(trailer.version, kCurrentEngineMark + c.kind.version);
    EXPECT_EQ(VerifyDatabaseSchema(c.kind.schemaKind, Windows(path)), schemaMatches);
    EXPECT_EQ(ReadFile(Root() / c.kind.log), "");
    EXPECT_EQ(ReadFile(Root() / "versions.log"), "");
  }
}

// Old screens, and one in Jet's own format, go through ScreenMender and
// EngineMender and open current: every table read by its record class.
// Each case is a test of its own, for the two utilities' runs it costs.
struct OldScreenCase {
  const char* what;
  std::optional<uint32_t> version;
  bool jet;
};

class UpgradeDispatchOfOldScreen : public UpgradeDispatch, public ::testing::WithParamInterface<OldScreenCase> {};

TEST_P(UpgradeDispatchOfOldScreen, ComesBackCurrent) {
  const OldScreenCase& c = GetParam();
  SCOPED_TRACE(c.what);
  const fs::path path = Root() / "Screens" / "Set" / "Old.scr";
  for (const std::string& failure : MakeOldScreen(ProgramDir() / "Screens.emp", path)) ADD_FAILURE() << failure;
  if (c.jet) RewriteAsJet(path, testsupport::JetVersion::Jet4);
  if (c.version) {
    std::string block(2084, '\0');
    const uint32_t header[3] = {kScreenTrailerTag, 2084, *c.version};
    std::memcpy(block.data(), header, sizeof header);
    WriteFile(path, ReadFile(path) + block);
  }
  EXPECT_TRUE(Open(path, true).empty());
  const TrailerHeader trailer = LastBlock(path, 2084);
  EXPECT_EQ(trailer.tag, kScreenTrailerTag);
  EXPECT_EQ(trailer.version, kCurrentEngineMark + kUpgradedScreenVersion);
  EXPECT_EQ(VerifyDatabaseSchema(templateScreen, Windows(path)), schemaMatches);
  EXPECT_GT(ExpectRecordsLoad(path), 50);
  EXPECT_EQ(ReadFile(Root() / "screens.log"), "");
  EXPECT_EQ(ReadFile(Root() / "versions.log"), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, UpgradeDispatchOfOldScreen,
                         ::testing::Values(OldScreenCase{"no trailer", std::nullopt, false},
                                           OldScreenCase{"older", 500000, false},
                                           OldScreenCase{"older marked", kCurrentEngineMark + 500000, false},
                                           OldScreenCase{"Jet 4 without trailer", std::nullopt, true}),
                         [](const ::testing::TestParamInfo<OldScreenCase>& info) {
                           return "Case" + std::to_string(info.index);
                         });

// A file that no utility upgrades is converted in place under the same
// question, and opens.
TEST_F(UpgradeDispatch, JetLabelsFileConvertedInPlace) {
  const fs::path path = FromTemplate("Labels.emp", Root() / "Labels.dat");
  RewriteAsJet(path, testsupport::JetVersion::Jet4);
  EXPECT_TRUE(Open(path, true).empty());
  EXPECT_EQ(ReadFile(path).compare(0, 15, "SQLite format 3"), 0);
  EXPECT_EQ(VerifyDatabaseSchema(templateLabels, Windows(path)), schemaMatches);
}

// A current file with the mark runs no utility: its bytes stay as they are.
TEST_F(UpgradeDispatch, CurrentMarkedFileLeftAlone) {
  for (const DispatchKind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    const fs::path path = FromTemplate(kind.templateName, Root() / kind.relativePath);
    AppendBlock(path, kind, kCurrentEngineMark + kind.version);
    const std::string bytes = ReadFile(path);
    EXPECT_TRUE(Open(path, true).empty());
    EXPECT_TRUE(ReadFile(path) == bytes);
    EXPECT_FALSE(fs::exists(Root() / kind.log));
  }
}

// A damaged file, Jet's or ours, ends in the failure report, stays as it
// was and is named in its utility's log.
TEST_F(UpgradeDispatch, DamagedFileReportedAndUntouched) {
  for (const DispatchKind& kind : kKinds) {
    for (bool jet : {false, true}) {
      SCOPED_TRACE(std::string(kind.name) + (jet ? " in Jet's format" : ""));
      const fs::path path = Root() / kind.relativePath;
      std::string damaged(5000, 'd');
      if (jet) {
        RewriteAsJet(FromTemplate(kind.templateName, path), testsupport::JetVersion::Jet4);
        damaged = ReadFile(path);
        std::fill(damaged.begin() + 2 * 4096, damaged.begin() + 3 * 4096, '\0');  // its catalogue
      }
      WriteFile(path, damaged);
      if (jet) AppendBlock(path, kind, kCurrentEngineMark + kind.version);
      const std::string bytes = ReadFile(path);
      fs::remove(Root() / kind.log);
      const std::vector<std::u16string> boxes = Open(path, false);
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_NE(boxes[0].find(Windows(path).GetString()), std::u16string::npos);
      EXPECT_TRUE(ReadFile(path) == bytes);
      EXPECT_NE(ReadFile(Root() / kind.log).find(win32::ToUtf8(Windows(path).GetString())), std::string::npos);
    }
  }
}

// An outdated client database goes to SettingsMender and then, as every
// upgraded file, to EngineMender: it opens current, both logs empty.
TEST_F(UpgradeDispatch, OutdatedClientDatabaseOpensAfterSettingsMenderAndEngineMender) {
  const fs::path path = FromTemplate("Main.emp", Root() / "csdb.qzr");
  Execute(path, {u"INSERT INTO Settings (ClinicLabel) VALUES ('Calm')", u"ALTER TABLE Settings DROP COLUMN VideoSound",
                 u"ALTER TABLE Sessions DROP COLUMN IsReported"});
  ASSERT_NE(VerifyDatabaseSchema(templateClients, Windows(path)), schemaMatches);
  EXPECT_TRUE(Open(path, true).empty());
  EXPECT_EQ(VerifyDatabaseSchema(templateClients, Windows(path)), schemaMatches);
  EXPECT_EQ(Column(path, u"SELECT ClinicLabel FROM Settings"), std::vector<std::string>{"Calm"});
  EXPECT_EQ(ReadFile(Root() / "settings.log"), "");
  EXPECT_TRUE(fs::exists(Root() / "settings.log"));
  EXPECT_EQ(ReadFile(Root() / "versions.log"), "");
  EXPECT_TRUE(fs::exists(Root() / "versions.log"));
}

}  // namespace
}  // namespace upgradetest
