// The script selection for a stored session fills its category filter and
// list from 500 scripts over 200 channel sets: each script's information,
// and the compatibility test of each candidate (its channel set's hardware,
// then its activities and steps against the current script's), at the
// dialog's first opening and when it is opened again on the same files.
// Set beside bare reads of the same files, whole, through POSIX calls. All
// report the files opened per fill, counted by wrapping the C library's
// open calls.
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

// The dialog opened `state`'s times; `first` forgets the verdicts that
// later openings reuse, so that each is the first since the program began.
void OpenScriptList(benchmark::State& state, bool first) {
  if (!Library().Ready()) return state.SkipWithError("the files could not be stamped");
  int rows = 0;
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  responder.OnDialog(CSelectProtocol::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    rows = int(::SendDlgItemMessage(dialog, CSelectProtocol::kScriptListId, LVM_GETITEMCOUNT, 0, 0));
    return IDCANCEL;
  });
  auto open = [] {
    CSelectProtocol dialog(nullptr, CSelectProtocol::kStoredSessionMode, 1);
    dialog.DoModal();
  };
  if (!first) open();  // what a first opening leaves for the next
  const long before = g_opens;
  for (auto _ : state) {
    if (first) {
      state.PauseTiming();
      compatibility::ForgetKeptVerdicts();
      state.ResumeTiming();
    }
    open();
  }
  ReportOpens(state, g_opens - before);
  state.counters["listed"] = rows;
  if (!responder.Requests().empty() && responder.Requests().front().kind == win32::ModalKind::MessageBox)
    state.SkipWithError("a message box was shown");
}

void BM_StoredSessionScriptList(benchmark::State& state) { OpenScriptList(state, true); }
BENCHMARK(BM_StoredSessionScriptList)->Unit(benchmark::kMillisecond);

// Opened again on the same files: the compatibility verdicts are reused
// once the files are read and found unchanged.
void BM_StoredSessionScriptListOpenedAgain(benchmark::State& state) { OpenScriptList(state, false); }
BENCHMARK(BM_StoredSessionScriptListOpenedAgain)->Unit(benchmark::kMillisecond);

void BM_BareReadsOfTheSameFiles(benchmark::State& state) {
  std::vector<char> buffer(1 << 20);
  const long before = g_opens;
  for (auto _ : state) {
    for (const std::string& path : Library().Files()) {
      const int fd = ::open(path.c_str(), O_RDONLY);
      while (::read(fd, buffer.data(), buffer.size()) > 0) {
      }
      ::close(fd);
    }
  }
  ReportOpens(state, g_opens - before);
}
BENCHMARK(BM_BareReadsOfTheSameFiles)->Unit(benchmark::kMillisecond);

}  // namespace
