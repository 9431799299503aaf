// The driver, layers and effect shader on a real OpenGL context: Mesa's
// llvmpipe through EGL, off screen.
#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>
#include <fstream>

#include "RenderTestSupport.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "datafiles/FileLog.h"

namespace {

using namespace rendertest;
using qz::Driver;

TEST(OpenGLProbe, ReportsAVersionAndTheShaderEntryPoints) {
  ScopedWindow window(64, 48);
  int major = 0;
  // Starting at -1, a value no version query gives, makes the check for at least 0 below prove
  // that the probe wrote the minor version.
  int minor = -1;
  bool vsync = false;
  ASSERT_TRUE(qz::ProbeOpenGL(major, minor, vsync, window.hwnd()));
  EXPECT_GE(major, 2);
  EXPECT_GE(minor, 0);
  EXPECT_FALSE(vsync);  // an off-screen surface has no swap control
}

// A driver of OpenGL 1.x answers the integer version queries with an
// error: its version string is believed instead, and both are logged.
TEST(OpenGLProbe, TakesAVersionOneStringOverTheIntegerQueries) {
  ScopedEnvironment env;
  env.Set("MESA_GL_VERSION_OVERRIDE", "1.4");  // read by Mesa as the context is made
  TempDir dir;
  const std::filesystem::path logPath = dir.path() / "log.txt";
  FILE* log = std::fopen(logPath.c_str(), "w");
  ASSERT_NE(log, nullptr);
  // The log's stream and level are process-wide, so both are saved here and put back right after
  // the probe. Nothing between the two can leave the test early, so later tests do not log into
  // this file.
  FILE* const previous = FILELog::Stream();
  const int previousLevel = FILELog::ReportingLevel();
  FILELog::Stream() = log;
  FILELog::ReportingLevel() = logINFO;
  ScopedWindow window(16, 16);
  int major = 0;
  int minor = 0;
  bool vsync = true;
  qz::ProbeOpenGL(major, minor, vsync, window.hwnd());
  // The stream goes back before the file is closed, otherwise the next log line would write to a
  // closed FILE. Closing also flushes the text, so it must come before the file is read below.
  FILELog::Stream() = previous;
  FILELog::ReportingLevel() = previousLevel;
  std::fclose(log);
  EXPECT_EQ(major, 1);
  EXPECT_EQ(minor, 4);
  std::ifstream in(logPath);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("OpenGL version string = 1.4"), std::string::npos) << text;
  // The integer queries fail on 1.x and leave 0.0, which is logged as it came, while the caller
  // gets the 1.4 parsed from the string. The newline in the search text pins the whole number.
  EXPECT_NE(text.find("OpenGL version = 0.0\n"), std::string::npos) << text;
}

// Creation succeeds and only make_current(true) fails, while make_current(false) still succeeds.
// This takes the driver past the surface's creation to the one step under test.
class Failing_surface : public qz::Gl_surface {
 public:
  bool create(int, int) override { return true; }
  bool make_current(bool on) override { return !on; }
  bool is_current() const override { return false; }
  void resize(int, int) override {}
  void swap_buffers() override {}
  bool attach_window(unsigned long) override { return false; }
  void release() override {}
  bool set_swap_interval(int) override { return false; }
  bool has_swap_control() const override { return false; }
  int swap_interval() const override { return 0; }
  const char* extensions() const override { return nullptr; }
};

