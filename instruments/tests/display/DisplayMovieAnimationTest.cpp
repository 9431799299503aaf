// The animation instrument on the real video animation control, on a
// private X server: a channel above the threshold plays the movie forward,
// one below it backward, and the frames on the screen run up and then
// down one by one, with no jump where the direction turns.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "DisplayAnimationScreen.h"
#include "NumberedMovie.h"
#include "ProgramControls.h"
#include "display/ScreenCapture.h"
#include "instruments/CAVIInstrument.h"
#include "instruments/InstrumentRows.h"
#include "win32/Message.h"

namespace {

class DisplayMovieAnimation : public DisplayAnimationScreen {
 protected:
  // The frame number the screen shows inside the rectangle; -1 while it
  // shows none.
  static int ShownIn(const CRect& movie) {
    display::FlushDisplay();
    const display::ScreenCapture capture = display::ScreenCapture::Take();
    const int number = testmovie::ReadNumber([&](double fx, double fy) {
      const COLORREF c = capture.At(movie.left + static_cast<int>(fx * movie.Width()),
                                    movie.top + static_cast<int>(fy * movie.Height()));
      return (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
    });
    return number;
  }
};

TEST_F(DisplayMovieAnimation, AboveTheThresholdItPlaysForwardAndBelowItBackwardWithoutAJump) {
  const auto folder = dir.path() / "AVI" / "Linear";
  std::filesystem::create_directories(folder);
  // Five frames a second: the screen is read between frames. A busy
  // machine may hold the reading back for frames' time without the player
  // having skipped one, so a step is judged against the time between the
  // two readings.
  constexpr int kFramesPerSecond = 5;
  ASSERT_TRUE(testmovie::WriteMovie((folder / "count.avi").string(),
                                    {64, 48, 80, kFramesPerSecond, testmovie::Codec::kMpeg4}));
  auto* animation = ShowAnimation(CAVIInstrument::kVideoType, [](CRecAVIAnimation& r) {
    r.FileName = u"count.avi";
    r.Category = 3;
    r.ShowScale = FALSE;
    r.Stretch = TRUE;
  });
  ASSERT_NE(animation, nullptr);
  ASSERT_NE(animation->m_player, nullptr);
  ASSERT_EQ(animation->m_numberOfFrames, 80);
  animation->m_mode = 0;
  animation->m_playBothWays = true;
  animation->m_threshold1 = 50.0;
  animation->ResetDisplay();
  animation->StartDisplay();
  CRect movie;
  animation->m_player->GetWindowRect(&movie);
  movie.DeflateRect(2, 2);

  // Frames as the screen shows them, each change once, with the time of
  // the reading before it (which still showed the previous frame) and its own.
  struct Reading {
    std::chrono::steady_clock::time_point before, at;
  };
  std::vector<int> seen;
  std::vector<Reading> readings;
  std::chrono::steady_clock::time_point lastReading;
  auto watchUntil = [&](const std::function<bool(int)>& done) {
    return win32::PumpMessagesUntil(
        [&] {
          const int shown = ShownIn(movie);
          const auto now = std::chrono::steady_clock::now();
          if (shown >= 0 && (seen.empty() || seen.back() != shown)) {
            seen.push_back(shown);
            readings.push_back({lastReading, now});
          }
          lastReading = now;
          return !seen.empty() && done(seen.back());
        },
        20000);
  };
  Deliver(*animation, {60.0f});
  ASSERT_TRUE(watchUntil([](int frame) { return frame >= 12; })) << "forward: " << testing::PrintToString(seen);
  const size_t turned = seen.size();
  Deliver(*animation, {40.0f});
  ASSERT_TRUE(watchUntil([](int frame) { return frame <= 4; })) << "backward below it";
  std::filesystem::create_directories(AURELON_RENDER_DIR);
  display::ScreenCapture::Take().SavePng(std::filesystem::path(AURELON_RENDER_DIR) / "movie-animation-backward.png");

  // The turn comes at the highest frame: the last forward frames the
  // window was painting when the channel fell may still reach the screen.
  const size_t top = std::max_element(seen.begin(), seen.end()) - seen.begin();
  EXPECT_GE(top + 2, turned) << testing::PrintToString(seen);
  EXPECT_LE(top, turned + 1) << testing::PrintToString(seen);
  for (size_t i = 1; i < seen.size(); ++i) {
    const int step = seen[i] - seen[i - 1];
    if (i <= top) {
      EXPECT_GT(step, 0) << "forward at " << i << ": " << testing::PrintToString(seen);
    } else {
      EXPECT_LT(step, 0) << "backward at " << i << ": " << testing::PrintToString(seen);
    }
    // The frames the player can have shown between the last reading of the
    // previous frame and this one, and one more it may have begun.
    const auto between = readings[i].at - readings[i].before;
    const int playable = 2 + static_cast<int>(between * kFramesPerSecond / std::chrono::seconds(1));
    EXPECT_LE(std::abs(step), playable) << "a jump from frame " << seen[i - 1] << " to " << seen[i] << " in "
                                        << std::chrono::duration_cast<std::chrono::milliseconds>(between).count()
                                        << " ms";
  }
}

}  // namespace
