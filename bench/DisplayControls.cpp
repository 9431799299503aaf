// The display controls' hot paths, each set against the 62.5 ms a block of
// live data lasts ("of_block") and against bare Cairo painting the same
// area in turns with it (side_by_side: "cpu_ratio", "wall_ratio"):
// - a new Value of the scale (its signal bar moves, painted at once),
// - a new Value of the shape (only the ring between the shapes repaints),
// - one palette step of a 1024 x 768 picture (the colour table turns and
//   the picture is shown again through it).
// The controls come from their libraries in the program folder.
// The floor paints the same areas into a surface of its own, where the
// controls paint into their window.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <unistd.h>

#include <cstdarg>
#include <filesystem>
#include <string>
#include <vector>

#include "BmpFile.h"
#include "SideBySide.h"
#include "com/ServerFolder.h"
#include "mfc/AfxWin.h"
#include "mfc/COleControlSite.h"
#include "win32/Path.h"

namespace {

constexpr double kBlockMs = 62.5;

// A visible host window with one control, its controls registered into a
// registry of the benchmark's own.
class Hosted {
 public:
  Hosted(const char16_t* classId, SIZE size) {
    static const bool registered = [] {
      const std::string registry = (std::filesystem::temp_directory_path() /
                                    ("aurelon-bench-registry-" + std::to_string(getpid()))).string();
      setenv("AURELON_REGISTRY_DIR", registry.c_str(), 1);
      return com::RegisterFolderServers(win32::WindowsPath(AURELON_PROGRAM_DIR)) >= 3;
    }();
    if (!registered) return;
    host_.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, size.cx, size.cy), nullptr, 0);
    control_.CreateControl(classId, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, size.cx, size.cy), &host_, 1);
    if (control_.m_hWnd != nullptr) control_.UpdateWindow();
  }
  bool Ready() const { return control_.m_hWnd != nullptr; }
  CWnd& Control() { return control_; }
  void Put(DISPID id, VARTYPE vt, ...) {
    const BYTE info[2] = {static_cast<BYTE>(vt), 0};
    va_list args;
    va_start(args, vt);
    control_.GetControlSite()->InvokeHelperV(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, info, args);
    va_end(args);
  }

 private:
  CWnd host_;
  CWnd control_;
};

// A Cairo surface of a control's size for the bare side.
class BareCanvas {
 public:
  BareCanvas(int width, int height)
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)), cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
  }
  ~BareCanvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  void Fill(double x, double y, double w, double h, double r, double g, double b) {
    cairo_set_source_rgb(cr_, r, g, b);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_fill(cr_);
  }
  void Flush() { cairo_surface_flush(surface_); }
  cairo_t* Context() { return cr_; }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

void ReportBlock(benchmark::State& state) {
  state.counters["of_block"] = state.counters["layer_wall_ms"] / kBlockMs;
}

void BM_ScaloraValue(benchmark::State& state) {
  Hosted scale(u"{A0E225CC-51A8-4157-91C4-55AA65A9DD20}", {300, 60});
  if (!scale.Ready()) return state.SkipWithError("the scale control did not load");
  scale.Put(18, VT_I4, 1);  // ShowSignal
  BareCanvas bare(300, 60);
  bool high = false;
  side_by_side::Compare(
      state, [&] { high = !high; }, [&] { scale.Put(13, VT_R8, high ? 70.0 : 30.0); },
      [&] {
        // The old bar cleared and the new one filled: two 8 x 27 areas.
        bare.Fill(high ? 96 : 194, 8, 8, 27, 1, 1, 1);
        bare.Fill(high ? 194 : 96, 8, 8, 27, 0, 1, 0);
        bare.Flush();
      });
  ReportBlock(state);
}
BENCHMARK(BM_ScaloraValue)->Unit(benchmark::kMicrosecond);

void BM_ShapemotionValue(benchmark::State& state) {
  Hosted shape(u"{CB6D9358-13D5-4670-8778-6E646C6ADD20}", {201, 101});
  if (!shape.Ready()) return state.SkipWithError("the shape control did not load");
  BareCanvas bare(201, 101);
  bool grown = false;
  side_by_side::Compare(
      state, [&] { grown = !grown; }, [&] { shape.Put(3, VT_R8, grown ? 60.0 : 50.0); },
      [&] {
        // The ring between a 101 x 51 and a 121 x 61 rectangle, its border
        // and the inside it uncovers.
        bare.Fill(40, 20, 121, 61, 0, 0, 1);
        bare.Fill(41, 21, 119, 59, 0, 1, 0);
        bare.Fill(51, 26, 99, 49, 0, 1, 0);
        bare.Flush();
      });
  ReportBlock(state);
}
BENCHMARK(BM_ShapemotionValue)->Unit(benchmark::kMicrosecond);

void BM_PalettixStep(benchmark::State& state) {
  constexpr int kWidth = 1024, kHeight = 768;
  const std::string picture = (std::filesystem::temp_directory_path() /
                               ("aurelon-bench-rings-" + std::to_string(getpid()) + ".bmp")).string();
  std::vector<uint32_t> table(256);
  for (uint32_t i = 0; i < 256; ++i) table[i] = (i << 16) | ((255 - i) << 8) | (i / 2);
  testbmp::WriteBmp(picture, kWidth, kHeight, table,
                    [](int x, int y) { return static_cast<uint32_t>((x / 4 + y / 4) % 256); });
  Hosted palette(u"{7B141959-9E98-4B46-9788-7C53317ADD20}", {kWidth, kHeight});
  if (!palette.Ready()) return state.SkipWithError("the palette control did not load");
  palette.Put(8, VT_I4, 0);  // Stretch
  palette.Put(1, VT_BSTR, win32::WindowsPath(picture).c_str());
  palette.Put(2, VT_I2, 10);  // Rate
  const HWND window = palette.Control().m_hWnd;

  // Bare: the same picture's indices shown through a turned table.
  std::vector<uint8_t> indices(static_cast<size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) indices[static_cast<size_t>(y) * kWidth + x] = (x / 4 + y / 4) % 256;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  BareCanvas bare(kWidth, kHeight);
  int turn = 0;
  side_by_side::Compare(
      state, [&] { ++turn; }, [&] { ::SendMessage(window, WM_TIMER, 11111, 0); },
      [&] {
        cairo_surface_flush(image);
        auto* pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(image));
        const int stride = cairo_image_surface_get_stride(image) / 4;
        for (int y = 0; y < kHeight; ++y)
          for (int x = 0; x < kWidth; ++x)
            pixels[y * stride + x] = table[(indices[static_cast<size_t>(y) * kWidth + x] + turn) % 256];
        cairo_surface_mark_dirty(image);
        cairo_set_source_surface(bare.Context(), image, 0, 0);
        cairo_paint(bare.Context());
        bare.Flush();
      });
  ReportBlock(state);
  cairo_surface_destroy(image);
  std::filesystem::remove(picture);
}
BENCHMARK(BM_PalettixStep)->Unit(benchmark::kMillisecond);

}  // namespace
