// ChansetMender on an old channel set of 100 physical and 255 virtual
// channels, and SessionMender on an old session copy with 255 virtual
// channels' settings, each run as its program on that one file, against
// bare SQLite doing the mender's work on the same file: its trailer read,
// the same reads of the other databases the mender looks things up in (the
// unit database; for a session copy also the clients' database and the
// session's channel set), the same row changes, the set's information row
// read for its trailer, the file compacted with VACUUM INTO and a new
// trailer appended. Beside each program's whole run, its upgrade steps
// on the same file in this process, without the program's start and its
// 500 ms timer. The ratios are the counters "layer/bare" (the whole run)
// and "steps/bare" (the steps alone) of the bare benchmark of each kind,
// read from the report.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "UpgradeInProcess.h"
#include "UtilityBench.h"
#include "datafiles/DataFileTrailers.h"
#include "tools/upgrade/chansetmender/CChansetMenderDlg.h"
#include "tools/upgrade/sessionmender/CSessionMenderDlg.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace fs = std::filesystem;

namespace {

const fs::path kProgramDir = utilitybench::ProgramDir();
using bare::InOneTransaction;

// One utility on one file, as the data-file check runs it.
double RunProgram(const std::string& program, const fs::path& file) {
  return utilitybench::RunProgramSeconds(program, {win32::ToUtf8(win32::WindowsPath(file.string()))},
                                         std::chrono::minutes(5));
}

// 255 virtual channels: range channels (34, to become 84), statistics
// channels (25) and Z-score channels (57), each with its settings row.
std::vector<std::string> VirtualRows(const std::string& settingsTable, bool withAlgorithm) {
  std::vector<std::string> rows;
  for (int n = 0; n < 255; ++n) {
    const int channel = 101 + n;
    const int algorithm = n % 3 == 0 ? 34 : n % 3 == 1 ? 25 : 57;
    if (!withAlgorithm)
      rows.push_back("INSERT INTO VirtualChannels (VChannelNumber, AlgorithmID, Input1, Input2) VALUES (" +
                     std::to_string(channel) + ", " + std::to_string(algorithm) + ", 1, 0)");
    rows.push_back("INSERT INTO " + settingsTable + " (VChannelNumber" + (withAlgorithm ? ", AlgorithmID" : "") +
                   ", Option, \"Order\") VALUES (" + std::to_string(channel) +
                   (withAlgorithm ? ", " + std::to_string(algorithm) : "") + ", 1, 0)");
  }
  return rows;
}

struct DataRoot {
  fs::path base = fs::temp_directory_path() / ("aurelon-bench-sets-" + std::to_string(::getpid()));
  fs::path root = base / "Veltrane" / "Aurelon";
  fs::path set = root / "Channels" / "Pulse.chs";
  fs::path oldSet = base / "old.chs";
  fs::path copy = root / "Clients" / "7" / "Sess0003" / "Settings.dat";
  fs::path oldCopy = base / "old.dat";
  fs::path clients = root / "csdb.qzr";
  fs::path unit = kProgramDir / "QZRUnit.dat";

  DataRoot() {
    fs::create_directories(set.parent_path());
    fs::create_directories(copy.parent_path());
    ::setenv("AURELON_COMMON_APPDATA", base.c_str(), 1);
    ::unsetenv("DISPLAY");
    fs::copy_file(kProgramDir / "ChannelSets.emp", oldSet);
    std::vector<std::string> rows = {
        "INSERT INTO SetInfo (Description, NumberOfEncoders, EncoderID, ProtocolID) VALUES ('Pulse', 1, 1, 1)"};
    for (int p = 1; p <= 100; ++p)
      rows.push_back("INSERT INTO PhysicalChannels (PChannelNumber, Description, SensorType) VALUES (" +
                     std::to_string(p) + ", 'p', 1)");
    for (const std::string& row : VirtualRows("AlgorithmSettings", false)) rows.push_back(row);
    rows.push_back("ALTER TABLE SetInfo DROP COLUMN DateModified");
    rows.push_back("ALTER TABLE VirtualChannels DROP COLUMN SamplingRate");
    InOneTransaction(oldSet, rows);
    fs::copy_file(oldSet, set);

    fs::copy_file(kProgramDir / "Main.emp", clients);
    InOneTransaction(clients,
                     {"INSERT INTO Sessions (ClientID, SessionID, FileName, OpenSession) "
                      "VALUES (7, 3, 'Pulse.chs', 1)"});
    fs::copy_file(kProgramDir / "Settings.emp", oldCopy);
    rows = VirtualRows("VCSettings", true);
    rows.push_back("INSERT INTO FileName (ChannelSetName) VALUES ('Pulse.chs')");
    rows.push_back("DROP TABLE GeneralConstants");
    rows.push_back("ALTER TABLE ChannelBands DROP COLUMN AlgorithmID");
    InOneTransaction(oldCopy, rows);
  }
  ~DataRoot() { fs::remove_all(base); }

