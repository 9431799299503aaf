// Export Data's session statistics over stored open-display sessions made
// by the fake bridge: the browser computes each session's statistics anew
// from its recording (a block mean of the recorded channel, the fake
// computation's) and writes one file per session named after its date; the
// statistics per recorded setting change replay each span between changes;
// and the evaluation table's layout check refuses sessions it cannot hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <fstream>
#include <map>
#include <sstream>

#include "BrowserTest.h"
#include "RecordedSession.h"
#include "SimulatorRecording.h"
#include "TestSet.h"
#include "acquisition/AcquisitionValues.h"
#include "acquisition/CDBChannelSet.h"
#include "datafiles/CSaveFileDialog.h"
#include "datafiles/ExportTextWriter.h"
#include "datafiles/GlobalOptions.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventRecords.h"
#include "datafiles/SessionEventStore.h"
#include "datafiles/SettingChanges.h"
#include "dialogs/CVCSettings.h"
#include "reports/CSelectTrendReport.h"
#include "reports/CTrendReport.h"
#include "session/CSelectSessions.h"
#include "db/ChannelSetRecords.h"
#include "db/SettingsRecords.h"
#include "review/CSelectExportType.h"
#include "review/CSetODStatistics.h"
#include "scripts/CProtocol.h"
#include "datafiles/StatisticItems.h"
#include "win32/Utf.h"
#include "vcl/LibraryState.h"
#include "testsupport/RecordingOpener.h"

namespace statisticsexporttest {

// The trend report the window generated: its page, with the pictures
// beside it, in a folder of its kind in the reports folder, and the page
// opened for the user.
void ExpectReportShown(const RecordingOpener& opener, const std::string& kind) {
  const std::string shown = opener.Arguments();
  EXPECT_NE(shown.find(kind), std::string::npos) << shown;
  EXPECT_NE(shown.find("REPORT.HTML"), std::string::npos) << shown;
  const fs::path page = shown.substr(0, shown.find('\n'));
  ASSERT_TRUE(fs::exists(page)) << page;
  // The folder is the kind name, the seconds and a number: no output kind.
  const std::string folder = page.parent_path().filename().string();
  EXPECT_EQ(folder.rfind(kind, 0), 0u) << folder;
  EXPECT_TRUE(folder.size() > kind.size() && std::isdigit(static_cast<unsigned char>(folder[kind.size()]))) << folder;
  EXPECT_NE(sessiontest::ReadFile(page).find("<img"), std::string::npos) << "the legend and graph pictures";
}

using namespace browsertest;
using Browser = CMainDatabaseDlg;

constexpr int kMean = 101;       // the block mean of input 1
constexpr uint32_t kRate = 32;   // two samples a block
constexpr int kFirstBlocks = 64, kSecondBlocks = 48;

// The recorded channel's sample: a saw that differs from block to block.
float Recorded(uint64_t index) { return float(index % 11) * 0.5f + 1.0f; }

// The fake computation's block mean over the block ending before `blocks`.
float LastBlockMean(int blocks) { return (Recorded(uint64_t(2 * blocks - 2)) + Recorded(uint64_t(2 * blocks - 1))) / 2; }

std::string Utf8Value(float value) {
  CString text;
  text.Format(_T("%.03f"), double(value));
  return win32::ToUtf8(text.GetString());
}

class StatisticsExport : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    acqtest::FakeBridge::Instance().SetSource([](int, uint64_t index) { return Recorded(index); });
    WriteSettings(0, 1);
    MakeRecordedChannelSet();
    AddClients({{_T("Ana"), _T("Alba")}});
    AddSessions({{1, 1, _T("fake.chs"), true, false, 45000.5, 4}, {1, 2, _T("fake.chs"), true, false, 45001.5, 3}});
    MakeRecordedSession(1, kFirstBlocks);
    MakeRecordedSession(2, kSecondBlocks);
    fs::create_directories(Root() / "Exports");
    GlobalOptions.FileTextFormat = 65001;
    g_bExportHeader = false;
    g_chListSeparator = _T(';');
  }
  void TearDown() override {
    acqtest::FakeBridge::Instance().SetSource(nullptr);
    GlobalOptions.FileTextFormat = 0;
    g_nExportCodePage = 0;
    g_bExportHeader = false;
    g_chListSeparator = 0;
    g_bODMultiSetting = false;
    ClearSessionEventList();
    ClearMultiSettingsList();
    BrowserTest::TearDown();
  }

  // Trend Reports pressed for the first client.
  void RunTrend() {
    RunBrowser([](Browser&, HWND hwnd) {
      SelectRows(hwnd, Browser::kClientList, {0});
      Click(hwnd, Browser::kTrendReports);
    });
  }

  // "fake.chs": the recorded channel and its block mean.
  static void MakeRecordedChannelSet() {
    const CString set = reviewtest::CopyTemplate("ChannelSets.emp", Root() / "Channels" / "fake.chs");
    fixture::AddRow<CRecChannelSetInfo>(set, [](CRecChannelSetInfo& r) {
      r.Description = u"Fake";
      r.NumberOfEncoders = 1;
    }, true);
    fixture::AddRow<CRecPhysChan>(set, [](CRecPhysChan& r) {
      r.PChannelNumber = 1;
      r.EncoderNumber = 1;
      r.SensorType = 9;
      r.Description = u"Raw";
    });
    AddVirtualChannel(set, kMean, acqtest::FakeComputation::kBlockMean, u"Mean");
    TChannelSetFileInfo info;
    info.Description = u"Fake";
    info.NumberOfEncoders = 1;
    info.SetID = 7;  // a set the browser lists as found
    ASSERT_TRUE(WriteChannelSetTrailer(info, set, true));
  }

  // A virtual channel of the recorded input, at its rate.
  static void AddVirtualChannel(const CString& set, int number, uint32_t algorithm, const char16_t* description) {
    fixture::AddRow<CRecVirtChan>(set, [&](CRecVirtChan& r) {
      r.VChannelNumber = short(number);
      r.AlgorithmID = int(algorithm);
      r.Input1 = 1;
      r.InputSamplingRate = r.SamplingRate = short(kRate);
      r.Description = description;
    });
    fixture::AddRow<CRecAlgSettings>(set, [&](CRecAlgSettings& r) { r.VChannelNumber = short(number); });
  }

  // The session's settings (the mean reviewed) and its recording.
  void MakeRecordedSession(int number, int blocks) {
    const fs::path folder = SessionFolder(1, number);
    const CString settings = reviewtest::CopyTemplate("Settings.emp", folder / "Settings.dat");
    fixture::AddRow<CRecVCSettings>(settings, [](CRecVCSettings& r) {
      r.VChannelNumber = kMean;
      r.AlgorithmID = acqtest::FakeComputation::kBlockMean;
    });
    fixture::AddRow<CRecODStatistics>(settings, [](CRecODStatistics& r) {
      r.StatisticID = 5;
      r.VirtualChannelNumber = kMean;
      r.ChannelDescription = u"Mean";
      r.Review = TRUE;
    }, false);
    ASSERT_TRUE(WriteSessionFileTrailer(settings, false, true));
    ASSERT_NO_FATAL_FAILURE(sessiontest::RecordFakeSession((folder / "session.dat").u16string(), {{1, kRate}}, blocks));
  }

  // Export Data on the rows of the sessions, the statistics kind chosen and
  // the file named in the save box when asked; before the command runs,
  // beforeClick learns the sessions in list order.
  void ExportStatistics(const std::vector<int>& sessions, const fs::path& chosen,
                        const std::function<void(const std::vector<int>&)>& beforeClick = {}) {
    ChooseExportKind(CSelectExportType::kStatistics);
    const CString path = sessiontest::SuitePath(chosen);
    responder.OnCommonDialog(win32::kSaveDialogName, [path](HWND) -> win32::ModalAnswer {
      CSaveFileDialog::Active()->SetTypedFileName(path);
      return IDOK;
    }, 1);
    responder.OnDialog(CSetODStatistics::IDD, statisticsChoice, 1);
    RunBrowser([&](Browser&, HWND hwnd) {
      SelectRows(hwnd, Browser::kClientList, {0});
      // Session 1 lasts 4 s, session 2 3 s.
      const std::vector<CString> durations = Column(hwnd, Browser::kSessionList, 3);
      const std::vector<CString> texts = Column(hwnd, Browser::kSessionList, 0);
      std::vector<int> rows, order;
      for (size_t row = 0; row < durations.size(); ++row) {
        float seconds = 0;
        EXPECT_TRUE(ParseTimeHMS(durations[row], seconds));
        const int session = seconds > 3.5f ? 1 : 2;
        dates[session] = texts[row];
        if (std::find(sessions.begin(), sessions.end(), session) == sessions.end()) continue;
        rows.push_back(int(row));
        order.push_back(session);
      }
      CListCtrl& list = ListOf(hwnd, Browser::kSessionList);
      list.SetItemState(-1, 0, LVIS_SELECTED);
      for (int row : rows) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
      if (beforeClick) beforeClick(order);
      Click(hwnd, Browser::kExportData);
    });
  }

  // The export type dialog answered with the kind's row.
  void ChooseExportKind(int kind) {
    responder.OnDialog(CSelectExportType::IDD, [kind](HWND hwnd) -> win32::ModalAnswer {
      const HWND list = ::GetDlgItem(hwnd, CSelectExportType::kTypeList);
      ::SendMessage(list, LB_SETCURSEL, WPARAM(kind), 0);
      ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(CSelectExportType::kTypeList, LBN_SELCHANGE), LPARAM(list));
      ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
      return std::nullopt;
    }, 1);
  }

  // The values of the session's "Statistics.dat" in its first list: the
  // open-display statistics, or a script's activity 1.
  static std::vector<float> StoredValues(int session) {
    TStatisticItemLists lists{};
    EXPECT_TRUE(LoadStatisticItemsFile(sessiontest::SuitePath(SessionFolder(1, session) / "Statistics.dat"), lists));
    std::vector<float> values;
    if (lists[0])
      for (POSITION pos = lists[0]->GetHeadPosition(); pos != nullptr;) values.push_back(lists[0]->GetNext(pos)->value);
    FreeStatisticItemLists(lists);
    return values;
  }

  fs::path SessionFile(const char* base, int session) {
    return Root() / "Exports" / (std::string(base) + " " + FileDate(dates[session]) + ".txt");
  }

  static std::string FileDate(const CString& date) {
    std::string name = win32::ToUtf8(date.GetString());
    for (char& c : name)
      if (c == '/' || c == ':') c = '_';
    return name;
  }

  std::map<int, CString> dates;  // the date text of each session's row
  // The answer to the open-display statistics choice: the stored set kept.
  std::function<win32::ModalAnswer(HWND)> statisticsChoice = [](HWND) -> win32::ModalAnswer { return IDOK; };
  acqtest::FakeDevices fakes;
};

