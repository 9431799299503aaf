// ScreenMender on old screens made from the template: which files a run
// visits, what an upgraded screen holds, and what a failure leaves.
#include <unistd.h>

#include "../screenmender/CScreenMenderDlg.h"
#include "OldScreens.h"
#include "UpgradeTestSupport.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/Folders.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SchemaVerification.h"

namespace upgradetest {
namespace {

constexpr size_t kScreenBlock = 2084;

class ScreenMender : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    g_strAppFolder = CString(win32::WindowsPath(ProgramDir().string()).c_str());
    TCHAR root[MAX_PATH] = {};
    ASSERT_EQ(GetCommonDataFolder(MAX_PATH, root), 1);
    g_strDataRoot = root;
  }

  fs::path Log() const { return Root() / "screens.log"; }

  fs::path OldScreen(const fs::path& relative, std::optional<uint32_t> version) {
    const fs::path path = Root() / relative;
    for (const std::string& failure : MakeOldScreen(ProgramDir() / "Screens.emp", path)) ADD_FAILURE() << failure;
    if (version) AppendBlock(path, *version);
    return path;
  }

  static void AppendBlock(const fs::path& path, uint32_t version) {
    std::string block(kScreenBlock, '\0');
    const uint32_t header[3] = {kScreenTrailerTag, kScreenBlock, version};
    std::memcpy(block.data(), header, sizeof header);
    WriteFile(path, ReadFile(path) + block);
  }

  static std::vector<std::string> SchemaDifferences(const fs::path& path) {
    return upgradetest::SchemaDifferences(path, "Screens.emp");
  }
};

TEST_F(ScreenMender, OutdatedScreensComeBackCurrent) {
  const std::optional<uint32_t> versions[] = {std::nullopt, kScreenVersion, kCurrentEngineMark + kScreenVersion};
  for (const auto& version : versions) {
    SCOPED_TRACE(version ? std::to_string(*version) : "no trailer");
    const fs::path path = OldScreen("Screens/Set/Old.scr", version);
    EXPECT_EQ(Run("ScreenMender"), 0);
    EXPECT_EQ(ReadFile(Log()), "");
    const TrailerHeader trailer = LastBlock(path, kScreenBlock);
    EXPECT_EQ(trailer.tag, kScreenTrailerTag);
    EXPECT_EQ(trailer.version, kCurrentEngineMark + kUpgradedScreenVersion);
    EXPECT_EQ(VerifyDatabaseSchema(templateScreen, Windows(path)), schemaMatches);
    for (const std::string& difference : SchemaDifferences(path)) ADD_FAILURE() << "schema: " << difference;
    EXPECT_GT(ExpectRecordsLoad(path), 50);
  }
}

// Screens made before screen templates have no [InputConnections]: old or
// only unstamped, they come back current without it.
TEST_F(ScreenMender, ScreensWithoutInputConnectionsComeBackCurrentWithoutIt) {
  const std::optional<uint32_t> versions[] = {std::nullopt, kScreenVersion};
  for (const auto& version : versions) {
    SCOPED_TRACE(version ? std::to_string(*version) : "no trailer");
    const fs::path path = Root() / "Screens/Set/Before.scr";
    for (const std::string& failure : MakeOldScreen(ProgramDir() / "Screens.emp", path)) ADD_FAILURE() << failure;
    {
      CADODatabase database;
      ASSERT_TRUE(database.Open(Windows(path)));
      ASSERT_TRUE(database.Execute(_T("DROP TABLE InputConnections")));
    }
    if (version) AppendBlock(path, *version);
    EXPECT_EQ(Run("ScreenMender"), 0);
    EXPECT_EQ(ReadFile(Log()), "");
    EXPECT_EQ(LastBlock(path, kScreenBlock).version, kCurrentEngineMark + kUpgradedScreenVersion);
    EXPECT_EQ(VerifyDatabaseSchema(templateScreen, Windows(path)), schemaMatches);
    for (const std::string& difference : SchemaDifferences(path)) ADD_FAILURE() << "schema: " << difference;
    EXPECT_GT(ExpectRecordsLoad(path), 50);
  }
}


// Files of a current layout without a trailer, in the places a walk looks
// and the places it does not.
TEST_F(ScreenMender, WalkVisitsScreensOneLevelDeepThenTemplates) {
  const char* const visited[] = {"Screens/A.scr", "Screens/Bscr", "Screens/Sub/C.scr", "ScreenTemplates/F.stl"};
  const char* const passed[] = {"Screens/Sub/Deep/D.scr", "Screens/E.stl", "ScreenTemplates/Sub/G.stl",
                                "ScreenTemplates/H.scr"};
  for (const char* file : visited) FromTemplate("Screens.emp", Root() / file);
  for (const char* file : passed) FromTemplate("Screens.emp", Root() / file);
  EXPECT_EQ(Run("ScreenMender"), 0);
  EXPECT_EQ(ReadFile(Log()), "");
  for (const char* file : visited) EXPECT_EQ(LastBlock(Root() / file, kScreenBlock).tag, kScreenTrailerTag) << file;
  for (const char* file : passed) EXPECT_NE(LastBlock(Root() / file, kScreenBlock).tag, kScreenTrailerTag) << file;
}

