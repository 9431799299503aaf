// The screen designer's picture of a screen (the window's pixels composed
// on the miniature two-monitor desktop, scaled, lined and saved as JPEG)
// set beside a bare FreeImage JPEG encoding of the same 356 x 133 pixels.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "BenchScreenHost.h"
#include "SideBySide.h"
#include "designer/CScreenCapture.h"
#include "gdi/FreeImageApi.h"
#include "gdi/GdiPlus.h"
#include "win32/Path.h"

namespace fs = std::filesystem;

namespace {

CString SuitePath(const fs::path& path) { return CString(std::u16string_view(win32::WindowsPath(path.string()))); }

void BM_ScreenPicture(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "designer-picture-bench-XXXXXX").string();
  const fs::path folder = ::mkdtemp(pattern.data());
  auto* screen = new BenchScreenHost(u"Home.chs", 1.0 / 256);
  screen->Create(nullptr, u"Screen", WS_OVERLAPPEDWINDOW, CRect(100, 100, 740, 580));
  screen->m_backgroundColor = RGB(0, 0, 255);
  screen->CreateClientWindow();
  screen->LayoutClientWindow(true);
  CScreenCapture::Request request;
  request.window = screen->m_hWnd;
  request.baseName = SuitePath(folder / "Calm");
  // The pixels of one picture, for the bare side to encode.
  {
    CScreenCapture capture;
    capture.CaptureWindow(request);
  }
  FIBITMAP* decoded = FreeImage_Load(FIF_JPEG, (folder / "Calm.jpg").c_str(), JPEG_DEFAULT);
  FIBITMAP* pixels = FreeImage_ConvertTo24Bits(decoded);
  FreeImage_Unload(decoded);
  const std::string bare = (folder / "Bare.jpg").string();
  side_by_side::Compare(
      state, [] {},
      [&] {
        CScreenCapture capture;
        capture.CaptureWindow(request);
      },
      [&] { FreeImage_Save(FIF_JPEG, pixels, bare.c_str(), JPEG_QUALITYSUPERB); });
  FreeImage_Unload(pixels);
  screen->DestroyWindow();
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

}  // namespace

BENCHMARK(BM_ScreenPicture)->Iterations(30)->Unit(benchmark::kMillisecond);