TEST_F(StatisticsExport, EachSessionIsReplayedIntoItsOwnFileNamedAfterItsDate) {
  ExportStatistics({1, 2}, Root() / "Exports" / "stats.txt");
  EXPECT_EQ(boxes, std::vector<std::u16string>{reviewtest::Text(506)});
  for (const auto& [session, blocks] : {std::pair{1, kFirstBlocks}, {2, kSecondBlocks}}) {
    const fs::path file = SessionFile("stats", session);
    ASSERT_TRUE(fs::exists(file)) << file;
    EXPECT_EQ(sessiontest::ReadFile(file), "\xEF\xBB\xBF" + Utf8Value(LastBlockMean(blocks)) + "\r\n") << file;
    EXPECT_TRUE(fs::exists(SessionFolder(1, session) / "Statistics.dat")) << session;
  }
  EXPECT_FALSE(fs::exists(Root() / "Exports" / "stats.txt"));
}

// Export Data is a time when a file of an earlier version asks before it is
// upgraded: an outdated channel set brings the question once, and after the
// command that time is over.
// The set computes only a block mean: the kinds that need event averages,
// intervals or reaction times are refused before their own dialog opens.
TEST_F(StatisticsExport, AKindTheChannelSetCannotComputeIsRefusedWithItsReason) {
  const std::pair<int, int> cases[] = {{CSelectExportType::kEventAverage, 807},
                                       {CSelectExportType::kIntervals, 2269},
                                       {CSelectExportType::kReactionTime, 2198}};
  for (const auto& [kind, text] : cases) {
    ChooseExportKind(kind);
    RunBrowser([](Browser&, HWND hwnd) {
      SelectRows(hwnd, Browser::kClientList, {0});
      SelectRows(hwnd, Browser::kSessionList, {0});
      Click(hwnd, Browser::kExportData);
    });
    EXPECT_EQ(boxes, std::vector<std::u16string>{reviewtest::Text(text)}) << kind;
  }
}

TEST_F(StatisticsExport, AnOutdatedChannelSetAsksBeforeItIsUpgraded) {
  const int showNotice = g_nShowAutoModifyMessage;
  g_nShowAutoModifyMessage = 1;
  g_bAutoModifyDeclined = false;
  int notices = 0;
  DeclineUpgradeNotices(notices);
  ExportStatistics({1}, Root() / "Exports" / "one.txt", [](const std::vector<int>&) {
    // Without its trailer the set is an earlier version's file.
    reviewtest::CopyTemplate("ChannelSets.emp", Root() / "Channels" / "fake.chs");
  });
  g_nShowAutoModifyMessage = showNotice;
  EXPECT_EQ(notices, 1);
  EXPECT_FALSE(g_bSessionStartPending);
  EXPECT_FALSE(fs::exists(Root() / "Exports" / "one.txt")) << "the refused set exported nothing";
}

TEST_F(StatisticsExport, OneSessionWritesTheChosenFileItself) {
  ExportStatistics({1}, Root() / "Exports" / "one.txt");
  EXPECT_EQ(boxes.back(), reviewtest::Text(506));
  EXPECT_EQ(sessiontest::ReadFile(Root() / "Exports" / "one.txt"),
            "\xEF\xBB\xBF" + Utf8Value(LastBlockMean(kFirstBlocks)) + "\r\n");
}

TEST_F(StatisticsExport, ASessionWithoutItsRecordingIsToldAndTheOtherIsStillExported) {
  int lost = 0, kept = 0;
  ExportStatistics({1, 2}, Root() / "Exports" / "stats.txt", [&](const std::vector<int>& order) {
    ASSERT_EQ(order.size(), 2u);
    // The first selected session binds the channel set; the second is lost.
    kept = order[0], lost = order[1];
    fs::remove(SessionFolder(1, lost) / "session.dat");
  });
  ASSERT_NE(lost, 0);
  EXPECT_NE(std::find(boxes.begin(), boxes.end(), reviewtest::Text(724)), boxes.end());
  EXPECT_EQ(boxes.back(), reviewtest::Text(506));
  EXPECT_FALSE(fs::exists(SessionFolder(1, lost) / "Statistics.dat"));
  EXPECT_EQ(sessiontest::ReadFile(SessionFile("stats", kept)),
            "\xEF\xBB\xBF" + Utf8Value(LastBlockMean(kept == 1 ? kFirstBlocks : kSecondBlocks)) + "\r\n");
}

// Sessions whose settings review no statistic: the loader says so at the
// first session and stops, so no session gets new statistics.
TEST_F(StatisticsExport, WithoutAReviewedStatisticNoSessionGetsStatistics) {
  ExportStatistics({1, 2}, Root() / "Exports" / "stats.txt", [&](const std::vector<int>&) {
    for (const int session : {1, 2}) {
      CADODatabase settings;
      ASSERT_TRUE(settings.Open(sessiontest::SuitePath(SessionFolder(1, session) / "Settings.dat")));
      settings.Execute(_T("UPDATE ODStatistics SET Review = FALSE"));
    }
  });
  EXPECT_EQ(std::count(boxes.begin(), boxes.end(), reviewtest::Text(364)), 1);
  for (const int session : {1, 2}) EXPECT_FALSE(fs::exists(SessionFolder(1, session) / "Statistics.dat")) << session;
}

// Statistics chosen anew for open-display sessions reach every selected
// session, each of whose files then holds its value.
TEST_F(StatisticsExport, TheStatisticsChosenAnewAreStoredInEverySelectedSession) {
  statisticsChoice = [](HWND hwnd) -> win32::ModalAnswer {
    ListOf(hwnd, CSetODStatistics::kListId).SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  };
  ExportStatistics({1, 2}, Root() / "Exports" / "stats.txt", [&](const std::vector<int>&) {
    for (const int session : {1, 2}) {
      CADODatabase settings;
      ASSERT_TRUE(settings.Open(sessiontest::SuitePath(SessionFolder(1, session) / "Settings.dat")));
      settings.Execute(_T("DELETE FROM ODStatistics"));
    }
  });
  EXPECT_EQ(std::count(boxes.begin(), boxes.end(), reviewtest::Text(364)), 0);
  for (const auto& [session, blocks] : {std::pair{1, kFirstBlocks}, {2, kSecondBlocks}}) {
    CADODatabase settings;
    ASSERT_TRUE(settings.Open(sessiontest::SuitePath(SessionFolder(1, session) / "Settings.dat")));
    CRecODStatistics rows(&settings, false);
    rows.Open(CADORecordset::openQuery, _T("SELECT * FROM ODStatistics WHERE Review = TRUE"), true);
    ASSERT_EQ(rows.GetRecordCount(), 1) << session;
    EXPECT_EQ(int(rows.VirtualChannelNumber), kMean) << session;
    rows.Close();
    EXPECT_EQ(sessiontest::ReadFile(SessionFile("stats", session)),
              "\xEF\xBB\xBF" + Utf8Value(LastBlockMean(blocks)) + "\r\n") << session;
  }
}

// A session's settings that name the export file and the workbook of the
// "ExcelReports" folder: no save box, and the workbook opened at the end.
class StatisticsWorkbook : public StatisticsExport {
 protected:
  void SetUp() override {
    StatisticsExport::SetUp();
    fixture::AddRow<CRecSessionSettings>(sessiontest::SuitePath(SessionFolder(1, 1) / "Settings.dat"),
                                         [](CRecSessionSettings& r) {
      r.ExportFileName = u"report.txt";
      r.ExcelFileName = u"book one.xlsx";
      r.AutoExcelLaunch = TRUE;
    });
    fs::create_directories(Root() / "ExcelReports");
  }

 public:
  fs::path Workbook() const { return Root() / "ExcelReports" / "book one.xlsx"; }
};

TEST_F(StatisticsWorkbook, TheNamedFileIsWrittenAndTheWorkbookOpenedWithItsPath) {
  sessiontest::WriteFile(Workbook(), "book");
  RecordingOpener opener;
  ExportStatistics({1}, Root() / "Exports" / "unused.txt");
  // In the workbook's encoding (ANSI here), not the text reports' UTF-8.
  EXPECT_EQ(sessiontest::ReadFile(Root() / "ExcelReports" / "report.txt"), Utf8Value(LastBlockMean(kFirstBlocks)) + "\r\n");
  EXPECT_FALSE(fs::exists(Root() / "Exports" / "unused.txt")) << "no save box";
  EXPECT_EQ(opener.Arguments(), Workbook().string() + "\n");
  EXPECT_EQ(boxes.back(), reviewtest::Text(506));
}

