// The home trainer's drive chosen from the browser, its clients with their
// prescriptions and sessions shown, the close check, the drive wiped after
// the dialog, and the client report made of the lists.
#include <gtest/gtest.h>

#include <algorithm>

#include "BrowserTest.h"
#include "clients/CHomeTrainerReport.h"
#include "datafiles/GlobalOptions.h"
#include "reports/CReportFactory.h"
#include "reports/CXmlDocument.h"
#include "reports/ReportOutput.h"
#include "testsupport/ScrollRepaint.h"
#include "win32/Drives.h"
#include "win32/Utf.h"
#include "xml/XmlDocument.h"

namespace {

using namespace browsertest;
using Dlg = CMainDatabaseDlg;
using Report = CHomeTrainerReport;

// Keeps each report document the factory is given, then builds it.
class KeepingReportFactory : public QZRReports::CReportFactory {
 public:
  explicit KeepingReportFactory(std::vector<std::string>& documents) : documents_(documents) {}
  void BuildReport(int kind, CXmlDocument* document, int fontSize, int builder, int paper, int orientation,
                   std::u16string path) override {
    documents_.push_back(document->Tree().ToText());
    CReportFactory::BuildReport(kind, document, fontSize, builder, paper, orientation, std::move(path));
  }
  void OpenReport() override {}

