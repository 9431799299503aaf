// Loading a full channel set (100 physical channels over five encoders,
// 255 virtual channels with settings and bands, 20 constants) with the
// working copy of its session settings, through CDBChannelSet, against
// bare SQLite reading the same rows from the same files (the set, the unit
// database's sensors, the working copy), every value by its column's type
// (BareSqlite.h); "LoadSideBySide" times the two in turns.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "BareSqlite.h"
#include "SideBySide.h"
#include "acquisition/CDBChannelSet.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADODatabase.h"
#include "win32/Path.h"

namespace {

// Reading and writing loops share these counts: the fixture inserts by them and LoadBareOnce
// builds its per-channel queries from them, so a changed count reaches both sides. The encoder
// number is derived with a fixed 20 inputs per encoder, so 100 gives encoders 1 to 5.
constexpr int kPhysical = 100;
constexpr int kVirtual = 255;
constexpr int kConstants = 20;
constexpr int kBands = 4;

// Widens byte by byte, which is right for ASCII only; the SQL built in this file keeps to that.
std::u16string U16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

void Run(CADODatabase& db, const std::string& sql) { db.Execute(U16(sql).c_str()); }

// Native paths, used as they are by bare SQLite and turned into the program's form with
// win32::WindowsPath for the database classes.
struct Files {
  std::filesystem::path folder;
  std::filesystem::path set;
  std::filesystem::path settings;
  std::filesystem::path unit;
};

// Made once per run in a fresh folder that is program folder and data root.
const Files& Fixture() {
  // The static's initializer runs on the first call, so the benchmarks of one run share the same
  // files and later calls only return the paths.
  static const Files files = [] {
    Files f;
    // The process id keeps runs going on at the same time out of each other's folder.
    f.folder = std::filesystem::temp_directory_path() / ("bench-chs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(f.folder / "Channels");
    f.set = f.folder / "Channels" / "set.chs";
    f.settings = f.folder / "SettingsTemp.dat";
    f.unit = f.folder / "QZRUnit.dat";
    const std::filesystem::path program(AURELON_PROGRAM_DIR);
    // The copies bring the tables with them; below, rows are only added.
    std::filesystem::copy_file(program / "ChannelSets.emp", f.set);
    std::filesystem::copy_file(program / "Settings.emp", f.settings);
    std::filesystem::copy_file(program / "QZRUnit.dat", f.unit);
    CADODatabase set;
    set.Open(win32::WindowsPath(f.set.string()).c_str());
    CADODatabase settings;
    settings.Open(win32::WindowsPath(f.settings.string()).c_str());
    // Channels 1 to 20 go to encoder 1, 21 to 40 to encoder 2, and channel 100 to (99 / 20) + 1 =
    // 5. Sensor types run from 0 to 19, and LoadBareOnce must look sensors up by the same p % 20.
    for (int p = 1; p <= kPhysical; ++p)
      Run(set, "INSERT INTO PhysicalChannels (PChannelNumber, EncoderNumber, Description, SensorType) VALUES (" +
                   std::to_string(p) + ", " + std::to_string((p - 1) / 20 + 1) + ", 'input', " + std::to_string(p % 20) +
                   ")");
    for (int c = 0; c < kConstants; ++c) {
      // Constants 501 to 520 go into the set and the working copy with identical values.
      const std::string row = "(" + std::to_string(501 + c) + ", 'k', 1.5)";
      Run(set, "INSERT INTO GeneralConstants (ConstantNumber, Description, [Value]) VALUES " + row);
      Run(settings, "INSERT INTO GeneralConstants (ConstantNumber, Description, [Value]) VALUES " + row);
    }
    for (int v = 0; v < kVirtual; ++v) {
      // Numbers run from 101 to 355; the band queries of LoadBareOnce count from the same 101.
      const std::string number = std::to_string(101 + v);
      Run(set, "INSERT INTO VirtualChannels (VChannelNumber, Description, AlgorithmID, Input1, Input2, "
               "InputSamplingRate, SamplingRate) VALUES (" + number + ", 'virtual', 82, 1, 0, -1, -1)");
      Run(set, "INSERT INTO AlgorithmSettings (VChannelNumber) VALUES (" + number + ")");
      Run(settings, "INSERT INTO VCSettings (VChannelNumber, AlgorithmID, Constant2, OutputUnit, AveragingFactor, "
                    "Coefficient1, Coefficient2) VALUES (" + number + ", 82, 2.0, 'uV', 4, 1.0, 1.0)");
      // Four bands for each of 255 channels make 1,020 rows in the working copy.
      for (int b = 1; b <= kBands; ++b)
        Run(settings, "INSERT INTO ChannelBands (VChannelNumber, AlgorithmID, BandNumber, BandLCF, BandHCF, BandGain) "
                      "VALUES (" + number + ", 82, " + std::to_string(b) + ", 8.0, 12.0, 1.0)");
    }
    // Both connections are closed before the trailers are written, so neither still holds a file
    // that is changed outside SQLite.
    set.Close();
    settings.Close();
    WriteChannelSetTrailer(TChannelSetFileInfo{}, win32::WindowsPath(f.set.string()).c_str(), true);
    WriteSessionFileTrailer(win32::WindowsPath(f.settings.string()).c_str(), false, true);
    g_strAppFolder = g_strDataRoot = win32::WindowsPath(f.folder.string()).c_str();
    return f;
  }();
  return files;
}

// A new set per call, so nothing held in the object carries over from one load to the next; its
// destruction counts in the measured time too.
bool LoadOnce(const CString& path) {
  CDBChannelSet set;
  const bool loaded = set.LoadChannels(path, false);
  benchmark::DoNotOptimize(set.VirtualCount());
  return loaded;
}

void LoadThroughChannelSet(benchmark::State& state) {
  // Calling Fixture() here keeps the making of the files out of the timed loop.
  const CString path = win32::WindowsPath(Fixture().set.string()).c_str();
  for (auto _ : state)
    if (!LoadOnce(path)) state.SkipWithError("the channel set did not load");
}
BENCHMARK(LoadThroughChannelSet)->Unit(benchmark::kMillisecond);

// Reads every row of the statement, each value by its column's type.
size_t Walk(sqlite3* db, const std::string& sql) { return BareRows(db, sql.c_str()).size(); }

// Opening and closing the three files is part of the work, as is preparing every statement anew,
// since Walk goes through the BareRows overload that prepares and finalizes.
void LoadBareOnce(const Files& files) {
  sqlite3* set = nullptr;
  sqlite3* unit = nullptr;
  sqlite3* settings = nullptr;
  sqlite3_open_v2(files.set.c_str(), &set, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_open_v2(files.unit.c_str(), &unit, SQLITE_OPEN_READONLY, nullptr);
  Walk(set, "SELECT * FROM PhysicalChannels ORDER BY PChannelNumber");
  // One query per physical channel, not per distinct sensor: 100 queries over 20 ids, so each id
  // is asked for five times.
  for (int p = 1; p <= kPhysical; ++p) Walk(unit, "SELECT * FROM Sensor WHERE SensorID = " + std::to_string(p % 20));
  Walk(set, "SELECT * FROM GeneralConstants ORDER BY ConstantNumber");
  Walk(set, "SELECT * FROM VirtChanSett ORDER BY 1");
  sqlite3_open_v2(files.settings.c_str(), &settings, SQLITE_OPEN_READONLY, nullptr);
  Walk(settings, "SELECT * FROM VCSettings ORDER BY VChannelNumber");
  // One query per virtual channel again, 255 in all, rather than a single pass over the table.
  for (int v = 0; v < kVirtual; ++v)
    Walk(settings, "SELECT * FROM ChannelBands WHERE VChannelNumber = " + std::to_string(101 + v) + " ORDER BY BandNumber");
  Walk(settings, "SELECT * FROM GeneralConstants ORDER BY ConstantNumber");
  // BareRows has finalized its statements by now; sqlite3_close refuses a connection that still
  // has open ones.
  sqlite3_close(settings);
  sqlite3_close(unit);
  sqlite3_close(set);
}

void LoadWithBareSqlite(benchmark::State& state) {
  const Files& files = Fixture();
  for (auto _ : state) LoadBareOnce(files);
}
BENCHMARK(LoadWithBareSqlite)->Unit(benchmark::kMillisecond);

// The two in turns, so that a shared machine's load falls on both alike.
void LoadSideBySide(benchmark::State& state) {
  const Files& files = Fixture();
  const CString path = win32::WindowsPath(files.set.string()).c_str();
  bool loaded = true;
  // LoadOnce stands left of && so that the load still runs after an earlier failure; the other way
  // round, the short circuit would skip it and time nothing. One failed round leaves the flag
  // false to the end.
  side_by_side::Compare(
      state, [] {}, [&] { loaded = LoadOnce(path) && loaded; }, [&] { LoadBareOnce(files); });
  if (!loaded) state.SkipWithError("the channel set did not load");
}
BENCHMARK(LoadSideBySide)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
