// A video stream instrument stores its bookmark at every stop: the client's
// bookmarks file is read, the instrument's bookmark changed and the whole
// file written again. With 1,000 bookmarks in the file this is set beside
// a bare RapidJSON parse and pretty write of the same file, and against the
// 62.5 ms block the stop happens in.
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>
#include <rapidjson/filereadstream.h>
#include <rapidjson/filewritestream.h>
#include <rapidjson/prettywriter.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "SideBySide.h"
#include "media/VideoBookmarks.h"
#include "win32/Path.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBookmarks = 1000;
constexpr size_t kBuffer = 64 * 1024;

class BookmarksFile {
 public:
  BookmarksFile() {
    std::string pattern = (fs::temp_directory_path() / "video-bookmarks-bench-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    path_ = folder_ / "video_bookmarks.json";
    Fill();
  }
  ~BookmarksFile() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  // 1,000 bookmarks of 20 screens, 10 channel sets and 5 instruments.
  void Fill() const {
    for (int i = 0; i < kBookmarks; ++i) {
      const VideoBookmarkKey key{CString(u"Set" + std::u16string(1, char16_t(u'A' + i % 10)) + u".chs"),
                                 CString(u"Screen" + std::u16string(1, char16_t(u'A' + i / 50)) + u".scr"),
                                 1 + (i / 10) % 5};
      WriteVideoBookmark(Path(), key, VideoBookmark{u"0f8fad5b-d9cb-469f-a165-70867728950e", float(i),
                                                    PositionUnit::kSeconds});
    }
  }
  CString Path() const { return CString(win32::WindowsPath(path_.string())); }
  const fs::path& Native() const { return path_; }

 private:
  fs::path folder_;
  fs::path path_;
};

// The bare side: parse the file, change one number, write it back.
void BareRewrite(const fs::path& path) {
  rapidjson::Document document;
  {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    char buffer[kBuffer];
    rapidjson::FileReadStream stream(file.get(), buffer, sizeof buffer);
    document.ParseStream(stream);
  }
  auto& last = document["bookmarks"][kBookmarks - 1];
  last["position"] = last["position"].GetDouble() + 1;
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  char buffer[kBuffer];
  rapidjson::FileWriteStream stream(file.get(), buffer, sizeof buffer);
  rapidjson::PrettyWriter<rapidjson::FileWriteStream> writer(stream);
  document.Accept(writer);
}

void BM_StopRewritesTheBookmarksFile(benchmark::State& state) {
  BookmarksFile file;
  // The key of the last bookmark: the search walks the whole array.
  const VideoBookmarkKey last{u"SetJ.chs", u"ScreenT.scr", 5};
  float position = 0;
  side_by_side::Compare(
      state, [] {},
      [&] {
        WriteVideoBookmark(file.Path(), last,
                           VideoBookmark{u"7c9e6679-7425-40de-944b-e07fc1f90ae7", position += 1, PositionUnit::kSeconds});
      },
      [&] { BareRewrite(file.Native()); });
  state.counters["block_share"] = state.counters["layer_wall_ms"] / 62.5;
}
BENCHMARK(BM_StopRewritesTheBookmarksFile)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
