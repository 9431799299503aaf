// Export Data's session statistics over 100 stored one-hour sessions: the
// browser's open-display loader replays each session's recording (four
// inputs at 256 samples/s feeding 8 sample streams and 8 block values of the
// fake computation) into its "Statistics.dat", and the statistics text of
// each session is written. "real_time" is how many times faster than the
// sessions' own time (100 hours) the whole run is. "OnTheLibrary" computes
// the virtual channels with the program's own computation library
// (OrvanelVCL), as the browser does; "OnTheDouble" with the test double.
// Both replay through one channel set made in code (the loader's first
// mode, which the browser takes for a single session). "AsTheBrowserDoes"
// is the road 100 chosen sessions take: the loader's second mode, which for
// every session empties the set, connects it again from the channel set
// file and loads the session's own "Settings.dat", on the library. No device
// bridge takes part in a stored session's replay: the recording is read from
// its file.
//
// Beside it, the export writer against its bare floor (BareTextExport.h),
// timed in turns: both take the same 200,000 UTF-16 rows and encode each as
// it is written, UTF-8 with CR LF line ends.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BareTextExport.h"
#include "FakeBridge.h"
#include "FakeComputation.h"
#include "FakeRecording.h"
#include "SideBySide.h"
#include "acquisition/AcquisitionValues.h"
#include "acquisition/CDBChannelSet.h"
#include "clients/CMainDatabaseDlg.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/ExportTextWriter.h"
#include "datafiles/Folders.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionEventStore.h"
#include "datafiles/StatisticsTextExport.h"
#include "db/CADODatabase.h"
#include "db/CADORecordset.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "win32/Path.h"
#include "win32/Responder.h"

namespace fs = std::filesystem;