TEST(Driver, AContextThatCannotBeMadeCurrentEndsTheThreadQuietly) {
  ScopedWindow window(32, 32);
  Driver driver(window.hwnd(), std::make_unique<Failing_surface>());
  // The failure happens on the driver's own thread, so it is polled for, up to 200 times 5 ms, one
  // second in all.
  for (int i = 0; i < 200 && !driver.context_failed(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(driver.context_failed());
  EXPECT_FALSE(driver.running());
  CFreeImage picture;
  // With no render thread left to deliver a frame, the capture has to return false instead of
  // waiting for one. The two stops after it check that stopping an ended thread, and stopping
  // twice, returns.
  EXPECT_FALSE(driver.capture_frame(&picture, 0, 0));
  driver.stop();
  driver.stop();
}

TEST(Driver, CapturesScaledFramesOfItsLayers) {
  ScopedWindow window(320, 180);
  Driver driver(window.hwnd());
  qz::Layer_rectangle background;
  background.set_size({1, 1});
  background.color[0] = 1.0f;
  // Positions and sizes are fractions of the window. Green at 0.5 over the red background gives
  // 255 * 0.5, about 128, in both red and green.
  qz::Layer_rectangle half;  // the right half, green at half opacity
  half.set_position({0.5f, 0});
  half.set_size({0.5f, 1});
  half.color[1] = 1.0f;
  half.opacity = 0.5f;
  // Added last, it would lie on top: if it were drawn, its blue would break the zero blue expected
  // at both sampled points.
  qz::Layer_rectangle empty;  // no height: draws nothing though filled
  empty.set_size({1, 0});
  empty.color[2] = 1.0f;
  driver.add_layer(&background);
  driver.add_layer(&half);
  driver.add_layer(&empty);

  struct Case {
    int width, height;
    unsigned expectedWidth, expectedHeight;
  };
  // A size given in full is used as it is, even off the window's shape: 196 wide would give 110 in
  // proportion, not 109. Two zeros mean the window's size, and a zero height follows from the
  // width: 160 * 180 / 320 = 90.
  for (const Case& c : {Case{196, 109, 196, 109}, Case{0, 0, 320, 180}, Case{160, 0, 160, 90}}) {
    auto picture = Capture(driver, c.width, c.height);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetWidth(), c.expectedWidth);
    EXPECT_EQ(picture->GetHeight(), c.expectedHeight);
    EXPECT_RGB_NEAR(PixelAt(*picture, 5, 5), 255, 0, 0, 2);
    EXPECT_RGB_NEAR(PixelAt(*picture, c.expectedWidth - 5, 5), 128, 128, 0, 3);
  }
  // The layers were added by address and are destroyed before the driver, being declared after it,
  // so the drawing has to end first.
  driver.stop();
  CFreeImage picture;
  EXPECT_FALSE(driver.capture_frame(&picture, 0, 0));
}

// A video layer that drew through a driver gives its GL objects back after
// the driver is gone (they went with its context): nothing waits on the
// driver's freed release queue.
TEST(Driver, AVideoLayerMayOutliveItsDriver) {
  ScopedWindow window(32, 32);
  Texture_layer layer;
  layer.texture.allocate(8, 8);
  // The blur uses 2 * window + 1 weights, so 0 leaves the single weight gauss[0] = 1 and the
  // colours stay unblurred.
  layer.texture.window = 0;
  {
    Driver driver(window.hwnd());
    Publish(layer.texture, [](unsigned, unsigned) { return Rgb{255, 0, 0}; });
    driver.add_layer(&layer);
    ASSERT_TRUE(Capture(driver));
    EXPECT_TRUE(layer.texture.has_gl_objects());
  }
  // The texture shares ownership of the render context, so the context's queue still exists here
  // although the driver is destroyed. Letting go of the objects also drops that share, which is
  // what has_gl_objects reports.
  layer.texture.allocate(16, 16);  // a new format releases the old objects
  EXPECT_FALSE(layer.texture.has_gl_objects());
}

// A frame of 100 x 100 pixels drawn through the shader into a window of the
// same size, one frame pixel per window pixel.
class ShaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    layer.texture.allocate(100, 100);
    layer.texture.window = 0;
  }

  // Publishes before the layer is added, so the layer's first draw already finds the frame. Each
  // call adds the layer again, so a test calls this once and takes later pictures with Capture.
  // The result may be null, and callers assert it before use.
  std::unique_ptr<CFreeImage> Draw(const std::function<Rgb(unsigned, unsigned)>& frame) {
    Publish(layer.texture, frame);
    driver.add_layer(&layer);
    auto picture = Capture(driver);
    EXPECT_TRUE(picture) << driver.running() << driver.context_failed() << driver.frame_count();
    return picture;
  }

  // The driver stops before the layer goes, whose texture hands its GL
  // objects to the driver's release queue.
  void TearDown() override { driver.stop(); }

  // The order of these members matters: the driver is built from the window's handle, and
  // destruction in reverse order keeps the window until the driver is gone.
  ScopedWindow window{100, 100};
  Driver driver{window.hwnd()};
  Texture_layer layer;
};

// Red and green encode the column and row, so a sampled colour tells which frame pixel it came
// from; a picture upside down would show at y = 37. At 100 x 100 the largest value is 198, which
// fits a byte.
Rgb Pattern(unsigned x, unsigned y) { return {int(x * 2), int(y * 2), 200}; }

TEST_F(ShaderTest, NeutralParametersLeaveTheFrameUnchanged) {
  layer.texture.pixelation = 1;
  layer.texture.saturation = 1;
  layer.texture.tunnel = 1;
  auto picture = Draw(Pattern);
  ASSERT_TRUE(picture);
  for (unsigned x : {0u, 13u, 50u, 99u})
    for (unsigned y : {0u, 37u, 99u}) EXPECT_RGB_NEAR(PixelAt(*picture, x, y), int(x * 2), int(y * 2), 200, 2);
}

