// The launcher's start-up on a data root: folders, the client database made,
// restored or left alone, the calibration file, both settings files and
// the [Settings] row.
#include <gtest/gtest.h>

#include <filesystem>

#include "DialogDriving.h"
#include "LauncherSupport.h"
#include "SessionEnvironment.h"
#include "ado/Sqlite.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "session/FocuslineValues.h"
#include "datafiles/GlobalOptions.h"
#include "win32/FileApi.h"
#include "win32/Path.h"
#include "win32/Profile.h"
#include "win32/Utf.h"

namespace fs = std::filesystem;
using namespace sessiontest;

namespace {

using testsupport::Text;

// Runs the launcher's start-up against a data root prepared beforehand and checks the files,
// settings and database it leaves behind. Each test empties the root with FreshDataRoot, plants
// the files its case needs, gives a ScriptedResponder the answers to the boxes it expects, runs
// the launcher and then reads the results back. RunLauncher serves the cases where the window is
// reached; where start-up is expected to fail, the dialog is built and run directly and must
// answer IDCANCEL. The database is read through a connection of its own once the launcher has
// ended, while the corrected settings values are checked while it is still shown.
ado::DatabaseFileState StateOf(const fs::path& path) { return ado::CheckDatabaseFile(path.string()); }

// Looks only at the top level of the data root, and directory order is unspecified, so a caller
// checks the count before relying on an element.
std::vector<fs::path> DamagedCopies() {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(DataRoot())) {
    if (entry.path().filename().string().starts_with("csdb-damaged-")) found.push_back(entry.path());
  }
  return found;
}

CString IniText(const char* section, const char* key, const fs::path& file) {
  // The fallback text tells an absent key from one that is present with an empty value.
  TCHAR value[MAX_PATH] = {};
  GetPrivateProfileString(CString(section), CString(key), _T("<missing>"), value, MAX_PATH, SuitePath(file));
  return value;
}

// Reads the one [Settings] row of a closed client database.
void ReadSettingsRow(const fs::path& database, const std::function<void(CRecSettings&)>& check) {
  CADODatabase connection;
  // A failed ASSERT leaves only this helper: the check is then not called, the failure is recorded
  // and the calling test goes on.
  ASSERT_TRUE(connection.Open(SuitePath(database)));
  CRecSettings row(&connection);
  ASSERT_TRUE(row.Open(CADORecordset::openTable, _T("[Settings]"), true));
  ASSERT_EQ(row.GetRecordCount(), 1);
  row.MoveFirst();
  check(row);
  row.Close();
}

// A locale to start under and the values the new settings row must then hold.
struct CountryCase {
  const char* locale;
  BOOL fahrenheit;
  BOOL sixtyHertz;
  short pounds;
};

class FirstStart : public ::testing::TestWithParam<CountryCase> {};

