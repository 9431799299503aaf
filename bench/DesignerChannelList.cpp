// The designer's channel selection list of a channel set with 40 physical
// and 255 virtual channels (the dialog made, its rows labelled and given
// their item data, then cancelled), set beside the bare SQLite queries
// that read the same rows, every value of them (BareSqlite.h); the floor
// has no dialog, so it makes no list.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "BareSqlite.h"
#include "BenchScreenHost.h"
#include "SideBySide.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADODatabase.h"
#include "db/CADORecordset.h"
#include "db/ChannelSetRecords.h"
#include "designer/CChannelSelect.h"
#include "designer/PanelsmithTexts.h"
#include "instruments/CInstrument.h"
#include "win32/Path.h"
#include "win32/Responder.h"

namespace fs = std::filesystem;

namespace {

// Times a channel dialog being built, run and cancelled against plain queries over the channel set
// it lists. A static fixture makes that set once in a temporary folder, points the global data
// root at it and removes the folder at exit. The benchmark touches the fixture before making its
// screen, which names the set only as "Home.chs". Each pass repeats the whole work: a new dialog
// on one side, a freshly opened file on the other.
constexpr int kPhysicalChannels = 40;
constexpr int kVirtualChannels = 255;

CString ListBenchPath(const fs::path& path) { return CString(std::u16string_view(win32::WindowsPath(path.string()))); }

class CListedInstrument : public CInstrument {
 public:
  explicit CListedInstrument(CScreen* screen) : CInstrument(1, screen) {}
  int GetInstrumentType() override { return 5; }
};

class ChannelData {
 public:
  ChannelData() {
    ::chdir(AURELON_PROGRAM_DIR);
    LoadPanelsmithLanguage(u"PanelsmithLang.dll");
    LoadLanguageLibrary(u"AurelonLang.dll");
    // mkdtemp writes the final name over the six X's in place, which is why the pattern is a
    // string that can be changed.
    std::string pattern = (fs::temp_directory_path() / "designer-channels-bench-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    fs::create_directories(root_ / "Channels");
    set_ = root_ / "Channels" / "Home.chs";
    fs::copy_file(fs::path(AURELON_PROGRAM_DIR) / "ChannelSets.emp", set_);
    g_strDataRoot = ListBenchPath(root_);
    CADODatabase database;
    database.Open(ListBenchPath(set_));
    CRecPhysChan physical(&database);
    physical.OpenTable(CADORecordset::openTable, false);
    for (int n = 1; n <= kPhysicalChannels; ++n) {
      physical.AddNew();
      physical.PChannelNumber = short(n);
      physical.Description = u"Sensor";
      physical.Update();
    }
    physical.Close();
    CRecVirtChan computed(&database);
    computed.OpenTable(CADORecordset::openTable, false);
    for (int n = 0; n < kVirtualChannels; ++n) {
      computed.AddNew();
      // Virtual numbers run from 101 to 355, clear of the physical 1 to 40. Even n gives algorithm
      // 30 with output type 0 and odd n gives 82 with 5, so channel 101 gets the first pair and
      // 102 the second.
      computed.VChannelNumber = short(101 + n);
      computed.Description = u"Computed";
      computed.AlgorithmID = BYTE(n % 2 ? 82 : 30);
      computed.OutputType = BYTE(n % 2 ? 5 : 0);
      computed.Update();
    }
    computed.Close();
    database.Close();
    WriteChannelSetTrailer(TChannelSetFileInfo{}, ListBenchPath(set_), true);
  }
  ~ChannelData() {
    // With an error code remove_all reports a failure instead of throwing; an exception leaving a
    // destructor would end the process.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  const fs::path& Set() const { return set_; }

 private:
  fs::path root_;
  fs::path set_;
};

ChannelData& Data() {
  static ChannelData data;
  return data;
}

// The same rows read bare: every physical channel, then every virtual one,
// every value of them.
void BareQueries(const fs::path& set) {
  sqlite3* database = nullptr;
  sqlite3_open_v2(set.c_str(), &database, SQLITE_OPEN_READONLY, nullptr);
  for (const char* sql : {"SELECT * FROM PhysicalChannels ORDER BY PChannelNumber",
                          "SELECT * FROM VirtualChannels ORDER BY VChannelNumber"})
    benchmark::DoNotOptimize(BareRows(database, sql).size());
  sqlite3_close(database);
}

void BM_DesignerChannelList(benchmark::State& state) {
  Data();
  BenchScreenHost screen(u"Home.chs", 1.0 / 256);
  CListedInstrument instrument(&screen);
  // The instrument is a local object, destroyed by its scope, so it must not be deleted anywhere
  // else.
  instrument.m_autoDelete = false;
  win32::ScriptedResponder responder;
  // The scripted cancel is set up before the first pass, so that DoModal gets its answer with no
  // user there.
  responder.OnDialog(CChannelSelect::IDD, IDCANCEL);
  side_by_side::Compare(
      state, [] {},
      [&] {
        CChannelSelect dialog(&instrument, -1, false);
        dialog.DoModal();
      },
      [] { BareQueries(Data().Set()); });
}

}  // namespace

BENCHMARK(BM_DesignerChannelList)->Iterations(20)->Unit(benchmark::kMillisecond);
