// Opening the trend report window across 100 script sessions with 132
// trends: every session's "Statistics.dat" (99 activity lists of 1,000
// items) is read and searched for each trend's statistic. Set beside the
// same work bare, in turns: the report's trends and points read from the
// script by SQLite, each file read whole through POSIX calls, its blocks
// found and each trend's statistic searched for among its activity's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BareSqlite.h"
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
    script_ = dataRoot / "Scripts" / "trend.prt";
    MakeScript(script_);
    for (int session = 1; session <= kSessions; ++session) MakeSession(dataRoot, session);
  }
  ~TrendSessions() {
    std::error_code ignored;
    fs::remove_all(base_, ignored);
  }
  const std::vector<std::string>& Files() const { return files_; }
  const fs::path& Script() const { return script_; }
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

  fs::path base_, script_;
  std::vector<std::string> files_;
  bool ready_ = true;
};

const TrendSessions& Sessions() {
  static const TrendSessions sessions;
  return sessions;
}

// Where each activity's items lie in a session's file: its blocks (slot,
// count, items) walked once.
struct BareBlock {
  size_t at = 0;
  int32_t count = 0;
};
std::array<BareBlock, kStatisticSlotCount> BareBlocks(const std::vector<char>& bytes, size_t size) {
  std::array<BareBlock, kStatisticSlotCount> blocks{};
  for (size_t at = 0; at + 8 <= size;) {
    int32_t slot = 0, count = 0;
    std::memcpy(&slot, bytes.data() + at, 4);
    std::memcpy(&count, bytes.data() + at + 4, 4);
    if (slot >= 0 && slot < kStatisticSlotCount) blocks[size_t(slot)] = {at + 8, count};
    at += 8 + size_t(count) * sizeof(TStatisticItem);
  }
  return blocks;
}

// A trend's statistic: its activity's items searched for its step and
// channel.
float BareStatistic(const std::vector<char>& bytes, const BareBlock& block, int channel) {
  for (int32_t i = 0; i < block.count; ++i) {
    TStatisticItem item;
    std::memcpy(&item, bytes.data() + block.at + size_t(i) * sizeof item, sizeof item);
    if (item.step == 1 && item.channel == channel) return item.value;
  }
  return 0;
}

// The window's opening bare: the report's trends and their points read
// from the script, then every session's file read whole and searched for
// each trend's statistic.
void BareOpen(std::vector<char>& buffer) {
  sqlite3* script = nullptr;
  sqlite3_open_v2(Sessions().Script().c_str(), &script, SQLITE_OPEN_READONLY, nullptr);
  BareRows(script, "SELECT * FROM TrendReports WHERE ReportID = 1");
  const size_t trends = BareRows(script, "SELECT * FROM Trends WHERE ReportID = 1 ORDER BY TrendID").size();
  BareRows(script, "SELECT * FROM TrendPoints WHERE ReportID = 1 ORDER BY TrendID");
  sqlite3_close(script);
  for (const std::string& path : Sessions().Files()) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    size_t size = 0;
    for (ssize_t got; (got = ::read(fd, buffer.data() + size, buffer.size() - size)) > 0;) size += size_t(got);
    ::close(fd);
    const auto blocks = BareBlocks(buffer, size);
    for (size_t t = 0; t < trends; ++t)
      benchmark::DoNotOptimize(BareStatistic(buffer, blocks[t % kActivities], 101 + int(t)));
  }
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
  std::vector<char> buffer(8 << 20);
  side_by_side::Compare(
      state, [] {},
      [&] {
        CTrendReport window(nullptr, 0, choice);
        window.DoModal();
      },
      [&] { BareOpen(buffer); });
  state.counters["trends_listed"] = rows;
  if (!responder.Requests().empty() && responder.Requests().front().kind == win32::ModalKind::MessageBox)
    state.SkipWithError("a message box was shown");
}
BENCHMARK(BM_TrendReportOpenAgainstBareReads)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
