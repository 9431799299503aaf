// Opening the trend report window across 100 script sessions with 132
// trends: every session's "Statistics.dat" (99 activity lists of 1,000
// items) is read and searched for each trend's statistic. Set beside bare
// reads of the same files, whole, through POSIX calls, in turns.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SideBySide.h"
#include "datafiles/DataFileStamping.h"
#include "datafiles/Folders.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/StatisticItems.h"
#include "db/CADODatabase.h"
#include "db/ProgramObjects.h"
#include "reports/CTrendReport.h"
#include "win32/Path.h"
#include "win32/Responder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSessions = 100;
constexpr int kActivities = kStatisticSlotCount;  // 99
constexpr int kItemsPerList = 1000;
constexpr int kTrends = 132;
constexpr int kClient = 1;
constexpr int kReport = 1;

CString SuiteName(const fs::path& path) { return CString(std::u16string_view(win32::WindowsPath(path.string()))); }

// A data root of its own with the script, its definition and the client's
// sessions.
class TrendSessions {
 public:
  TrendSessions() {
    std::string pattern = (fs::temp_directory_path() / "trend-open-XXXXXX").string();
    base_ = ::mkdtemp(pattern.data());
    ::setenv("AURELON_COMMON_APPDATA", base_.c_str(), 1);
    TCHAR root[MAX_PATH] = {};
    GetCommonDataFolder(MAX_PATH, root);
    g_strDataRoot = root;
    g_strAppFolder = SuiteName(AURELON_PROGRAM_DIR);
    g_nCurrentClientID = kClient;
    const fs::path dataRoot = fs::path(win32::NativePath(std::u16string(root)));
    MakeScript(dataRoot / "Scripts" / "trend.prt");
    for (int session = 1; session <= kSessions; ++session) MakeSession(dataRoot, session);
  }
  ~TrendSessions() {
    std::error_code ignored;
    fs::remove_all(base_, ignored);
  }
  const std::vector<std::string>& Files() const { return files_; }
  bool Ready() const { return ready_; }

 private:
  // Trend t follows channel 101 + t at activity t % 99 + 1, step 1.
  void MakeScript(const fs::path& path) {
    fs::create_directories(path.parent_path());
    fs::copy_file(fs::path(AURELON_PROGRAM_DIR) / "Protocols.emp", path);
    const CString name = SuiteName(path);
    {
      CADODatabase script;
      ready_ = script.Open(name);
      script.Execute(_T("INSERT INTO Protocol (Description, NumberOfActivities) VALUES ('Trend', 99)"));
      script.Execute(_T("INSERT INTO TrendReports (ReportID, ReportDescription, ReportType) VALUES (1, 'Across', 1)"));
      script.BeginTrans();
      for (int t = 0; t < kTrends; ++t) {
        CString row;
        row.Format(_T("INSERT INTO Trends (TrendID, ReportID, VChannelNumber, VChannelDescription, TrendColor) ")
                   _T("VALUES (%d, %d, %d, 'Trend %d', %d)"),
                   t + 1, kReport, 101 + t, t, t * 0x010203);
        script.Execute(row);
        row.Format(_T("INSERT INTO TrendPoints (ReportID, TrendID, ActivityNumber, StepNumber) VALUES (%d, %d, %d, 1)"),
                   kReport, t + 1, t % kActivities + 1);
        script.Execute(row);
      }
      script.CommitTrans();
    }
    ready_ = ready_ && StampScriptFile(name) == stampDone;
    Program().m_strCurrentScriptFile = _T("trend.prt");
  }

  // Each activity's list: 1,000 items over ten steps and 100 channels.
  void MakeSession(const fs::path& dataRoot, int session) {
    char folder[16];
    std::snprintf(folder, sizeof folder, "Sess%04d", session);
    const fs::path path = dataRoot / "Clients" / std::to_string(kClient) / folder / "Statistics.dat";
    fs::create_directories(path.parent_path());
    TStatisticItemLists lists{};
    for (int activity = 0; activity < kActivities; ++activity) {
      lists[activity] = new CStatisticItemList;
      for (int i = 0; i < kItemsPerList; ++i) {
        auto* item = new TStatisticItem{};
        item->step = int16_t(i / 100 + 1);
        item->channel = int16_t(101 + (i * 7 + activity) % 140);
        item->value = float(session + i);
        lists[activity]->AddTail(item);
      }
    }
    ready_ = ready_ && SaveStatisticItemsFile(SuiteName(path), lists);
    FreeStatisticItemLists(lists);
    files_.push_back(path.string());
  }

  fs::path base_;
  std::vector<std::string> files_;
  bool ready_ = true;
};

const TrendSessions& Sessions() {
  static const TrendSessions sessions;
  return sessions;
}

void BM_TrendReportOpenAgainstBareReads(benchmark::State& state) {
  if (!Sessions().Ready()) return state.SkipWithError("the fixture could not be made");
  TTrendSessionChoice choice;
  for (int session = 1; session <= kSessions; ++session) choice.sessions.push_back(session);
  choice.reportId = kReport;
  int rows = 0;
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  responder.OnDialog(CTrendReport::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    rows = int(::SendDlgItemMessage(dialog, CTrendReport::kStatisticsId, LVM_GETITEMCOUNT, 0, 0));
    return IDCANCEL;
  });
  std::vector<char> buffer(1 << 20);
  side_by_side::Compare(
      state, [] {},
      [&] {
        CTrendReport window(nullptr, 0, choice);
        window.DoModal();
      },
      [&] {
        for (const std::string& path : Sessions().Files()) {
          const int fd = ::open(path.c_str(), O_RDONLY);
          while (::read(fd, buffer.data(), buffer.size()) > 0) {
          }
          ::close(fd);
        }
      });
  state.counters["trends_listed"] = rows;
  if (!responder.Requests().empty() && responder.Requests().front().kind == win32::ModalKind::MessageBox)
    state.SkipWithError("a message box was shown");
}
BENCHMARK(BM_TrendReportOpenAgainstBareReads)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