TEST_F(StatisticsWorkbook, AMissingWorkbookIsToldAndTheExportStillCompletes) {
  ExportStatistics({1}, Root() / "Exports" / "unused.txt");
  const std::u16string missing = reviewtest::Text(189) + sessiontest::SuitePath(Workbook()).GetString() + u"\n" +
                                 reviewtest::Text(2093);
  EXPECT_NE(std::find(boxes.begin(), boxes.end(), missing), boxes.end());
  EXPECT_TRUE(fs::exists(Root() / "ExcelReports" / "report.txt"));
  EXPECT_EQ(boxes.back(), reviewtest::Text(506));
}

// The browser's Excel report of the selected session: its statistics
// computed anew into the export file its settings name, then its workbook
// opened; each refusal tells why.
class ExcelReport : public StatisticsWorkbook {
 protected:
  void Report(const std::function<void()>& beforeCommand = {}) {
    g_nExportCodePage = GlobalOptions.FileTextFormat;  // as the program keeps it between exports
    RunBrowser([&](Browser&, HWND hwnd) {
      SelectRows(hwnd, Browser::kClientList, {0});
      const std::vector<CString> durations = Column(hwnd, Browser::kSessionList, 3);
      for (size_t row = 0; row < durations.size(); ++row) {
        float seconds = 0;
        if (ParseTimeHMS(durations[row], seconds) && seconds > 3.5f) SelectRows(hwnd, Browser::kSessionList, {int(row)});
      }
      if (beforeCommand) beforeCommand();
      ::SendMessage(hwnd, WM_COMMAND, Browser::kExcelReportCommand, 0);
    });
  }
};

TEST_F(ExcelReport, TheSessionsStatisticsGoToTheNamedFileAndTheWorkbookOpens) {
  sessiontest::WriteFile(Workbook(), "book");
  RecordingOpener opener;
  Report();
  EXPECT_TRUE(boxes.empty()) << win32::ToUtf8(boxes.front());
  EXPECT_EQ(sessiontest::ReadFile(Root() / "ExcelReports" / "report.txt"),
            "\xEF\xBB\xBF" + Utf8Value(LastBlockMean(kFirstBlocks)) + "\r\n");
  EXPECT_EQ(opener.Arguments(), Workbook().string() + "\n");
}

struct ExcelRefusal {
  const char* what;
  void (*spoil)(ExcelReport&);
  int text;
  bool withPath = false;  // the text is followed by the workbook's path
};

void PutWorkbook(ExcelReport& t) { sessiontest::WriteFile(t.Workbook(), "book"); }

void RunOnSettings(const TCHAR* sql) {
  CADODatabase settings;
  ASSERT_TRUE(settings.Open(sessiontest::SuitePath(sessiontest::DataRoot() / "Clients" / "1" / "Sess0001" / "Settings.dat")));
  settings.Execute(sql);
}

const ExcelRefusal kExcelRefusals[] = {
    {"no workbook in the folder", [](ExcelReport&) {}, 293},
    {"the named workbook missing",
     [](ExcelReport&) { sessiontest::WriteFile(sessiontest::DataRoot() / "ExcelReports" / "other.xls", "x"); },
     3335, true},
    {"a name leaving the reports folder",
     [](ExcelReport& t) {
       PutWorkbook(t);
       RunOnSettings(_T("UPDATE SessionSettings SET ExportFileName = '..\\report.txt'"));
     },
     2265},
    {"no reviewed statistic",
     [](ExcelReport& t) {
       PutWorkbook(t);
       RunOnSettings(_T("UPDATE ODStatistics SET Review = FALSE"));
     },
     280},
};

class ExcelReportRefusal : public ExcelReport, public ::testing::WithParamInterface<ExcelRefusal> {};

TEST_P(ExcelReportRefusal, NamesWhatIsMissing) {
  const ExcelRefusal& c = GetParam();
  c.spoil(*this);
  Report();
  std::u16string text = reviewtest::Text(c.text);
  if (c.withPath) text += sessiontest::SuitePath(Workbook()).GetString();
  EXPECT_EQ(boxes, std::vector<std::u16string>{text}) << c.what;
  EXPECT_FALSE(fs::exists(Root() / "ExcelReports" / "report.txt")) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, ExcelReportRefusal, ::testing::ValuesIn(kExcelRefusals));

// Two script sessions of one script whose runs differ: the first ran its
// activity twice with 2 s steps, the second once with a 2.5 s step. Each is
// replayed with its own script copy, as a replay of that session alone.
class ScriptStatistics : public StatisticsExport {
 protected:
  void SetUp() override {
    StatisticsExport::SetUp();
    const CString script = reviewtest::CopyTemplate("Protocols.emp", Root() / "Scripts" / "fake.prt");
    fixture::AddRow<CRecProtocol>(script, [](CRecProtocol& r) {
      r.Description = u"Fake";
      r.ChannelSet = u"fake.chs";
      r.NumberOfActivities = 1;
    }, true);
    fixture::AddRow<CRecActivity>(script, [](CRecActivity& r) { r.ActivityNumber = 1, r.NumberOfSteps = 1; });
    fixture::AddRow<CRecStep>(script, [](CRecStep& r) {
      r.ActivityNumber = 1, r.StepNumber = 1, r.InstrumentScreen = u"script.scr";
    });
    fixture::AddRow<CRecStatistic>(script, [](CRecStatistic& r) {
      r.ActivityNumber = 1, r.StepNumber = 1, r.VirtualChannelNumber = kMean, r.ChannelDescription = u"Mean";
    }, true);
    TScriptFileInfo info;
    info.Description = u"Fake";
    info.ChannelSet = u"fake.chs";
    info.NumberOfActivities = 1;
    ASSERT_TRUE(WriteScriptTrailer(info, script, true));
    // The sessions become script sessions with their own runs.
    CADODatabase database;
    ASSERT_TRUE(database.Open(clients));
    ASSERT_TRUE(database.Execute(_T("UPDATE Sessions SET OpenSession = FALSE, FileName = 'fake.prt'")));
    WriteSessionCopy(1, 2, 2.0f);
    WriteSessionCopy(2, 1, 2.5f);
  }

  static void WriteSessionCopy(int session, int cycles, float stepSeconds) {
    const CString copy = reviewtest::CopyTemplate("Protocol.emp", SessionFolder(1, session) / "Protocol.dat");
    fixture::AddRow<CRecProtocolInfo>(copy, [&](CRecProtocolInfo& r) {
      r.ProtocolFileName = u"fake.prt";
      r.Duration = stepSeconds * float(cycles);
    });
    fixture::AddRow<CRecActivityCycles>(copy, [&](CRecActivityCycles& r) {
      r.ActivityNumber = 1, r.NumberOfCycles = short(cycles), r.ActivityDuration = stepSeconds * float(cycles);
    });
    fixture::AddRow<CRecStepDurations>(copy, [&](CRecStepDurations& r) {
      r.ActivityNumber = 1, r.StepNumber = 1, r.StepDuration = stepSeconds, r.ScreenName = u"script.scr";
    });
    ASSERT_TRUE(WriteSessionFileTrailer(copy, true, true));
  }

  // The session's recording replayed alone with the script copy of the
  // session `runOf`: with its own, as the session window's review replays it.
  static std::vector<float> Replay(int session, int runOf) {
    g_nCurrentClientID = 1;
    g_nCurrentSessionID = session;
    fs::copy_file(SessionFolder(1, runOf) / "Protocol.dat", Root() / "Protocol.dat", fs::copy_options::overwrite_existing);
    fs::copy_file(SessionFolder(1, session) / "Settings.dat", Root() / "SettingsTemp.dat",
                  fs::copy_options::overwrite_existing);
    TStatisticItemLists lists{};
    std::vector<float> values;
    {
      CDBChannelSet set;
      EXPECT_TRUE(OpenSessionDataForReview(nullptr, set, acq::kModeStored,
                                           sessiontest::SuitePath(SessionFolder(1, session) / "session.dat")));
      CProtocol protocol(&lists);
      protocol.LoadScript(nullptr, true);
      EXPECT_TRUE(protocol.IsLoaded());
      protocol.ProcessSessionData(false, &set);
      if (lists[0])
        for (POSITION pos = lists[0]->GetHeadPosition(); pos != nullptr;) values.push_back(lists[0]->GetNext(pos)->value);
      set.CloseDataFile(false, false);
      set.RemoveAll(true);
    }
    FreeStatisticItemLists(lists);
    return values;
  }

  // Export Data over both sessions: each one's statistics are those of its
  // own run, as its review alone gives them. The first session's recording
  // replayed with the other's run gives another value, so a session given
  // the other's run would be caught. (The two recordings' values are not
  // compared: recordings of the simulators start wherever their stream
  // stands, and two of them can end on the same value.)
  void ExpectEachSessionsOwnRun() {
    ExportStatistics({1, 2}, Root() / "Exports" / "script.txt");
    EXPECT_EQ(boxes, std::vector<std::u16string>{reviewtest::Text(506)});
    const std::vector<float> first = StoredValues(1), second = StoredValues(2);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    Program().m_strCurrentScriptFile = _T("fake.prt");
    EXPECT_EQ(first, Replay(1, 1));
    EXPECT_EQ(second, Replay(2, 2));
    EXPECT_NE(first, Replay(1, 2)) << "the first session's recording with the second's run";
  }
};

TEST_F(ScriptStatistics, EachSessionIsReplayedWithItsOwnRun) { ExpectEachSessionsOwnRun(); }