// The walk's names and numbering, seen from inside: display names carry the
// subfolder, and the templates are numbered on after the screens.
TEST_F(ScreenMender, WalkNamesFilesForTheLog) {
  struct Probe : CScreenMenderDlg {
    explicit Probe(const CString& root) : CScreenMenderDlg(CString()) { m_strDataRoot = root; }
    using CScreenMenderDlg::WalkFiles;
  };
  for (const char* file : {"Screens/Sub/C.scr", "ScreenTemplates/F.stl"}) WriteFile(Root() / file, "x");
  Probe probe(Windows(Root()));
  const std::vector<UpgradeWalkFile> files = probe.WalkFiles();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].name, CString(_T("Sub\\C.scr")));
  EXPECT_EQ(files[0].path, Windows(Root() / "Screens/Sub/C.scr"));
  EXPECT_EQ(files[1].name, CString(_T("F.stl")));
}

// Without an argument current screens are left alone, with the engine mark
// or without; "C" upgrades them all the same.
TEST_F(ScreenMender, CurrentScreensSkippedUnlessAllAreAskedFor) {
  for (uint32_t version : {kUpgradedScreenVersion, kCurrentEngineMark + kUpgradedScreenVersion}) {
    SCOPED_TRACE(version);
    const fs::path path = OldScreen("Screens/Set/Current.scr", version);
    const std::string bytes = ReadFile(path);
    EXPECT_EQ(Run("ScreenMender"), 0);
    EXPECT_TRUE(ReadFile(path) == bytes);
    EXPECT_EQ(Run("ScreenMender", {"C"}), 0);
    EXPECT_EQ(VerifyDatabaseSchema(templateScreen, Windows(path)), schemaMatches);
    EXPECT_EQ(LastBlock(path, kScreenBlock).version, kCurrentEngineMark + kUpgradedScreenVersion);
  }
}

// The designer's own block is no block of the upgrade's: a screen saved in
// the designer is brought up and stamped by a run without argument.
TEST_F(ScreenMender, ScreenSavedByTheDesignerUpgraded) {
  const fs::path path = OldScreen("Screens/Set/Designed.scr", std::nullopt);
  ASSERT_TRUE(WriteDesignerScreenTrailer(TScreenFileInfo{}, Windows(path), false));
  EXPECT_EQ(Run("ScreenMender"), 0);
  EXPECT_EQ(ReadFile(Log()), "");
  EXPECT_EQ(LastBlock(path, kScreenBlock).version, kCurrentEngineMark + kUpgradedScreenVersion);
  EXPECT_EQ(VerifyDatabaseSchema(templateScreen, Windows(path)), schemaMatches);
}

// A screen without a table the widening names gets no new trailer and
// stays outdated, and the log names the pair; the other screens of the run are upgraded.
TEST_F(ScreenMender, MissingLinkTableLeavesScreenOutdated) {
  const fs::path broken = OldScreen("Screens/Set/NoLink.scr", kScreenVersion);
  Execute(broken, {u"DROP TABLE [Link]"});
  AppendBlock(broken, kScreenVersion);
  const fs::path good = OldScreen("Screens/Set/Good.scr", std::nullopt);
  EXPECT_EQ(Run("ScreenMender"), 1);
  const std::string log = ReadFile(Log());
  EXPECT_NE(log.find("Cannot change LinkName field size in Link table in database Set\\NoLink.scr\r\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("Good.scr"), std::string::npos) << log;
  EXPECT_NE(CheckScreenTrailer(Windows(broken), kUpgradedScreenVersion), trailerCurrent);
  EXPECT_EQ(LastBlock(good, kScreenBlock).version, kCurrentEngineMark + kUpgradedScreenVersion);
}

// A file that is no database is named as the run names it (its subfolder
// and name) when it cannot be opened, then by its path; it gets no trailer.
TEST_F(ScreenMender, UnopenableScreenLoggedByItsRunName) {
  const fs::path bad = Root() / "Screens/Sub/Bad.scr";
  WriteFile(bad, std::string(4 * kScreenBlock, 'x'));
  EXPECT_EQ(Run("ScreenMender"), 1);
  const std::string log = ReadFile(Log());
  const size_t database = log.find("Cannot open database Sub\\Bad.scr\r\n");
  EXPECT_NE(database, std::string::npos) << log;
  EXPECT_NE(log.find("Cannot open file ", database), std::string::npos) << log;
  EXPECT_EQ(ReadFile(bad), std::string(4 * kScreenBlock, 'x'));
}

// A table whose making fails half-way is not left behind: the failure is
// logged, and the next run makes it whole.
TEST_F(ScreenMender, HalfMadeTableRemovedAndMadeByTheNextRun) {
  const fs::path path = OldScreen("Screens/Set/Half.scr", std::nullopt);
  {
    CScreenMenderDlg dialog{CString()};
    ASSERT_TRUE(dialog.OpenScreenDatabase(Windows(path)));
    dialog.SetCurrentFile(_T("Half.scr"), _T("Set\\Half.scr"));
    // The second column fails: it is there already.
    const ScreenColumn twice[] = {{_T("ParentID"), _T("SMALLINT"), _T("0"), false, nullptr},
                                  {_T("ParentID"), _T("SMALLINT"), _T("0"), false, nullptr}};
    EXPECT_TRUE(dialog.CreateScreenTable({_T("PacerChild"), _T("ControlID"), false, twice}));
    EXPECT_TRUE(dialog.FileFailed());
    dialog.CloseScreenDatabase();
  }
  CADODatabase database;
  ASSERT_TRUE(database.Open(Windows(path)));
  EXPECT_FALSE(database.TableExists(_T("PacerChild")));
  database.Close();
  EXPECT_EQ(Run("ScreenMender", {path.string()}), 0);
  EXPECT_TRUE(HasColumn(path, u"PacerChild", u"ParentID"));
  EXPECT_EQ(VerifyDatabaseSchema(templateScreen, Windows(path)), schemaMatches);
}

}  // namespace
}  // namespace upgradetest
