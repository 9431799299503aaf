// A media library rescan on the user-interface thread reads every ".meta"
// file once for all its keys and checks every thumbnail's size from the
// picture's header. 1,000 entries with JPEG thumbnails are set beside the
// same work done bare: each file read by GLib's key-file parser, its ten
// keys taken, its thumbnail decoded from Base64 by GLib and the JPEG's
// header read by FreeImage for its size.
#include <benchmark/benchmark.h>
#include <glib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "RenderEngine/CFreeImage.h"
#include "SideBySide.h"
#include "datafiles/Base64.h"
#include "gdi/FreeImageApi.h"
#include "media/CMediaLibrary.h"
#include "media/MediaPlaceholders.h"
#include "media/ThumbnailPlayer.h"
#include "win32/Path.h"

namespace fs = std::filesystem;

namespace {

constexpr int kEntries = 1000;
constexpr const char* kKeys[] = {"Name", "type",      "path",     "url",      "category",
                                 "notes", "thumbnail", "tnpending", "duration", "delete"};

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
      files_.push_back((meta / (std::string(id) + ".meta")).string());
    }
  }
  ~Library() {
    library_->Stop(5000);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  CMediaLibrary& Catalogue() { return *library_; }
  const std::vector<std::string>& NativeFiles() const { return files_; }

 private:
  fs::path root_;
  std::shared_ptr<CMediaLibrary> library_;
  std::string thumbnail_;
  std::vector<std::string> files_;
};

Library& TheLibrary() {
  static Library library;
  return library;
}

// Whether a thumbnail's text holds a picture of the thumbnail's size: the
// Base64 decoded by GLib, the JPEG's header alone read by FreeImage.
bool BareThumbnailFits(const gchar* text) {
  gsize length = 0;
  guchar* bytes = g_base64_decode(text ? text : "", &length);
  FIMEMORY* stream = FreeImage_OpenMemory(bytes, static_cast<DWORD>(length));
  FIBITMAP* header = FreeImage_LoadFromMemory(FIF_JPEG, stream, FIF_LOAD_NOPIXELS);
  const bool fits = header && FreeImage_GetWidth(header) == kThumbnailWidth &&
                    FreeImage_GetHeight(header) == kThumbnailHeight;
  if (header) FreeImage_Unload(header);
  FreeImage_CloseMemory(stream);
  g_free(bytes);
  return fits;
}

// The rescan's reads bare: every entry file read once by GLib's key-file
// parser, its ten keys taken, its thumbnail's size checked.
void BareReads() {
  for (const std::string& file : TheLibrary().NativeFiles()) {
    GKeyFile* keys = g_key_file_new();
    g_key_file_load_from_file(keys, file.c_str(), G_KEY_FILE_NONE, nullptr);
    for (const char* key : kKeys) {
      gchar* value = g_key_file_get_value(keys, "meta", key, nullptr);
      if (key == kKeys[6]) benchmark::DoNotOptimize(BareThumbnailFits(value));
      g_free(value);
    }
    g_key_file_free(keys);
  }
}

void Rescan() {
  TheLibrary().Catalogue().Rescan();
  TheLibrary().Catalogue().EndRescan();
  // The jobs a rescan queues are taken again, as the dispatcher would.
  for (CString id; TheLibrary().Catalogue().TakeJob(id);) {}
  benchmark::DoNotOptimize(TheLibrary().Catalogue().GetItems().size());
}

void BM_RescanAgainstBareReads(benchmark::State& state) { side_by_side::Compare(state, [] {}, Rescan, BareReads); }
BENCHMARK(BM_RescanAgainstBareReads)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