TEST_P(FirstStart, PreparesAnEmptyDataRoot) {
  // The locale has to be in place before the launcher runs, because the units in the new row are
  // expected to follow from it.
  FreshDataRoot(GetParam().locale);
  win32::ScriptedResponder responder;
  EXPECT_EQ(RunLauncher(responder, [](CFocuslineDlg& launcher) {
              EXPECT_TRUE(launcher.IsZoomed());
              CString caption;
              launcher.GetWindowText(caption);
              EXPECT_EQ(caption, g_strAppTitle);
            }),
            IDOK);
  EXPECT_TRUE(fs::is_directory(DataRoot() / "Clients"));
  EXPECT_TRUE(fs::is_directory(DataRoot() / "Temp" / "reports"));
  EXPECT_EQ(StateOf(DataRoot() / "csdb.qzr"), ado::DatabaseFileState::Sound);
  // The calibration file must be a byte-for-byte copy of the default in the program folder.
  EXPECT_EQ(ReadFile(DataRoot() / "qzrsenscal_user_calibrations.xml"), ReadFile(AppFolder() / "qzrsenscal_user_data.xml"));
  EXPECT_NE(ReadFile(DataRoot() / "yt_template.html").find("addVideo"), std::string::npos);
  // The exit backed the new database up.
  EXPECT_EQ(ReadFile(DataRoot() / "Clients" / "BackupMain.qzr"), ReadFile(DataRoot() / "csdb.qzr"));
  EXPECT_EQ(fs::file_size(DataRoot() / "QZConfig.dat"), 404u);

  const std::string crlf = Utf16("\r\n");
  // Both settings files are compared as raw bytes, so the UTF-16 little-endian byte order mark,
  // the order of sections and keys and the CRLF ends are all part of what is expected.
  const std::string mark = "\xFF\xFE";
  const std::string expectedMain =
      mark + Utf16("[GENERAL_OPTIONS]") + crlf + Utf16("Show_Stop_Recording_Confirm=0") + crlf +
      Utf16("Show_Manual_Resize_Saving_Confirm=1") + crlf + Utf16("Show_Auto_Modify_Message=1") + crlf +
      Utf16("Show_BP_UnitNotDetected_Message=1") + crlf + Utf16("Show_OpenGL_Version_Message=1") + crlf +
      Utf16("Internet_Connection_Message=1") + crlf + Utf16("[ADVANCED_OPTIONS]") + crlf + Utf16("Auto_Pause=0") +
      crlf + Utf16("Auto_Pause_Period=20") + crlf + Utf16("Excel_Export_Code_Page=0") + crlf + Utf16("DVD_Mode=0") +
      crlf + Utf16("BGR_Picture_Option=0") + crlf + Utf16("[VIDEO_STREAM_GLOBAL_OPTIONS]") + crlf +
      Utf16("DVD_Ratio=0") + crlf + Utf16("[DVD_OPTIONS]") + crlf + Utf16("Skip_DVD_Introduction=1") + crlf +
      Utf16("[TESSALY_SESSIONS_DOWNLOADING]") + crlf + Utf16("zswSessions_Folder=C:\\") + crlf;
  EXPECT_EQ(ReadFile(DataRoot() / "Focusline.ini"), expectedMain);
  // The variable must be set in the test's environment, as a std::string cannot be built from a
  // null pointer.
  const std::string documents = std::getenv("AURELON_DOCUMENTS");
  // The documents folder is given as a native path, while the file must hold its Windows form, so
  // the expected text goes through the same conversion.
  const std::string expectedShared = mark + Utf16("[GLOBAL_OPTIONS]") + crlf +
                                     Utf16("Packaging_Path=") + Utf16(win32::ToUtf8(win32::WindowsPath(documents))) + crlf;
  EXPECT_EQ(ReadFile(DataRoot() / "ZedorIred.ini"), expectedShared);

  // GetParam is static, so this lambda can call it without capturing anything.
  ReadSettingsRow(DataRoot() / "csdb.qzr", [](CRecSettings& row) {
    EXPECT_EQ(row.TemperatureScale, GetParam().fahrenheit);
    EXPECT_EQ(row.NotchFilters, GetParam().sixtyHertz);
    EXPECT_EQ(row.AlgoUnits, GetParam().pounds);
    EXPECT_EQ(row.ExportPath, g_strDataRoot);
    EXPECT_EQ(row.ExportClientPath, g_strDataRoot);
    EXPECT_EQ(row.ArchivePath, g_strDataRoot);
    EXPECT_EQ(row.StimUnits, 1);
    EXPECT_EQ(row.NotShowFileNamesPopup, TRUE);
    EXPECT_EQ(row.ShowAll, TRUE);
    EXPECT_EQ(row.ShowFileNames, FALSE);
    EXPECT_EQ(row.ScreenAutoResizing, 1);
    EXPECT_EQ(row.PauseEventStyle, 3);
    EXPECT_EQ(row.AVSyncEventStyle, 2);
    EXPECT_EQ(row.AVSyncEventThickness, 1);
  });
}

// The Spanish start expects 0 in all three unit fields, the American one TRUE, TRUE and 1, so
// neither case can pass on fixed defaults.
INSTANTIATE_TEST_SUITE_P(Countries, FirstStart,
                         ::testing::Values(CountryCase{"es_ES.UTF-8", FALSE, FALSE, 0},
                                           CountryCase{"en_US.UTF-8", TRUE, TRUE, 1}));

TEST(LauncherStart, AnOldCalibrationFileIsMovedNotReplaced) {
  FreshDataRoot();
  // The content differs from the default calibration file, so finding it under the new name shows
  // a move and not a fresh copy of the default.
  WriteFile(DataRoot() / "qzrsenscal.xml", "<old><cal_channel/></old>");
  win32::ScriptedResponder responder;
  EXPECT_EQ(RunLauncher(responder), IDOK);
  EXPECT_EQ(ReadFile(DataRoot() / "qzrsenscal_user_calibrations.xml"), "<old><cal_channel/></old>");
  EXPECT_FALSE(fs::exists(DataRoot() / "qzrsenscal.xml"));
}

