// Saving a 60-instrument screen from the designer's canvas (components,
// information row, placements and settings of every instrument, the
// compaction, the designer's block, the copy beside the old file and the
// picture), set beside bare SQLite doing the file work: VACUUM INTO a new
// file and a copy of it over the destination.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "SideBySide.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADODatabase.h"
#include "db/CADORecordset.h"
#include "db/ScreenRecords.h"
#include "designer/CEditor.h"
#include "designer/CPanelsmithDlg.h"
#include "designer/PanelsmithTexts.h"
#include "win32/Path.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSavedInstruments = 60;

CString BenchPath(const fs::path& path) { return CString(std::u16string_view(win32::WindowsPath(path.string()))); }

template <class Record>
void AddNumberedRows(CADODatabase& database, int count, void (*fill)(Record&, int)) {
  Record record = [&] {
    if constexpr (std::is_constructible_v<Record, CADODatabase*>)
      return Record(&database);
    else
      return Record(&database, true);
  }();
  record.OpenTable(CADORecordset::openTable, false);
  for (int id = 1; id <= count; ++id) {
    record.AddNew();
    fill(record, id);
    record.Update();
  }
  record.Close();
}

// A data root with the channel set and a working copy of 60 labels.
class SaveData {
 public:
  SaveData() {
    ::chdir(AURELON_PROGRAM_DIR);
    LoadPanelsmithLanguage(u"PanelsmithLang.dll");
    LoadLanguageLibrary(u"AurelonLang.dll");
    std::string pattern = (fs::temp_directory_path() / "designer-save-bench-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    fs::create_directories(root_ / "Channels");
    fs::create_directories(root_ / "Screens" / "Home");
    fs::copy_file(fs::path(AURELON_PROGRAM_DIR) / "ChannelSets.emp", root_ / "Channels" / "Home.chs");
    WriteChannelSetTrailer(TChannelSetFileInfo{}, BenchPath(root_ / "Channels" / "Home.chs"), true);
    fs::copy_file(fs::path(AURELON_PROGRAM_DIR) / "Screens.emp", root_ / "Temp.scr");
    g_strDataRoot = BenchPath(root_);
    CADODatabase screen;
    screen.Open(BenchPath(root_ / "Temp.scr"));
    AddNumberedRows<CRecScreenInfo>(screen, 1, [](CRecScreenInfo& r, int) {
      r.Right = 1024;
      r.Bottom = 768;
      r.BackgroundType = 1;
    });
    AddNumberedRows<CRecControlInfo>(screen, kSavedInstruments, [](CRecControlInfo& r, int id) {
      r.ControlID = short(id);
      r.Type = 1;
      r.Left = 100 * ((id - 1) % 10);
      r.Top = 40 * ((id - 1) / 10);
      r.Width = 90;
      r.Height = 30;
    });
    AddNumberedRows<CRecTextInstr>(screen, kSavedInstruments, [](CRecTextInstr& r, int id) {
      r.ControlID = short(id);
      r.LogfonHeight = -12;
      r.LogfonFaceName = u"DejaVu Sans";
    });
    AddNumberedRows<CRecLabelInfo>(screen, kSavedInstruments, [](CRecLabelInfo& r, int id) {
      r.ControlID = short(id);
      r.Text = u"Relax";
    });
  }
  ~SaveData() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  const fs::path& Root() const { return root_; }

 private:
  fs::path root_;
};

SaveData& Data() {
  static SaveData data;
  return data;
}

// The file work alone: the working copy vacuumed into a new file, which is
// copied over the destination beside the canvas's.
void BareSave(const fs::path& root) {
  const fs::path vacuumed = root / "Vacuumed.mdb";
  fs::remove(vacuumed);
  sqlite3* database = nullptr;
  sqlite3_open((root / "Temp.scr").c_str(), &database);
  sqlite3_exec(database, ("VACUUM INTO '" + vacuumed.string() + "'").c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(database);
  fs::copy_file(vacuumed, root / "Screens" / "Home" / "Bare.scr", fs::copy_options::overwrite_existing);
}

void BM_DesignerScreenSave(benchmark::State& state) {
  Data();
  CPanelsmithDlg mainWindow(u"Load.scr Home.chs 16");
  auto* canvas = new CEditor(&mainWindow, false);
  canvas->CreateCanvas(CRect(0, 0, 1024, 768));
  // Held: the bench saves, the run never closes the canvas.
  canvas->KillTimer(CEditor::kStartupTimer);
  side_by_side::Compare(
      state, [] {}, [&] { canvas->SaveScreen(true, u"Bench.scr"); }, [] { BareSave(Data().Root()); });
  if (canvas->m_hWnd) canvas->DestroyWindow();
}

}  // namespace

BENCHMARK(BM_DesignerScreenSave)->Iterations(10)->Unit(benchmark::kMillisecond);