 private:
  std::vector<std::string>& documents_;
};

class HomeTrainerReportTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    WriteSettings(0, 1);
    AddClients({{_T("Ana"), _T("O'Hara")}});
    SetBirthDate(1, 30000.0);
    fs::create_directories(Root() / "Clients" / "1");
    drive = Root().parent_path() / "stick";
    trainer = drive / "QZHomeTrainer";
    fs::create_directories(trainer);
    win32::SetDriveTable(std::vector<win32::DriveEntry>{{u'C', "/", DRIVE_FIXED, u"\\Device\\HarddiskVolume1"},
                                                        {u'E', drive.string(), DRIVE_REMOVABLE, u"\\Device\\Harddisk1"}});
    trainerDb = reviewtest::CopyTemplate("ClSn.emp", trainer / "Clients.dat");
    AddFavourite("Calm.fvr", _T("Calma"));
    AddFavourite("Alert.fvr", _T("Alerta"));
    AddTrainerSession(5, 1, _T("Calm.fvr"), false, 45000.5, 600);
    AddTrainerSession(5, 2, _T("Alert.fvr"), true, 45001.5, 90.5f);
    AddTrainerSession(5, 3, _T("Gone.fvr"), false, 44999.5, 1200);
    AddPrescription(5, _T("Calm.fvr"), _T("4"));
    AddPrescription(5, _T("Alert.fvr"), _T("12"));
    AddPrescription(7, _T("Calm.fvr"), _T("1"));
    PutHomeTrainerPersonal(trainer / "5" / "Personal.dat", u"Ana", u"O'Hara", 30000.0);
    PutHomeTrainerPersonal(trainer / "7" / "Personal.dat", u"Bea", u"Bravo", 31000.0);
    fs::create_directories(trainer / "0" / "x");  // no client: its number is 0
    fs::create_directories(trainer / "notes");
    GlobalOptions.ShowFileNames = 0;
  }
  void TearDown() override {
    win32::SetDriveTable(std::nullopt);
    g_AcquisitionConfig.ReportFormat = kOutputHtml;
    GlobalOptions.ShowFileNames = 0;
    BrowserTest::TearDown();
  }

  static void AddFavourite(const char* name, const TCHAR* description) {
    const fs::path path = Root() / "Presets" / name;
    fs::create_directories(path.parent_path());
    fs::copy_file(sessiontest::AppFolder() / "Presets.emp", path);
    TFavouriteFileInfo info;
    info.Description = description;
    ASSERT_TRUE(WriteFavouriteTrailer(info, sessiontest::SuitePath(path), true));
  }

  void AddTrainerSession(int client, int number, const TCHAR* favourite, bool openDisplay, double date,
                         float seconds) {
    fixture::AddRow<CRecSessions>(trainerDb, [&](CRecSessions& r) {
      r.ClientID = client;
      r.SessionID = number;
      r.FavouriteFileName = favourite;
      r.OpenSession = openDisplay;
      r.DateTime = COleDateTime(date);
      r.Duration = seconds;
      r.FullSaving = TRUE;
    });
    char folder[16];
    std::snprintf(folder, sizeof folder, "Sess%04d", number);
    PutFile(trainer / std::to_string(client) / folder / "Session.dat", "session " + std::to_string(number));
  }

  void AddPrescription(int client, const TCHAR* favourite, const TCHAR* left) {
    fixture::AddRow<CRecClients>(trainerDb, [&](CRecClients& r) {
      r.LastSessionID = client;
      r.ArchivePath = favourite;
      r.ClinicID = left;
      r.DateModified = COleDateTime(45002.25);
    }, true);
  }

  // Runs Show HT Report with the stick's root chosen; the report dialog, when
  // it opens, is worked by `work`, then closed with the close check answered
  // by `closeAnswers`.
  void ShowReport(const std::function<void(HWND)>& work, std::vector<INT_PTR> closeAnswers = {IDYES},
                  std::vector<fs::path> folders = {}) {
    folderChoices = folders.empty() ? std::vector<fs::path>{drive} : folders;
    reportShown = false;
    responder.OnDialog(Report::IDD, [&, closeAnswers](HWND dialog) -> win32::ModalAnswer {
      reportShown = true;
      work(dialog);
      answers = closeAnswers;
      const size_t closes = std::max<size_t>(1, closeAnswers.size());
      for (size_t i = 0; i < closes && ::IsWindow(dialog) && ::IsWindowVisible(dialog); ++i)
        ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
      return std::nullopt;
    }, 1);
    RunBrowser([](Dlg&, HWND hwnd) { ::SendMessage(hwnd, WM_COMMAND, Dlg::kHomeTrainerReportCommand, 0); }, IDNO);
  }

  static int RowOf(HWND dialog, int list, const CString& text) {
    const std::vector<CString> texts = Column(dialog, list, 0);
    for (size_t row = 0; row < texts.size(); ++row)
      if (texts[row] == text) return int(row);
    return -1;
  }

  // Selects the client row as a click on it does.
  static void ClickClient(HWND dialog, int row) {
    SelectRows(dialog, Report::kClientListId, {});
    if (row >= 0) SelectRows(dialog, Report::kClientListId, {row});
    NMHDR notify{::GetDlgItem(dialog, Report::kClientListId), UINT_PTR(Report::kClientListId), UINT(NM_CLICK)};
    ::SendMessage(dialog, WM_NOTIFY, WPARAM(Report::kClientListId), LPARAM(&notify));
  }

  static CString RememberedDrive() {
    CADODatabase database;
    EXPECT_TRUE(database.Open(sessiontest::SuitePath(Root() / "HomeTrainer.qzr")));
    CRecHTSettings row(&database);
    row.OpenTable(CADORecordset::openTable, true);
    return row.IsEOF() ? CString() : CString(row.RemovableDrive);
  }

  std::u16string BoxText(int number) { return Text(number); }

  fs::path drive;
  fs::path trainer;
  CString trainerDb;
  bool reportShown = false;
};