// A client database whose one [Settings] row names its export folder.
void MakeMarkedDatabase(const fs::path& path, const CString& exportPath) {
  CADODatabase database;
  MakeClientDatabase(path, database);
  CRecSettings row(&database);
  ASSERT_TRUE(row.Open(CADORecordset::openTable, _T("[Settings]"), false));
  row.AddNew();
  row.ExportPath = exportPath;
  // These two paths only need a value that is not under test; the export path alone marks which
  // database a row came from.
  row.ExportClientPath = row.ArchivePath = _T("C:\\Elsewhere");
  row.NotShowFileNamesPopup = FALSE;
  row.Update();
  row.Close();
}

TEST(LauncherStart, ADamagedDatabaseIsSetAsideAndRestoredFromTheBackup) {
  FreshDataRoot();
  fs::create_directories(DataRoot() / "Clients");
  MakeMarkedDatabase(DataRoot() / "Clients" / "BackupMain.qzr", _T("C:\\FromBackup"));
  // 4096 equal bytes carry no SQLite header, so the file cannot pass for a database.
  const std::string damaged(4096, '\x5A');
  WriteFile(DataRoot() / "csdb.qzr", damaged);
  win32::ScriptedResponder responder;
  responder.OnMessageBox(Text(712), IDOK, 1);
  EXPECT_EQ(RunLauncher(responder), IDOK);
  // The marked path proves that the database now in place is the backup's content and not a new
  // copy of the template, which would hold the data root here.
  ReadSettingsRow(DataRoot() / "csdb.qzr",
                  [](CRecSettings& row) { EXPECT_EQ(row.ExportPath, CString(_T("C:\\FromBackup"))); });
  const auto copies = DamagedCopies();
  ASSERT_EQ(copies.size(), 1u);
  // Compared inside EXPECT_TRUE so that a failure does not print both 4096-byte strings.
  EXPECT_TRUE(ReadFile(copies[0]) == damaged);
  EXPECT_EQ(copies[0].extension(), ".qzr");
}