// A script whose preset asks for the evaluation table in "eval.txt": the
// export type dialog opens on the statistics, and keeping them writes the
// table of the session's own run there without asking for a name.
TEST_F(ScriptStatistics, AScriptsPresetChoosesTheStatisticsItsFormatAndItsFile) {
  {
    CADODatabase script;
    ASSERT_TRUE(script.Open(sessiontest::SuitePath(Root() / "Scripts" / "fake.prt")));
    ASSERT_TRUE(script.Execute(_T("UPDATE Protocol SET ExportType = 1, ExportFileName = 'eval.txt', ExportHeader = 0")));
  }
  fs::create_directories(Root() / "ExcelReports");
  GlobalOptions.Excel_Export_Code_Page = 65001;
  LRESULT preselected = -1;
  responder.OnDialog(CSelectExportType::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    preselected = ::SendDlgItemMessage(hwnd, CSelectExportType::kTypeList, LB_GETCURSEL, 0, 0);
    ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  }, 1);
  RunBrowser([&](Browser&, HWND hwnd) {
    SelectRows(hwnd, Browser::kClientList, {0});
    const std::vector<CString> durations = Column(hwnd, Browser::kSessionList, 3);
    for (size_t row = 0; row < durations.size(); ++row) {
      float seconds = 0;
      if (ParseTimeHMS(durations[row], seconds) && seconds < 3.5f) SelectRows(hwnd, Browser::kSessionList, {int(row)});
    }
    Click(hwnd, Browser::kExportData);
  });
  GlobalOptions.Excel_Export_Code_Page = 0;
  EXPECT_EQ(preselected, CSelectExportType::kStatistics);
  EXPECT_EQ(boxes, std::vector<std::u16string>{reviewtest::Text(506)});
  EXPECT_EQ(sessiontest::ReadFile(Root() / "ExcelReports" / "eval.txt"),
            "\xEF\xBB\xBF\r\n\r\n" + win32::ToUtf8(reviewtest::Text(1305)) + "\t\"Mean\"\r\n0.0 - 2.5\t1.750\r\n");
}

// Recorded setting changes that drive open-display sessions: each selected
// session is bound in turn to its own recording, settings and changes, and
// cut at its own change.
TEST_F(StatisticsExport, SeveralSessionsDrivenByTheirChangesAreEachCutAtTheirOwn) {
  g_bODMultiSetting = true;
  for (const auto& [session, time] : {std::pair{1, 1.0}, {2, 2.0}}) {
    ClearMultiSettingsList();
    AddMultiSettingsEntry(time, kMean, kMultiSettingsBlock, TVirtChannelSettings{}, 0.0f);
    ASSERT_TRUE(SaveMultiSettingsFile(sessiontest::SuitePath(SessionFolder(1, session) / "MultiSetting.dat")));
    ClearSessionEventList();
    AddSessionEvent(time, kEventSettingsChanged, _T("A"));
    ASSERT_TRUE(SaveSessionEventsFile(sessiontest::SuitePath(SessionFolder(1, session) / "Events.dat")));
  }
  ClearMultiSettingsList();
  ClearSessionEventList();
  ExportStatistics({1, 2}, Root() / "Exports" / "changes.txt");
  EXPECT_EQ(boxes, std::vector<std::u16string>{reviewtest::Text(506)});
  auto value = [](int blocks) {
    CString text;
    text.Format(_T("%.02f"), double(LastBlockMean(blocks)));
    return win32::ToUtf8(text.GetString());
  };
  EXPECT_EQ(sessiontest::ReadFile(SessionFile("changes", 1)),
            "\xEF\xBB\xBF" + value(16) + "\r\n" + value(kFirstBlocks) + "\r\n");
  EXPECT_EQ(sessiontest::ReadFile(SessionFile("changes", 2)),
            "\xEF\xBB\xBF" + value(32) + "\r\n" + value(kSecondBlocks) + "\r\n");
}

// The open-display loader run directly over the listed sessions, the set
// bound to the first one's recording and the working settings its copy, as
// Export Data leaves them; `inspect` looks at the set after the replays.
class StoredSessionLoader : public StatisticsExport {
 protected:
  void TearDown() override {
    g_bWorkingSettingsChanged = false;
    acq::Acquisition().m_values.applyRecordedChanges = false;
    StatisticsExport::TearDown();
  }

  void Load(const std::vector<int>& sessions, int mode, const std::function<void(CDBChannelSet&)>& inspect) {
    fs::copy_file(SessionFolder(1, sessions[0]) / "Settings.dat", Root() / "SettingsTemp.dat",
                  fs::copy_options::overwrite_existing);
    Program().m_strCurrentChannelSetFile = _T("fake.chs");
    RunBrowser([&](Browser& browser, HWND) {
      browser.m_nClientID = 1;
      g_nCurrentClientID = 1;
      for (size_t i = 0; i < sessions.size(); ++i) browser.m_aSelectedSessions[i] = sessions[i];
      browser.m_nSelectedSessionCount = int(sessions.size());
      CDBChannelSet set;
      ASSERT_TRUE(OpenSessionDataForReview(nullptr, set, acq::kModeStored,
                                           sessiontest::SuitePath(SessionFolder(1, sessions[0]) / "session.dat")));
      browser.LoadOpenDisplaySessions(set, mode);
      inspect(set);
      set.CloseDataFile(false, false);
      set.RemoveAll(true);
    });
  }

  static TVirtChannelSettings WithInputMin(float inputMin) {
    TVirtChannelSettings block{};
    block.InputMin = inputMin;
    return block;
  }

  static float InputMin(CDBChannelSet& set, int channel) {
    TVirtChannelSettings block{};
    int algorithm = 0;
    EXPECT_TRUE(set.GetVirtChannelSettings(channel, block, algorithm)) << channel;
    return block.InputMin;
  }
};

