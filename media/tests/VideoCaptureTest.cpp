// The camera window playing a recorded camera file headless, its picture
// captured from the render engine: the start position, seeks, the playing
// speed, a span that stops at its end, the picture switched off and blurred,
// and the sound file of the same base name.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "RenderEngine/CFreeImage.h"
#include "RenderEngine/tests/MediaClip.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "media/CQZVideoCapture.h"
#include "win32/Message.h"
#include "win32/Utf.h"

namespace {

namespace fs = std::filesystem;

// Plays generated clips in a camera window and judges the result by pixels captured from the
// render engine, by the reported position and by the files recorded. WriteSecondsClip gives each
// second one colour, so the hue of a pixel tells which second is on show. OpenAt sets the start
// position before it opens the file, then waits until the picture is ready. Time passes in
// PumpUntil, which dispatches window messages between its checks. LiveCameraTest builds on the
// same windows but binds a clip as the device and watches the output files grow.
struct Yuv {
  uint8_t y, u, v;
};
constexpr Yuv kRed{76, 85, 255}, kGreen{145, 54, 34}, kBlue{41, 240, 110};
// Both sizes divide by 4: the colour planes are half as wide and high, 16 x 12, and `halves`
// splits them once more, into 8 columns each.
constexpr int kWidth = 32, kHeight = 24;

// Second n of the clip is red, green or blue as n modulo 3; in its left half
// only when `halves`, the right half then black.
void WriteSecondsClip(const std::string& path, int seconds, bool halves) {
  std::ofstream out(path, std::ios::binary);
  out << "YUV4MPEG2 W" << kWidth << " H" << kHeight << " F25:1 Ip A1:1 C420jpeg\n";
  const Yuv colours[] = {kRed, kGreen, kBlue};
  for (int second = 0; second < seconds; ++second) {
    const Yuv c = colours[second % 3];
    // One byte of brightness for each pixel, 32 x 24 = 768, and one byte in each colour plane for
    // four pixels, 192.
    std::string y(kWidth * kHeight, char(c.y)), u(kWidth * kHeight / 4, char(c.u)), v(kWidth * kHeight / 4, char(c.v));
    if (halves) {
      // Brightness 16 with both colour planes at 128 is black in video range. The colour planes
      // need the change too, or the right half would keep a tint.
      for (int row = 0; row < kHeight; ++row) std::fill_n(y.begin() + row * kWidth + kWidth / 2, kWidth / 2, char(16));
      for (int row = 0; row < kHeight / 2; ++row) {
        std::fill_n(u.begin() + row * kWidth / 2 + kWidth / 4, kWidth / 4, char(128));
        std::fill_n(v.begin() + row * kWidth / 2 + kWidth / 4, kWidth / 4, char(128));
      }
    }
    // 25 equal frames match the F25:1 of the header, so a colour lasts exactly one second.
    for (int frame = 0; frame < 25; ++frame) out << "FRAME\n" << y << u << v;
  }
}

struct Rgb {
  int r, g, b;
};
// The limits leave gaps between the colours, so a mixed or half dimmed pixel gives '?' and not the
// nearest hue.
char Hue(Rgb c) {
  if (c.r > 150 && c.g < 100 && c.b < 100) return 'r';
  if (c.g > 150 && c.r < 100 && c.b < 100) return 'g';
  if (c.b > 150 && c.r < 100 && c.g < 100) return 'b';
  if (c.r < 30 && c.g < 30 && c.b < 30) return 'k';
  return '?';
}

class VideoCaptureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Static, so the setting outlives this function and holds for the tests that follow.
    static ScopedEnvironment env;
    env.Set("SDL_AUDIODRIVER", "dummy");
  }
  void SetUp() override {
    ASSERT_TRUE(parent_.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), nullptr, 0));
    ASSERT_TRUE(camera_.CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &parent_,
                                 CQZVideoCapture::kCamera1Id));
    ASSERT_FALSE(camera_.Picture().direct_mode());
  }
  void TearDown() override {
    camera_.DestroyWindow();
    parent_.DestroyWindow();
  }

  // Empties the message queue, checks, then sleeps 10 ms. Only the sleeps are counted, so the real
  // time can be longer than `milliseconds`. A last check after the loop catches a change during
  // the final sleep.
  static bool PumpUntil(const std::function<bool()>& done, int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += 10) {
      MSG message;
      while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }
  void Pump(int milliseconds) { PumpUntil([] { return false; }, milliseconds); }

  // Takes y from the top, while FreeImage counts lines from the bottom: y = 12 of 24 lines becomes
  // 24 - 1 - 12 = 11. Each call captures anew, so two calls may see different frames.
  Rgb ColourAt(int x, int y) {
    CFreeImage picture;
    qz::Capture_request request;
    request.picture = &picture;
    if (!camera_.Picture().CaptureFrame(request)) return {-1, -1, -1};
    RGBQUAD colour{};
    FreeImage_GetPixelColor(picture.Bitmap(), x, picture.GetHeight() - 1 - y, &colour);
    return {colour.rgbRed, colour.rgbGreen, colour.rgbBlue};
  }
  char HueAt(int x, int y) { return Hue(ColourAt(x, y)); }

  CString Clip(const std::string& name, int seconds, bool halves = false) {
    const std::string path = (dir_.path() / name).string();
    WriteSecondsClip(path, seconds, halves);
    return CString(dir_.File(name).c_str());
  }
  // The start position has to be set before OpenFile. Returns once the engine is in state 5 and
  // the camera reports ready, or fails after 8 seconds.
  void OpenAt(const CString& clip, double seconds) {
    camera_.SetStartPosition(seconds);
    ASSERT_TRUE(camera_.OpenFile(clip));
    ASSERT_TRUE(PumpUntil([&] { return camera_.Picture().state() == 5 && camera_.GetReady() != 0; }, 8000)) << camera_.Picture().state();
  }

  TempDir dir_;
  CWnd parent_;
  CQZVideoCapture camera_;
};

