// The video animation control's frames, exactly: movies whose frames
// show their own numbers (MJPEG, where every frame is a key frame, and
// MPEG-4 with a key frame every 12), seeks to every frame, and plays in
// both directions on a stepped clock, each frame observed as it reaches
// the window.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ControlHost.h"
#include "NumberedMovie.h"
#include "ScopedEnvironment.h"
#include "SteppedClock.h"
#include "TempDir.h"
#include "win32/Input.h"

namespace mcimotion_frames_test {

using controls_test::CControlHost;
using controls_test::Render;
using std::chrono::nanoseconds;

constexpr const char16_t* kMcimotion = u"{C9AC2D29-3BC5-488B-B2DA-FA649B8DDD20}";
constexpr SIZE kControl{200, 100};

enum : DISPID { kFileName = 1, kRepeat = 2, kSpeed = 3, kPlay = 4, kPause = 7, kResume = 8, kSeek = 9,
                kSeekEnd = 11, kLength = 13, kSoundEnabled = 22 };

std::string Name(testmovie::Codec codec) { return codec == testmovie::Codec::kMjpeg ? "mjpeg" : "mpeg4"; }

class McimotionFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(controls_test::RegisterControls(), 1);
    host_ = std::make_unique<CControlHost>(kMcimotion, kControl);
    ASSERT_TRUE(host_->Created());
  }
  void TearDown() override { host_.reset(); }

  bool Open(const testmovie::Spec& spec) {
    const std::string name = Name(spec.codec) + "-" + std::to_string(spec.frames) + ".avi";
    if (!testmovie::WriteMovie((dir_.path() / name).string(), spec)) return false;
    rate_ = spec.rate;
    return host_->PutResult(kFileName, VT_BSTR, dir_.File(name.c_str()).c_str()) == S_OK;
  }
  void Call(DISPID id) { host_->Control()->InvokeHelper(id, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }
  void SeekTo(LONG frame) {
    static const BYTE kLong[] = {VT_I4, 0};
    host_->Control()->InvokeHelper(kSeek, DISPATCH_METHOD, VT_EMPTY, nullptr, kLong, frame);
  }
  // The number the control shows.
  int Shown() {
    const Render render(host_->ControlWindow());
    return testmovie::ReadNumber([&](double fx, double fy) {
      return GetGValue(render.At(static_cast<int>(fx * kControl.cx), static_cast<int>(fy * kControl.cy)));
    });
  }
  // The frame period at `speed`, or a display's when frames come faster.
  nanoseconds Step(LONG speed) const {
    const double perSecond = rate_ * std::abs(speed) / 1000.0;
    return nanoseconds(std::llround(1e9 / std::min(perSecond, 60.0)));
  }
  // Moves the clock on and waits for the window to show another frame;
  // -1 when none came.
  int Advance(nanoseconds step, std::chrono::milliseconds patience = std::chrono::seconds(5)) {
    const int before = Shown();
    clock_.Advance(step);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < deadline) {
      win32::test::PumpMessages();
      if (const int now = Shown(); now != before) return now;
    }
    return -1;
  }
  // Moves the clock on and waits until the movie's thread has seen it at
  // rest: any frame a play would show by then has been shown.
  void AdvanceSeen(nanoseconds step) {
    clock_.Advance(step);
    ASSERT_TRUE(clock_.Settle()) << "the movie's thread did not come to rest";
  }

  testsupport::SteppedClock clock_;
  TempDir dir_;
  std::unique_ptr<CControlHost> host_;
  int rate_ = 10;
};

struct MovieCase {
  testmovie::Codec codec;
  int frames;
};

const MovieCase kMovies[] = {{testmovie::Codec::kMjpeg, 1},  {testmovie::Codec::kMjpeg, 10},
                             {testmovie::Codec::kMjpeg, 300}, {testmovie::Codec::kMpeg4, 1},
                             {testmovie::Codec::kMpeg4, 10}, {testmovie::Codec::kMpeg4, 300}};

// Backwards first, so that each seek goes against the decoding order,
// then forwards, then leaps.
TEST_F(McimotionFrames, ASeekShowsEveryFrameItNames) {
  for (const MovieCase& movie : kMovies) {
    SCOPED_TRACE(Name(movie.codec) + " of " + std::to_string(movie.frames));
    ASSERT_TRUE(Open({64, 48, movie.frames, 10, movie.codec}));
    EXPECT_EQ(host_->Get<LONG>(kLength, VT_I4), movie.frames);
    EXPECT_EQ(Shown(), 0) << "an opened movie shows its first frame";
    std::vector<int> order;
    for (int f = movie.frames - 1; f >= 0; --f) order.push_back(f);
    for (int f = 0; f < movie.frames; ++f) order.push_back(f);
    for (int f = 0; f < movie.frames; ++f) order.push_back((f * 137) % movie.frames);
    for (int f : order) {
      SeekTo(f);
      ASSERT_EQ(Shown(), f);
    }
    Call(kSeekEnd);
    EXPECT_EQ(Shown(), movie.frames - 1);
  }
}

struct BackwardCase {
  testmovie::Codec codec;
  int frames;
  int rate;
  LONG speed;
  int framesPerStep;  // above a display's rate frames are skipped, in order
};