// A session's recorded changes, each taking the mean's lowest input: with
// ODMultiSetting off they are settled once before the replay, the last one
// winning, unless another channel set replaced the recorded one; with it on
// they are left to the replay.
TEST_F(StoredSessionLoader, RecordedChangesAreSettledOnceUnlessReplayedOrTheSetWasReplaced) {
  ClearMultiSettingsList();
  AddMultiSettingsEntry(1.0, kMean, kMultiSettingsBlock, WithInputMin(3), 0.0f);
  AddMultiSettingsEntry(2.0, kMean, kMultiSettingsBlock, WithInputMin(5), 0.0f);
  ASSERT_TRUE(SaveMultiSettingsFile(sessiontest::SuitePath(SessionFolder(1, 1) / "MultiSetting.dat")));
  ClearMultiSettingsList();
  struct Case {
    const char* name;
    bool multiSetting, setReplaced;
    float inputMin;
    bool replayed;
  };
  const Case cases[] = {
      {"settled", false, false, 5, false},
      {"another channel set", false, true, 0, false},
      {"replayed at their times", true, false, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_bODMultiSetting = c.multiSetting;
    g_bWorkingSettingsChanged = c.setReplaced;
    Load({1}, 1, [&](CDBChannelSet& set) {
      EXPECT_EQ(InputMin(set, kMean), c.inputMin);
      EXPECT_EQ(acq::Acquisition().m_values.applyRecordedChanges, c.replayed);
    });
    EXPECT_TRUE(fs::exists(SessionFolder(1, 1) / "Statistics.dat"));
    fs::remove(SessionFolder(1, 1) / "Statistics.dat");
  }
}

// Mode 2 keeps the working settings for every session but takes the lowest
// input of each range-scaling channel (algorithm 64) from each session's
// own settings.
TEST_F(StoredSessionLoader, ModeTwoTakesEachSessionsRangeInputMinimum) {
  constexpr int kScaled = 102;
  const CString set = sessiontest::SuitePath(Root() / "Channels" / "fake.chs");
  AddVirtualChannel(set, kScaled, acqtest::FakeComputation::kStimulus, u"Scaled");
  for (const auto& [session, inputMin] : {std::pair{1, 7.0f}, {2, 9.0f}}) {
    fixture::AddRow<CRecVCSettings>(sessiontest::SuitePath(SessionFolder(1, session) / "Settings.dat"),
                                    [inputMin = inputMin](CRecVCSettings& r) {
      r.VChannelNumber = kScaled;
      r.AlgorithmID = acqtest::FakeComputation::kStimulus;
      r.InputMin = inputMin;
    });
  }
  Load({1, 2}, 2, [&](CDBChannelSet& set) { EXPECT_EQ(InputMin(set, kScaled), 9.0f) << "the last session's"; });
  for (const int session : {1, 2}) EXPECT_TRUE(fs::exists(SessionFolder(1, session) / "Statistics.dat")) << session;
}

// Mode 2 starts the open-display sessions from the setting changes the
// caller holds: each channel takes its latest one over the working copy's.
TEST_F(StoredSessionLoader, ModeTwoStartsFromTheLatestHeldChangeOfEachChannel) {
  ClearMultiSettingsList();
  AddMultiSettingsEntry(1.0, kMean, kMultiSettingsBlock, WithInputMin(4), 0.0f);
  AddMultiSettingsEntry(2.0, kMean, kMultiSettingsBlock, WithInputMin(6), 0.0f);
  Load({1}, 2, [&](CDBChannelSet& set) { EXPECT_EQ(InputMin(set, kMean), 6.0f); });
  EXPECT_TRUE(fs::exists(SessionFolder(1, 1) / "Statistics.dat"));
  ClearMultiSettingsList();
}

// The per-setting statistics of one session, run directly on the set bound
// to its 4 s recording, with the changes as the events list them.
class SettingChangeStatistics : public StatisticsExport {
 protected:
  std::string Export(const std::vector<std::pair<double, const TCHAR*>>& changes, bool header) {
    g_bExportHeader = header;
    g_nExportCodePage = codePageUsed;
    ClearSessionEventList();
    for (const auto& [time, label] : changes) AddSessionEvent(time, kEventSettingsChanged, label);
    fs::copy_file(SessionFolder(1, 1) / "Settings.dat", Root() / "SettingsTemp.dat", fs::copy_options::overwrite_existing);
    Program().m_strCurrentChannelSetFile = _T("fake.chs");
    const fs::path target = Root() / "Exports" / "changes.txt";
    RunBrowser([&](Browser& browser, HWND) {
      browser.m_nClientID = 1;
      g_nCurrentClientID = 1;
      g_nCurrentSessionID = 1;
      CDBChannelSet set;
      ASSERT_TRUE(OpenSessionDataForReview(nullptr, set, acq::kModeStored,
                                           sessiontest::SuitePath(SessionFolder(1, 1) / "session.dat")));
      browser.ExportSettingChangeStatistics(set, sessiontest::SuitePath(target));
      set.CloseDataFile(false, false);
      set.RemoveAll(true);
    });
    return sessiontest::ReadFile(target);
  }

  static std::string Value(int blocks) {
    CString text;
    text.Format(_T("%.02f"), double(LastBlockMean(blocks)));
    return win32::ToUtf8(text.GetString());
  }

  int codePageUsed = 65001;
};

TEST_F(SettingChangeStatistics, ChangesAtOneTimeShareASpanAndAFirstLateChangeGivesTheStartSpan) {
  struct Case {
    std::vector<std::pair<double, const TCHAR*>> changes;
    std::string expected;
  };
  const std::string start = win32::ToUtf8(reviewtest::Text(915));
  const Case cases[] = {
      // 0 s "A", 2 s "B" and 2 s "C": [0, 2] "A", then [2, 4] "B"; "C".
      {{{0.0, _T("A")}, {2.0, _T("B")}, {2.0, _T("C")}},
       "\"A\"; 00:00:00.0000; 00:00:02.0000\r\n" + Value(32) + "\r\n" +
           "\"B\"; \"C\"; 00:00:02.0000; 00:00:02.0000\r\n" + Value(64) + "\r\n"},
      // A first change at 1.5 s: the start span before it.
      {{{1.5, _T("A")}},
       start + "; 00:00:00.0000; 00:00:01.5000\r\n" + Value(24) + "\r\n" +
           "\"A\"; 00:00:01.5000; 00:00:02.5000\r\n" + Value(64) + "\r\n"},
  };
  for (const Case& c : cases) {
    const std::string written = Export(c.changes, true);
    ASSERT_GT(written.size(), 3u);
    const size_t rows = written.find("\r\n\r\n", written.find("\r\n\r\n") + 4);
    ASSERT_NE(rows, std::string::npos) << written;
    // The column line names the reviewed statistic.
    EXPECT_EQ(written.substr(rows + 4, 8), "\"Mean\"\r\n") << written;
    EXPECT_EQ(written.substr(rows + 12), c.expected);
  }
}

// The session's "Events.dat" is judged by the length of the session's
// recording, not by that of whatever session was shown before (none here):
// five changes, a file whose length the older record form fits too, give
// the spans the same changes give when the list holds them.
TEST_F(SettingChangeStatistics, TheSessionsEventsFileIsReadByItsOwnLength) {
  const std::vector<std::pair<double, const TCHAR*>> changes = {
      {0.0, _T("A")}, {0.5, _T("B")}, {1.0, _T("C")}, {2.0, _T("D")}, {3.0, _T("E")}};
  const std::string held = Export(changes, false);
  ASSERT_GT(held.size(), 3u);
  const fs::path events = SessionFolder(1, 1) / "Events.dat";
  ClearSessionEventList();
  for (const auto& [time, label] : changes) AddSessionEvent(time, kEventSettingsChanged, label);
  ASSERT_TRUE(SaveSessionEventsFile(sessiontest::SuitePath(events)));
  ASSERT_EQ(fs::file_size(events) % 80, 0u) << "a length the older form fits";
  fs::remove(Root() / "Exports" / "changes.txt");
  const double shownLength = SessionLength;
  SessionLength = 0.0;
  const std::string read = Export({}, false);
  SessionLength = shownLength;
  EXPECT_EQ(read, held);
}

TEST_F(SettingChangeStatistics, WithoutTheHeaderOnlyTheValuesRowsAreWrittenInEachEncoding) {
  const std::string text = Value(16) + "\r\n" + Value(64) + "\r\n";  // ASCII
  auto utf16 = [&](bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : text) bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return bytes;
  };
  const std::pair<int, std::string> cases[] = {
      {65001, "\xEF\xBB\xBF" + text}, {0, text}, {1200, utf16(false)}, {1201, utf16(true)}};
  for (const auto& [codePage, expected] : cases) {
    codePageUsed = codePage;
    EXPECT_EQ(Export({{0.0, _T("A")}, {1.0, _T("B")}}, false), expected) << codePage;
  }
}

// The layout check of the evaluation table on the first selected session's
// script copy and its script.
class EvaluationLayout : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    WriteSettings(0, 1);
    AddClients({{_T("Ana"), _T("Alba")}});
    AddSessions({{1, 1, _T("walk.prt")}});
    protocol = reviewtest::CopyTemplate("Protocol.emp", SessionFolder(1, 1) / "Protocol.dat");
    ASSERT_TRUE(WriteSessionFileTrailer(protocol, true, true));
    script = sessiontest::SuitePath(Root() / "Scripts" / "walk.prt");
    Program().m_strCurrentScriptFile = _T("walk.prt");
    // Two activities of one step each, both measuring channels 101 and 102.
    for (int activity : {1, 2}) {
      fixture::AddRow<CRecActivityCycles>(protocol, [&](CRecActivityCycles& r) {
        r.ActivityNumber = short(activity), r.NumberOfCycles = 1;
      });
      fixture::AddRow<CRecActivity>(script, [&](CRecActivity& r) {
        r.ActivityNumber = short(activity), r.NumberOfSteps = 1;
      });
      fixture::AddRow<CRecStep>(script, [&](CRecStep& r) { r.ActivityNumber = short(activity), r.StepNumber = 1; });
    }
    AddStatistic(1, 101, _T("EMG"));
    AddStatistic(1, 102, _T("Temp"));
    AddStatistic(2, 102, _T("Temp"));  // the other order
  }

  // Public for the cases' changes.
 public:
  void AddStatistic(int activity, int channel, const TCHAR* description) {
    fixture::AddRow<CRecStatistic>(script, [&](CRecStatistic& r) {
      r.ActivityNumber = short(activity), r.StepNumber = 1, r.VirtualChannelNumber = short(channel);
      r.ChannelDescription = description;
    }, true);
  }

  bool Check(bool openDisplay = false) {
    bool suitable = false;
    RunBrowser([&](Browser& browser, HWND) {
      browser.m_nClientID = 1;
      browser.m_aSelectedSessions[0] = 1;
      browser.m_nSelectedSessionCount = 1;
      browser.m_bOpenDisplaySession = openDisplay;
      suitable = browser.CheckEvaluationLayout(items, lastActivity);
    });
    return suitable;
  }

  CString protocol, script;
  std::vector<EvaluationItem> items;
  int lastActivity = 0;
};

TEST_F(EvaluationLayout, ASessionOfOneRunWithTheSameItemsInEveryStepGivesTheColumns) {
  AddStatistic(2, 101, _T("EMG"));
  ASSERT_TRUE(Check());
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(lastActivity, 2);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].channel, 101);
  EXPECT_EQ(items[1].description, CString(_T("Temp")));
}

TEST_F(EvaluationLayout, SessionsItCannotHoldAreRefusedWithTheirReason) {
  struct Case {
    const char* what;
    std::function<void(EvaluationLayout&)> spoil;
    bool openDisplay = false;
  };
  const Case cases[] = {
      {"an item missing from a later step", [](EvaluationLayout&) {}},
      {"a later step measuring another item", [](EvaluationLayout& t) { t.AddStatistic(2, 103, _T("Gone")); }},
      {"a transition taken",
       [](EvaluationLayout& t) {
         t.AddStatistic(2, 101, _T("EMG"));
         fixture::AddRow<CRecTransition>(t.protocol, [](CRecTransition&) {});
       }},
      {"an activity run twice",
       [](EvaluationLayout& t) {
         t.AddStatistic(2, 101, _T("EMG"));
         fixture::AddRow<CRecActivityCycles>(t.protocol, [](CRecActivityCycles& r) {
           r.ActivityNumber = 3, r.NumberOfCycles = 2;
         });
       }},
      {"an open-display session", [](EvaluationLayout& t) { t.AddStatistic(2, 101, _T("EMG")); }, true},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    c.spoil(*this);
    EXPECT_FALSE(Check(c.openDisplay)) << c.what;
    EXPECT_EQ(boxes, std::vector<std::u16string>{reviewtest::Text(814)}) << c.what;
  }
}

}  // namespace statisticsexporttest

namespace statisticsexporttest {

// Trend Reports over the two recorded open-display sessions: each session's
// statistics are computed anew before the trend window opens; Edit Virtual
// Channel Settings without a change reopens the window with the typed notes
// and without reloading; closing the window returns to the session choice
// with the open-display type kept.
class TrendLaunch : public StatisticsExport {
 protected:
  using Choice = CSelectSessions;