// The clients of the numbered folders; the first one's sessions sorted by
// date, the favourite's description in place of its file name where there is
// one, open-display sessions before script ones when sorted by type; its
// prescriptions with sessions left as written. Another client's click shows
// its own. Closing without an import asks first, No keeps the dialog; after
// it the stick's folder is gone and the stick is remembered.
TEST_F(HomeTrainerReportTest, ListsTheClientsWithTheirSessionsAndWipesTheStickAfterTheCloseCheck) {
  std::vector<CString> clientsShown, sessions, favourites, types, durations, prescriptions, left;
  std::vector<CString> sortedTypes, otherPrescriptions;
  ShowReport([&](HWND dialog) {
    clientsShown = Column(dialog, Report::kClientListId, 0);
    const int ana = RowOf(dialog, Report::kClientListId, _T("O'Hara, Ana"));
    ASSERT_GE(ana, 0);
    if (ana != 0) {
      ClickClient(dialog, ana);
    }
    sessions = Column(dialog, Report::kSessionListId, 0);
    favourites = Column(dialog, Report::kSessionListId, 1);
    types = Column(dialog, Report::kSessionListId, 2);
    durations = Column(dialog, Report::kSessionListId, 3);
    prescriptions = Column(dialog, Report::kPrescriptionListId, 0);
    left = Column(dialog, Report::kPrescriptionListId, 2);
    ClickColumn(dialog, Report::kSessionListId, 2);
    sortedTypes = Column(dialog, Report::kSessionListId, 2);
    ClickClient(dialog, RowOf(dialog, Report::kClientListId, _T("Bravo, Bea")));
    otherPrescriptions = Column(dialog, Report::kPrescriptionListId, 2);
  }, {IDNO, IDYES});
  ASSERT_TRUE(reportShown);
  EXPECT_EQ(clientsShown.size(), 2u) << "the folders \"0\" and \"notes\" are no clients";
  const CString open = LoadLangString(2140), script = LoadLangString(167);
  EXPECT_EQ(sessions, (std::vector<CString>{COleDateTime(44999.5).Format(), COleDateTime(45000.5).Format(),
                                            COleDateTime(45001.5).Format()}));
  EXPECT_EQ(favourites, (std::vector<CString>{_T("Gone.fvr"), _T("Calma"), _T("Alerta")}));
  EXPECT_EQ(types, (std::vector<CString>{script, script, open}));
  EXPECT_EQ(durations[2], _T("00:01:30.5000"));
  EXPECT_EQ(sortedTypes.front(), open);
  EXPECT_EQ(prescriptions, (std::vector<CString>{_T("Alerta"), _T("Calma")}));
  EXPECT_EQ(left, (std::vector<CString>{_T("12"), _T("4")}));
  EXPECT_EQ(otherPrescriptions, (std::vector<CString>{_T("1")}));
  ASSERT_EQ(boxes.size(), 2u) << "the close check asked twice";
  EXPECT_EQ(boxes[0], BoxText(2368));
  EXPECT_FALSE(fs::exists(trainer));
  EXPECT_TRUE(fs::exists(drive));
  EXPECT_EQ(RememberedDrive(), _T("E:\\"));
}

// Each list, scrolled, is drawn anew at once.
TEST_F(HomeTrainerReportTest, ScrollingRepaintsTheScrolledListAtOnce) {
  ShowReport([&](HWND dialog) {
    for (int id : {Report::kClientListId, Report::kSessionListId, Report::kPrescriptionListId})
      EXPECT_TRUE(testsupport::ScrollRepaintsTheList(::GetDlgItem(dialog, id))) << id;
  });
}

// Importing goes through every client folder; once done the button is
// disabled and closing asks nothing.
TEST_F(HomeTrainerReportTest, AfterTheImportTheCloseAsksNothing) {
  fs::remove_all(trainer / "7");
  bool importEnabled = true;
  ShowReport([&](HWND dialog) {
    answers = {IDYES};  // question 2360: Ana O'Hara is the client 1
    Click(dialog, Report::kImportId);
    importEnabled = Enabled(dialog, Report::kImportId);
  }, {IDYES});
  std::string shown;
  for (const std::u16string& box : boxes) shown += win32::ToUtf8(box) + "\n";
  EXPECT_FALSE(importEnabled) << shown;
  EXPECT_EQ(CountRows(_T("SELECT * FROM Sessions WHERE ClientID = 1")), 3);
  for (const std::u16string& box : boxes) EXPECT_NE(box, BoxText(2368)) << "the close asks nothing";
  EXPECT_FALSE(fs::exists(trainer));
}