namespace {

using acqtest::FakeBridge;

constexpr int kSessions = 100;
constexpr int kInputs = 4;
constexpr int kRate = 256;
constexpr int kSeconds = 3600;

CString Suite(const fs::path& path) { return CString(win32::WindowsPath(path.string()).c_str()); }

// A row added to a table of an open database through its record class.
template <class Record, class Fill>
void AddRecordRow(CADODatabase& database, Fill fill) {
  Record row(&database);
  row.OpenTable(CADORecordset::openTable, false);
  row.AddNew();
  fill(row);
  row.Update();
}

// A data root of 100 sessions of client 1, each folder holding the same
// one-hour recording and the same settings reviewing the 16 virtual
// channels (hard links), the working copy of those settings, and the
// channel set file that describes the recording's set.
class StoredSessions {
 public:
  explicit StoredSessions(bool realLibrary) {
    std::string pattern = (fs::temp_directory_path() / "stored-statistics-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    g_strDataRoot = Suite(root_);
    // The unit database that connecting a channel set reads.
    g_strAppFolder = Suite(AURELON_PROGRAM_DIR);
    FakeBridge::Instance().Reset();
    acq::Acquisition().m_values.apiFunctionOverride = &FakeBridge::Api;
    acq::SetComputationLibrary(realLibrary ? nullptr : &computation_);
    recording_ = acqtest::RecordingHeader(kInputs, kRate);
    acqtest::AddRecordedEncoder(set, kInputs, kRate);
    ok = acqtest::ConnectZeroReplay(set, recording_, kInputs, kRate, kSeconds, 16, 8) && MakeFiles();
    set.CloseDataFile(false, false);
  }
  ~StoredSessions() {
    win32::SetModalResponder(nullptr);
    acq::Acquisition().m_values.apiFunctionOverride = nullptr;
    acq::SetComputationLibrary(nullptr);
    g_strAppFolder.Empty();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  fs::path ExportPath(int session) const { return root_ / ("stats" + std::to_string(session) + ".txt"); }
  fs::path Root() const { return root_; }

  CDBChannelSet set;
  bool ok = false;
  int messages = 0;

 private:
  bool MakeFiles() {
    fs::create_directories(root_ / "Channels");
    fs::copy_file(fs::path(AURELON_PROGRAM_DIR) / "ChannelSets.emp", root_ / "Channels" / "bench.chs");
    Program().m_strCurrentChannelSetFile = _T("bench.chs");
    TChannelSetFileInfo info;
    info.Description = u"Bench";
    info.NumberOfEncoders = 1;
    info.SetID = 7;
    info.EncoderPhysChanStatus[0] = (1 << kInputs) - 1;
    if (!WriteChannelSetRows() || !WriteChannelSetTrailer(info, Suite(root_ / "Channels" / "bench.chs"), true))
      return false;
    // The sessions' own settings (hard links to one file) and the working
    // copy the browser's loader reads and overwrites.
    const fs::path sessionSettings = root_ / "session-settings.dat";
    fs::copy_file(fs::path(AURELON_PROGRAM_DIR) / "Settings.emp", sessionSettings);
    {
      CADODatabase settings;
      if (!settings.Open(Suite(sessionSettings))) return false;
      for (int channel = 101; channel < 117; ++channel) {
        CString sql;
        sql.Format(_T("INSERT INTO ODStatistics (StatisticID, VirtualChannelNumber, ChannelDescription, Review) ")
                   _T("VALUES (%d, %d, 'V%d', TRUE)"),
                   channel, channel, channel);
        settings.Execute(sql);
      }
    }
    if (!WriteSessionFileTrailer(Suite(sessionSettings), false, true)) return false;
    fs::copy_file(sessionSettings, root_ / "SettingsTemp.dat");
    const fs::path first = root_ / "recording.dat";
    std::ofstream(first, std::ios::binary)
        .write(reinterpret_cast<const char*>(recording_.data()), std::streamsize(recording_.size()));
    for (int session = 1; session <= kSessions; ++session) {
      char name[16];
      std::snprintf(name, sizeof name, "Sess%04d", session);
      const fs::path folder = root_ / "Clients" / "1" / name;
      fs::create_directories(folder);
      fs::create_hard_link(first, folder / "Session.dat");
      fs::create_hard_link(sessionSettings, folder / "Settings.dat");
    }
    // A message would stop the run: count it, answered at once.
    win32::SetModalResponder([this](const win32::ModalRequest&) -> win32::ModalAnswer {
      ++messages;
      return IDOK;
    });
    return true;
  }

  // The set of the recording in the channel set file: the encoder's inputs
  // and the 16 virtual channels the set made in code holds.
  bool WriteChannelSetRows() {
    CADODatabase file;
    if (!file.Open(Suite(root_ / "Channels" / "bench.chs"))) return false;
    for (int number = 1; number <= kInputs; ++number)
      AddRecordRow<CRecPhysChan>(file, [&](CRecPhysChan& r) {
        r.PChannelNumber = short(number);
        r.EncoderNumber = 1;
        r.SensorType = 9;
        r.SamplingRate = kRate;
        r.Description = u"input";
      });
    for (int v = 0; v < 16; ++v) {
      const bool stream = v < 8;
      AddRecordRow<CRecVirtChan>(file, [&](CRecVirtChan& r) {
        r.VChannelNumber = short(101 + v);
        r.AlgorithmID = BYTE(stream ? acqtest::FakeComputation::kSum : acqtest::FakeComputation::kBlockMean);
        r.Input1 = short(1 + v % kInputs);
        r.InputSamplingRate = kRate;
        r.SamplingRate = short(stream ? kRate : 16);
        r.Description = u"virtual";
      });
      AddRecordRow<CRecAlgSettings>(file, [&](CRecAlgSettings& r) { r.VChannelNumber = short(101 + v); });
    }
    return true;
  }

  acqtest::FakeComputation computation_;
  std::vector<uint8_t> recording_;
  fs::path root_;
};

void BM_StatisticsOfStoredSessionsExported(benchmark::State& state, bool realLibrary, int loaderMode) {
  StoredSessions sessions(realLibrary);
  if (!sessions.ok) {
    state.SkipWithError("the sessions could not be made");
    return;
  }
  CMainDatabaseDlg browser(nullptr);
  browser.m_nClientID = 1;
  g_nCurrentClientID = 1;
  browser.m_nSelectedSessionCount = kSessions;
  for (int i = 0; i < kSessions; ++i) browser.m_aSelectedSessions[size_t(i)] = i + 1;
  g_nExportCodePage = 65001;
  g_bExportHeader = false;
  for (auto _ : state) {
    browser.LoadOpenDisplaySessions(sessions.set, loaderMode);
    for (int session = 1; session <= kSessions; ++session) {
      g_nCurrentSessionID = session;
      ExportSessionStatisticsText(Suite(sessions.ExportPath(session)), true, nullptr);
    }
  }
  if (sessions.messages != 0 || !fs::exists(sessions.ExportPath(kSessions))) state.SkipWithError("a session failed");
  state.counters["real_time"] =
      benchmark::Counter(double(state.iterations()) * kSessions * kSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_StatisticsOfStoredSessionsExported, OnTheDouble, false, 0)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_StatisticsOfStoredSessionsExported, OnTheLibrary, true, 0)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_StatisticsOfStoredSessionsExported, AsTheBrowserDoes, true, 1)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// 200,000 statistics rows of 16 values.
std::vector<CString> StatisticsRows() {
  std::vector<CString> rows;
  for (int row = 0; row < 200000; ++row) {
    CString line;
    for (int value = 0; value < 16; ++value) {
      CString cell;
      cell.Format(_T("%s%.03f"), value ? _T(";") : _T(""), double(row % 977) * 0.125 + value);
      line += cell;
    }
    rows.push_back(line + _T("\n"));
  }
  return rows;
}

// Both sides read the files back: the same bytes on disk, or no figure.
bool SameBytes(const fs::path& a, const fs::path& b) {
  auto read = [](const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  return read(a) == read(b);
}

void BM_ExportWriterAgainstFwrite(benchmark::State& state) {
  const std::vector<CString> rows = StatisticsRows();
  const fs::path folder = fs::temp_directory_path();
  const fs::path writerFile = folder / ("export-writer-" + std::to_string(::getpid()) + ".txt");
  const fs::path bareFile = folder / ("export-bare-" + std::to_string(::getpid()) + ".txt");
  g_nExportCodePage = 65001;
  side_by_side::Compare(
      state, [] {},
      [&] {
        OpenExportFile(nullptr, Suite(writerFile));
        const ExportFileCloser closer;
        for (const CString& row : rows) WriteExportText(row);
      },
      [&] {
        BareExportFile file(bareFile);
        for (const CString& row : rows) file.Write(std::u16string_view(row.GetString(), size_t(row.GetLength())));
      });
  if (!SameBytes(writerFile, bareFile)) state.SkipWithError("the writer wrote other bytes");
  fs::remove(writerFile);
  fs::remove(bareFile);
}
BENCHMARK(BM_ExportWriterAgainstFwrite)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
