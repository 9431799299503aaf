// The real SDL2 output: the dummy driver pulls the mix on its own thread,
// the disk driver's file holds what was mixed, and a driver that cannot
// open answers that no output device exists.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "sound/tests/SoundProbe.h"

namespace {

using namespace sound_test;
using namespace std::chrono_literals;

int g_endCalls = 0;

FMOD_RESULT CountEnd(FMOD_CHANNEL*, FMOD_CHANNEL_CALLBACKTYPE, void*, void*) {
  ++g_endCalls;
  return FMOD_OK;
}

// Hands the system back even when init fails, so that a test can go on to use it and must release
// it.
FMOD::System* OpenSystem(FMOD_RESULT& result) {
  FMOD::System* system = nullptr;
  FMOD_System_Create(&system);
  result = system->init(150, FMOD_INIT_NORMAL, nullptr);
  return system;
}

TEST(AudioDevice, DummyDriverPlaysASoundToItsEnd) {
  ScopedEnvironment env;
  // The driver has to be chosen before OpenSystem, whose init opens the output.
  env.Set("SDL_AUDIODRIVER", "dummy");
  TempDir dir;
  const std::string path = (dir.path() / "beep.wav").string();
  WriteToneWav(path, 880.0, 48000, 2400);
  FMOD_RESULT result = FMOD_ERR_INTERNAL;
  FMOD::System* system = OpenSystem(result);
  ASSERT_EQ(result, FMOD_OK);
  FMOD::Sound* sound = nullptr;
  ASSERT_EQ(system->createStream(path.c_str(), FMOD_SOFTWARE, nullptr, &sound), FMOD_OK);
  FMOD::Channel* channel = nullptr;
  ASSERT_EQ(system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel), FMOD_OK);
  channel->setCallback(&CountEnd);
  // The counter is global, so it is cleared here to keep an earlier run out of this count.
  g_endCalls = 0;
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  // The deadline turns a missing end callback into a failed expectation instead of a test that
  // hangs.
  while (g_endCalls == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);
    system->update();
  }
  EXPECT_EQ(g_endCalls, 1);
  system->release();
}

// The tones are panned fully apart, so each side of the file should hold one frequency and none of
// the other. This checks the whole way from oscillator through pan gains to the samples written.
TEST(AudioDevice, DiskDriverFileHoldsTheBinauralPair) {
  TempDir dir;
  const std::string file = (dir.path() / "out.raw").string();
  ScopedEnvironment env;
  env.Set("SDL_AUDIODRIVER", "disk");
  env.Set("SDL_DISKAUDIOFILE", file);
  // Starts as an error so that the assertion holds only if init really answered FMOD_OK.
  FMOD_RESULT result = FMOD_ERR_INTERNAL;
  FMOD::System* system = OpenSystem(result);
  ASSERT_EQ(result, FMOD_OK);
  PlayTone(system, 300.0f, -1.0f);
  PlayTone(system, 306.0f, 1.0f);
  // The disk driver writes in real time, and a loaded machine may start the
  // tones a little after the file: wait for two seconds and look at the
  // second one.
  constexpr uintmax_t kSecondBytes = static_cast<uintmax_t>(kRate) * 8;
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (std::chrono::steady_clock::now() < deadline) {
    std::error_code ignored;
    // Multiplying before dividing keeps this in whole numbers: 2.1 seconds, a little more than the
    // end of the part read below.
    if (std::filesystem::file_size(file, ignored) > kSecondBytes * 21 / 10) break;
    std::this_thread::sleep_for(20ms);
  }
  system->release();

  std::ifstream in(file, std::ios::binary);
  // Skips the first second; the buffer then takes exactly one second of stereo floats.
  in.seekg(static_cast<std::streamoff>(kSecondBytes));
  std::vector<float> out(2 * static_cast<size_t>(kRate));
  in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size() * sizeof(float)));
  ASSERT_EQ(in.gcount(), static_cast<std::streamsize>(out.size() * sizeof(float)));
  // One second holds a whole number of cycles of both tones, 300 and 306, so they can be told
  // apart exactly although they lie only 6 Hz from each other.
  EXPECT_DOUBLE_EQ(PeakFrequency(Side(out, 0)), 300.0);
  EXPECT_DOUBLE_EQ(PeakFrequency(Side(out, 1)), 306.0);
  // The peak alone would not show a faint leak of the right tone into the left side.
  EXPECT_LT(AmplitudeAt(Side(out, 0), 306.0), 1e-4);
}

TEST(AudioDevice, NoOutputDeviceAnswersItsCode) {
  ScopedEnvironment env;
  env.Set("SDL_AUDIODRIVER", "no-such-driver");
  // Starts as FMOD_OK, the opposite of what is expected, so an init that wrote nothing would fail
  // the test.
  FMOD_RESULT result = FMOD_OK;
  FMOD::System* system = OpenSystem(result);
  EXPECT_EQ(result, FMOD_ERR_OUTPUT_INIT);
  FMOD::Channel* channel = nullptr;
  FMOD::DSP* dsp = nullptr;
  // An oscillator is made on the system whose init failed, so that playDSP has something to
  // refuse.
  system->createDSPByType(FMOD_DSP_TYPE_OSCILLATOR, &dsp);
  EXPECT_EQ(system->playDSP(FMOD_CHANNEL_FREE, dsp, true, &channel), FMOD_ERR_UNINITIALIZED);
  system->release();
}

TEST(AudioDevice, ListsOutputsByName) {
  ScopedEnvironment env;
  env.Set("SDL_AUDIODRIVER", "disk");
  FMOD::System* system = nullptr;
  // No init follows: the outputs are listed on a system that has only been created.
  FMOD_System_Create(&system);
  // A count left unwritten would stay at -1 and fail the check for at least one output.
  int count = -1;
  ASSERT_EQ(system->getNumDrivers(&count), FMOD_OK);
  ASSERT_GE(count, 1);
  char name[256] = {};
  ASSERT_EQ(system->getDriverInfo(0, name, sizeof name), FMOD_OK);
  EXPECT_GT(std::strlen(name), 0u);
  // Valid indices run from 0 to count - 1, so count itself is the first one out of range.
  EXPECT_EQ(system->getDriverInfo(count, name, sizeof name), FMOD_ERR_INVALID_PARAM);
  system->release();
}

}  // namespace
