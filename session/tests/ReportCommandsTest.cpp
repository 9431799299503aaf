// The session window's Excel report, HRV report tool and outside report
// generator: the statistics and export files written, the workbook handed
// to the desktop's opener (a stand-in that notes what it was given), names
// from the settings that would leave their folder refused, the tool's
// command line, and the client file given to the generator.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "SessionEnvironment.h"
#include "SessionWindowSupport.h"
#include "datafiles/ClientInfoExport.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/ExportTextWriter.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/StatisticItems.h"
#include "db/ProgramObjects.h"
#include "db/SettingsRecords.h"
#include "export/CExcelExportOptions.h"
#include "instruments/ReviewState.h"
#include "mfc/CCmdUI.h"
#include "review/SessionWindowIds.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/HelpKeys.h"
#include "win32/Registry.h"
#include "win32/Responder.h"

namespace report_commands_test {

namespace fs = std::filesystem;

// The opener and the tool are the stand-in program: each run appends its
// name and arguments to <data root>/programs.txt.
class ReportCommands : public ::testing::Test {
 protected:
  // Builds a review of client 12, session 3 on a new data root. The globals, environment and
  // folders are in place before the window is created, and the window gets its statistics by hand,
  // because no recording is loaded.
  void SetUp() override {
    sessiontest::FreshDataRoot();
    root = sessiontest::DataRoot();
    setenv("AURELON_TEST_DATA_ROOT", root.c_str(), 1);
    setenv("AURELON_DESKTOP_OPENER", AURELON_STAND_IN_PROGRAM, 1);
    TheReviewState() = ReviewState{};
    TheReviewState().sessionMode = kSessionReview;
    g_nCurrentClientID = 12;
    g_nCurrentSessionID = 3;
    // With the header off the export holds the value line alone, which the tests compare byte for
    // byte.
    g_bExportHeader = false;
    g_nExportCodePage = 0;
    session = root / "Clients" / "12" / "Sess0003";
    fs::create_directories(session);
    fs::create_directories(root / "ExcelReports");
    sessiontest::WriteFile(root / "ExcelReports" / "Book.xlsx", "workbook");
    frame = NewSessionWindow(kSessionReview);  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, u"Session"));
    frame->m_strSessionFolder = sessiontest::SuitePath(session);
    frame->m_statisticLists[0] = new CStatisticItemList;
    TStatisticItem item{};
    // Channel 101 with statistic 5 is the pair that MakeSettings puts into the settings, so this
    // item is the one the report picks. Its value 2.5 comes out as "2.500".
    item.channel = 101;
    item.statisticId = 5;
    item.value = 2.5f;
    frame->m_statisticLists[0]->AddTail(new TStatisticItem(item));
  }
  // Destroying the window also deletes the frame, so the pointer must not be used after this. It
  // happens while the channel set and the responder still exist, as members outlive TearDown.
  void TearDown() override {
    frame->DestroyWindow();
    unsetenv("AURELON_DESKTOP_OPENER");
    TheReviewState() = ReviewState{};
  }
  // Writes the working settings anew from the empty template: one statistic, marked for review or
  // not, and one row with the two report names. Overwriting lets a test call it several times,
  // each call dropping the rows of the one before. A failed assertion in here leaves only this
  // helper, not the calling test.
  void MakeSettings(const char16_t* workbook, const char16_t* exportFile, bool review = true) {
    const fs::path settings = root / "SettingsTemp.dat";
    fs::copy_file(sessiontest::AppFolder() / "Settings.emp", settings, fs::copy_options::overwrite_existing);
    const CString path = sessiontest::SuitePath(settings);
    fixture::AddRow<CRecODStatistics>(
        path,
        [&](CRecODStatistics& r) {
          r.StatisticID = 5;
          r.VirtualChannelNumber = 101;
          r.ChannelDescription = u"Alpha";
          r.Review = review;
        },
        false);
    fixture::AddRow<CRecSessionSettings>(path, [&](CRecSessionSettings& r) {
      r.ExcelFileName = workbook;
      r.ExportFileName = exportFile;
    });
    ASSERT_TRUE(WriteSessionFileTrailer(path, false, true));
  }
  bool Enabled(UINT id = sessionwnd::kManageEventLabels) { return ItemEnabledBy(*frame, id); }
  // What the stand-in noted. For a program not waited for, waits until its
  // line is complete: on a busy machine its start alone can take seconds.
  std::string Programs(bool wait) {
    // With `wait`, an absent or empty file counts as unfinished too, as neither ends in a newline.
    // After 60 seconds the text is returned as it stands, so the caller's comparison reports the
    // failure. A complete line from an earlier run would end the wait at once, so waiting suits
    // the first program a test starts.
    const fs::path noted = root / "programs.txt";
    const auto noting = [&] { return fs::exists(noted) ? sessiontest::ReadFile(noted) : std::string(); };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::string text = noting();
    while (wait && !text.ends_with('\n') && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      text = noting();
    }
    return text;
  }
  std::string Native(const fs::path& path) { return path.string(); }

  fs::path root, session;
  CDBChannelSet set;
  // Refers to `set`, so it has to be declared after it: members are destroyed in reverse order.
  BoundChannelSet bound{set};
  win32::ScriptedResponder responder;
  CMainFrame* frame = nullptr;
};