// What ends the command before the dialog, and leaves the stick as it is.
TEST_F(HomeTrainerReportTest, AFixedDriveAMissingFolderOrDatabaseShowNothing) {
  const fs::path fixed = Root() / "fixed";
  fs::create_directories(fixed);
  ShowReport([](HWND) {}, {}, {fixed});
  EXPECT_FALSE(reportShown);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], BoxText(691));

  fs::rename(trainer, drive / "Elsewhere");
  ShowReport([](HWND) {}, {}, {drive});
  EXPECT_FALSE(reportShown);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], BoxText(2359)) << "answered No";

  fs::rename(drive / "Elsewhere", trainer);
  fs::remove(trainer / "Clients.dat");
  ShowReport([](HWND) {}, {}, {drive});
  EXPECT_FALSE(reportShown);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind(BoxText(189), 0), 0u);
  EXPECT_TRUE(fs::exists(trainer / "5" / "Personal.dat")) << "nothing wiped";
}

// A client folder without its personal file closes the report as it opens:
// nothing was imported, so the stick keeps every file.
TEST_F(HomeTrainerReportTest, AReportThatCannotLoadItsClientsLeavesTheStick) {
  fs::remove(trainer / "7" / "Personal.dat");
  ShowReport([](HWND) {});
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0].rfind(BoxText(3335), 0), 0u);
  for (const std::u16string& box : boxes) EXPECT_NE(box, BoxText(2368)) << "no close check was asked";
  EXPECT_TRUE(fs::exists(trainer / "5" / "Personal.dat")) << "nothing wiped";
  EXPECT_TRUE(fs::exists(trainer / "Clients.dat"));
}

// A trainer database that lacks one of its tables cannot take the current
// columns: the report names it as a file it cannot open, closes as it opens
// and leaves the stick as it was.
TEST_F(HomeTrainerReportTest, ADatabaseThatCannotBeBroughtUpToDateIsNamedAndLeavesTheStick) {
  for (const TCHAR* table : {_T("Clients"), _T("Sessions")}) {
    const std::string what = win32::ToUtf8(table);
    reviewtest::CopyTemplate("ClSn.emp", trainer / "Clients.dat");
    {
      CADODatabase database;
      ASSERT_TRUE(database.Open(trainerDb));
      ASSERT_TRUE(database.Execute(CString(_T("DROP TABLE ")) + table));
    }
    ShowReport([](HWND) {});
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].rfind(BoxText(189), 0), 0u) << what;
    EXPECT_NE(boxes[0].find(u"Clients.dat"), std::u16string::npos) << what;
    for (const std::u16string& box : boxes) EXPECT_NE(box, BoxText(2368)) << "no close check was asked";
    EXPECT_TRUE(fs::exists(trainer / "5" / "Personal.dat")) << what << ": nothing wiped";
    EXPECT_TRUE(fs::exists(trainer / "Clients.dat")) << what;
  }
}

// A personal file shorter than a record (here it ends after the last name)
// still gives its client's row, and the report stays open until its close
// check.
TEST_F(HomeTrainerReportTest, AShortPersonalFileStillListsItsClient) {
  fs::resize_file(trainer / "7" / "Personal.dat", 52 + 2 * 5);
  std::vector<CString> clientsShown;
  ShowReport([&](HWND dialog) { clientsShown = Column(dialog, Report::kClientListId, 0); });
  ASSERT_TRUE(reportShown);
  EXPECT_NE(std::find(clientsShown.begin(), clientsShown.end(), CString(_T("Bravo, Bea"))), clientsShown.end());
  EXPECT_EQ(clientsShown.size(), 2u);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0], BoxText(2368)) << "the dialog stayed open for its close check";
}