TEST_F(ShaderTest, PixelationSamplesCellCentres) {
  layer.texture.pixelation = 10;
  layer.texture.tunnel = 1;
  auto picture = Draw(Pattern);
  ASSERT_TRUE(picture);
  // Cells of 10 pixels sample their centre, half-way between pixels 4 and 5.
  for (unsigned x : {0u, 9u}) EXPECT_RGB_NEAR(PixelAt(*picture, x, 3), 9, 9, 200, 2);
  // Column 10 starts the second cell, whose centre lies between pixels 14 and 15: (28 + 30) / 2 =
  // 29. Row 3 is still in the first cell, so green stays 9. The last cell gives (188 + 190) / 2 =
  // 189 in the same way.
  EXPECT_RGB_NEAR(PixelAt(*picture, 10, 3), 29, 9, 200, 2);
  EXPECT_RGB_NEAR(PixelAt(*picture, 95, 95), 189, 189, 200, 2);
}

TEST_F(ShaderTest, TunnelKeepsTheCentreAndBlackensBeyond) {
  layer.texture.tunnel = 0.5f;
  auto picture = Draw([](unsigned, unsigned) { return Rgb{200, 100, 50}; });
  ASSERT_TRUE(picture);
  EXPECT_RGB_NEAR(PixelAt(*picture, 50, 50), 200, 100, 50, 2);
  EXPECT_RGB_NEAR(PixelAt(*picture, 50 + 28, 50), 200, 100, 50, 2);  // 0.285 from the centre
  EXPECT_RGB_NEAR(PixelAt(*picture, 50 + 38, 50), 0, 0, 0, 1);       // 0.385
  EXPECT_RGB_NEAR(PixelAt(*picture, 3, 3), 0, 0, 0, 1);
  // Column 83 has its centre at 83.5, so 0.335 from the middle, between the two distances above.
  // The edge is a gradient, so the value must lie strictly between black and the full 200.
  const Rgb edge = PixelAt(*picture, 50 + 33, 50);
  EXPECT_GT(edge.r, 0);
  EXPECT_LT(edge.r, 200);
}

TEST_F(ShaderTest, SaturationZeroLeavesGrey) {
  layer.texture.saturation = 0;
  layer.texture.tunnel = 1;
  auto picture = Draw([](unsigned, unsigned) { return Rgb{200, 100, 50}; });
  ASSERT_TRUE(picture);
  // The grey is the largest component, 200, not a weighted luminance, which would be about 124 for
  // this colour.
  EXPECT_RGB_NEAR(PixelAt(*picture, 40, 40), 200, 200, 200, 2);
}

TEST_F(ShaderTest, FittedFrameLeavesBlackBands) {
  layer.texture.tunnel = 1;
  // The layer covers rows 12.5 to 87.5 of the 100, so rows 5 and 95 fall in the bands. The
  // off-screen target takes the layer's size in pixels, 100 x 75, not the frame's 100 x 100.
  layer.set_position({0, 0.125f});
  layer.set_size({1, 0.75f});
  auto picture = Draw([](unsigned, unsigned) { return Rgb{30, 160, 90}; });
  ASSERT_TRUE(picture);
  EXPECT_RGB_NEAR(PixelAt(*picture, 50, 5), 0, 0, 0, 1);
  EXPECT_RGB_NEAR(PixelAt(*picture, 50, 50), 30, 160, 90, 2);
  EXPECT_RGB_NEAR(PixelAt(*picture, 50, 95), 0, 0, 0, 1);
  EXPECT_EQ(layer.texture.target_size[0], 100);
  EXPECT_EQ(layer.texture.target_size[1], 75);
}

TEST_F(ShaderTest, FrameHandOffShowsTheFirstUntakenFrameAndBlackAfterClear) {
  layer.texture.tunnel = 1;
  // Red goes to the read buffer at once, as nothing is waiting there. The green frame published by
  // Draw finds red not yet taken, so no swap happens and green stays in the write buffer.
  Publish(layer.texture, [](unsigned, unsigned) { return Rgb{250, 0, 0}; });
  auto picture = Draw([](unsigned, unsigned) { return Rgb{0, 250, 0}; });
  ASSERT_TRUE(picture);
  EXPECT_RGB_NEAR(PixelAt(*picture, 50, 50), 250, 0, 0, 2);
  // Both buffers turn black, so the green left in the write buffer cannot appear later either.
  layer.texture.clear();
  picture = Capture(driver);
  ASSERT_TRUE(picture);
  EXPECT_RGB_NEAR(PixelAt(*picture, 50, 50), 0, 0, 0, 1);
}