TEST_F(ReportCommands, TheExcelReportWritesBothFilesAndOpensTheWorkbook) {
  MakeSettings(u"Book.xlsx", u"Stats.txt");
  EXPECT_TRUE(Enabled(sessionwnd::kExcelReport));
  EXPECT_TRUE(Enabled(sessionwnd::kExcelReportItem));
  frame->SendMessage(WM_COMMAND, sessionwnd::kExcelReportItem);
  // The statistics the window holds, as the file keeps them.
  TStatisticItemLists read{};
  // Reading the file back through the loader checks that the list survives the round trip, not
  // just that a file appeared.
  ASSERT_TRUE(LoadStatisticItemsFile(sessiontest::SuitePath(session / "Statistics.dat"), read));
  ASSERT_NE(read[0], nullptr);
  ASSERT_EQ(read[0]->GetCount(), 1);
  EXPECT_EQ(read[0]->GetHead()->statisticId, 5);
  EXPECT_EQ(read[0]->GetHead()->value, 2.5f);
  // The loaded lists are the test's own copies, apart from those the window holds.
  FreeStatisticItemLists(read);
  EXPECT_EQ(sessiontest::ReadFile(root / "ExcelReports" / "Stats.txt"), "2.500\r\n");
  EXPECT_EQ(Programs(true), "clients_test_program " + Native(root / "ExcelReports" / "Book.xlsx") + "\n");
}

TEST_F(ReportCommands, NamesThatWouldLeaveTheReportFolderOrAreNoWorkbookAreRefused) {
  struct Case {
    const char16_t* workbook;
    const char16_t* exportFile;
    const char16_t* named;
  };
  // One name is bad in each case: a workbook in the parent folder, an export path climbing two
  // levels, an export in a subfolder written with a forward slash, and a file that is no workbook.
  // The third column is the name the message has to quote.
  const Case cases[] = {
      {u"..\\Book.xlsx", u"Stats.txt", u"..\\Book.xlsx"},
      {u"Book.xlsx", u"..\\..\\Clients\\x.txt", u"..\\..\\Clients\\x.txt"},
      {u"Book.xlsx", u"sub/Stats.txt", u"sub/Stats.txt"},
      {u"Run.sh", u"Stats.txt", u"Run.sh"},
  };
  for (const Case& c : cases) {
    MakeSettings(c.workbook, c.exportFile);
    const std::u16string told = (LoadLangString(189) + c.named).GetString();
    responder.OnMessageBox(told, IDOK, 1);
    // The responder keeps its requests across the cases, so each case checks that the list grew by
    // exactly one.
    const size_t before = responder.Requests().size();
    frame->SendMessage(WM_COMMAND, sessionwnd::kExcelReport);
    ASSERT_EQ(responder.Requests().size(), before + 1);
    EXPECT_EQ(responder.Requests().back().text, told);
  }
  // Checked after all cases together. The last one has a good export name and only its workbook is
  // wrong, so an absent Stats.txt shows that both names are checked before either file is written.
  EXPECT_FALSE(fs::exists(session / "Statistics.dat"));
  EXPECT_FALSE(fs::exists(root / "ExcelReports" / "Stats.txt"));
  EXPECT_EQ(Programs(false), "");
}

