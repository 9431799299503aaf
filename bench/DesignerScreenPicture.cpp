// The screen designer's picture of a screen (the window's pixels composed
// on the miniature two-monitor desktop, scaled, lined and saved as JPEG)
// set beside the same picture made in bare FreeImage: the client area
// framed on a white desktop of the same size, scaled to 356 x 133, lined
// and saved as JPEG. The floor leaves out the window's own paint (the
// screen's background, there being no instrument on it), which it fills
// with the screen's colour.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "BareScreenPicture.h"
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
  const BarePictureLayout layout(screen->m_hWnd, 0, 0);
  const std::string bare = (folder / "Bare.jpg").string();
  side_by_side::Compare(
      state, [] {},
      [&] {
        CScreenCapture capture;
        capture.CaptureWindow(request);
      },
      [&] { BareScreenPicture(layout, request.thumbnailWidth, bare); });
  screen->DestroyWindow();
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

}  // namespace

BENCHMARK(BM_ScreenPicture)->Iterations(30)->Unit(benchmark::kMillisecond);