TEST_F(McimotionFrames, ABackwardPlayFromTheEndShowsTheFramesInReverseOrder) {
  const BackwardCase cases[] = {
      {testmovie::Codec::kMjpeg, 10, 10, 250, 1},   {testmovie::Codec::kMjpeg, 10, 10, 1000, 1},
      {testmovie::Codec::kMjpeg, 10, 10, 4000, 1},  {testmovie::Codec::kMpeg4, 10, 10, 250, 1},
      {testmovie::Codec::kMpeg4, 300, 10, 1000, 1}, {testmovie::Codec::kMpeg4, 300, 10, 4000, 1},
      {testmovie::Codec::kMpeg4, 60, 30, 4000, 2},
  };
  for (const BackwardCase& c : cases) {
    SCOPED_TRACE(Name(c.codec) + " of " + std::to_string(c.frames) + " at " + std::to_string(c.speed));
    ASSERT_TRUE(Open({64, 48, c.frames, c.rate, c.codec}));
    host_->Put(kRepeat, VT_I4, 0);
    host_->Put(kSpeed, VT_I4, -c.speed);
    Call(kSeekEnd);
    Call(kPlay);
    std::vector<int> shown;
    for (int expected = c.frames - 1 - c.framesPerStep; expected >= 0; expected -= c.framesPerStep)
      shown.push_back(Advance(Step(c.speed)));
    std::vector<int> wanted;
    for (int f = c.frames - 1 - c.framesPerStep; f >= 0; f -= c.framesPerStep) wanted.push_back(f);
    EXPECT_EQ(shown, wanted);
  }
}

TEST_F(McimotionFrames, PauseKeepsTheFrameAndResumePlaysOnFromIt) {
  ASSERT_TRUE(Open({64, 48, 40, 10, testmovie::Codec::kMpeg4}));
  SeekTo(5);
  Call(kPlay);
  EXPECT_EQ(Advance(Step(1000)), 6);
  EXPECT_EQ(Advance(Step(1000)), 7);
  Call(kPause);  // the play has stopped when Pause returns
  AdvanceSeen(Step(1000) * 3);
  EXPECT_EQ(Shown(), 7);
  Call(kResume);
  EXPECT_EQ(Advance(Step(1000)), 8);
  // Backwards the same.
  host_->Put(kSpeed, VT_I4, -1000);
  EXPECT_EQ(Advance(Step(1000)), 7);
  Call(kPause);
  AdvanceSeen(Step(1000) * 3);
  EXPECT_EQ(Shown(), 7);
  Call(kResume);
  EXPECT_EQ(Advance(Step(1000)), 6);
}

TEST_F(McimotionFrames, RepeatWrapsInBothDirections) {
  ASSERT_TRUE(Open({64, 48, 30, 10, testmovie::Codec::kMpeg4}));
  SeekTo(28);
  Call(kPlay);
  EXPECT_EQ(Advance(Step(1000)), 29);
  EXPECT_EQ(Advance(Step(1000)), 0) << "forward past the last frame: the first";
  EXPECT_EQ(Advance(Step(1000)), 1);
  host_->Put(kSpeed, VT_I4, -1000);
  EXPECT_EQ(Advance(Step(1000)), 0);
  EXPECT_EQ(Advance(Step(1000)), 29) << "backward past the first frame: the last";
  EXPECT_EQ(Advance(Step(1000)), 28);
}

// SDL's disk driver writes what the output plays into a file.
TEST_F(McimotionFrames, SoundIsHeardOnlyInForwardPlayAtTheMoviesOwnSpeed) {
  const std::filesystem::path heard = dir_.path() / "heard.raw";
  ScopedEnvironment environment;
  environment.Set("SDL_AUDIODRIVER", "disk");
  environment.Set("SDL_DISKAUDIOFILE", heard.string());
  testmovie::Spec spec{64, 48, 40, 10, testmovie::Codec::kMjpeg};
  spec.tone = true;
  ASSERT_TRUE(Open(spec));
  host_->Put(kSoundEnabled, VT_I4, 1);
  host_->Put(kSpeed, VT_I4, 500);
  Call(kPlay);
  for (int frame = 1; frame <= 5; ++frame) ASSERT_EQ(Advance(Step(500)), frame);
  EXPECT_FALSE(std::filesystem::exists(heard)) << "half speed is silent";
  host_->Put(kSpeed, VT_I4, 1000);
  // The tone's samples reach the output as the frames around them are
  // read; the disk driver writes them in its own time.
  auto toneWritten = [&] {
    std::ifstream file(heard, std::ios::binary);
    for (int16_t sample = 0; file.read(reinterpret_cast<char*>(&sample), sizeof(sample));)
      if (sample > 1000) return true;
    return false;
  };
  // The frame already waited for comes at the old pace.
  ASSERT_EQ(Advance(Step(500)), 6);
  bool written = false;
  for (int frame = 7; frame < 40 && !written; ++frame) {
    ASSERT_EQ(Advance(Step(1000)), frame);
    written = toneWritten();
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!written && std::chrono::steady_clock::now() < deadline) {
    win32::test::PumpMessages();
    written = toneWritten();
  }
  EXPECT_TRUE(written) << "the tone at the movie's own speed";
}

}  // namespace mcimotion_frames_test
