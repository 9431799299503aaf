// A 60-instrument screen loaded on the screen designer's canvas (its own
// type table, design mode, the designer's channel check), with and without
// windows, set beside the main program's screen loading the same working
// copy (CScreen::LoadScreenInstruments on a plain host).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "BenchScreenHost.h"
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

constexpr int kInstruments = 60;

CString SuitePath(const fs::path& path) { return CString(std::u16string_view(win32::WindowsPath(path.string()))); }

template <class Record>
void AddRows(CADODatabase& database, int count, void (*fill)(Record&, int)) {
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

// The data root with the channel set and the working copy of a screen of
// 60 labels in rows of ten.
class DesignerData {
 public:
  DesignerData() {
    ::chdir(AURELON_PROGRAM_DIR);
    LoadPanelsmithLanguage(u"PanelsmithLang.dll");
    LoadLanguageLibrary(u"AurelonLang.dll");
    std::string pattern = (fs::temp_directory_path() / "designer-load-bench-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    fs::create_directories(root_ / "Channels");
    fs::copy_file(fs::path(AURELON_PROGRAM_DIR) / "ChannelSets.emp", root_ / "Channels" / "Home.chs");
    WriteChannelSetTrailer(TChannelSetFileInfo{}, SuitePath(root_ / "Channels" / "Home.chs"), true);
    fs::copy_file(fs::path(AURELON_PROGRAM_DIR) / "Screens.emp", root_ / "Temp.scr");
    g_strDataRoot = SuitePath(root_);
    CADODatabase screen;
    screen.Open(SuitePath(root_ / "Temp.scr"));
    AddRows<CRecScreenInfo>(screen, 1, [](CRecScreenInfo& r, int) {
      r.Right = 1024;
      r.Bottom = 768;
    });
    AddRows<CRecControlInfo>(screen, kInstruments, [](CRecControlInfo& r, int id) {
      r.ControlID = short(id);
      r.Type = 1;
      r.Left = 100 * ((id - 1) % 10);
      r.Top = 40 * ((id - 1) / 10);
      r.Width = 90;
      r.Height = 30;
    });
    AddRows<CRecTextInstr>(screen, kInstruments, [](CRecTextInstr& r, int id) {
      r.ControlID = short(id);
      r.LogfonHeight = -12;
      r.LogfonFaceName = u"DejaVu Sans";
    });
    AddRows<CRecLabelInfo>(screen, kInstruments, [](CRecLabelInfo& r, int id) {
      r.ControlID = short(id);
      r.Text = u"Relax";
    });
  }
  ~DesignerData() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  CString WorkingCopy() const { return SuitePath(root_ / "Temp.scr"); }

 private:
  fs::path root_;
};

DesignerData& Data() {
  static DesignerData data;
  return data;
}

// The canvas of the designer's run and the session's plain screen, each
// made, loaded and let go; only the loading is timed.
void Compare(benchmark::State& state, bool windows) {
  Data();
  CPanelsmithDlg mainWindow(u"Load.scr Home.chs 16");
  std::unique_ptr<CEditor> windowless;
  std::unique_ptr<BenchScreenHost> plain;
  CEditor* shown = nullptr;
  auto letGo = [&] {
    if (shown && shown->m_hWnd) shown->DestroyWindow();  // deletes itself
    shown = nullptr;
    if (windowless) windowless->DeleteAllInstruments();
    windowless.reset();
    if (plain && plain->m_hWnd) {
      plain.release()->DestroyWindow();
    } else if (plain) {
      plain->DeleteAllInstruments();
      plain.reset();
    }
  };
  auto prepare = [&] {
    letGo();
    plain = std::make_unique<BenchScreenHost>(u"Home.chs", 1.0 / 256);
    if (!windows) {
      plain->ScreenDatabase().Open(Data().WorkingCopy());
      windowless = std::make_unique<CEditor>(&mainWindow, false);
      windowless->ScreenDatabase().Open(Data().WorkingCopy());
    }
  };
  auto canvas = [&] {
    if (windows) {
      // The whole creation: working copy, channel set, information row,
      // instruments.
      shown = new CEditor(&mainWindow, false);
      shown->CreateCanvas(CRect(0, 0, 1024, 768));
    } else {
      windowless->LoadScreenInstruments(true, true);
    }
  };
  auto bare = [&] {
    if (windows) {
      // The same steps of the session's screen: its window, its file, its
      // information row and its instruments.
      plain->Create(nullptr, u"Screen");
      plain->ScreenDatabase().Open(Data().WorkingCopy());
      CADORecordset::OpenTableChecked(&plain->ScreenInfoRecord(), false);
      plain->ApplyScreenInfo();
      plain->ScreenInfoRecord().Close();
    }
    plain->LoadScreenInstruments(!windows, true);
  };
  side_by_side::Compare(state, prepare, canvas, bare);
  letGo();
}

void BM_CanvasLoadWithWindows(benchmark::State& state) { Compare(state, true); }
void BM_CanvasLoadWithoutWindows(benchmark::State& state) { Compare(state, false); }

}  // namespace

BENCHMARK(BM_CanvasLoadWithWindows)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasLoadWithoutWindows)->Iterations(10)->Unit(benchmark::kMillisecond);
