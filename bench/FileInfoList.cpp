// A list dialog reads the information of hundreds of content files: only
// the trailer of each, never its database. Reading 500 screens' information
// (open, status, the lock a screen's unshared open takes against other
// processes, read of the last block, close, the block decoded into the
// texts and date the list shows) is set beside the bare work of the same
// reads (open, seek to the last block, read, close) through POSIX calls,
// the block decoded the same way with the standard library: its tag
// checked, its four texts taken up to their terminators into UTF-16
// strings, its date converted into the program's day count. The lock is
// the file layer's own keeping of Windows' share modes, which POSIX reads
// do not have: the bare side takes none.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BareTrailers.h"
#include "SideBySide.h"
#include "datafiles/FileInfoReaders.h"
#include "win32/Path.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 500;

// 500 screen files of 64 KiB database bytes each with a current trailer.
class ScreenFolder {
 public:
  ScreenFolder() {
    std::string pattern = (fs::temp_directory_path() / "file-info-bench-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    TScreenFileInfo info;
    info.Description = _T("Pantalla de barras");
    info.Category = _T("EEG");
    info.ChannelSet = _T("Alpha.chs");
    info.DateModified = COleDateTime(2024, 5, 17, 10, 30, 0);
    for (int i = 0; i < kFiles; ++i) {
      const fs::path file = folder_ / ("screen" + std::to_string(i) + ".scr");
      std::ofstream(file, std::ios::binary) << std::string(65536, 'D');
      const CString path(std::u16string_view(win32::WindowsPath(file.string())));
      info.ScreenID = i;
      WriteScreenTrailer(info, path, true);
      native_.push_back(file.string());
      paths_.push_back(path);
    }
  }
  ~ScreenFolder() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  const std::vector<CString>& Paths() const { return paths_; }
  const std::vector<std::string>& NativePaths() const { return native_; }

 private:
  fs::path folder_;
  std::vector<CString> paths_;
  std::vector<std::string> native_;
};

const ScreenFolder& Folder() {
  static const ScreenFolder folder;
  return folder;
}

void BM_ReadScreenInfoForList(benchmark::State& state) {
  const auto& paths = Folder().Paths();
  for (auto _ : state) {
    for (const CString& path : paths) {
      TScreenFileInfo info;
      benchmark::DoNotOptimize(ReadScreenFileInfo(info, path, true));
      benchmark::DoNotOptimize(info.ScreenID);
    }
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_ReadScreenInfoForList)->Unit(benchmark::kMillisecond);

void BareReads(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    bare::ScreenInfo info;
    benchmark::DoNotOptimize(bare::ReadScreenInfo(path, info));
    benchmark::DoNotOptimize(info.screenId);
  }
}

void BM_BareLastBlockReads(benchmark::State& state) {
  const auto& paths = Folder().NativePaths();
  for (auto _ : state) BareReads(paths);
  state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_BareLastBlockReads)->Unit(benchmark::kMillisecond);

// The two above in turns, so that a shared machine's load falls on both:
// the layer's reads over the bare ones is the figure to hold within 1.5.
void BM_FileInfoSideBySide(benchmark::State& state) {
  const auto& paths = Folder().Paths();
  const auto& native = Folder().NativePaths();
  side_by_side::Compare(
      state, [] {},
      [&] {
        for (const CString& path : paths) {
          TScreenFileInfo info;
          benchmark::DoNotOptimize(ReadScreenFileInfo(info, path, true));
          benchmark::DoNotOptimize(info.ScreenID);
        }
      },
      [&] { BareReads(native); }, 1.5);
}
BENCHMARK(BM_FileInfoSideBySide)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