TEST_F(VideoCaptureTest, OpensAtTheReplayPositionAndSeeks) {
  EXPECT_EQ(camera_.GetReady(), 0);
  OpenAt(Clip("Camera1.y4m", 16), 12.5);
  EXPECT_NEAR(camera_.GetPosition(), 12.5, 0.5);
  EXPECT_TRUE(PumpUntil([&] { return HueAt(16, 12) == 'r'; }, 2000)) << HueAt(16, 12);  // second 12
  camera_.Seek(4.1);  // a paused picture moves when playing goes on
  camera_.Start();
  // From 4.1 the green second lasts 0.9 s, longer than the 700 ms allowed. Second 13 would be
  // green as well, so the position below settles that the seek was made.
  EXPECT_TRUE(PumpUntil([&] { return HueAt(16, 12) == 'g'; }, 700)) << HueAt(16, 12);  // second 4
  EXPECT_NEAR(camera_.GetPosition(), 4.5, 0.5);
}

TEST_F(VideoCaptureTest, TwiceTheRateCoversTwiceTheDistance) {
  // 30 seconds leave room: both measured stretches and the pauses before them use up only about
  // six seconds of the clip.
  OpenAt(Clip("Camera1.y4m", 30), 1.0);
  // Both distances are measured over the same wait, so the time lost in pumping messages largely
  // cancels out in their ratio.
  const auto distance = [&] {
    const double from = camera_.GetPosition();
    Pump(1500);
    return camera_.GetPosition() - from;
  };
  camera_.Start();
  Pump(300);
  const double normal = distance();
  // The rate is set in thousandths and read back as a factor: 2000 gives 2.0.
  camera_.SetPlaybackRate(2000);
  Pump(300);
  const double twice = distance();
  double rate = 0;
  camera_.GetPlaybackRate(&rate);
  EXPECT_DOUBLE_EQ(rate, 2.0);
  EXPECT_GT(normal, 1.0);
  EXPECT_NEAR(twice / normal, 2.0, 0.4) << normal << " " << twice;
}

TEST_F(VideoCaptureTest, ASpanStopsAtItsEnd) {
  OpenAt(Clip("Camera1.y4m", 16), 0.0);
  camera_.PlaySpan(2.0, 3.0);
  // The span lasts one second, so two seconds of pumping run well past its end.
  Pump(2000);
  const double stopped = camera_.GetPosition();
  EXPECT_NEAR(stopped, 3.0, 0.3);
  Pump(500);
  // Compared without tolerance: after the stop the position may not creep at all.
  EXPECT_DOUBLE_EQ(camera_.GetPosition(), stopped);
}

