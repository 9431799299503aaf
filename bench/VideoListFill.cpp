// Filling the video list with 500 library entries (rows, four texts and a
// decoded thumbnail each, the library's 500 entry files read first) beside
// the same work done bare: each entry file read by GLib's key-file parser,
// its thumbnail's text decoded from Base64 by GLib and from JPEG by
// FreeImage, made 32-bit, turned into a bitmap and added to an image list,
// and 500 list-view inserts of the same texts and images into a plain
// report list. The thumbnails are kept at the list's size, so neither side
// scales them.
#include <benchmark/benchmark.h>
#include <glib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "RenderEngine/CFreeImage.h"
#include "SideBySide.h"
#include "datafiles/Base64.h"
#include "gdi/FreeImageApi.h"
#include "media/CVideoList.h"
#include "media/MediaPlaceholders.h"
#include "mfc/CWnd.h"
#include "win32/Ctl.h"
#include "win32/Path.h"
#include "win32/User.h"

namespace fs = std::filesystem;

namespace {

constexpr int kEntries = 500;

std::string ThumbnailText() {
  std::vector<uint8_t> frame(320 * 180 * 4);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i * 13 % 251);
  Base64 serializer;
  CFreeImage picture;
  picture.SetSerializer(&serializer);
  picture.SetFromPixelsFitted(frame.data(), 320, 180, 196, 109);
  return picture.SaveToText("JPEG");
}

// A data root whose library holds 500 link entries with thumbnails.
class Library {
 public:
  Library() {
    std::string pattern = (fs::temp_directory_path() / "video-list-bench-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    ::setenv("AURELON_COMMON_APPDATA", root_.c_str(), 1);
    fs::create_directories(root_ / "Veltrane" / "Aurelon" / "Video" / "meta");
    library_ = CMediaLibrary::Create([] { return std::unique_ptr<qz::Thumbnail_player>(); });
    library_->Rescan();
    library_->EndRescan();
    const CString thumbnail(ThumbnailText().c_str());
    for (int i = 0; i < kEntries; ++i) {
      TMediaItem item;
      item.name = CString(("Video " + std::to_string(i)).c_str());
      item.type = kMediaLink;
      item.path = CString(("https://example.org/video/" + std::to_string(i)).c_str());
      item.category = _T("Relax");
      item.notes = _T("A calm scene{CR}{LF}for breathing");
      library_->AddItem(item);
    }
    // The workers never run here; the thumbnails are stored as a worker would.
    for (auto [id, item] : library_->GetItems()) {
      item.thumbnail = thumbnail;
      item.duration = 61000;
      library_->UpdateItem(item, kMediaUpdateThumbnail);
    }
    for (CString id; library_->TakeJob(id);) {}
    for (const auto& [id, item] : library_->GetItems())
      texts_.push_back({item.name, CString(u"A calm scene....for breathing"), item.category, CString(u"00:01:01")});
    for (const auto& entry : fs::directory_iterator(root_ / "Veltrane" / "Aurelon" / "Video" / "meta"))
      entryFiles_.push_back(entry.path().string());
  }
  ~Library() {
    library_->Stop(5000);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  CMediaLibrary* Catalogue() { return library_.get(); }
  const std::vector<std::vector<CString>>& Texts() const { return texts_; }
  const std::vector<std::string>& EntryFiles() const { return entryFiles_; }

 private:
  fs::path root_;
  std::shared_ptr<CMediaLibrary> library_;
  std::vector<std::vector<CString>> texts_;
  std::vector<std::string> entryFiles_;
};

Library& TheLibrary() {
  static Library library;
  return library;
}

void FillVideoList(CWnd& parent) {
  CVideoList list(TheLibrary().Catalogue());
  list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 700, 400), &parent, false, 1);
  benchmark::DoNotOptimize(list.GetItemCount());
  for (CString id; TheLibrary().Catalogue()->TakeJob(id);) {}
  list.DestroyWindow();
}

