// The script selection for a stored session fills its category filter and
// list from 500 scripts over 200 channel sets: each script's information,
// and the compatibility test of each candidate (its channel set's hardware,
// then its activities and steps against the current script's), at the
// dialog's first opening and when it is opened again on the same files.
// Set beside bare reads of the same files, whole, through POSIX calls, apart
// and side by side in turns (the figures to hold: the first opening within 10
// times the bare reads). The fills report the files opened per fill, counted
// by wrapping the C library's open calls.
// The bare reads take the bytes the fills' queries read, without SQLite: the
// queries are the layer's work.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BenchDatabases.h"
#include "FileOpenCounter.h"
#include "SideBySide.h"
#include "datafiles/DataFileStamping.h"
#include "datafiles/Folders.h"
#include "datafiles/ProgramTexts.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"
#include "mfc/CListCtrl.h"
#include "review/CSelectProtocol.h"
#include "scripts/KeptCompatibility.h"
#include "win32/Path.h"
#include "win32/Responder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kScripts = 500;
constexpr int kChannelSets = 200;

std::string Numbered(const char* prefix, int number, const char* extension) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%03d%s", prefix, number, extension);
  return name;
}

// A data root of its own: every fourth channel set has another number of
// encoders (its scripts fail the hardware test), the others fit.
class ScriptLibrary {
 public:
  ScriptLibrary() {
    std::string pattern = (fs::temp_directory_path() / "script-list-XXXXXX").string();
    base_ = ::mkdtemp(pattern.data());
    ::setenv("AURELON_COMMON_APPDATA", base_.c_str(), 1);
    TCHAR root[MAX_PATH] = {};
    GetCommonDataFolder(MAX_PATH, root);
    g_strDataRoot = root;
    // Files are stamped against the program folder's templates, so that
    // opening them runs no upgrade.
    g_strAppFolder = SuitePath(AURELON_PROGRAM_DIR);
    const fs::path dataRoot = fs::path(win32::NativePath(std::u16string(root)));
    fs::create_directories(dataRoot / "Channels");
    fs::create_directories(dataRoot / "Scripts");
    for (int i = 0; i < kChannelSets; ++i) MakeChannelSet(dataRoot / "Channels" / Numbered("set", i, ".chs"), i);
    for (int i = 0; i < kScripts; ++i)
      MakeScript(dataRoot / "Scripts" / Numbered("s", i, ".prt"), Numbered("set", i % kChannelSets, ".chs"));
    Program().m_strCurrentChannelSetFile = _T("set000.chs");
    Program().m_strCurrentScriptFile = _T("s000.prt");
  }
  ~ScriptLibrary() {
    std::error_code ignored;
    fs::remove_all(base_, ignored);
  }
  const std::vector<std::string>& Files() const { return files_; }
  bool Ready() const { return ready_; }

 private:
  void MakeChannelSet(const fs::path& path, int number) {
    fs::copy_file(fs::path(AURELON_PROGRAM_DIR) / "ChannelSets.emp", path);
    const CString name = SuitePath(path);
    {
      CADODatabase set;
      set.Open(name);
      AddRow<CRecChannelSetInfo>(set, [&](CRecChannelSetInfo& r) {
        r.Description = _T("Set");
        r.ProtocolID = 2;
        r.NumberOfEncoders = BYTE(number % 4 == 3 ? 2 : 1);
        r.Encoder1PhysChanStatus = 0x3FF;
      }, true);
      AddRow<CRecPhysChan>(set, [](CRecPhysChan& r) {
        r.PChannelNumber = 1;
        r.EncoderNumber = 1;
        r.SensorType = 15;
      });
    }
    ready_ = ready_ && StampChannelSetFile(name) == stampDone;
    files_.push_back(path.string());
  }
  void MakeScript(const fs::path& path, const std::string& channelSet) {
    fs::copy_file(fs::path(AURELON_PROGRAM_DIR) / "Protocols.emp", path);
    const CString name = SuitePath(path);
    {
      CADODatabase script;
      script.Open(name);
      AddRow<CRecProtocol>(script, [&](CRecProtocol& r) {
        r.Description = _T("Relaxation");
        r.Category = _T("Relax");
        r.ChannelSet = CString(std::u16string_view(win32::WindowsPath(channelSet)));
        r.NumberOfActivities = 1;
        r.Duration = 60.0f;
      }, true);
      AddRow<CRecActivity>(script, [](CRecActivity& r) {
        r.ActivityNumber = 1;
        r.Duration = 60.0f;
        r.NumberOfCycles = 1;
        r.CycleDuration = 60.0f;
        r.NumberOfSteps = 1;
      });
      AddRow<CRecStep>(script, [](CRecStep& r) {
        r.ActivityNumber = 1;
        r.StepNumber = 1;
        r.Duration = 60.0f;
      });
    }
    ready_ = ready_ && StampScriptFile(name) == stampDone;
    files_.push_back(path.string());
  }

