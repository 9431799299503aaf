// Prompts by file name on SDL's dummy audio driver: played asynchronously or
// to their end, replaced, stopped, and refused when they cannot play.
#include "sound/PlaySound.h"

#include <gtest/gtest.h>

#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "sound/tests/SoundProbe.h"
#include "win32/Utf.h"

namespace {

using namespace sound_test;

TEST(PlaySound, PromptsPlayStopAndReplaceEachOther) {
  ScopedEnvironment env;
  env.Set("SDL_AUDIODRIVER", "dummy");
  TempDir dir;
  const std::u16string longPrompt = win32::FromUtf8((dir.path() / "long.wav").string());
  const std::u16string shortPrompt = win32::FromUtf8((dir.path() / "short.wav").string());
  WriteToneWav(win32::ToUtf8(longPrompt), 440.0, 48000, 48000 * 30);
  WriteToneWav(win32::ToUtf8(shortPrompt), 440.0, 48000, 2400);

  ASSERT_TRUE(PlaySound(longPrompt.c_str(), nullptr, SND_FILENAME | SND_ASYNC));
  // While it plays, a prompt that must not interrupt is refused.
  EXPECT_FALSE(PlaySound(shortPrompt.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NOSTOP));
  ASSERT_TRUE(PlaySound(nullptr, nullptr, 0));
  EXPECT_TRUE(PlaySound(shortPrompt.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NOSTOP));

  // A synchronous prompt replaces the one playing and returns once done.
  ASSERT_TRUE(PlaySound(longPrompt.c_str(), nullptr, SND_FILENAME | SND_ASYNC));
  ASSERT_TRUE(PlaySound(shortPrompt.c_str(), nullptr, SND_FILENAME | SND_SYNC));
  EXPECT_TRUE(PlaySound(shortPrompt.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NOSTOP));

  const std::u16string missing = win32::FromUtf8((dir.path() / "missing.wav").string());
  EXPECT_FALSE(PlaySound(missing.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT));
  PlaySound(nullptr, nullptr, 0);
}

}  // namespace
