// Filling the video list with 500 library entries (the library's 500 entry
// files read, the rows sorted by name, four texts and a decoded thumbnail
// each) beside the same work done bare: each entry file read by GLib's
// key-file parser, the list's texts made from its keys in UTF-16 (the notes'
// line breaks shown as dots, the duration as hours, minutes and seconds),
// its thumbnail's text decoded from Base64 by GLib and from JPEG by
// FreeImage, its size checked, made 32-bit, turned into a bitmap and added
// to an image list, the rows sorted by their names in upper case, and 500
// list-view inserts of the texts and images into a plain report list. The
// entries' thumbnails are stored at the list's size (196 x 109), so
// neither side scales them.
#include <benchmark/benchmark.h>
#include <glib.h>

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <map>
#include <numeric>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "RenderEngine/CFreeImage.h"
#include "BareBitmap.h"
#include "SideBySide.h"
#include "datafiles/Base64.h"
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
    for (const auto& entry : fs::directory_iterator(root_ / "Veltrane" / "Aurelon" / "Video" / "meta"))
      entryFiles_.push_back(entry.path().string());
  }
  ~Library() {
    library_->Stop(5000);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  CMediaLibrary* Catalogue() { return library_.get(); }
  const std::vector<std::string>& EntryFiles() const { return entryFiles_; }

 private:
  fs::path root_;
  std::shared_ptr<CMediaLibrary> library_;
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

// A UTF-8 text of an entry file in the program's UTF-16, converted by GLib.
CString BareText(const std::string& text) {
  glong length = 0;
  gunichar2* units = g_utf8_to_utf16(text.c_str(), -1, nullptr, &length, nullptr);
  const CString converted(std::u16string_view(reinterpret_cast<const char16_t*>(units), size_t(length)));
  g_free(units);
  return converted;
}

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
  return text;
}

// A row of the bare list: its four texts, as the list shows them, the key
// it sorts by (its name, upper case) and its thumbnail.
struct BareEntry {
  std::string sortKey;
  CString texts[4];
  HBITMAP bitmap = nullptr;
};

// A thumbnail's text as a bitmap, through the libraries alone.
HBITMAP BareBitmapOfText(const gchar* text, const std::string& path) {
  gsize length = 0;
  guchar* bytes = g_base64_decode(text ? text : "", &length);
  HBITMAP bitmap = BareBitmapOfJpeg(bytes, length, kThumbnailWidth, kThumbnailHeight);
  g_free(bytes);
  if (!bitmap) throw std::runtime_error("no thumbnail of the list's size in " + path);
  return bitmap;
}

// An entry file read by GLib's key-file parser: its keys, the list's texts
// made from them, its thumbnail decoded.
BareEntry BareEntryOfFile(const std::string& path) {
  GKeyFile* file = g_key_file_new();
  g_key_file_load_from_file(file, path.c_str(), G_KEY_FILE_NONE, nullptr);
  std::map<std::string, std::string> values;
  for (const char* key : kEntryKeys) {
    gchar* value = g_key_file_get_value(file, "meta", key, nullptr);
    values[key] = value ? value : "";
    g_free(value);
  }
  gchar* thumbnail = g_key_file_get_value(file, "meta", "thumbnail", nullptr);
  g_key_file_free(file);
  BareEntry entry;
  gchar* upper = g_utf8_strup(values["name"].c_str(), -1);
  entry.sortKey = upper;
  g_free(upper);
  const long long seconds = static_cast<long long>(g_ascii_strtod(values["duration"].c_str(), nullptr) / 1000);
  char duration[32];
  std::snprintf(duration, sizeof duration, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  entry.texts[0] = BareText(values["name"]);
  entry.texts[1] = BareText(Replaced(Replaced(values["notes"], "{LF}", ".."), "{CR}", ".."));
  entry.texts[2] = BareText(values["category"]);
  entry.texts[3] = BareText(duration);
  try {
    entry.bitmap = BareBitmapOfText(thumbnail, path);
  } catch (...) {
    g_free(thumbnail);
    throw;
  }
  g_free(thumbnail);
  return entry;
}

void FillBareList(CWnd& parent) {
  HWND list = CreateWindowEx(0, WC_LISTVIEW, u"", WS_CHILD | LVS_REPORT, 0, 0, 700, 400, parent.GetSafeHwnd(),
                             nullptr, nullptr, nullptr);
  HIMAGELIST images = ImageList_Create(kThumbnailWidth, kThumbnailHeight, ILC_COLOR24, 0, 4);
  SendMessage(list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
  std::vector<BareEntry> entries;
  for (const std::string& path : TheLibrary().EntryFiles()) {
    entries.push_back(BareEntryOfFile(path));
    ImageList_Add(images, entries.back().bitmap, nullptr);
  }
  for (int column = 0; column < 4; ++column) {
    LVCOLUMN header{LVCF_WIDTH, 0, 100};
    SendMessage(list, LVM_INSERTCOLUMN, column, reinterpret_cast<LPARAM>(&header));
  }
  std::vector<int> order(entries.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return entries[size_t(a)].sortKey < entries[size_t(b)].sortKey; });
  int row = 0;
  for (const int image : order) {
    const BareEntry& entry = entries[size_t(image)];
    LVITEM item{LVIF_TEXT | LVIF_IMAGE, row};
    item.iImage = image;
    item.pszText = const_cast<LPTSTR>(entry.texts[0].GetString());
    SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    for (int column = 1; column < 4; ++column) {
      LVITEM sub{LVIF_TEXT, row, column};
      sub.pszText = const_cast<LPTSTR>(entry.texts[column].GetString());
      SendMessage(list, LVM_SETITEMTEXT, row, reinterpret_cast<LPARAM>(&sub));
    }
    ++row;
  }
  benchmark::DoNotOptimize(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
  DestroyWindow(list);
  ImageList_Destroy(images);
  for (const BareEntry& entry : entries) DeleteObject(entry.bitmap);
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