  void Restore(const fs::path& from, const fs::path& to) const {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  }
};

using utilitybench::IterationSeconds;
using utilitybench::SecondsSince;

IterationSeconds g_chansetMender, g_chansetSteps;
IterationSeconds g_sessionMender, g_sessionSteps;

// The trailer a kind's files carry: its tag, its size and the version a
// mender stamps.
struct Trailer {
  uint32_t tag;
  size_t size;
  uint32_t version;
};

// Which old file a kind's benchmarks upgrade, where it goes, its trailer,
// and what the mender's runs and its steps alone took, for the bare run's
// ratios.
struct UpgradedFile {
  fs::path DataRoot::*old;
  fs::path DataRoot::*target;
  Trailer trailer;
  IterationSeconds* mender;
  IterationSeconds* steps;
};
const UpgradedFile kChannelSet{&DataRoot::oldSet, &DataRoot::set,
                               {kChannelSetTrailerTag, sizeof(TChannelSetTrailer),
                                kCurrentEngineMark + kChannelSetVersion},
                               &g_chansetMender, &g_chansetSteps};
const UpgradedFile kSessionCopy{&DataRoot::oldCopy, &DataRoot::copy,
                                {kSessionTrailerTag, sizeof(TSessionTrailer),
                                 kCurrentEngineMark + kSessionSettingsVersion},
                                &g_sessionMender, &g_sessionSteps};

// The mender's program run on a fresh copy of the old file.
void TimeMender(benchmark::State& state, const std::string& program, const UpgradedFile& file) {
  DataRoot data;
  for (auto _ : state) {
    data.Restore(data.*file.old, data.*file.target);
    const double seconds = RunProgram(program, data.*file.target);
    state.SetIterationTime(seconds);
    file.mender->Add(seconds);
  }
}

// The mender's steps on a fresh copy of the old file, in this process.
template <class Dialog>
void TimeSteps(benchmark::State& state, const UpgradedFile& file) {
  DataRoot data;
  for (auto _ : state) {
    data.Restore(data.*file.old, data.*file.target);
    const auto start = std::chrono::steady_clock::now();
    utilitybench::UpgradeInProcess<Dialog>(utilitybench::SuitePath(data.*file.target), data.root)
        .UpgradeOne(data.*file.target);
    const double seconds = SecondsSince(start);
    state.SetIterationTime(seconds);
    file.steps->Add(seconds);
  }
}

// A table rebuilt with a primary key on one column, in bare SQL: its rows
// copied to a new table that takes its name, and the key's index.
std::string KeyRebuild(const std::string& table, const std::string& column) {
  return "CREATE TABLE [" + table + "$Key] AS SELECT * FROM [" + table + "]; DROP TABLE [" + table +
         "]; ALTER TABLE [" + table + "$Key] RENAME TO [" + table + "]; CREATE UNIQUE INDEX [" + table +
         "$PrimaryKey] ON [" + table + "] ([" + column + "])";
}

// What a mender reads from one of the other databases of a run.
struct Reading {
  fs::path DataRoot::*file;
  std::vector<std::string> queries;
};

// The mender's work as bare SQL on a fresh copy of the old file: its
// trailer read, the reads of the other databases, the row changes in one
// transaction and the file's own rows read for the new trailer (`rows`),
// then the file compacted through the temporary file the mender uses and
// the trailer appended.
void TimeBareChanges(benchmark::State& state, const UpgradedFile& file, const std::vector<Reading>& reads,
                     const std::vector<std::string>& changes, const std::vector<std::string>& rows,
                     const std::string& temporary) {
  DataRoot data;
  IterationSeconds bare;
  for (auto _ : state) {
    data.Restore(data.*file.old, data.*file.target);
    const auto start = std::chrono::steady_clock::now();
    const fs::path& target = data.*file.target;
    bare::ReadTrailerVersion(target, file.trailer.size);
    for (const Reading& reading : reads) bare::WithDatabase(data.*reading.file, reading.queries);
    InOneTransaction(target, changes);
    if (!rows.empty()) bare::WithDatabase(target, rows);
    bare::CompactThrough(target, data.root / temporary);
    bare::AppendTrailer(target, file.trailer.tag, file.trailer.size, file.trailer.version);
    const double seconds = SecondsSince(start);
    state.SetIterationTime(seconds);
    bare.Add(seconds);
  }
  utilitybench::ReportUpgradeRatios(state, *file.mender, *file.steps, bare);
}

void BM_ChansetMenderOneSet(benchmark::State& state) { TimeMender(state, "ChansetMender", kChannelSet); }
BENCHMARK(BM_ChansetMenderOneSet)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ChansetMenderStepsInProcess(benchmark::State& state) { TimeSteps<CChansetMenderDlg>(state, kChannelSet); }
BENCHMARK(BM_ChansetMenderStepsInProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BareChannelSetRowChanges(benchmark::State& state) {
  TimeBareChanges(state, kChannelSet,
                  {{&DataRoot::unit, {"SELECT * FROM Algorithm", "SELECT * FROM EncoderProtocol WHERE ProtocolID = 1"}}},
                  {"ALTER TABLE SetInfo ADD COLUMN DateModified DATETIME", "UPDATE SetInfo SET DateModified = 46000",
                   "ALTER TABLE VirtualChannels ADD COLUMN SamplingRate SMALLINT DEFAULT 0",
                   "UPDATE PhysicalChannels SET SamplingRate = 256", "UPDATE VirtualChannels SET SamplingRate = 256",
                   "UPDATE AlgorithmSettings SET SettingGroup = 2, Type = 0, Coefficient1 = 300, "
                   "Coefficient2 = 2000 "
                   "WHERE VChannelNumber IN (SELECT VChannelNumber FROM VirtualChannels WHERE AlgorithmID = 34)",
                   "UPDATE VirtualChannels SET AlgorithmID = 84 WHERE AlgorithmID = 34",
                   "UPDATE AlgorithmSettings SET Option = Option + 1, \"Order\" = 1 WHERE VChannelNumber IN "
                   "(SELECT VChannelNumber FROM VirtualChannels WHERE AlgorithmID = 25)",
                   "UPDATE AlgorithmSettings SET Ripple = -1, Damping = -1 WHERE VChannelNumber IN "
                   "(SELECT VChannelNumber FROM VirtualChannels WHERE AlgorithmID = 57)",
                   // The primary keys the set's tables lack, each table copied whole as a rebuild does.
                   "PRAGMA legacy_alter_table = ON", KeyRebuild("PhysicalChannels", "PChannelNumber"),
                   KeyRebuild("VirtualChannels", "VChannelNumber"), KeyRebuild("AlgorithmSettings", "VChannelNumber"),
                   KeyRebuild("GeneralConstants", "ConstantNumber")},
                  {"SELECT * FROM SetInfo"}, "ChannelSetTemp.mdb");
}
BENCHMARK(BM_BareChannelSetRowChanges)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SessionMenderOneCopy(benchmark::State& state) { TimeMender(state, "SessionMender", kSessionCopy); }
BENCHMARK(BM_SessionMenderOneCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SessionMenderStepsInProcess(benchmark::State& state) { TimeSteps<CSessionMenderDlg>(state, kSessionCopy); }
BENCHMARK(BM_SessionMenderStepsInProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BareSessionCopyRowChanges(benchmark::State& state) {
  TimeBareChanges(state, kSessionCopy,
                  {{&DataRoot::unit, {"SELECT * FROM Algorithm"}},
                   {&DataRoot::clients, {"SELECT * FROM Sessions WHERE ClientID = 7 AND SessionID = 3"}},
                   {&DataRoot::set,
                    {"SELECT * FROM SetInfo", "SELECT * FROM PhysicalChannels",
                     "SELECT * FROM VirtualChannels", "SELECT * FROM AlgorithmSettings"}}},
                  {"CREATE TABLE GeneralConstants (ConstantNumber SMALLINT PRIMARY KEY, Description VARCHAR(40), "
                   "Value REAL)",
                   "ALTER TABLE ChannelBands ADD COLUMN AlgorithmID TINYINT NOT NULL DEFAULT 0",
                   "UPDATE VCSettings SET AlgorithmID = 84, SettingGroup = 2, Type = 0, Coefficient1 = 300, "
                   "Coefficient2 = 2000 WHERE AlgorithmID = 34",
                   "UPDATE VCSettings SET Option = Option + 1, \"Order\" = 1 WHERE AlgorithmID = 25",
                   "UPDATE VCSettings SET Ripple = -1, Damping = -1 WHERE AlgorithmID = 57",
                   "PRAGMA legacy_alter_table = ON", KeyRebuild("PhysChCriterions", "PChannelNumber"),
                   KeyRebuild("VCSettings", "VChannelNumber")},
                  {}, "SessionSettingsTemp.mdb");
}
BENCHMARK(BM_BareSessionCopyRowChanges)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