TEST(LauncherStart, ALockedDatabaseIsLeftAloneAndEndsTheLauncher) {
  FreshDataRoot();
  fs::create_directories(DataRoot() / "Clients");
  fs::copy_file(AppFolder() / "Main.emp", DataRoot() / "Clients" / "BackupMain.qzr");
  fs::copy_file(AppFolder() / "Main.emp", DataRoot() / "csdb.qzr");
  // Plain text as the backup makes either mistake visible: a restore would put it into the
  // database, and a new backup would overwrite it.
  WriteFile(DataRoot() / "Clients" / "BackupMain.qzr", "older backup");
  const std::string before = ReadFile(DataRoot() / "csdb.qzr");
  // Another program writes the file and lets nobody else in.
  const HANDLE holder = CreateFile(SuitePath(DataRoot() / "csdb.qzr"), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  win32::ScriptedResponder responder;
  responder.OnMessageBox(Text(201), IDOK, 1);
  CFocuslineDlg launcher(CString(), nullptr);
  EXPECT_EQ(launcher.DoModal(), IDCANCEL);
  // The handle has to go first, or the read below would be refused as the launcher was.
  CloseHandle(holder);
  EXPECT_EQ(ReadFile(DataRoot() / "csdb.qzr"), before);
  EXPECT_EQ(ReadFile(DataRoot() / "Clients" / "BackupMain.qzr"), "older backup");
  EXPECT_TRUE(DamagedCopies().empty());
  // The responder was asked once in all, so no second box or dialog followed the message.
  EXPECT_EQ(responder.Requests().size(), 1u);
}

TEST(LauncherStart, ADamagedDatabaseWithoutBackupEndsTheLauncher) {
  FreshDataRoot();
  fs::create_directories(DataRoot() / "Clients");
  WriteFile(DataRoot() / "csdb.qzr", "not a database at all");
  win32::ScriptedResponder responder;
  responder.OnMessageBox(Text(201), IDOK, 1);
  CFocuslineDlg launcher(CString(), nullptr);
  EXPECT_EQ(launcher.DoModal(), IDCANCEL);
  // With nothing to restore from, the damaged file must stay where it is with its content
  // unchanged.
  EXPECT_EQ(ReadFile(DataRoot() / "csdb.qzr"), "not a database at all");
}

// The first three texts are written to the file before the start; the next two are expected in the
// file afterwards, and the last number in the options in memory.
struct IniCase {
  const char* autoPause;
  const char* period;
  const char* ratio;
  const char* periodAfter;
  const char* ratioAfter;
  float optionPeriod;
};

class IniCorrections : public ::testing::TestWithParam<IniCase> {};

TEST_P(IniCorrections, OutOfRangeValuesAreRewritten) {
  FreshDataRoot("en_US.UTF-8");
  const IniCase& c = GetParam();
  const std::string crlf = Utf16("\r\n");
  // Only three keys are planted, which leaves the others to show what start-up does with missing
  // ones.
  WriteFile(DataRoot() / "Focusline.ini",
            "\xFF\xFE" + Utf16("[ADVANCED_OPTIONS]") + crlf + Utf16(std::string("Auto_Pause=") + c.autoPause) + crlf +
                Utf16(std::string("Auto_Pause_Period=") + c.period) + crlf + Utf16("[VIDEO_STREAM_GLOBAL_OPTIONS]") +
                crlf + Utf16(std::string("DVD_Ratio=") + c.ratio) + crlf);
  win32::ScriptedResponder responder;
  // The checks run while the launcher is shown, because its exit saves settings to the same file
  // and would hide what start-up alone wrote.
  RunLauncher(responder, [&](CFocuslineDlg&) {
    const fs::path ini = DataRoot() / "Focusline.ini";
    EXPECT_EQ(IniText("ADVANCED_OPTIONS", "Auto_Pause_Period", ini), CString(c.periodAfter));
    EXPECT_EQ(IniText("VIDEO_STREAM_GLOBAL_OPTIONS", "DVD_Ratio", ini), CString(c.ratioAfter));
    EXPECT_EQ(IniText("DVD_OPTIONS", "Skip_DVD_Introduction", ini), CString("1"));
    EXPECT_FLOAT_EQ(GlobalOptions.Auto_Pause_Period, c.optionPeriod);
    EXPECT_EQ(GlobalOptions.DVD_Ratio, std::atoi(c.ratioAfter));
    // Keys that were missing take their defaults.
    EXPECT_EQ(GlobalOptions.Show_Manual_Resize_Saving_Confirm, 1);
    // This default exists only in memory so far, whereas the missing Skip_DVD_Introduction above
    // was written to the file at once.
    EXPECT_EQ(IniText("GENERAL_OPTIONS", "Show_Manual_Resize_Saving_Confirm", ini), CString("<missing>"));
  });
}

// A period of 0.5 becomes 20 with Auto_Pause=1 but stays with Auto_Pause=0. With it on, 2000 also
// falls back to 20 while 1800 is kept. Ratios 2 and -1 become 0, and 1 stays.
INSTANTIATE_TEST_SUITE_P(Cases, IniCorrections,
                         ::testing::Values(IniCase{"1", "0.5", "0", "20", "0", 20.0f},
                                           IniCase{"0", "0.5", "1", "0.5", "1", 0.5f},
                                           IniCase{"1", "2000", "2", "20", "0", 20.0f},
                                           IniCase{"1", "1800", "-1", "1800", "0", 1800.0f}));

TEST(LauncherStart, PathsLeftAtTheProgramFolderMoveToTheDataRoot) {
  FreshDataRoot();
  {
    // The inner block ends the life of this connection before the launcher opens the same file.
    CADODatabase database;
    MakeClientDatabase(DataRoot() / "csdb.qzr", database);
    CRecSettings row(&database);
    ASSERT_TRUE(row.Open(CADORecordset::openTable, _T("[Settings]"), false));
    row.AddNew();
    // Only this path equals the program folder; the other two lie elsewhere and must come through
    // unchanged.
    row.ExportPath = g_strAppFolder;
    row.ExportClientPath = _T("C:\\Exports");
    row.ArchivePath = _T("C:\\Archive");
    row.TemperatureScale = TRUE;
    row.Update();
    row.Close();
  }
  win32::ScriptedResponder responder;
  responder.OnDialog(3169, IDCANCEL);
  // The TRUE planted in the row must have reached the options in memory by the time the launcher
  // is shown.
  EXPECT_EQ(RunLauncher(responder, [](CFocuslineDlg&) { EXPECT_EQ(GlobalOptions.TemperatureScale, 1); }), IDOK);
  ReadSettingsRow(DataRoot() / "csdb.qzr", [](CRecSettings& row) {
    EXPECT_EQ(row.ExportPath, g_strDataRoot);
    EXPECT_EQ(row.ExportClientPath, CString(_T("C:\\Exports")));
    EXPECT_EQ(row.ArchivePath, CString(_T("C:\\Archive")));
  });
}

}  // namespace
