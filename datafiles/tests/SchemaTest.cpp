#include <gtest/gtest.h>

#include <filesystem>

#include "TestEnvironment.h"
#include "datafiles/SchemaVerification.h"
#include "db/CADODatabase.h"

namespace fs = std::filesystem;
using testenv::SuitePath;

namespace {

// A data file made from the template of its kind, changed by statements.
class SchemaFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"Channels", "Scripts", "Presets", "Screens", "Clients"}) {
      fs::create_directories(testenv::DataRoot() / folder);
    }
    m_folder = testenv::FreshFolder("schema");
  }

  CString FileFrom(const char* templateName, const char* fileName, std::initializer_list<const TCHAR*> changes = {}) {
    const fs::path file = m_folder / fileName;
    fs::copy_file(testenv::AppFolder() / templateName, file, fs::copy_options::overwrite_existing);
    const CString path = SuitePath(file);
    CADODatabase database;
    EXPECT_TRUE(database.Open(path));
    for (const TCHAR* change : changes) EXPECT_TRUE(database.Execute(change)) << CString(change);
    database.Close();
    return path;
  }

  fs::path m_folder;
};

TEST_F(SchemaFixture, AnswersOnFixtures) {
  struct Case {
    const char* name;
    int kind;
    const char* templateName;
    std::initializer_list<const TCHAR*> changes;
    int expected;
  };
  const Case cases[] = {
      {"a screen as its template", templateScreen, "Screens.emp", {}, 0},
      {"an extra table and an extra column", templateScript, "Protocols.emp",
       {_T("CREATE TABLE Extra (X INTEGER)"), _T("ALTER TABLE Protocol ADD COLUMN Extra INTEGER")}, 0},
      {"a column missing in [SetInfo]", templateChannelSet, "ChannelSets.emp",
       {_T("ALTER TABLE SetInfo DROP COLUMN Category")}, 17},
      {"a table missing", templateFavourite, "Presets.emp", {_T("DROP TABLE PresetInfo")}, 14},
      {"a screen from before screen templates", templateScreen, "Screens.emp",
       {_T("DROP TABLE InputConnections")}, 0},
      {"a screen without its instrument table", templateScreen, "Screens.emp", {_T("DROP TABLE ControlInfo")}, 14},
      {"a channel set with a table named like the screens' optional one", templateChannelSet, "ChannelSets.emp",
       {_T("CREATE TABLE InputConnections (X INTEGER)"), _T("DROP TABLE GeneralConstants")}, 14},
      {"the tolerated 32-bit UserEventStyle", templateClients, "Main.emp",
       {_T("ALTER TABLE Settings DROP COLUMN UserEventStyle"), _T("ALTER TABLE Settings ADD COLUMN UserEventStyle INTEGER")}, 0},
      {"another Settings column as 32 bits", templateClients, "Main.emp",
       {_T("ALTER TABLE Settings DROP COLUMN InactivityPeriod"), _T("ALTER TABLE Settings ADD COLUMN InactivityPeriod INTEGER")}, 18},
      {"a screen column of another type", templateScreen, "Screens.emp",
       {_T("ALTER TABLE ScreenInfo DROP COLUMN ScreenType"), _T("ALTER TABLE ScreenInfo ADD COLUMN ScreenType INTEGER")}, 18},
      {"a text column shorter than the template's", templateChannelSet, "ChannelSets.emp",
       {_T("ALTER TABLE SetInfo DROP COLUMN Category"), _T("ALTER TABLE SetInfo ADD COLUMN Category VARCHAR(20)")}, 19},
  };
  for (const Case& c : cases) {
    const CString path = FileFrom(c.templateName, "file.mdb", c.changes);
    EXPECT_EQ(VerifyDatabaseSchema(c.kind, path), c.expected) << c.name;
  }
  // A file whose text is longer than the template's passes.
  const CString file = FileFrom("Screens.emp", "short.mdb");
  const CString longer = FileFrom("Screens.emp", "long.mdb",
      {_T("ALTER TABLE ScreenInfo DROP COLUMN Category"), _T("ALTER TABLE ScreenInfo ADD COLUMN Category VARCHAR(255)")});
  EXPECT_EQ(VerifyDatabaseSchema(templateScreen, longer), 0);
  // No work copy stays behind.
  EXPECT_FALSE(fs::exists(testenv::DataRoot() / "Screens" / "TempScreen.mdb"));
  EXPECT_FALSE(fs::exists(testenv::DataRoot() / "Channels" / "TempChSet.mdb"));
}

TEST_F(SchemaFixture, FilesTemplatesAndKinds) {
  const CString screen = FileFrom("Screens.emp", "a.scr");
  EXPECT_EQ(VerifyDatabaseSchema(templateScreen, SuitePath(m_folder / "missing.scr")), 10);
  EXPECT_EQ(VerifyDatabaseSchema(7, screen), 11);  // no template for kind 7
  testenv::WriteFile(m_folder / "text.scr", std::string(5000, 'x'));
  EXPECT_EQ(VerifyDatabaseSchema(templateScreen, SuitePath(m_folder / "text.scr")), 12);
  EXPECT_FALSE(fs::exists(testenv::DataRoot() / "Screens" / "TempScreen.mdb"));

  // A template missing from the application folder.
  const fs::path emp = testenv::AppFolder() / "Screens.emp";
  const fs::path target = fs::read_symlink(emp);
  fs::remove(emp);
  EXPECT_EQ(VerifyDatabaseSchema(templateScreen, screen), 11);
  fs::create_symlink(target, emp);
  EXPECT_FALSE(fs::exists(testenv::DataRoot() / "Screens" / "TempScreen.mdb"));

  // A data root without its "Channels" folder cannot hold the work copy.
  const CString channelSet = FileFrom("ChannelSets.emp", "a.chs");
  fs::remove_all(testenv::DataRoot() / "Channels");
  EXPECT_EQ(VerifyDatabaseSchema(templateChannelSet, channelSet), 11);
  fs::create_directories(testenv::DataRoot() / "Channels");
  EXPECT_EQ(VerifyDatabaseSchema(templateChannelSet, channelSet), 0);
  // The template itself is never changed.
  EXPECT_EQ(fs::file_size(emp), fs::file_size(target));
}

TEST(Schema, ToleratedTypeChanges) {
  struct Case {
    int kind;
    const TCHAR* table;
    const TCHAR* column;
    int templateType, fileType;
    bool expected;
  };
  const Case cases[] = {
      {9, _T("Sessions"), _T("TemporaryMarkerVChannel"), 2, 3, true},
      {9, _T("sessions"), _T("temporarymarkercondition"), 3, 2, true},
      {9, _T("Settings"), _T("AVSyncEventThickness"), 2, 3, true},
      {9, _T("Settings"), _T("AVSyncEventThickness"), 2, 202, false},
      {9, _T("Settings"), _T("TemporaryMarkerVChannel"), 2, 3, false},
      {9, _T("Sessions"), _T("UserEventStyle"), 2, 3, false},
      {4, _T("Settings"), _T("UserEventStyle"), 2, 3, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsToleratedTypeChange(c.kind, c.table, c.column, c.templateType, c.fileType), c.expected)
        << CString(c.table) << "." << CString(c.column);
  }
}

}  // namespace