  // The session choice: both open-display sessions the first times, then
  // Cancel after noting the type it opened in.
  void ChooseBothThenCancel(int cancelledShowing = 1) {
    responder.OnDialog(Choice::IDD, [this, cancelledShowing](HWND hwnd) -> win32::ModalAnswer {
      if (choices++ >= cancelledShowing) {
        reopenedAsOpenDisplay = ::IsDlgButtonChecked(hwnd, Choice::kOpenDisplayTypeId) == BST_CHECKED;
        ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
        return std::nullopt;
      }
      Click(hwnd, Choice::kOpenDisplayTypeId);
      SelectRows(hwnd, Choice::kSourceListId, {0});
      SelectRows(hwnd, Choice::kSessionListId, {0, 1});
      ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
      return std::nullopt;
    });
    responder.OnDialog(CSetODStatistics::IDD, [](HWND) -> win32::ModalAnswer { return IDOK; });
  }

  int choices = 0;
  bool reopenedAsOpenDisplay = false;
};

TEST_F(TrendLaunch, TheChosenSessionsAreComputedAndTheWindowLoopsWithItsNotes) {
  ChooseBothThenCancel();
  int windows = 0;
  std::vector<bool> statisticsThere;
  CString secondNotes;
  RecordingOpener opener;
  responder.OnDialog(CTrendReport::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    for (int session : {1, 2}) statisticsThere.push_back(fs::exists(SessionFolder(1, session) / "Statistics.dat"));
    if (windows++ == 0) {
      // The report across the open-display sessions, as HTML.
      Click(hwnd, CTrendReport::kGenerateId);
      // Removed here: an unchanged settings editor must not write it anew.
      fs::remove(SessionFolder(1, 1) / "Statistics.dat");
      ::SetDlgItemText(hwnd, CTrendReport::kNotesId, _T("Better each week"));
      Click(hwnd, CTrendReport::kEditSettingsId);
    } else {
      TCHAR notes[64] = {};
      ::GetDlgItemText(hwnd, CTrendReport::kNotesId, notes, 64);
      secondNotes = notes;
      ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
    }
    return std::nullopt;
  });
  responder.OnDialog(CVCSettings::IDD, [](HWND) -> win32::ModalAnswer { return IDCANCEL; });
  RunTrend();
  EXPECT_EQ(windows, 2);
  EXPECT_EQ(statisticsThere, (std::vector<bool>{true, true, false, true}));
  EXPECT_EQ(secondNotes, CString(_T("Better each week")));
  EXPECT_EQ(choices, 2);
  EXPECT_TRUE(reopenedAsOpenDisplay);
  EXPECT_EQ(std::count(boxes.begin(), boxes.end(), reviewtest::Text(2592)), 0);
  ExpectReportShown(opener, "QZR_ACROSS_OD");
}

// With recorded changes driving open-display sessions the trend ignores
// them, says so in every cycle, and the replay flag comes back afterwards.
TEST_F(TrendLaunch, RecordedChangesDrivingOpenDisplaySessionsAreToldEveryCycle) {
  g_bODMultiSetting = true;
  acq::Acquisition().m_values.applyRecordedChanges = true;
  bool replayInWindow = true;
  ChooseBothThenCancel(2);
  responder.OnDialog(CTrendReport::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    replayInWindow = replayInWindow && acq::Acquisition().m_values.applyRecordedChanges;
    ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
    return std::nullopt;
  });
  RunTrend();
  EXPECT_EQ(choices, 3);
  EXPECT_FALSE(replayInWindow);
  EXPECT_EQ(std::count(boxes.begin(), boxes.end(), reviewtest::Text(2592)), 2);
  EXPECT_TRUE(acq::Acquisition().m_values.applyRecordedChanges);
  acq::Acquisition().m_values.applyRecordedChanges = false;
}


// The version number a content file's trailer gives; the file is of an
// earlier version once it is set lower. The old number comes back.
uint32_t SetTrailerVersion(const fs::path& file, std::streamoff trailerSize, uint32_t version) {
  std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
  stream.seekg(-trailerSize + std::streamoff(offsetof(TTrailerHeader, dwVersion)), std::ios::end);
  uint32_t old = 0;
  stream.read(reinterpret_cast<char*>(&old), sizeof old);
  stream.seekp(-trailerSize + std::streamoff(offsetof(TTrailerHeader, dwVersion)), std::ios::end);
  stream.write(reinterpret_cast<const char*>(&version), sizeof version);
  return old;
}

// Once the sessions are chosen the cycle is a time when a file of an earlier
// version asks before it is upgraded, even when the choice itself upgraded
// one: the channel set the choice reads and the current session's settings
// that the cycle brings in line each ask, and each is upgraded.
TEST_F(TrendLaunch, TheCycleAsksAgainAfterTheChoiceUpgradedAFile) {
  for (const char* utility : {"ChansetMender.exe", "SessionMender.exe", "EngineMender.exe"}) {
    fs::remove(sessiontest::AppFolder() / utility);
    fs::create_symlink(AURELON_STAND_IN_MENDER, sessiontest::AppFolder() / utility);
  }
  setenv("AURELON_TEST_DATA_ROOT", Root().c_str(), 1);
  const int showNotice = g_nShowAutoModifyMessage;
  g_nShowAutoModifyMessage = 1;
  g_bAutoModifyDeclined = false;
  const fs::path set = Root() / "Channels" / "fake.chs";
  const fs::path settings = SessionFolder(1, 2) / "Settings.dat";
  // The files are made older as the sessions are chosen, and asked for in
  // this order; the utilities' stand-in leaves a file as it is, so the
  // user's Yes brings the file back.
  std::vector<std::pair<fs::path, std::streamoff>> aged;
  std::vector<uint32_t> versions;
  int notices = 0;
  responder.OnDialog(CShowFileNamesPopup::IDD, [&](HWND popup) -> win32::ModalAnswer {
    if (size_t(notices) < aged.size()) SetTrailerVersion(aged[notices].first, aged[notices].second, versions[notices]);
    ++notices;
    ::SendDlgItemMessage(popup, IDOK, BM_CLICK, 0, 0);
    return std::nullopt;
  });
  responder.OnDialog(Choice::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    if (choices++ > 0) {
      ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
      return std::nullopt;
    }
    Click(hwnd, Choice::kOpenDisplayTypeId);
    SelectRows(hwnd, Choice::kSourceListId, {0});
    SelectRows(hwnd, Choice::kSessionListId, {0, 1});
    aged = {{set, std::streamoff(sizeof(TChannelSetTrailer))}, {settings, std::streamoff(sizeof(TSessionTrailer))}};
    for (const auto& [file, size] : aged) versions.push_back(SetTrailerVersion(file, size, 1));
    ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  responder.OnDialog(CSetODStatistics::IDD, [](HWND) -> win32::ModalAnswer { return IDOK; });
  responder.OnDialog(CTrendReport::IDD, IDCANCEL);
  RunTrend();
  g_nShowAutoModifyMessage = showNotice;
  EXPECT_EQ(notices, 2);
  std::istringstream runs(sessiontest::ReadFile(Root() / "menders.txt"));
  std::vector<std::string> utilities;
  for (std::string line; std::getline(runs, line);) utilities.push_back(line.substr(0, line.find(' ')));
  EXPECT_EQ(utilities, (std::vector<std::string>{"ChansetMender", "EngineMender", "SessionMender", "EngineMender"}));
  EXPECT_EQ(choices, 2);
  EXPECT_FALSE(g_bSessionStartPending);
}

}  // namespace statisticsexporttest

namespace statisticsexporttest {

// The browser's VovuVerer report of the selected session: its statistics
// computed anew into the file its settings name in the "VovuvererReport"
// folder, beside the client's data, and the outside generator (the tests'
// stand-in) started on both paths, each whole, while the client's data is
// readable by its owner only; the client's data is gone afterwards.
class VovuvererReport : public ExcelReport {
 protected:
  void SetUp() override {
    ExcelReport::SetUp();
    const fs::path generator = Root() / "Vovu Verer";
    fs::create_directories(generator);
    fs::create_symlink(AURELON_STAND_IN_PROGRAM, generator / "Vovuverer.exe");
    setenv("AURELON_TEST_DATA_ROOT", Root().c_str(), 1);
  }

  void Report() {
    RunBrowser([&](Browser& browser, HWND hwnd) {
      browser.m_strVovuvererRoot = sessiontest::SuitePath(Root() / "Vovu Verer");
      SelectRows(hwnd, Browser::kClientList, {0});
      const std::vector<CString> durations = Column(hwnd, Browser::kSessionList, 3);
      for (size_t row = 0; row < durations.size(); ++row) {
        float seconds = 0;
        if (ParseTimeHMS(durations[row], seconds) && seconds > 3.5f) SelectRows(hwnd, Browser::kSessionList, {int(row)});
      }
      ::SendMessage(hwnd, WM_COMMAND, Browser::kVovuvererCommand, 0);
    });
  }

