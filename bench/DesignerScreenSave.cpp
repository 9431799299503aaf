// Saving a 60-instrument screen from the designer's canvas (components,
// information row, placements and settings of every instrument, the
// compaction, the designer's block, the copy beside the old file and the
// picture), set beside the same save done bare: the rows written in one
// transaction, the compaction with VACUUM INTO, the block appended, the
// copy beside the destination moved over it, the working copy opened again
// and the picture made in bare FreeImage (BareScreenPicture.h), which
// leaves out the window's own paint.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BareDataFiles.h"
#include "BareScreenPicture.h"
#include "BareSqlite.h"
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

// The save in bare SQLite and FreeImage: in one transaction the screen's
// row and every instrument's rows (placement, text settings, label)
// written; the working copy compacted through the designer's temporary
// file and given the designer's block; a copy of it beside the destination
// moved over it; the working copy opened again and its tables read; the
// picture made (BareScreenPicture.h).
void BareSave(const fs::path& root, const BarePictureLayout& picture) {
  const fs::path working = root / "BareTemp.scr";
  sqlite3* database = nullptr;
  sqlite3_open(working.c_str(), &database);
  BareExec(database, "BEGIN");
  BareExec(database, "DELETE FROM Components");
  BareExec(database, "UPDATE ScreenInfo SET MaxControlID = 60, DateModified = 46000");
  sqlite3_stmt* rows[3] = {};
  const char* const updates[3] = {
      "UPDATE ControlInfo SET Type = 1, Left = ?2, Top = ?3, Width = 90, Height = 30 WHERE ControlID = ?1",
      "UPDATE TextInstr SET LogfonHeight = -12, LogfonFaceName = 'DejaVu Sans' WHERE ControlID = ?1",
      "UPDATE Label SET Text = 'Relax' WHERE ControlID = ?1"};
  for (int i = 0; i < 3; ++i) sqlite3_prepare_v2(database, updates[i], -1, &rows[i], nullptr);
  for (int id = 1; id <= kSavedInstruments; ++id)
    for (sqlite3_stmt* row : rows) {
      sqlite3_bind_int(row, 1, id);
      if (row == rows[0]) {
        sqlite3_bind_int(row, 2, 100 * ((id - 1) % 10));
        sqlite3_bind_int(row, 3, 40 * ((id - 1) / 10));
      }
      sqlite3_step(row);
      sqlite3_reset(row);
    }
  for (sqlite3_stmt* row : rows) sqlite3_finalize(row);
  BareExec(database, "COMMIT");
  sqlite3_close(database);
  bare::CompactThrough(working, root / "BareScreenTemp.mdb");
  bare::AppendTrailer(working, kScreenTrailerTag, sizeof(TDesignerScreenTrailer), kDesignerScreenVersion);
  const fs::path destination = root / "Screens" / "Home" / "Bare.scr";
  fs::copy_file(working, destination.string() + ".partial", fs::copy_options::overwrite_existing);
  fs::rename(destination.string() + ".partial", destination);
  sqlite3_open(working.c_str(), &database);
  BareRows(database, "SELECT type, name, sql FROM sqlite_master");
  sqlite3_close(database);
  BareScreenPicture(picture, 356, (root / "Screens" / "Home" / "Bare.jpg").string());
}

void BM_DesignerScreenSave(benchmark::State& state) {
  Data();
  CPanelsmithDlg mainWindow(u"Load.scr Home.chs 16");
  auto* canvas = new CEditor(&mainWindow, false);
  canvas->CreateCanvas(CRect(0, 0, 1024, 768));
  // Held: the bench saves, the run never closes the canvas.
  canvas->KillTimer(CEditor::kStartupTimer);
  const BarePictureLayout picture(canvas->m_hWnd, 0, 0);
  // The bare side's own working copy, as the canvas keeps its own.
  fs::copy_file(Data().Root() / "Temp.scr", Data().Root() / "BareTemp.scr", fs::copy_options::overwrite_existing);
  side_by_side::Compare(
      state, [] {}, [&] { canvas->SaveScreen(true, u"Bench.scr"); }, [&] { BareSave(Data().Root(), picture); });
  if (canvas->m_hWnd) canvas->DestroyWindow();
}

}  // namespace

BENCHMARK(BM_DesignerScreenSave)->Iterations(10)->Unit(benchmark::kMillisecond);
