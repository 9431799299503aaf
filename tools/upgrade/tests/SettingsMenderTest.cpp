// SettingsMender run as its callers run it, on client databases made from
// the template "Main.emp" and brought back to older layouts.
#include "JetFixtures.h"
#include "UpgradeTestSupport.h"
#include "XvfbServer.h"
#include "display/ScreenCapture.h"
#include "tools/upgrade/frame/UpgradePicture.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SchemaVerification.h"
#include "db/ClientRecords.h"

namespace upgradetest {
namespace {

class SettingsMender : public DataRootTest {
 protected:
  fs::path Main() const { return Root() / "csdb.qzr"; }
  fs::path Backup() const { return Root() / "Clients" / "BackupMain.qzr"; }
  std::string Log() const { return ReadFile(Root() / "settings.log"); }

  // A client database of an older version: one Settings row without the
  // newer columns and with a text Status, clients with text birth dates.
  fs::path OldDatabase(const fs::path& path, std::initializer_list<const char16_t*> birthDates = {}) {
    FromTemplate("Main.emp", path);
    Execute(path, {u"INSERT INTO Settings (ClinicLabel) VALUES ('Calm')",
                   u"ALTER TABLE Settings DROP COLUMN VideoSound",
                   u"ALTER TABLE Settings DROP COLUMN ScreenAutoResizing",
                   u"ALTER TABLE Settings DROP COLUMN UserEventStyle",
                   u"ALTER TABLE Settings DROP COLUMN AVSyncEventThickness",
                   u"ALTER TABLE Settings DROP COLUMN Status",
                   u"ALTER TABLE Settings ADD COLUMN Status VARCHAR(10)",
                   u"UPDATE Settings SET Status = '3'",
                   u"ALTER TABLE Clients DROP COLUMN ArchivePath",
                   u"ALTER TABLE Clients DROP COLUMN BirthDate",
                   u"ALTER TABLE Clients ADD COLUMN BirthDate VARCHAR(50)",
                   u"INSERT INTO Sessions (ClientID, SessionID, Description) VALUES (1, 1, 'First')",
                   u"ALTER TABLE Sessions DROP COLUMN IsReported"});
    int id = 0;
    for (const char16_t* text : birthDates) {
      ++id;
      const std::u16string row = u"INSERT INTO Clients (ClientID, FirstName, LastName, BirthDate) VALUES (" +
                                 win32::FromUtf8(std::to_string(id)) + u", 'Ana', 'Ruiz" +
                                 win32::FromUtf8(std::to_string(id)) + u"', '" + text + u"')";
      Execute(path, {row.c_str()});
    }
    return path;
  }

  // The schema check compares with the program folder's template, through
  // a work copy in the data root.
  int Schema(const fs::path& path) const {
    g_strAppFolder = Windows(ProgramDir());
    g_strDataRoot = Windows(Root());
    return VerifyDatabaseSchema(templateClients, Windows(path));
  }

  // The first column of a query's rows, read as numbers (a boolean as 0 or 1).
  static std::vector<int> Numbers(const fs::path& path, const char16_t* sql) {
    std::vector<int> values;
    CADODatabase database;
    EXPECT_TRUE(database.Open(Windows(path)));
    CADORecordset rows(&database);
    rows.Open(CADORecordset::openQuery, sql, true);
    for (; !rows.IsEOF(); rows.MoveNext()) {
      _variant_t value;
      rows.GetFieldVariantAt(0, value);
      values.push_back(value.vt == VT_BOOL ? (value.boolVal ? 1 : 0) : static_cast<int>(static_cast<double>(value)));
    }
    return values;
  }