// The missing pieces show in two ways: without a statistic for review the command answers with a
// message, while an empty export name or an absent workbook already disables the item.
TEST_F(ReportCommands, TheExcelReportNeedsStatisticsAWorkbookAndBothNames) {
  // The statistic is in the settings, but its Review flag is off, and that alone makes the report
  // find nothing.
  MakeSettings(u"Book.xlsx", u"Stats.txt", false);
  responder.OnMessageBox(LoadLangString(280).GetString(), IDOK, 1);
  frame->SendMessage(WM_COMMAND, sessionwnd::kExcelReport);
  EXPECT_EQ(responder.Requests().size(), 1u) << "no statistics for review: text 280";
  EXPECT_FALSE(fs::exists(session / "Statistics.dat"));
  // These settings mark the statistic for review again, so the empty export name is the only thing
  // left to disable the item.
  MakeSettings(u"Book.xlsx", u"");
  EXPECT_FALSE(Enabled(sessionwnd::kExcelReport)) << "no export name";
  MakeSettings(u"Book.xlsx", u"Stats.txt");
  fs::remove(root / "ExcelReports" / "Book.xlsx");
  EXPECT_FALSE(Enabled(sessionwnd::kExcelReport)) << "no workbook in the folder";
}

// The Excel options are offered in the review of an open display with a
// workbook, and store their names in the working settings.
TEST_F(ReportCommands, TheExcelOptionsStoreTheirNamesInTheWorkingSettings) {
  // An empty export name disables the report itself, but the options must stay available, since
  // they are where that name is entered.
  MakeSettings(u"", u"");
  // The session's own settings, which the dialog keeps too.
  fs::copy_file(root / "SettingsTemp.dat", session / "Settings.dat");
  EXPECT_TRUE(Enabled(sessionwnd::kExcelOptions));
  responder.OnMessageBox(u"", INT_PTR(IDOK));
  // Works the dialog as a user would: it types a name and sends OK, so the dialog's own handling
  // stores the row. Returning no answer leaves the result to that handling.
  responder.OnDialog(CExcelExportOptions::IDD, [](HWND dialog) -> win32::ModalAnswer {
    ::SetDlgItemText(dialog, CExcelExportOptions::kFileNameEdit, u"exported");
    ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  frame->SendMessage(WM_COMMAND, sessionwnd::kExcelOptions, 0);
  CADODatabase settings;
  ASSERT_TRUE(settings.Open(sessiontest::SuitePath(root / "SettingsTemp.dat")));
  CRecSessionSettings row(&settings);
  ASSERT_TRUE(CADORecordset::OpenTableChecked(&row, true));
  ASSERT_FALSE(row.IsEOF());
  // The name was typed without an extension; ".txt" is added before it is stored.
  EXPECT_EQ(row.ExportFileName, CString(u"exported.txt"));
  EXPECT_FALSE(row.AutoExcelLaunch);
  fs::remove(root / "ExcelReports" / "Book.xlsx");
  EXPECT_FALSE(Enabled(sessionwnd::kExcelOptions)) << "no workbook";
}

// The tool is looked for in the program's folder, so the test points g_strAppFolder at a folder of
// its own. In the expected "12 3 1" the first two numbers are the client and session set in SetUp,
// the last is the kind.
TEST_F(ReportCommands, TheHrvToolGetsClientSessionAndKind) {
  const fs::path programs = root / "programs folder";
  fs::create_directories(programs);
  fs::create_symlink(AURELON_STAND_IN_PROGRAM, programs / "hrv_report_tool.exe");
  const CString appFolder = g_strAppFolder;
  EXPECT_FALSE(Enabled(sessionwnd::kHrvReport)) << "the tests' own folder has no tool";
  g_strAppFolder = sessiontest::SuitePath(programs);
  EXPECT_TRUE(Enabled(sessionwnd::kHrvReport));
  frame->SendMessage(WM_COMMAND, sessionwnd::kHrvReport);
  // Fetched before the folder is put back, so it shows the state the command itself left behind.
  const CString textAfter = LoadLangString(280);
  g_strAppFolder = appFolder;
  // A blank in the folder's name stays inside the program's argument.
  EXPECT_EQ(Programs(false), "hrv_report_tool.exe 12 3 1\n");
  EXPECT_FALSE(textAfter.IsEmpty()) << "the language texts are back after the tool";
}

// The generator's installation: a registry of the test's own naming a
// folder (with a blank) that holds the stand-in as the generator.
class VovuvererReport : public ReportCommands {
 protected:
  // The base comes first because it sets `root`, under which the registry and the generator's
  // folder are made.
  void SetUp() override {
    ReportCommands::SetUp();
    registry = root / "registry";
    fs::create_directories(registry);
    // Has to precede the registry calls below, so that the key is created in the test's own
    // registry.
    setenv("AURELON_REGISTRY_DIR", registry.c_str(), 1);
    // The number equals g_nCurrentClientID, so the client export finds its client.
    sessiontest::OpenClientDatabaseWith(12, u"Smith");
    const fs::path generator = root / "Vovuverer folder";
    fs::create_directories(generator);
    fs::create_symlink(AURELON_STAND_IN_PROGRAM, generator / "Vovuverer.exe");
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Meditech\\Vovuverer\\CurrentVersion", 0, nullptr, 0,
                             KEY_ALL_ACCESS, nullptr, &key, nullptr),
              0);
    const std::u16string folder = sessiontest::SuitePath(generator).GetString();
    // The size is given in bytes and includes the terminator: a path of 20 UTF-16 units is stored
    // as (20 + 1) * 2 = 42 bytes.
    RegSetValueEx(key, u"RootDirectory", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                  static_cast<DWORD>((folder.size() + 1) * 2));
    RegCloseKey(key);
  }
  void TearDown() override {
    // The database object belongs to the program and outlives the test, so it is closed here
    // before the next test replaces the data root.
    Program().m_dbClients.Close();
    unsetenv("AURELON_REGISTRY_DIR");
    ReportCommands::TearDown();
  }
  // Leaves both Excel names empty and sets only the generator's export name. The name goes into
  // the SQL text as it is, so it must not contain an apostrophe.
  void MakeVovuvererSettings(const char16_t* name) {
    MakeSettings(u"", u"");
    CADODatabase database;
    ASSERT_TRUE(database.Open(sessiontest::SuitePath(root / "SettingsTemp.dat")));
    CString sql;
    sql.Format(u"UPDATE SessionSettings SET VovuVererExportFileName = '%s'", name);
    ASSERT_TRUE(database.Execute(sql));
  }
  fs::path registry;
};

