// The data root of a designer benchmark (the channel set "Home.chs" and the
// working copy "Temp.scr" of a screen its caller fills) and the designer's
// canvas loading it, set beside the main program's screen loading the same
// working copy (CScreen::LoadScreenInstruments on a plain host).
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <type_traits>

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

namespace designer_bench {

namespace fs = std::filesystem;

inline CString SuitePath(const fs::path& path) {
  return CString(std::u16string_view(win32::WindowsPath(path.string())));
}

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

// The designer's texts, the data root with the channel set and the
// working copy with its [ScreenInfo] row; fillSet and fillScreen add the
// rows of the caller's channels and instruments.
class DesignerData {
 public:
  DesignerData(const std::function<void(CADODatabase&)>& fillSet, const std::function<void(CADODatabase&)>& fillScreen) {
    ::chdir(AURELON_PROGRAM_DIR);
    LoadPanelsmithLanguage(u"PanelsmithLang.dll");
    LoadLanguageLibrary(u"AurelonLang.dll");
    std::string pattern = (fs::temp_directory_path() / "designer-load-bench-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    fs::create_directories(root_ / "Channels");
    fs::copy_file(fs::path(AURELON_PROGRAM_DIR) / "ChannelSets.emp", root_ / "Channels" / "Home.chs");
    WriteChannelSetTrailer(TChannelSetFileInfo{}, SuitePath(root_ / "Channels" / "Home.chs"), true);
    if (fillSet) {
      CADODatabase set;
      set.Open(SuitePath(root_ / "Channels" / "Home.chs"));
      fillSet(set);
    }
    fs::copy_file(fs::path(AURELON_PROGRAM_DIR) / "Screens.emp", root_ / "Temp.scr");
    g_strDataRoot = SuitePath(root_);
    CADODatabase screen;
    screen.Open(SuitePath(root_ / "Temp.scr"));
    AddRows<CRecScreenInfo>(screen, 1, [](CRecScreenInfo& r, int) {
      r.Right = 1024;
      r.Bottom = 768;
    });
    fillScreen(screen);
  }
  ~DesignerData() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  DesignerData(const DesignerData&) = delete;
  DesignerData& operator=(const DesignerData&) = delete;
  CString WorkingCopy() const { return SuitePath(root_ / "Temp.scr"); }

 private:
  fs::path root_;
};

// The canvas of the designer's run and the session's plain screen, each
// made, loaded and let go; only the loading is timed. makeHost gives the
// session's screen when it must answer more than a plain host.
inline void CompareCanvasLoad(benchmark::State& state, DesignerData& data, bool windows,
                              const std::function<std::unique_ptr<BenchScreenHost>()>& makeHost = {}) {
  CPanelsmithDlg mainWindow(u"Load.scr Home.chs 16");
  std::unique_ptr<CEditor> windowless;
  std::unique_ptr<BenchScreenHost> plain;
  CEditor* shown = nullptr;
  size_t layerCount = 0, bareCount = 0;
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
    plain = makeHost ? makeHost() : std::make_unique<BenchScreenHost>(u"Home.chs", 1.0 / 256);
    if (!windows) {
      plain->ScreenDatabase().Open(data.WorkingCopy());
      windowless = std::make_unique<CEditor>(&mainWindow, false);
      windowless->ScreenDatabase().Open(data.WorkingCopy());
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
    layerCount = windows ? shown->Instruments().size() : windowless->Instruments().size();
  };
  auto bare = [&] {
    if (windows) {
      // The same steps of the session's screen: its window, its file, its
      // information row and its instruments.
      plain->Create(nullptr, u"Screen");
      plain->ScreenDatabase().Open(data.WorkingCopy());
      CADORecordset::OpenTableChecked(&plain->ScreenInfoRecord(), false);
      plain->ApplyScreenInfo();
      plain->ScreenInfoRecord().Close();
    }
    plain->LoadScreenInstruments(!windows, true);
    bareCount = plain->Instruments().size();
  };
  side_by_side::Compare(state, prepare, canvas, bare);
  // Both sides of the last turn: the same instruments loaded, or the
  // figures compare different work.
  state.counters["layer_instruments"] = static_cast<double>(layerCount);
  state.counters["bare_instruments"] = static_cast<double>(bareCount);
  letGo();
}

}  // namespace designer_bench