  fs::path base_;
  std::vector<std::string> files_;
  bool ready_ = true;
};

const ScriptLibrary& Library() {
  static const ScriptLibrary library;
  return library;
}

void ReportOpens(benchmark::State& state, long opens) {
  state.counters["opens_per_fill"] = double(opens) / double(state.iterations());
  state.SetItemsProcessed(state.iterations() * kScripts);
}

void OpenScriptListDialog() {
  CSelectProtocol dialog(nullptr, CSelectProtocol::kStoredSessionMode, 1);
  dialog.DoModal();
}

void ReadTheFilesBare() {
  static std::vector<char> buffer(1 << 20);
  for (const std::string& path : Library().Files()) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
  }
}

// Answers the dialog with Cancel once it is filled, and tells the rows it
// listed and whether a message box came instead.
class ScriptListAnswers {
 public:
  ScriptListAnswers() {
    responder_.OnMessageBox(u"", IDOK);
    responder_.OnDialog(CSelectProtocol::IDD, [this](HWND dialog) -> win32::ModalAnswer {
      rows_ = int(::SendDlgItemMessage(dialog, CSelectProtocol::kScriptListId, LVM_GETITEMCOUNT, 0, 0));
      return IDCANCEL;
    });
  }
  void Report(benchmark::State& state) const {
    state.counters["listed"] = rows_;
    if (!responder_.Requests().empty() && responder_.Requests().front().kind == win32::ModalKind::MessageBox)
      state.SkipWithError("a message box was shown");
  }

 private:
  win32::ScriptedResponder responder_;
  int rows_ = 0;
};

// The dialog opened `state`'s times; `first` forgets the verdicts that
// later openings reuse, so that each is the first since the program began.
void OpenScriptList(benchmark::State& state, bool first) {
  if (!Library().Ready()) return state.SkipWithError("the files could not be stamped");
  const ScriptListAnswers answers;
  if (!first) OpenScriptListDialog();  // what a first opening leaves for the next
  const long before = g_opens;
  for (auto _ : state) {
    if (first) {
      state.PauseTiming();
      compatibility::ForgetKeptVerdicts();
      state.ResumeTiming();
    }
    OpenScriptListDialog();
  }
  ReportOpens(state, g_opens - before);
  answers.Report(state);
}

// The same openings and the bare reads in turns, so that the load of a
// shared machine falls on both alike.
void OpenScriptListSideBySide(benchmark::State& state, bool first) {
  if (!Library().Ready()) return state.SkipWithError("the files could not be stamped");
  const ScriptListAnswers answers;
  if (!first) OpenScriptListDialog();
  side_by_side::Compare(
      state, [first] { if (first) compatibility::ForgetKeptVerdicts(); }, OpenScriptListDialog, ReadTheFilesBare,
      10.0);
  answers.Report(state);
}

void BM_StoredSessionScriptList(benchmark::State& state) { OpenScriptList(state, true); }
BENCHMARK(BM_StoredSessionScriptList)->Unit(benchmark::kMillisecond);

// Opened again on the same files: the compatibility verdicts are reused
// once the files are read and found unchanged.
void BM_StoredSessionScriptListOpenedAgain(benchmark::State& state) { OpenScriptList(state, false); }
BENCHMARK(BM_StoredSessionScriptListOpenedAgain)->Unit(benchmark::kMillisecond);

void BM_BareReadsOfTheSameFiles(benchmark::State& state) {
  const long before = g_opens;
  for (auto _ : state) ReadTheFilesBare();
  ReportOpens(state, g_opens - before);
}
BENCHMARK(BM_BareReadsOfTheSameFiles)->Unit(benchmark::kMillisecond);

void BM_StoredSessionScriptListSideBySide(benchmark::State& state) { OpenScriptListSideBySide(state, true); }
BENCHMARK(BM_StoredSessionScriptListSideBySide)->Unit(benchmark::kMillisecond)->Iterations(7);

void BM_StoredSessionScriptListOpenedAgainSideBySide(benchmark::State& state) {
  OpenScriptListSideBySide(state, false);
}
BENCHMARK(BM_StoredSessionScriptListOpenedAgainSideBySide)->Unit(benchmark::kMillisecond)->Iterations(25);

}  // namespace