  static std::string Argument(const fs::path& path) { return win32::ToUtf8(sessiontest::SuitePath(path).GetString()); }
};

TEST_F(VovuvererReport, TheGeneratorGetsBothFilesWholeAndTheClientsDataGoesAfterwards) {
  RunOnSettings(_T("UPDATE SessionSettings SET VovuVererExportFileName = '\\vovu stats.txt'"));
  Report();
  EXPECT_TRUE(boxes.empty()) << win32::ToUtf8(boxes.front());
  const fs::path folder = Root() / "VovuvererReport";
  // In the export code page in use (ANSI here): the command keeps it.
  EXPECT_EQ(sessiontest::ReadFile(folder / "vovu stats.txt"), Utf8Value(LastBlockMean(kFirstBlocks)) + "\r\n");
  EXPECT_EQ(sessiontest::ReadFile(Root() / "arguments.txt"),
            Argument(folder / "vovu stats.txt") + "\n" + Argument(folder / "ClientInfoTemp.txt") + "\nclient file 600\n");
  EXPECT_FALSE(fs::exists(folder / "ClientInfoTemp.txt"));
  EXPECT_FALSE(fs::exists(Root() / "ExcelReports" / "report.txt")) << "the Excel export file is not touched";
}

TEST_F(VovuvererReport, WithoutANameTheTempFileIsUsedAndANameLeavingTheFolderIsRefused) {
  Report();
  EXPECT_TRUE(fs::exists(Root() / "VovuvererReport" / "VovuvererTemp.txt"));
  fs::remove(Root() / "arguments.txt");
  RunOnSettings(_T("UPDATE SessionSettings SET VovuVererExportFileName = '..\\elsewhere.txt'"));
  Report();
  EXPECT_EQ(boxes, std::vector<std::u16string>{reviewtest::Text(189) + u"..\\elsewhere.txt"});
  EXPECT_FALSE(fs::exists(Root() / "arguments.txt")) << "no generator started";
}

}  // namespace statisticsexporttest

namespace statisticsexporttest {

// Trend Reports over one script session: the trend report choice offers the
// definitions inside one session, and the window opens on the chosen one
// after the session's statistics were computed with its own run.
class ScriptTrendLaunch : public ScriptStatistics {
 protected:
  // A report across sessions and one inside a session, each of the mean.
  void SetUp() override {
    ScriptStatistics::SetUp();
    CADODatabase script;
    ASSERT_TRUE(script.Open(sessiontest::SuitePath(Root() / "Scripts" / "fake.prt")));
    for (const TCHAR* sql :
         {_T("INSERT INTO TrendReports (ReportID, ReportDescription, ReportType) VALUES (1, 'Across', 1)"),
          _T("INSERT INTO TrendReports (ReportID, ReportDescription, ReportType) VALUES (2, 'Inside', 2)"),
          _T("INSERT INTO Trends (TrendID, ReportID, VChannelNumber, VChannelDescription, AlgorithmID) ")
          _T("VALUES (1, 2, 101, 'Mean', 5)"),
          _T("INSERT INTO Trends (TrendID, ReportID, VChannelNumber, VChannelDescription, AlgorithmID) ")
          _T("VALUES (2, 1, 101, 'Mean', 5)"),
          _T("INSERT INTO TrendPoints (ReportID, TrendID, ActivityNumber, StepNumber) VALUES (2, 1, 1, 1)"),
          _T("INSERT INTO TrendPoints (ReportID, TrendID, ActivityNumber, StepNumber) VALUES (2, 1, 1, 1)"),
          _T("INSERT INTO TrendPoints (ReportID, TrendID, ActivityNumber, StepNumber) VALUES (1, 2, 1, 1)")})
      EXPECT_TRUE(script.Execute(sql)) << win32::ToUtf8(sql);
  }

  // The session choice takes the first source's given sessions; shown
  // again after the report, it is cancelled. Counts the showings.
  void ChooseSessions(const std::vector<int>& sessions, int& choices) {
    responder.OnDialog(CSelectSessions::IDD, [&choices, sessions](HWND hwnd) -> win32::ModalAnswer {
      if (choices++ == 0) {
        SelectRows(hwnd, CSelectSessions::kSourceListId, {0});
        SelectRows(hwnd, CSelectSessions::kSessionListId, sessions);
        ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
      } else {
        ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
      }
      return std::nullopt;
    });
  }

  // The trend report choice: what it offers, and the first one taken.
  void ChooseFirstReport(std::vector<CString>& offered) {
    responder.OnDialog(CSelectTrendReport::IDD, [&offered](HWND hwnd) -> win32::ModalAnswer {
      offered = Column(hwnd, CSelectTrendReport::kListId, 0);
      SelectRows(hwnd, CSelectTrendReport::kListId, {0});
      ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
      return std::nullopt;
    });
  }

  // One session chosen: only the reports inside a session are offered, and
  // the chosen one is computed, made and shown.
  void ExpectInsideReport() {
    int choices = 0, windows = 0;
    std::vector<CString> offered;
    ChooseSessions({0}, choices);
    ChooseFirstReport(offered);
    bool computed = false;
    std::u16string title;
    responder.OnDialog(CTrendReport::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      ++windows;
      TCHAR text[128] = {};
      ::GetWindowText(hwnd, text, 128);
      title = text;
      computed = fs::exists(SessionFolder(1, g_nCurrentSessionID) / "Statistics.dat");
      Click(hwnd, CTrendReport::kGenerateId);
      ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
      return std::nullopt;
    });
    RecordingOpener opener;
    RunTrend();
    EXPECT_EQ(offered, (std::vector<CString>{_T("Inside")}));
    EXPECT_EQ(windows, 1);
    EXPECT_NE(title.find(u"Inside"), std::u16string::npos) << "the chosen definition is handed over";
    EXPECT_TRUE(computed);
    EXPECT_EQ(choices, 2);
    EXPECT_TRUE(boxes.empty()) << win32::ToUtf8(boxes.front());
    ExpectReportShown(opener, "QZR_TRENDSCRIPT_INSIDE");
  }

  // Both sessions: the reports across sessions are offered, the chosen one
  // lists its trend, and its report is made and shown.
  void ExpectAcrossReport() {
    int choices = 0;
    std::vector<CString> offered;
    ChooseSessions({0, 1}, choices);
    ChooseFirstReport(offered);
    int points = 0;
    responder.OnDialog(CTrendReport::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      points = ListOf(hwnd, CTrendReport::kStatisticsId).GetItemCount();
      Click(hwnd, CTrendReport::kGenerateId);
      ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
      return std::nullopt;
    });
    RecordingOpener opener;
    RunTrend();
    EXPECT_EQ(offered, (std::vector<CString>{_T("Across")}));
    EXPECT_EQ(points, 1) << "the one trend listed";
    ExpectReportShown(opener, "QZR_TREND_ACROSS");
    EXPECT_TRUE(boxes.empty()) << win32::ToUtf8(boxes.front());
  }
};

TEST_F(ScriptTrendLaunch, OneSessionOffersTheReportsInsideASession) { ExpectInsideReport(); }

TEST_F(ScriptTrendLaunch, TwoSessionsOfferTheReportsAcrossSessions) { ExpectAcrossReport(); }

}  // namespace statisticsexporttest

namespace statisticsexporttest {

// The button offers all of the client's sessions by type; the home
// trainer's command offers the sessions started from its favourites, with
// no session type to choose.
TEST_F(TrendLaunch, TheHomeTrainerCommandOpensTheChoiceOfItsFavourites) {
  struct Case {
    UINT command;
    bool typesShown;
  };
  for (const Case c : {Case{Browser::kTrendReports, true}, Case{Browser::kHomeTrainerTrendCommand, false}}) {
    std::vector<bool> shown;
    responder.OnDialog(Choice::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      shown.push_back(::IsWindowVisible(::GetDlgItem(hwnd, Choice::kOpenDisplayTypeId)) != FALSE);
      ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
      return std::nullopt;
    }, 1);
    RunBrowser([&](Browser&, HWND hwnd) {
      SelectRows(hwnd, Browser::kClientList, {0});
      ::SendMessage(hwnd, WM_COMMAND, c.command, 0);
    });
    EXPECT_EQ(shown, std::vector<bool>{c.typesShown}) << c.command;
  }
}

// Sessions recorded live through the two encoder simulators, the real
// device bridge and the real computation library: "fake.chs" becomes the
// simulators' four inputs, its mean channel the library's weighted sum of
// inputs 1 and 2 (1 x1 + 2 x2), and each session a second or less of
// recording. The values the browser computes are checked against the
// recorded samples summed here.
constexpr uint32_t kAddition = 1;

// The Pro's inputs rise a step every eighth of a second of the stream
// (wrapping only after two minutes of it). The second recording, made
// after the first, ends on higher values whatever stream position each
// starts at, so the two sessions' figures always differ; with the
// simulators' ramps two recordings could end on the same value.
int16_t RisingSample(int channel, uint32_t sequence) {
  return int16_t(int((sequence / 256) % 1000) - 500 + channel * 10);
}

// The recordings of a second and of half a second, made once for all the
// tests (the device search alone takes seconds) and copied into each
// test's session folders.
void CopySimulatorRecordings(const std::vector<fs::path>& folders) {
  static const TempDir made;
  static bool recorded = false;
  const fs::path files[] = {made.path() / "1.dat", made.path() / "2.dat"};
  if (!recorded) {
    ASSERT_NO_FATAL_FAILURE(acqtest::RecordSimulatorSessions(
        {{win32::WindowsPath(files[0].string()), 1.0}, {win32::WindowsPath(files[1].string()), 0.5}}, RisingSample));
    recorded = true;
  }
  for (size_t i = 0; i < folders.size(); ++i)
    fs::copy_file(files[i], folders[i] / "session.dat", fs::copy_options::overwrite_existing);
}

