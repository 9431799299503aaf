// Helpers of the engine's tests: a headless window of a given size, a layer
// that draws a video texture, frames written into a texture, and frame copies
// read back pixel by pixel.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "../../../platform/win32/tests/UserTestSupport.h"
#include "RenderEngine/CFreeImage.h"
#include "RenderEngine/Driver.h"
#include "RenderEngine/Layer.h"
#include "RenderEngine/VideoTexture.h"

namespace rendertest {

// Pumps the thread's messages until done() holds or the time is up;
// whether it holds.
template <typename Predicate>
bool PumpUntil(Predicate done, int milliseconds) {
  for (int waited = 0; waited < milliseconds; waited += 10) {
    usertest::PumpWaiting();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

struct Rgb {
  int r, g, b;
};

class ScopedWindow {
 public:
  ScopedWindow(int width, int height)
      : hwnd_(usertest::CreateTestWindow({}, WS_POPUP | WS_VISIBLE, nullptr, 0, u"", RECT{0, 0, width, height})) {}
  ~ScopedWindow() { DestroyWindow(hwnd_); }
  HWND hwnd() const { return hwnd_; }

 private:
  HWND hwnd_;
};

class Texture_layer : public qz::Layer {
 public:
  Texture_layer() { set_size({1, 1}); }
  void draw(qz::Render_context& context) override { texture.draw(*this, context); }
  qz::Video_texture texture;
};

// Writes one frame, red, green, blue, alpha per pixel, and publishes it.
inline void Publish(qz::Video_texture& texture, const std::function<Rgb(unsigned x, unsigned y)>& colour) {
  uint8_t* pixels = texture.map();
  for (unsigned y = 0; y < texture.height(); ++y)
    for (unsigned x = 0; x < texture.width(); ++x) {
      const Rgb c = colour(x, y);
      uint8_t* p = pixels + (size_t(y) * texture.width() + x) * 4;
      p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b), p[3] = 255;
    }
  texture.unmap();
}

// A frame copy after a few frames have passed, so a published frame has
// gone through the one frame of upload latency. The first frame is awaited
// apart: a loaded machine can take seconds to compile the driver's shaders.
inline std::unique_ptr<CFreeImage> Capture(qz::Driver& driver, int width = 0, int height = 0) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (driver.frame_count() == 0 && !driver.context_failed() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  auto picture = std::make_unique<CFreeImage>();
  for (int i = 0; i < 3; ++i)
    if (!driver.capture_frame(picture.get(), width, height)) return nullptr;
  return picture;
}

// The colour at (x, y) counted from the top row.
inline Rgb PixelAt(const CFreeImage& picture, unsigned x, unsigned y) {
  RGBQUAD colour{};
  FreeImage_GetPixelColor(picture.Bitmap(), x, picture.GetHeight() - 1 - y, &colour);
  return {colour.rgbRed, colour.rgbGreen, colour.rgbBlue};
}

}  // namespace rendertest

// A pixel's colour within a tolerance on each channel.
#define EXPECT_RGB_NEAR(got, er, eg, eb, tolerance)       \
  do {                                                    \
    const auto value = (got);                             \
    EXPECT_NEAR(value.r, er, tolerance) << #got;          \
    EXPECT_NEAR(value.g, eg, tolerance) << #got;          \
    EXPECT_NEAR(value.b, eb, tolerance) << #got;          \
  } while (0)
