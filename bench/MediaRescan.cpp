// A media library rescan on the user-interface thread reads every ".meta"
// file and decodes every thumbnail. 1,000 entries with JPEG thumbnails are
// set beside the bare work: the same keys read with the profile functions,
// and those reads plus a FreeImage decode of the same thumbnails.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "RenderEngine/CFreeImage.h"
#include "SideBySide.h"
#include "datafiles/Base64.h"
#include "media/CMediaLibrary.h"
#include "media/ThumbnailPlayer.h"
#include "win32/Path.h"
#include "win32/Profile.h"
#include "win32/Utf.h"

namespace fs = std::filesystem;

namespace {

constexpr int kEntries = 1000;
constexpr const char16_t* kKeys[] = {u"Name", u"type", u"path", u"url", u"category",
                                     u"notes", u"thumbnail", u"tnpending", u"duration", u"delete"};

std::string ThumbnailText() {
  std::vector<uint8_t> frame(320 * 180 * 4);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i * 7 % 251);
  Base64 serializer;
  CFreeImage picture;
  picture.SetSerializer(&serializer);
  picture.SetFromPixelsFitted(frame.data(), 320, 180, 196, 109);
  return picture.SaveToText("JPEG");
}

// A data root whose meta folder holds 1,000 link entries (links need no
// media file to stay in the catalogue).
class Library {
 public:
  Library() {
    std::string pattern = (fs::temp_directory_path() / "media-rescan-bench-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    ::setenv("AURELON_COMMON_APPDATA", root_.c_str(), 1);
    const fs::path meta = root_ / "Veltrane" / "Aurelon" / "Video" / "meta";
    fs::create_directories(meta);
    library_ = CMediaLibrary::Create([] { return std::unique_ptr<qz::Thumbnail_player>(); });
    thumbnail_ = ThumbnailText();
    for (int i = 0; i < kEntries; ++i) {
      TMediaItem item;
      item.name = CString(("Video " + std::to_string(i)).c_str());
      item.type = kMediaLink;
      item.path = CString(("https://example.org/video/" + std::to_string(i)).c_str());
      item.category = _T("Relax");
      item.notes = _T("A calm scene{CR}{LF}for breathing");
      item.duration = 61000 + i;
      item.thumbnail = CString(thumbnail_.c_str());
      char id[40];
      std::snprintf(id, sizeof id, "%08x-0000-4000-8000-%012x", i, i);
      item.metaPath = CString(win32::WindowsPath((meta / (std::string(id) + ".meta")).string()));
      item.Save();
      files_.push_back(item.metaPath);
    }
  }
  ~Library() {
    library_->Stop(5000);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  CMediaLibrary& Catalogue() { return *library_; }
  const std::vector<CString>& Files() const { return files_; }

 private:
  fs::path root_;
  std::shared_ptr<CMediaLibrary> library_;
  std::string thumbnail_;
  std::vector<CString> files_;
};

Library& TheLibrary() {
  static Library library;
  return library;
}

// The ten keys of every file, and the thumbnail's text.
void ReadKeys(std::vector<std::string>* thumbnails) {
  std::u16string buffer(65535, u'\0');
  for (const CString& file : TheLibrary().Files()) {
    for (const char16_t* key : kKeys) {
      const DWORD length = GetPrivateProfileString(u"meta", key, u"", buffer.data(), 65535, file);
      if (thumbnails && key == kKeys[6]) thumbnails->push_back(win32::ToUtf8(std::u16string_view(buffer.data(), length)));
    }
  }
}

void Decode(const std::vector<std::string>& thumbnails) {
  Base64 serializer;
  for (const std::string& text : thumbnails) {
    const std::vector<uint8_t> bytes = serializer.Decode(text);
    FIMEMORY* stream = FreeImage_OpenMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
    FIBITMAP* picture = FreeImage_LoadFromMemory(FIF_JPEG, stream, 0);
    benchmark::DoNotOptimize(FreeImage_GetWidth(picture));
    FreeImage_Unload(picture);
    FreeImage_CloseMemory(stream);
  }
}

void Rescan() {
  TheLibrary().Catalogue().Rescan();
  TheLibrary().Catalogue().EndRescan();
  // The jobs a rescan queues are taken again, as the dispatcher would.
  for (CString id; TheLibrary().Catalogue().TakeJob(id);) {}
  benchmark::DoNotOptimize(TheLibrary().Catalogue().GetItems().size());
}

void BM_RescanAgainstProfileReads(benchmark::State& state) {
  side_by_side::Compare(state, [] {}, Rescan, [] { ReadKeys(nullptr); });
}
BENCHMARK(BM_RescanAgainstProfileReads)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_RescanAgainstProfileReadsAndDecodes(benchmark::State& state) {
  side_by_side::Compare(state, [] {}, Rescan, [] {
    std::vector<std::string> thumbnails;
    ReadKeys(&thumbnails);
    Decode(thumbnails);
  });
}
BENCHMARK(BM_RescanAgainstProfileReadsAndDecodes)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