template <class Base>
class OnSimulators : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    if (this->HasFatalFailure()) return;
    acq::Acquisition().m_values.apiFunctionOverride = nullptr;
    acq::SetComputationLibrary(nullptr);
    ASSERT_NO_FATAL_FAILURE(MakeSimulatorChannelSet());
    for (const int session : {1, 2}) {
      CADODatabase settings;
      ASSERT_TRUE(settings.Open(sessiontest::SuitePath(Base::SessionFolder(1, session) / "Settings.dat")));
      CString sql;
      sql.Format(_T("UPDATE VCSettings SET AlgorithmID = %d, Coefficient1 = 1, Coefficient2 = 2"), int(kAddition));
      ASSERT_TRUE(settings.Execute(sql));
    }
    ASSERT_NO_FATAL_FAILURE(CopySimulatorRecordings({Base::SessionFolder(1, 1), Base::SessionFolder(1, 2)}));
  }

  // The simulators' inputs, the mean channel adding inputs 1 and 2.
  static void MakeSimulatorChannelSet() {
    const fs::path path = Base::Root() / "Channels" / "fake.chs";
    fs::remove(path);
    const CString set = reviewtest::CopyTemplate("ChannelSets.emp", path);
    fixture::AddRow<CRecChannelSetInfo>(set, [](CRecChannelSetInfo& r) {
      r.Description = u"Simulators";
      r.NumberOfEncoders = 2;
    }, true);
    for (const auto& [number, encoder, sensor] : {std::tuple{1, 1, 3}, {2, 1, 3}, {11, 2, 3}, {16, 2, 7}})
      fixture::AddRow<CRecPhysChan>(set, [number = number, encoder = encoder, sensor = sensor](CRecPhysChan& r) {
        r.PChannelNumber = short(number);
        r.EncoderNumber = BYTE(encoder);
        r.SensorType = short(sensor);
        r.Description = u"input";
      });
    fixture::AddRow<CRecVirtChan>(set, [](CRecVirtChan& r) {
      r.VChannelNumber = kMean;
      r.AlgorithmID = int(kAddition);
      r.Input1 = 1;
      r.Input2 = 2;
      r.InputSamplingRate = r.SamplingRate = 2048;
      r.Description = u"Mean";
    });
    fixture::AddRow<CRecAlgSettings>(set, [](CRecAlgSettings& r) {
      r.VChannelNumber = kMean;
      r.Coefficient1 = 1;
      r.Coefficient2 = 2;
    });
    TChannelSetFileInfo info;
    info.Description = u"Simulators";
    info.NumberOfEncoders = 2;
    info.SetID = 7;
    ASSERT_TRUE(WriteChannelSetTrailer(info, set, true));
  }

  // The statistic the loaders must give a session: its last recorded
  // samples of inputs 1 and 2 summed, read from the recording without the
  // channel set's virtual channels.
  static float RecordedSum(int session) {
    CDBChannelSet replay;
    acqtest::Collector recorded;
    EXPECT_NO_FATAL_FAILURE(acqtest::AddSimulatorEncoders(replay));
    replay.OpenDataFile((Base::SessionFolder(1, session) / "session.dat").u16string().c_str());
    EXPECT_TRUE(replay.ParseRecordingHeader());
    EXPECT_NO_FATAL_FAILURE(acqtest::ConnectReplay(replay));
    recorded.Add(replay, 1, 2048);
    recorded.Add(replay, 2, 2048);
    EXPECT_TRUE(replay.Start(false));
    EXPECT_NO_FATAL_FAILURE(acqtest::ReplayToEnd(replay, recorded));
    replay.CloseDataFile(false, false);
    const std::vector<float>& a = recorded.Samples(0);
    const std::vector<float>& b = recorded.Samples(1);
    EXPECT_GE(a.size(), 1024u) << session;
    EXPECT_EQ(a.size(), b.size());
    return a.empty() || b.empty() ? 0.0f : 1.0f * a.back() + 2.0f * b.back();
  }
};

using SimulatorStatistics = OnSimulators<StatisticsExport>;

// Export Data's statistics over two simulator sessions of different
// lengths, replayed by the open-display loader: each file holds its own
// session's sum.
TEST_F(SimulatorStatistics, EachSessionsRecordingGivesItsOwnValue) {
  const float sums[] = {RecordedSum(1), RecordedSum(2)};
  EXPECT_NE(sums[0], sums[1]);
  ExportStatistics({1, 2}, Root() / "Exports" / "stats.txt");
  EXPECT_EQ(boxes, std::vector<std::u16string>{reviewtest::Text(506)});
  for (const int session : {1, 2}) {
    const fs::path file = SessionFile("stats", session);
    ASSERT_TRUE(fs::exists(file)) << file;
    EXPECT_EQ(sessiontest::ReadFile(file), "\xEF\xBB\xBF" + Utf8Value(sums[session - 1]) + "\r\n") << file;
  }
}

using SimulatorTrendLaunch = OnSimulators<TrendLaunch>;

// The browser's trend command over the two simulator sessions: their
// statistics computed anew, the trend of the sum running from one
// session's value to the other's, the report across open-display sessions
// generated and shown.
TEST_F(SimulatorTrendLaunch, TheReportAcrossTheSessionsIsGenerated) {
  const float sums[] = {RecordedSum(1), RecordedSum(2)};
  CString low, high;
  low.Format(_T("%.2f"), double(std::min(sums[0], sums[1])));
  high.Format(_T("%.2f"), double(std::max(sums[0], sums[1])));
  ChooseBothThenCancel();
  RecordingOpener opener;
  int windows = 0;
  std::vector<std::pair<CString, CString>> ranges;
  responder.OnDialog(CTrendReport::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    ++windows;
    for (int session : {1, 2}) EXPECT_TRUE(fs::exists(SessionFolder(1, session) / "Statistics.dat")) << session;
    CListCtrl& list = ListOf(hwnd, CTrendReport::kStatisticsId);
    for (int row = 0; row < list.GetItemCount(); ++row) ranges.emplace_back(list.GetItemText(row, 1), list.GetItemText(row, 2));
    Click(hwnd, CTrendReport::kGenerateId);
    ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
    return std::nullopt;
  });
  RunTrend();
  EXPECT_EQ(windows, 1);
  EXPECT_EQ(ranges, (std::vector<std::pair<CString, CString>>{{low, high}})) << "minimum and maximum of the trend";
  ExpectReportShown(opener, "QZR_ACROSS_OD");
}

using SimulatorLoader = OnSimulators<StoredSessionLoader>;

// A simulator session's recorded blood pressure reaches the computation
// library only when the channel set computes blood pressure (algorithm 95).
TEST_F(SimulatorLoader, TheBloodPressureListIsHandedOverOnlyWithABloodPressureChannel) {
  constexpr int kPressure = 102;
  ClearBloodPressureList();
  AddBloodPressureReading(0.25f, 120, 80, 60);
  AddBloodPressureReading(0.75f, 125, 85, 62);
  ASSERT_TRUE(SaveBloodPressureFile(sessiontest::SuitePath(SessionFolder(1, 1) / kBloodPressureFileName)));
  ClearBloodPressureList();
  for (const bool withChannel : {false, true}) {
    SCOPED_TRACE(withChannel ? "a blood-pressure channel" : "none");
    if (withChannel) {
      const CString set = sessiontest::SuitePath(Root() / "Channels" / "fake.chs");
      fixture::AddRow<CRecVirtChan>(set, [](CRecVirtChan& r) {
        r.VChannelNumber = kPressure;
        r.AlgorithmID = 95;
        r.Input1 = 1;
        r.InputSamplingRate = r.SamplingRate = 2048;
        r.Description = u"Pressure";
      });
      fixture::AddRow<CRecAlgSettings>(set, [](CRecAlgSettings& r) { r.VChannelNumber = kPressure; });
    }
    bool handedOver = !withChannel;
    Load({1}, 1, [&](CDBChannelSet&) { handedOver = vcl::Library().bloodPressureList == &GetBloodPressureList(); });
    EXPECT_EQ(handedOver, withChannel);
    EXPECT_TRUE(fs::exists(SessionFolder(1, 1) / "Statistics.dat"));
  }
}

// Each of the loader's three channel-set modes replays both simulator
// sessions into their own "Statistics.dat", each with its own sum.
TEST_F(SimulatorLoader, EveryModeGivesEachSessionItsOwnValue) {
  const float sums[] = {RecordedSum(1), RecordedSum(2)};
  for (const int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    Load({1, 2}, mode, [](CDBChannelSet&) {});
    for (const int session : {1, 2}) {
      EXPECT_EQ(StoredValues(session), std::vector<float>{sums[session - 1]}) << session;
      fs::remove(SessionFolder(1, session) / "Statistics.dat");
    }
  }
}

// Script sessions recorded through the simulators, two half-second cycles
// against one, each replayed by the script loader with its own copy.
class SimulatorScriptStatistics : public OnSimulators<ScriptStatistics> {
 protected:
  void SetUp() override {
    OnSimulators<ScriptStatistics>::SetUp();
    if (HasFatalFailure()) return;
    WriteSessionCopy(1, 2, 0.5f);
    WriteSessionCopy(2, 1, 0.5f);
  }
};

TEST_F(SimulatorScriptStatistics, EachSessionIsReplayedWithItsOwnRun) { ExpectEachSessionsOwnRun(); }

// The script trend reports over script sessions recorded through the
// simulators, two half-second cycles against one.
class SimulatorScriptTrendLaunch : public OnSimulators<ScriptTrendLaunch> {
 protected:
  void SetUp() override {
    OnSimulators<ScriptTrendLaunch>::SetUp();
    if (HasFatalFailure()) return;
    WriteSessionCopy(1, 2, 0.5f);
    WriteSessionCopy(2, 1, 0.5f);
  }
};

TEST_F(SimulatorScriptTrendLaunch, OneSessionOffersTheReportsInsideASession) { ExpectInsideReport(); }

TEST_F(SimulatorScriptTrendLaunch, TwoSessionsOfferTheReportsAcrossSessions) { ExpectAcrossReport(); }

}  // namespace statisticsexporttest
