// The render thread's frame on Mesa's llvmpipe through EGL, against the
// 16.7 ms frame of 60 frames a second: a full-window video at 720p and 1080p
// through the effect shader with blur kernels of 0, 14 and 40 taps a side;
// the decoder's wait when it publishes a frame into the texture while the
// render thread draws; and a frame copy turned into a 196 x 109 thumbnail.
// No bare side: the figures are shares of a 60 Hz frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "RenderEngine/CFreeImage.h"
#include "RenderEngine/Driver.h"
#include "RenderEngine/LayerMedia.h"
#include "win32/PlainWindowClass.h"
#include "win32/User.h"

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;

LRESULT CALLBACK PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// A window of the frame's size whose driver shows one full-window picture.
struct Scene {
  Scene(int width, int height, float blur) {
    static const char16_t* const name = win32::RegisterPlainWindowClass(u"RenderFrameBench", PlainProc);
    window = CreateWindowEx(0, name, u"", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr, nullptr,
                            nullptr);
    CFreeImage picture;
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, 32);
    picture.SetFromFrame(FreeImage_GetBits(bitmap), unsigned(width), unsigned(height), 0, 0);
    picture.ConvertTo32Bits();
    FreeImage_Unload(bitmap);
    layer.source.load_picture(picture);
    layer.set_size({1, 1});
    layer.blur = blur;
    layer.tunnel = 0.8f;
    layer.pixelation = 4;
    driver = std::make_unique<qz::Driver>(window);
    driver->add_layer(&layer);
    NextFrame();
    NextFrame();
  }
  ~Scene() {
    driver->stop();
    DestroyWindow(window);
  }
  void NextFrame() const {
    const unsigned seen = driver->frame_count();
    while (driver->frame_count() == seen) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }

  HWND window = nullptr;
  // The driver outlives the layer, whose texture hands its GL objects to the
  // driver's release queue when it goes.
  std::unique_ptr<qz::Driver> driver;
  qz::Layer_media layer;
};

void BM_RenderFrame(benchmark::State& state) {
  const int height = int(state.range(0));
  const int width = height * 16 / 9;
  Scene scene(width, height, float(state.range(1)));
  double total = 0;
  for (auto _ : state) {
    uint8_t* frame = scene.layer.source.texture.map();  // a new frame each time,
    benchmark::DoNotOptimize(frame);                     // so the upload runs too
    scene.layer.source.texture.unmap();
    scene.NextFrame();
    const double ms = scene.driver->last_draw_ms();
    total += ms;
    state.SetIterationTime(ms / 1000.0);
  }
  state.counters["draw_ms"] = total / double(state.iterations());
  state.counters["budget_ms"] = kFrameBudgetMs;
  state.counters["taps_a_side"] = double(scene.layer.source.texture.window);
}
// Blur 1, 12 and 31 give kernels of 0, 14 and 40 taps a side.
BENCHMARK(BM_RenderFrame)
    ->ArgsProduct({{720, 1080}, {1, 12, 31}})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void BM_DecoderHandOffWait(benchmark::State& state) {
  Scene scene(1920, 1080, 1);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    uint8_t* frame = scene.layer.source.texture.map();
    benchmark::DoNotOptimize(frame);
    scene.layer.source.texture.unmap();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the decoder's own work
  }
  state.counters["budget_ms"] = kFrameBudgetMs;
}
BENCHMARK(BM_DecoderHandOffWait)->UseManualTime()->Iterations(50)->Unit(benchmark::kMicrosecond);

void BM_CaptureThumbnail(benchmark::State& state) {
  Scene scene(1920, 1080, 1);
  for (auto _ : state) {
    CFreeImage thumbnail;
    benchmark::DoNotOptimize(scene.driver->capture_frame(&thumbnail, 196, 109));
  }
  state.counters["budget_ms"] = kFrameBudgetMs;
}
BENCHMARK(BM_CaptureThumbnail)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