TEST_F(VideoCaptureTest, ThePictureGoesBlackAndBlurs) {
  OpenAt(Clip("Camera1.y4m", 16, true), 0.0);  // red on the left, black on the right
  ASSERT_TRUE(PumpUntil([&] { return HueAt(4, 12) == 'r'; }, 2000));
  camera_.SetVideoOn(0);
  EXPECT_TRUE(PumpUntil([&] { return HueAt(4, 12) == 'k'; }, 2000));
  camera_.SetVideoOn(1);
  EXPECT_TRUE(PumpUntil([&] { return HueAt(4, 12) == 'r'; }, 2000));
  // Beside the edge the black side takes on red once blurred.
  const Rgb sharp = ColourAt(kWidth / 2 + 2, 12);
  camera_.SetBlur(100);
  // x = 18 lies two pixels inside the black half, which begins at 16. The blur has to bring in
  // more than 30 steps of red.
  EXPECT_TRUE(PumpUntil([&] { return ColourAt(kWidth / 2 + 2, 12).r > sharp.r + 30; }, 2000))
      << sharp.r << " " << ColourAt(kWidth / 2 + 2, 12).r;
}

TEST_F(VideoCaptureTest, BrightnessRunsFromBlackThroughTheColourToWhite) {
  OpenAt(Clip("Camera1.y4m", 16), 1.5);  // green
  ASSERT_TRUE(PumpUntil([&] { return HueAt(16, 12) == 'g'; }, 2000));
  // 50 is the neutral level and shows the clip's own green. 25 only dims it, to between 30 and
  // 140, while 0 and 100 lose the colour altogether.
  const struct {
    int level;
    std::function<bool(Rgb)> seen;
  } cases[] = {
      {0, [](Rgb c) { return c.r < 10 && c.g < 10 && c.b < 10; }},
      {25, [](Rgb c) { return c.r < 10 && c.g > 30 && c.g < 140 && c.b < 10; }},
      {50, [](Rgb c) { return Hue(c) == 'g'; }},
      {100, [](Rgb c) { return c.r > 245 && c.g > 245 && c.b > 245; }},
  };
  // The levels follow one another without a reset, so each call has to replace the last level and
  // not add to it.
  for (const auto& c : cases) {
    camera_.SetBrightness(c.level);
    EXPECT_TRUE(PumpUntil([&] { return c.seen(ColourAt(16, 12)); }, 2000))
        << c.level << ": " << ColourAt(16, 12).r << " " << ColourAt(16, 12).g << " " << ColourAt(16, 12).b;
  }
}

TEST_F(VideoCaptureTest, SoundComesFromTheMp3OfTheSameBaseName) {
  const CString clip = Clip("Camera1.y4m", 4);
  camera_.SetSound(1);
  EXPECT_EQ(camera_.GetSound(), 1);
  OpenAt(clip, 0.0);
  // Opening the file takes back the sound asked for before, as there is no sound file to play.
  EXPECT_EQ(camera_.GetSound(), 0);  // no "Camera1.mp3"
  // The same object gets a new window below, so the second opening starts afresh with the sound
  // file in place.
  camera_.DestroyWindow();
  // Needs ffmpeg on the search path. The quotes hold the path together for the shell, and a result
  // other than 0 ends the test.
  ASSERT_EQ(std::system(("ffmpeg -v error -y -f lavfi -i sine=frequency=441:duration=4 '" +
                         (dir_.path() / "Camera1.mp3").string() + "'")
                            .c_str()),
            0);
  ASSERT_TRUE(camera_.CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &parent_,
                               CQZVideoCapture::kCamera1Id));
  camera_.SetSound(1);
  OpenAt(clip, 0.0);
  EXPECT_EQ(camera_.GetSound(), 1);
}

// Live: a clip stands in for the camera (no camera exists on the test
// machine), a WAV file for the capture source.
class LiveCameraTest : public VideoCaptureTest {
 protected:
  void SetUp() override {
    VideoCaptureTest::SetUp();
    // The source is a static member shared by the camera windows, so TearDown has to put the old
    // value back for later tests.
    savedSource_ = CQZVideoCapture::s_soundSource;
    const std::string clip = (dir_.path() / "camera.y4m").string();
    rendertest::WriteY4mClip(clip, kWidth, kHeight, 250, {145, 54, 34});  // 10 s of green
    rendertest::WriteWavTone((dir_.path() / "voice.wav").string(), 10, 8000);
    camera_.BindDevice(win32::FromUtf8(clip));
    // A base name without extension: the recordings become camera1.m4v and camera1.mp3.
    camera_.SetOutputBase(CString(dir_.File("camera1").c_str()));
    camera_.SetFrameRate(20.0);
  }
  void TearDown() override {
    CQZVideoCapture::s_soundSource = savedSource_;
    VideoCaptureTest::TearDown();
  }
  // The error code form does not throw, so the size can be polled before the file exists. A
  // missing file and an empty one both give 0.
  uintmax_t SizeOf(const char* name) {
    std::error_code error;
    const uintmax_t size = fs::file_size(dir_.path() / name, error);
    return error ? 0 : size;
  }