// The keys the library reads of an entry file.
constexpr const char* kEntryKeys[] = {"name", "type", "path", "url", "category", "notes", "tnpending", "duration",
                                      "Delete"};

// An entry file's thumbnail as a bitmap, through the libraries alone.
HBITMAP BareBitmapOfEntryFile(const std::string& path) {
  GKeyFile* file = g_key_file_new();
  g_key_file_load_from_file(file, path.c_str(), G_KEY_FILE_NONE, nullptr);
  for (const char* key : kEntryKeys) g_free(g_key_file_get_value(file, "meta", key, nullptr));
  gchar* text = g_key_file_get_value(file, "meta", "thumbnail", nullptr);
  g_key_file_free(file);
  gsize length = 0;
  guchar* bytes = g_base64_decode(text ? text : "", &length);
  g_free(text);
  FIMEMORY* stream = FreeImage_OpenMemory(bytes, static_cast<DWORD>(length));
  FIBITMAP* decoded = FreeImage_LoadFromMemory(FIF_JPEG, stream);
  FreeImage_CloseMemory(stream);
  g_free(bytes);
  if (!decoded) throw std::runtime_error("no thumbnail in " + path);
  FIBITMAP* picture = FreeImage_ConvertTo32Bits(decoded);
  FreeImage_Unload(decoded);
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateDIBitmap(screen, FreeImage_GetInfoHeader(picture), CBM_INIT, FreeImage_GetBits(picture),
                                  FreeImage_GetInfo(picture), DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  FreeImage_Unload(picture);
  return bitmap;
}

void FillBareList(CWnd& parent) {
  HWND list = CreateWindowEx(0, WC_LISTVIEW, u"", WS_CHILD | LVS_REPORT, 0, 0, 700, 400, parent.GetSafeHwnd(),
                             nullptr, nullptr, nullptr);
  HIMAGELIST images = ImageList_Create(kThumbnailWidth, kThumbnailHeight, ILC_COLOR24, 0, 4);
  SendMessage(list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
  std::vector<HBITMAP> bitmaps;
  for (const std::string& path : TheLibrary().EntryFiles()) {
    bitmaps.push_back(BareBitmapOfEntryFile(path));
    ImageList_Add(images, bitmaps.back(), nullptr);
  }
  for (int column = 0; column < 4; ++column) {
    LVCOLUMN header{LVCF_WIDTH, 0, 100};
    SendMessage(list, LVM_INSERTCOLUMN, column, reinterpret_cast<LPARAM>(&header));
  }
  int row = 0;
  for (const auto& texts : TheLibrary().Texts()) {
    LVITEM item{LVIF_TEXT | LVIF_IMAGE, row};
    item.iImage = row;
    item.pszText = const_cast<LPTSTR>(texts[0].GetString());
    SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    for (int column = 1; column < 4; ++column) {
      LVITEM sub{LVIF_TEXT, row, column};
      sub.pszText = const_cast<LPTSTR>(texts[column].GetString());
      SendMessage(list, LVM_SETITEMTEXT, row, reinterpret_cast<LPARAM>(&sub));
    }
    ++row;
  }
  benchmark::DoNotOptimize(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
  DestroyWindow(list);
  ImageList_Destroy(images);
  for (HBITMAP bitmap : bitmaps) DeleteObject(bitmap);
}

void BM_VideoListFillAgainstBareDecodesAndInserts(benchmark::State& state) {
  CWnd parent;
  parent.CreateEx(0, nullptr, u"bench", WS_POPUP, CRect(0, 0, 720, 420), nullptr, 0);
  TheLibrary();
  side_by_side::Compare(state, [] {}, [&] { FillVideoList(parent); }, [&] { FillBareList(parent); });
  parent.DestroyWindow();
}
BENCHMARK(BM_VideoListFillAgainstBareDecodesAndInserts)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
