// The favourites editor opened on 500 saved favourites: the suite names,
// the categories and the list read from each favourite's information
// block, and the one check of every favourite's components (its channel
// sets opened). Set beside the same reads done bare: each favourite's
// information block read through POSIX calls, its database opened with
// SQLite and every value of its PresetInfo row read (BareSqlite.h), and
// the information blocks of the live and review channel sets it names read
// as the check reads them.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BareSqlite.h"
#include "BenchProgramFolder.h"
#include "SideBySide.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADODatabase.h"
#include "db/ProgramObjects.h"
#include "library/CFavouritesEditor.h"
#include "library/FavouriteWorkingCopy.h"
#include "win32/Path.h"
#include "win32/Responder.h"
#include "win32/User.h"
#include "win32/Utf.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFavourites = 500;

CString Suite(const fs::path& path) { return CString(win32::WindowsPath(path.string()).c_str()); }

// A data root with one channel set and 500 favourites of ten suite names
// and five categories, made by the editor's own save.
class Favourites {
 public:
  Favourites() {
    std::string pattern = (fs::temp_directory_path() / "favourites-editor-bench-XXXXXX").string();
    base_ = ::mkdtemp(pattern.data());
    root_ = StartProgramIn(base_);
    fs::create_directories(root_ / "Channels");
    fs::copy_file(base_ / "app" / "ChannelSets.emp", root_ / "Channels" / "set.chs");
    {
      CADODatabase set;
      set.Open(Suite(root_ / "Channels" / "set.chs"));
      set.Execute(_T("INSERT INTO SetInfo (Description, Category) VALUES ('Set', 'EEG')"));
    }
    EnsureFavouritesFolder();
    for (int i = 0; i < kFavourites; ++i) Make(i);
  }
  ~Favourites() {
    std::error_code ignored;
    fs::remove_all(base_, ignored);
  }
  const std::vector<std::string>& Files() const { return files_; }
  std::string ChannelSet() const { return (root_ / "Channels" / "set.chs").string(); }

 private:
  void Make(int i) {
    CopyNewWorkingCopy(nullptr);
    AddNewFavouriteRow(nullptr, true);
    {
      CADODatabase database;
      database.Open(FavouriteWorkingCopyPath());
      CString update;
      update.Format(_T("UPDATE PresetInfo SET SuiteName = 'Suite %d', ODChannelSetFileName = 'set.chs', ")
                    _T("RRChannelSetFileName = 'set.chs'"),
                    i % 10);
      database.Execute(update);
    }
    CString name, description, category;
    name.Format(_T("favourite%03d.fvr"), i);
    description.Format(_T("Favorito %d"), (i * 37) % kFavourites);
    category.Format(_T("Categoría %d"), i % 5);
    SaveWorkingCopy(nullptr, {name, description, category, COleDateTime(46000.0 + i)});
    files_.push_back((root_ / "Presets" / win32::ToUtf8(name.GetString())).string());
  }

  fs::path base_, root_;
  std::vector<std::string> files_;
};

const Favourites& TheFavourites() {
  static const Favourites favourites;
  return favourites;
}

// Opening the editor: its dialog made (every fill and the components check
// run) and closed again.
void OpenEditor() {
  CFavouritesEditor editor(nullptr, {});
  editor.Create(CFavouritesEditor::IDD, nullptr);
  benchmark::DoNotOptimize(::SendDlgItemMessage(editor.m_hWnd, CFavouritesEditor::kList, LVM_GETITEMCOUNT, 0, 0));
  editor.DestroyWindow();
}

// The block at the end of a file, as the information readers find it.
template <class Block>
void ReadTrailer(const std::string& path) {
  Block block{};
  const int fd = ::open(path.c_str(), O_RDONLY);
  const off_t end = ::lseek(fd, 0, SEEK_END);
  benchmark::DoNotOptimize(::pread(fd, &block, sizeof block, end - static_cast<off_t>(sizeof block)));
  ::close(fd);
}

void ReadPresetRow(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  benchmark::DoNotOptimize(BareRows(db, "SELECT * FROM PresetInfo").size());
  sqlite3_close(db);
}

void BareReads() {
  const std::string channelSet = TheFavourites().ChannelSet();
  for (const std::string& path : TheFavourites().Files()) {
    ReadTrailer<TFavouriteTrailer>(path);
    ReadPresetRow(path);
    ReadTrailer<TChannelSetTrailer>(channelSet);
    ReadTrailer<TChannelSetTrailer>(channelSet);
  }
}

void BM_OpeningAgainstBareReads(benchmark::State& state) {
  TheFavourites();
  // A warning the editor shows is answered; none is expected.
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  side_by_side::Compare(state, [] {}, &OpenEditor, &BareReads);
  state.counters["warnings"] = double(responder.Requests().size());
}
BENCHMARK(BM_OpeningAgainstBareReads)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