  std::string savedSource_;
};

TEST_F(LiveCameraTest, RecordsWhileShowingThePictureAndCameraOneRecordsSound) {
  CQZVideoCapture::s_soundSource = "file://" + (dir_.path() / "voice.wav").string();
  camera_.SetSound(1);
  EXPECT_EQ(camera_.GetSound(), 1);
  camera_.Start();
  ASSERT_TRUE(PumpUntil([&] { return camera_.GetReady() != 0 && HueAt(16, 12) == 'g'; }, 8000)) << HueAt(16, 12);
  ASSERT_TRUE(PumpUntil([&] { return SizeOf("camera1.m4v") > 0; }, 3000));
  const uintmax_t early = SizeOf("camera1.m4v");
  // A larger size than before shows that recording goes on, not merely that the file was created.
  EXPECT_TRUE(PumpUntil([&] { return SizeOf("camera1.m4v") > early; }, 3000));
  camera_.Pause();
  // Gives data already under way time to reach the file before the size is taken as the paused
  // one.
  Pump(500);
  const uintmax_t paused = SizeOf("camera1.m4v");
  Pump(700);
  EXPECT_EQ(SizeOf("camera1.m4v"), paused);
  camera_.Attach();
  Pump(700);
  camera_.Stop();
  EXPECT_GT(SizeOf("camera1.mp3"), 1000u);
  const qz::Media_info recorded = qz::read_media_info((dir_.path() / "camera1.m4v").string());
  EXPECT_GT(recorded.duration_ms, 500);
}

TEST_F(LiveCameraTest, WithoutACaptureSourceOrAsCameraTwoOnlyThePictureIsRecorded) {
  CQZVideoCapture::s_soundSource.clear();
  camera_.SetSound(1);
  EXPECT_EQ(camera_.GetSound(), 0);
  CQZVideoCapture second;
  ASSERT_TRUE(second.CreateEx(0, nullptr, u"", WS_CHILD, CRect(0, 0, kWidth, kHeight), &parent_,
                              CQZVideoCapture::kCamera2Id));
  // With a source set, only the second camera's id can be the reason that its sound stays off. Its
  // device is bound but never started.
  CQZVideoCapture::s_soundSource = "file://" + (dir_.path() / "voice.wav").string();
  second.BindDevice(u"v4l2:///dev/video9");
  second.SetSound(1);
  EXPECT_EQ(second.GetSound(), 0);
  second.DestroyWindow();

  CQZVideoCapture::s_soundSource.clear();
  camera_.Start();
  ASSERT_TRUE(PumpUntil([&] { return SizeOf("camera1.m4v") > 0 && camera_.GetReady() != 0; }, 8000));
  Pump(500);
  camera_.Stop();
  EXPECT_EQ(SizeOf("camera1.mp3"), 0u);
  EXPECT_GT(qz::read_media_info((dir_.path() / "camera1.m4v").string()).duration_ms, 0);
}

TEST_F(LiveCameraTest, AnOutputNameThatCouldChangeTheChainIsRefused) {
  CQZVideoCapture::s_soundSource = "file://" + (dir_.path() / "voice.wav").string();
  camera_.SetSound(1);
  // A comma and a closing brace have a meaning in the stream output chain of libvlc, so neither
  // may come in through a file name.
  for (const char* base : {"camera1,dst=elsewhere", "camera1}:std{dst=elsewhere"}) {
    camera_.SetOutputBase(CString(dir_.File(base).c_str()));
    camera_.Start();
    Pump(500);
    EXPECT_EQ(camera_.GetReady(), 0) << base;
    // The folder may hold nothing but the two input files, so the refused start left no output
    // under any name.
    for (const auto& entry : fs::directory_iterator(dir_.path()))
      EXPECT_TRUE(entry.path().filename() == "camera.y4m" || entry.path().filename() == "voice.wav")
          << entry.path().filename();
  }
}

}  // namespace