// The report document holds the lists as they stand: three prescription
// columns 40/30/30 with file names hidden, four 40/20/20/20 with them shown;
// without a selected client the client text is a line feed and no rows.
TEST_F(HomeTrainerReportTest, TheReportDocumentFollowsTheLists) {
  std::vector<std::string> documents;
  // The program releases its factory after each report.
  const auto report = [&documents](HWND dialog) {
    InstallReportFactory(std::make_unique<KeepingReportFactory>(documents));
    Click(dialog, Report::kReportId);
  };
  ShowReport([&](HWND dialog) {
    const int ana = RowOf(dialog, Report::kClientListId, _T("O'Hara, Ana"));
    if (ana != 0) {
      ClickClient(dialog, ana);
    }
    report(dialog);
    GlobalOptions.ShowFileNames = 1;
    ClickColumn(dialog, Report::kSessionListId, 3);  // shortest first
    report(dialog);
    ClickClient(dialog, -1);
    report(dialog);
  });
  ASSERT_EQ(documents.size(), 3u);
  struct Expected {
    std::vector<std::u16string> widths;
    std::u16string client;
    size_t prescriptionRows;
    std::u16string firstDuration;
  };
  const Expected expected[] = {{{u"40", u"30", u"30"}, u"O'Hara, Ana\n", 2, u"00:20:00.0000"},
                               {{u"40", u"20", u"20", u"20"}, u"O'Hara, Ana\n", 2, u"00:01:30.5000"},
                               {{u"40", u"20", u"20", u"20"}, u"\n", 0, u""}};
  for (size_t i = 0; i < documents.size(); ++i) {
    SCOPED_TRACE(i);
    xml::XmlDocument report;
    ASSERT_TRUE(report.LoadXml(win32::FromUtf8(documents[i])));
    const xml::XmlElement root = report.Root();
    EXPECT_EQ(root.Children(u"TYPE").at(0).Text(), u"11");
    const xml::XmlElement header = root.Children(u"HEADER").at(0);
    EXPECT_EQ(header.Children(u"REPORT_TYPE").at(0).Text(), BoxText(2371));
    EXPECT_EQ(header.Children(u"CLIENT").at(0).Text(), expected[i].client);
    const xml::XmlElement prescriptions = root.Children(u"PRESCRIPTIONS").at(0);
    const xml::XmlElement heading = prescriptions.Children(u"TABLE_HEADING").at(0);
    EXPECT_TRUE(heading.Children(u"COLUMN" + win32::FromUtf8(std::to_string(expected[i].widths.size() + 1))).empty());
    for (size_t column = 0; column < expected[i].widths.size(); ++column)
      EXPECT_EQ(heading.Children(u"COLUMN" + win32::FromUtf8(std::to_string(column + 1))).at(0).Attribute(u"width"),
                expected[i].widths[column]);
    const auto rows = prescriptions.Children(u"DATA");
    ASSERT_EQ(rows.size(), expected[i].prescriptionRows);
    if (!rows.empty()) {
      EXPECT_EQ(rows[0].Children(u"COLUMN1").at(0).Text(), u"Alerta");
      const std::u16string last = u"COLUMN" + win32::FromUtf8(std::to_string(expected[i].widths.size()));
      EXPECT_EQ(rows[0].Children(last).at(0).Text(), std::u16string(COleDateTime(45002.25).Format().GetString()));
    }
    const xml::XmlElement markers = root.Children(u"MARKERS").at(0);
    EXPECT_EQ(markers.Children(u"TABLE_HEADING").at(0).Children(u"COLUMN4").at(0).Attribute(u"width"), u"25");
    const auto sessions = markers.Children(u"DATA");
    ASSERT_EQ(sessions.size(), expected[i].prescriptionRows == 0 ? 0u : 3u);
    if (!sessions.empty()) {
      EXPECT_EQ(sessions[0].Children(u"COLUMN4").at(0).Text(), expected[i].firstDuration);
    }
  }
}

// A Word report whose copy is held open elsewhere stops before the word
// processor is started.
TEST_F(HomeTrainerReportTest, AWordReportStopsAtACopyHeldOpen) {
  g_AcquisitionConfig.ReportFormat = kOutputWord;
  const fs::path copy = Root() / "Temp" / "ClientReport.docx";
  PutFile(copy, "x");
  PutFile(copy.parent_path() / ".~lock.ClientReport.docx#", "lock");
  ShowReport([&](HWND dialog) { Click(dialog, Report::kReportId); });
  ASSERT_GE(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind(u"Acceso denegado al archivo ", 0), 0u) << win32::ToUtf8(boxes[0]);
  EXPECT_EQ(sessiontest::ReadFile(copy), "x");
}

}  // namespace