  // The clients' birth dates, by ClientID, as days since 30 December 1899.
  static std::vector<double> BirthDates(const fs::path& path) {
    std::vector<double> dates;
    CADODatabase database;
    EXPECT_TRUE(database.Open(Windows(path)));
    CADORecordset rows(&database);
    rows.Open(CADORecordset::openQuery, u"SELECT BirthDate FROM Clients ORDER BY ClientID", true);
    for (; !rows.IsEOF(); rows.MoveNext()) {
      COleDateTime date;
      rows.GetFieldDateAt(0, date);
      dates.push_back(date.m_dt);
    }
    return dates;
  }
};

// A fresh data root: without install mode nothing is made; an installation
// run copies "Main.emp" and stamps its unit preference. A missing backup is
// never a failure line.
TEST_F(SettingsMender, FreshRoot) {
  const std::string missing = "Cannot find " + win32::ToUtf8(win32::WindowsPath(Main().string())) + ". Probably fresh installation.\r\n";
  EXPECT_EQ(Run("SettingsMender"), 1);
  EXPECT_EQ(Log(), missing);
  EXPECT_FALSE(fs::exists(Main()));

  struct Case {
    const char* argument;
    int scale;
    int units;
  };
  for (const Case& c : {Case{"1", 0, 0}, Case{"2more", 1, 1}}) {
    SCOPED_TRACE(c.argument);
    fs::remove(Main());
    Run("SettingsMender", {c.argument});
    EXPECT_EQ(Log(), missing);
    EXPECT_EQ(Schema(Main()), schemaMatches);
    EXPECT_EQ(Numbers(Main(), u"SELECT TemperatureScale FROM Settings"), std::vector<int>{c.scale});
    EXPECT_EQ(Numbers(Main(), u"SELECT AlgoUnits FROM Settings"), std::vector<int>{c.units});
    EXPECT_EQ(Numbers(Main(), u"SELECT ShowAll FROM Settings"), std::vector<int>{1});
  }
}

// Started by the main program with the file's path, or by the start-up
// runner with "C": both files are upgraded, the row gets the starting
// values (two of which differ from the column defaults), Status becomes an
// integer holding its old value.
TEST_F(SettingsMender, OldDatabasesUpgraded) {
  for (const char* argument : {"", "C"}) {
    SCOPED_TRACE(argument);
    OldDatabase(Main());
    OldDatabase(Backup());
    EXPECT_EQ(Run("SettingsMender", *argument ? std::vector<std::string>{argument} : std::vector<std::string>{}), 0);
    EXPECT_EQ(Log(), "");
    for (const fs::path& path : {Main(), Backup()}) {
      EXPECT_EQ(Schema(path), schemaMatches);
      EXPECT_EQ(Numbers(path, u"SELECT VideoSound FROM Settings"), std::vector<int>{1});
      EXPECT_EQ(Numbers(path, u"SELECT ScreenAutoResizing FROM Settings"), std::vector<int>{1});
      EXPECT_EQ(Numbers(path, u"SELECT UserEventStyle FROM Settings"), std::vector<int>{7});
      EXPECT_EQ(Numbers(path, u"SELECT AVSyncEventThickness FROM Settings"), std::vector<int>{1});
      EXPECT_EQ(Numbers(path, u"SELECT Status + 1 FROM Settings"), std::vector<int>{4});
      EXPECT_EQ(Column(path, u"SELECT ClinicLabel FROM Settings"), std::vector<std::string>{"Calm"});
      EXPECT_EQ(Numbers(path, u"SELECT IsReported FROM Sessions"), std::vector<int>{0});
      EXPECT_EQ(Column(path, u"SELECT Description FROM Sessions"), std::vector<std::string>{"First"});
    }
  }
}

// An installation run with only the backup: the backup is upgraded, then
// copied as the main database.
TEST_F(SettingsMender, BackupUpgradedThenCopied) {
  OldDatabase(Backup());
  Run("SettingsMender", {"1"});
  EXPECT_EQ(Schema(Backup()), schemaMatches);
  EXPECT_EQ(ReadFile(Main()), ReadFile(Backup()));
  EXPECT_EQ(Numbers(Main(), u"SELECT VideoSound FROM Settings"), std::vector<int>{1});
  EXPECT_EQ(Numbers(Main(), u"SELECT AlgoUnits FROM Settings"), std::vector<int>{0});
}

// Text birth dates are read in the user's locale; an empty one is day 0,
// one that is no date is day 0 too, logged, and its text kept beside.
TEST_F(SettingsMender, BirthDatesInTheUsersLocale) {
  struct Case {
    const char* locale;
    const char16_t* date;
  };
  const double christmas1980 = 29580;  // 25 December 1980
  for (const Case& c : {Case{"es_ES.UTF-8", u"25/12/1980"}, Case{"en_US.UTF-8", u"12/25/1980"}}) {
    SCOPED_TRACE(c.locale);
    fs::remove(Main());
    OldDatabase(Main(), {c.date, u"", u"sometime"});
    environment_.Set("LC_ALL", c.locale);
    Run("SettingsMender");
    environment_.Set("LC_ALL", std::nullopt);
    EXPECT_EQ(Log(), "Cannot get Birthday from string for client Ruiz3, Ana\r\n");
    EXPECT_EQ(Schema(Main()), schemaMatches);
    EXPECT_EQ(BirthDates(Main()), (std::vector<double>{christmas1980, 0, 0}));
    EXPECT_EQ(Column(Main(), u"SELECT BirthDateText FROM Clients ORDER BY ClientID"),
              (std::vector<std::string>{"", "", "sometime"}));
  }
}

// Readable texts only: no column beside is made.
TEST_F(SettingsMender, NoTextColumnWhenEveryDateReads) {
  OldDatabase(Main(), {u"1980-12-25"});
  EXPECT_EQ(Run("SettingsMender"), 0);
  EXPECT_FALSE(HasColumn(Main(), u"Clients", u"BirthDateText"));
  EXPECT_EQ(BirthDates(Main()), std::vector<double>{29580});
}

// A database an earlier installation left in Jet's own format is converted
// and upgraded.
TEST_F(SettingsMender, JetDatabaseUpgraded) {
  OldDatabase(Main(), {u"1980-12-25"});
  // An early Settings table: none of the columns added since, which also
  // keeps its definition within one page of the file.
  bool added = false;
  for (const rec::Column& column : CRecSettings::Columns()) {
    if (added && HasColumn(Main(), u"Settings", column.name))
      Execute(Main(), {(u"ALTER TABLE Settings DROP COLUMN " + std::u16string(column.name)).c_str()});
    added = added || std::u16string(column.name) == u"ClinicLabel";
  }
  testsupport::JetFileWriter writer(testsupport::JetVersion::Jet4);
  for (const auto& table : testsupport::JetTablesOf(win32::WindowsPath(Main().string()))) writer.AddTable(table);
  writer.Write(Main().string());
  EXPECT_EQ(Run("SettingsMender"), 0);
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(Schema(Main()), schemaMatches);
  EXPECT_EQ(Numbers(Main(), u"SELECT VideoSound FROM Settings"), std::vector<int>{1});
  EXPECT_EQ(Numbers(Main(), u"SELECT EncoderID4 FROM Settings"), std::vector<int>{-1});
  EXPECT_EQ(BirthDates(Main()), std::vector<double>{29580});
}

// A file that is no database: two lines, and it stays as it was.
TEST_F(SettingsMender, UnreadableFileLeftAlone) {
  WriteFile(Main(), "not a database");
  EXPECT_EQ(Run("SettingsMender"), 1);
  const std::string path = win32::ToUtf8(win32::WindowsPath(Main().string()));
  EXPECT_EQ(Log(), "Cannot open database " + path + "\r\nCannot open file " + path + "\r\n");
  EXPECT_EQ(ReadFile(Main()), "not a database");
}

// Started by the main program with the file's path, SettingsMender still
// shows its dialog (where the other utilities' one-file runs are hidden).
TEST_F(SettingsMender, DialogShownForAPathArgument) {
  OldDatabase(Main());
  testx::XvfbServer server;
  // A one-file upgrade is done in moments: the run waits until the dialog is seen.
  HeldInstanceLock instanceLock(Root() / "settings.log.lock");
  testx::ChildProcess child((ProgramDir() / "SettingsMender").string(), {Main().string()});
  int drumPixels = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (drumPixels <= 1000 && !child.WaitFor(std::chrono::milliseconds(40)) &&
         std::chrono::steady_clock::now() < deadline) {
    const display::ScreenCapture shot = display::ScreenCapture::Take();
    int pixels = 0;
    for (int y = 0; y < shot.Height(); ++y)
      for (int x = 0; x < shot.Width(); ++x) pixels += shot.At(x, y) == kUpgradePictureDrum;
    if (pixels > drumPixels) {
      drumPixels = pixels;
      fs::create_directories(AURELON_RENDER_DIR);
      shot.SavePng(fs::path(AURELON_RENDER_DIR) / "SettingsMender.png");
    }
  }
  instanceLock.Release();
  EXPECT_GT(drumPixels, 1000) << "no dialog on the screen";
  EXPECT_EQ(child.WaitFor(std::chrono::seconds(60)), 0);
  EXPECT_EQ(Schema(Main()), schemaMatches);
}

}  // namespace
}  // namespace upgradetest