TEST_F(VovuvererReport, TheGeneratorRunsOnTheStatisticsAndTheClientFileWhichIsGoneAfterIt) {
  struct Case {
    const char16_t* stored;
    const char* written;
  };
  // An empty stored name falls back to VovuvererTemp.txt; a stored "\Mine.txt" loses its leading
  // backslash and becomes Mine.txt in the report folder.
  for (const Case& c : {Case{u"", "VovuvererTemp.txt"}, Case{u"\\Mine.txt", "Mine.txt"}}) {
    MakeVovuvererSettings(c.stored);
    fs::remove(root / "programs.txt");
    EXPECT_TRUE(Enabled(sessionwnd::kOutsideReportItem));
    frame->SendMessage(WM_COMMAND, sessionwnd::kOutsideReportItem);
    // The command returns after the generator has ended, so one read without waiting is enough.
    EXPECT_EQ(Programs(false), "Vovuverer.exe\n");
    EXPECT_EQ(sessiontest::ReadFile(root / "VovuvererReport" / c.written), "2.500\r\n");
    EXPECT_FALSE(fs::exists(root / "VovuvererReport" / "ClientInfoTemp.txt")) << "deleted once the generator ended";
  }
}

TEST_F(VovuvererReport, TheClientFileIsTheOwnersAloneAndHostileNamesAreRefused) {
  fs::create_directories(root / "VovuvererReport");
  const fs::path client = root / "VovuvererReport" / "ClientInfoTemp.txt";
  sessiontest::WriteFile(client, "old");
  // The old file is open to everybody on purpose: the export must end with read and write for the
  // owner alone, not keep the permissions it finds.
  fs::permissions(client, fs::perms::all);
  // Called directly because the report command deletes this file when the generator ends, which
  // would leave nothing to examine.
  ASSERT_TRUE(ExportClientsText(nullptr, 1, nullptr));
  EXPECT_EQ(fs::status(client).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_NE(sessiontest::ReadFile(client).find("12"), std::string::npos) << "the current client written over the old file";
  MakeVovuvererSettings(u"\\..\\..\\Clients\\x.txt");
  // The message quotes the name without its leading backslash, which is dropped before the check.
  const std::u16string told = (LoadLangString(189) + u"..\\..\\Clients\\x.txt").GetString();
  responder.OnMessageBox(told, IDOK, 1);
  frame->SendMessage(WM_COMMAND, sessionwnd::kOutsideReportItem);
  ASSERT_EQ(responder.Requests().size(), 1u);
  EXPECT_EQ(Programs(false), "") << "nothing started";
  unsetenv("AURELON_REGISTRY_DIR");
  // This folder is never created, so the generator's key is not found there.
  setenv("AURELON_REGISTRY_DIR", (root / "empty registry").c_str(), 1);
  EXPECT_FALSE(Enabled(sessionwnd::kOutsideReportItem)) << "not installed";
}

// The outside programs hold the window: a key the user presses on it while
// one runs is lost (F1 would otherwise ask for the window's help).
TEST_F(VovuvererReport, TheWindowTakesNoKeyWhileAnOutsideReportRuns) {
  const fs::path programs = root / "programs folder";
  fs::create_directories(programs);
  fs::create_symlink(AURELON_STAND_IN_PROGRAM, programs / "hrv_report_tool.exe");
  const CString appFolder = g_strAppFolder;
  g_strAppFolder = sessiontest::SuitePath(programs);
  MakeVovuvererSettings(u"");
  const fs::path handled = root / "key-handled";
  setenv("AURELON_STAND_IN_HOLD", handled.c_str(), 1);
  for (UINT command : {sessionwnd::kHrvReport, sessionwnd::kOutsideReportItem}) {
    SCOPED_TRACE(command);
    // Without this the marker of the first command would let the second program end at once,
    // before its keys were handled.
    fs::remove(handled);
    testsupport::HelpRequests help;
    ::SetFocus(frame->m_hWnd);
    // The keys are queued before the command is sent, because SendMessage does not return until
    // the program has ended.
    for (win32::DeviceEvent event : {win32::DeviceEvent::KeyDown, win32::DeviceEvent::KeyUp}) {
      win32::DeviceInput key;
      key.event = event;
      key.top = frame->m_hWnd;
      key.virtualKey = VK_F1;
      key.scanCode = 0x3B;
      ASSERT_TRUE(win32::PostDeviceInput(key));
    }
    // The program ends once the window has taken the key.
    win32::DeviceInput mark;
    mark.event = win32::DeviceEvent::Reached;
    mark.top = frame->m_hWnd;
    mark.reached = [handled] { std::ofstream(handled) << "x"; };
    ASSERT_TRUE(win32::PostDeviceInput(std::move(mark)));
    frame->SendMessage(WM_COMMAND, command);
    EXPECT_TRUE(help.seen.empty());
    EXPECT_TRUE(frame->IsWindowEnabled()) << "the window takes input again after the program";
  }
  // Environment and program folder are process-wide, so both are restored for the tests that
  // follow.
  unsetenv("AURELON_STAND_IN_HOLD");
  g_strAppFolder = appFolder;
}

}  // namespace report_commands_test
