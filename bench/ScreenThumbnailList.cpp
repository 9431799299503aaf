// The screen lists fill 200 rows: each screen's information and its
// thumbnail (the JPEG beside it, decoded and fitted into the slot). Set
// beside the same work bare: the trailer block and the whole picture read
// through POSIX calls, the picture decoded by FreeImage and made a bitmap
// of the slot ("FillSideBySide" in turns). Both report the files opened
// per fill, counted by wrapping the C library's open calls.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BareBitmap.h"
#include "FileOpenCounter.h"
#include "SideBySide.h"
#include "datafiles/FileInfoReaders.h"
#include "datafiles/ScreenThumbnail.h"
#include "gdi/GdiPlus.h"
#include "win32/Path.h"

namespace fs = std::filesystem;

namespace {

constexpr int kScreens = 200;

CString SuitePath(const fs::path& path) { return CString(std::u16string_view(win32::WindowsPath(path.string()))); }

// The JPEG encoder of the GDI+ layer.
CLSID JpegEncoder() {
  UINT count = 0, size = 0;
  GdipGetImageEncodersSize(&count, &size);
  std::vector<Gdiplus::ImageCodecInfo> encoders(count);
  GdipGetImageEncoders(count, size, encoders.data());
  for (const auto& encoder : encoders)
    if (std::u16string_view(encoder.MimeType) == u"image/jpeg") return encoder.Clsid;
  return CLSID{};
}

// 200 screens of 64 KiB with a current trailer, each with its picture.
class ScreenFolder {
 public:
  ScreenFolder() {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token_, &input, nullptr);
    std::string pattern = (fs::temp_directory_path() / "thumbnail-bench-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    GpBitmap* picture = nullptr;
    GdipCreateBitmapFromScan0(kScreenThumbnailWidth, kScreenThumbnailHeight, 0, PixelFormat32bppRGB, nullptr, &picture);
    const CLSID jpeg = JpegEncoder();
    TScreenFileInfo info;
    info.Description = _T("Pantalla de barras");
    info.Category = _T("EEG");
    info.ChannelSet = _T("Alpha.chs");
    for (int i = 0; i < kScreens; ++i) {
      const std::string name = "screen" + std::to_string(i);
      const fs::path screen = folder_ / (name + ".scr");
      std::ofstream(screen, std::ios::binary) << std::string(65536, 'D');
      WriteScreenTrailer(info, SuitePath(screen), true);
      GdipSaveImageToFile(picture, SuitePath(folder_ / (name + ".jpg")), &jpeg, nullptr);
      names_.push_back(CString(std::u16string_view(win32::WindowsPath(name + ".scr"))));
      native_.push_back(screen.string());
    }
    GdipDisposeImage(picture);
  }
  ~ScreenFolder() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    Gdiplus::GdiplusShutdown(token_);
  }
  CString Folder() const { return SuitePath(folder_); }
  const std::vector<CString>& Names() const { return names_; }
  const std::vector<std::string>& NativePaths() const { return native_; }

 private:
  ULONG_PTR token_ = 0;
  fs::path folder_;
  std::vector<CString> names_;
  std::vector<std::string> native_;
};

const ScreenFolder& Screens() {
  static const ScreenFolder folder;
  return folder;
}

void ReportOpens(benchmark::State& state, long opens) {
  state.counters["opens_per_fill"] = double(opens) / double(state.iterations());
  state.SetItemsProcessed(state.iterations() * kScreens);
}

// Each screen's information and its thumbnail, as a list fill takes them.
void FillList(const ScreenFolder& screens) {
  const CString folder = screens.Folder();
  for (const CString& name : screens.Names()) {
    TScreenFileInfo info;
    benchmark::DoNotOptimize(ReadScreenFileInfo(info, folder + _T("\\") + name, false));
    const HBITMAP thumbnail = LoadScreenThumbnail(folder, name);
    benchmark::DoNotOptimize(thumbnail);
    DeleteObject(thumbnail);
  }
}

void BM_FillThumbnailList(benchmark::State& state) {
  const ScreenFolder& screens = Screens();
  const long before = g_opens;
  for (auto _ : state) FillList(screens);
  ReportOpens(state, g_opens - before);
}
BENCHMARK(BM_FillThumbnailList)->Unit(benchmark::kMillisecond);

// Each screen's trailer block and its whole picture read through POSIX
// calls, the picture decoded into the slot's bitmap.
void BareFill(const ScreenFolder& screens) {
  TScreenTrailer block{};
  static std::vector<BYTE> picture(1 << 20);
  for (const std::string& path : screens.NativePaths()) {
    int fd = ::open(path.c_str(), O_RDONLY);
    const off_t end = ::lseek(fd, 0, SEEK_END);
    benchmark::DoNotOptimize(::pread(fd, &block, sizeof block, end - static_cast<off_t>(sizeof block)));
    ::close(fd);
    fd = ::open((path.substr(0, path.size() - 3) + "jpg").c_str(), O_RDONLY);
    std::vector<BYTE> bytes(picture.begin(), picture.begin() + std::max<ssize_t>(0, ::read(fd, picture.data(), picture.size())));
    ::close(fd);
    // The pictures are of the slot's size: none is scaled.
    DeleteObject(BareBitmapOfJpeg(bytes.data(), bytes.size(), kScreenThumbnailWidth, kScreenThumbnailHeight));
  }
}

void BM_BareReadsOfTheSameFiles(benchmark::State& state) {
  const ScreenFolder& screens = Screens();
  const long before = g_opens;
  for (auto _ : state) BareFill(screens);
  ReportOpens(state, g_opens - before);
}
BENCHMARK(BM_BareReadsOfTheSameFiles)->Unit(benchmark::kMillisecond);

// The fill and the bare reads in turns, so that a shared machine's load
// falls on both alike.
void BM_FillSideBySide(benchmark::State& state) {
  const ScreenFolder& screens = Screens();
  side_by_side::Compare(state, [] {}, [&] { FillList(screens); }, [&] { BareFill(screens); });
}
BENCHMARK(BM_FillSideBySide)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