TEST_F(ShaderTest, NewFormatsReleaseTheOldObjects) {
  layer.texture.tunnel = 1;
  ASSERT_TRUE(Draw(Pattern));
  // A copy, as gl_objects returns a reference to the live set, which the new format replaces.
  const qz::Gl_object_set first = layer.texture.gl_objects();
  EXPECT_NE(first.program, 0u);
  EXPECT_NE(first.vertex_shader, 0u);
  ASSERT_TRUE(layer.texture.allocate(50, 50));
  Publish(layer.texture, Pattern);
  ASSERT_TRUE(Capture(driver));
  EXPECT_TRUE(layer.texture.has_gl_objects());
  // The old objects are queued by allocate and deleted on the render thread; an empty queue after
  // a captured frame shows that this has happened.
  EXPECT_EQ(driver.render_context().pending_count(), 0u);
}

TEST(VideoTexture, BufferSizesInSixtyFourBitsWithACap) {
  EXPECT_EQ(qz::Video_texture::frame_bytes(1920, 1080), 8294400u);
  // 65536 * 65536 * 4 is 2^34, more than 32 bits hold. The next case is one column wider than the
  // largest frame, just past the cap.
  EXPECT_EQ(qz::Video_texture::frame_bytes(65536, 65536), 0u);
  EXPECT_EQ(qz::Video_texture::frame_bytes(7681, 4320), 0u);
  qz::Video_texture texture;
  EXPECT_FALSE(texture.allocate(100000, 100000));
  EXPECT_EQ(texture.width(), 0u);
  EXPECT_TRUE(texture.allocate(1920, 1080));
  // A non-fatal check, so that unmap still runs and releases the write lock that map took.
  EXPECT_NE(texture.map(), nullptr);
  texture.unmap();
}

TEST(Layer, FadeRunsOnTheInjectedClock) {
  usertest::SteppedClock clock;
  qz::Layer_rectangle layer;
  layer.start_fade(true, 2.0);
  layer.update_fade();
  EXPECT_FLOAT_EQ(layer.fade_alpha, 0);
  clock.Advance(std::chrono::milliseconds(1000));
  layer.update_fade();
  EXPECT_NEAR(layer.fade_alpha, 0.5, 1e-6);
  // 2001 ms in all, just past the 2 seconds: the factor stops at exactly 1 and the duration
  // returns to 0, which marks the fade as over.
  clock.Advance(std::chrono::milliseconds(1001));
  layer.update_fade();
  EXPECT_FLOAT_EQ(layer.fade_alpha, 1);
  EXPECT_EQ(layer.fade_duration_ms, 0);

  layer.start_fade(false, 2.0);
  clock.Advance(std::chrono::milliseconds(500));
  layer.update_fade();
  // Fading out runs down from 1: 500 of 2000 ms leave 1 - 0.25 = 0.75.
  EXPECT_NEAR(layer.fade_alpha, 0.75, 1e-6);
  clock.Advance(std::chrono::milliseconds(1600));
  layer.update_fade();
  EXPECT_FLOAT_EQ(layer.fade_alpha, 0);

  layer.start_fade(true, 0);  // no fade runs, and the factor stays 0
  layer.update_fade();
  EXPECT_EQ(layer.fade_duration_ms, 0);
  EXPECT_FLOAT_EQ(layer.fade_alpha, 0);
}

TEST(Layer, ModelMatrixFollowsTheGeometry) {
  qz::Layer_rectangle layer;
  layer.set_position({0.5f, 0.25f});
  layer.set_scale({2, 3});
  const qz::Matrix4 m = layer.model_matrix();
  EXPECT_FLOAT_EQ(m[0], 2);
  EXPECT_FLOAT_EQ(m[5], 3);
  // The matrix is stored by columns, so the translation sits in elements 12 and 13 and the scale
  // on the diagonal, at 0 and 5.
  EXPECT_FLOAT_EQ(m[12], 0.5f);
  EXPECT_FLOAT_EQ(m[13], 0.25f);
  EXPECT_TRUE(layer.model_valid);
  layer.set_angle(static_cast<float>(M_PI / 2));
  // model_matrix keeps its result and marks it valid; a setter has to clear the mark, or the old
  // matrix would be used after the turn.
  EXPECT_FALSE(layer.model_valid);
  const qz::Matrix4 turned = layer.model_matrix();
  EXPECT_NEAR(turned[0], 0, 1e-6);
  // After a quarter turn the x axis points along y and takes the y scale, 3. Scaling before
  // rotating would give 2 here.
  EXPECT_NEAR(turned[1], 3, 1e-6);  // rotated first, then scaled
}

}  // namespace

