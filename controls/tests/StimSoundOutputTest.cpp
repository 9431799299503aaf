// The stimulus control's sounds mixed into memory: the previews of
// generated sounds, Stop with a preview, the check that the USB audio codec
// is still there on a set device list, and one control on SDL's dummy
// audio driver.
#include "StimuluxHost.h"
#include "sound/AudioDevice.h"
#include "win32/Window.h"

namespace stimulux_test {

using StimSoundOutput = StimuluxTest;

constexpr int kMixRate = 48000;

std::vector<float> Left(IStimuluxProbe* probe, int frames) {
  std::vector<float> out(2 * static_cast<size_t>(frames));
  probe->Mix(out.data(), static_cast<UINT>(frames));
  std::vector<float> left(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) left[i] = out[2 * static_cast<size_t>(i)];
  return left;
}

double Rms(const std::vector<float>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

TEST_F(StimSoundOutput, GeneratedSoundPreviews) {
  // 1 s of each: a click train at 10 Hz, a tone (its repetition ignored),
  // bursts at 5 Hz (100 ms of tone, 100 ms of silence), and nothing.
  EXPECT_EQ(stim_->PlayGeneratedSound(1, 0.0f, 1000.0f, 10.0f), S_OK);
  std::vector<float> clicks = Left(probe_, kMixRate);
  EXPECT_GT(*std::max_element(clicks.begin(), clicks.end()), 0.9f);
  EXPECT_LT(Rms(clicks, 0, clicks.size()), 0.15);
  // The pulse of the second period starts 100 ms in.
  EXPECT_LT(Rms(clicks, 4700, 4795), 0.01);
  EXPECT_GT(Rms(clicks, 4800, 4812), 0.3);

  EXPECT_EQ(stim_->PlayGeneratedSound(2, 1000.0f, 1000.0f, 5.0f), S_OK);
  std::vector<float> tone = Left(probe_, kMixRate);
  EXPECT_NEAR(Rms(tone, 12000, 36000), 0.707, 0.02);

  EXPECT_EQ(stim_->PlayGeneratedSound(3, 1000.0f, 1000.0f, 5.0f), S_OK);
  std::vector<float> bursts = Left(probe_, kMixRate);
  EXPECT_GT(Rms(bursts, 2400, 2400 + 2400), 0.3);
  EXPECT_LT(Rms(bursts, 5300, 9300), 0.01);
  EXPECT_GT(Rms(bursts, 12000, 14000), 0.3);

  EXPECT_EQ(stim_->PlayGeneratedSound(4, 1000.0f, 1000.0f, 0.0f), S_OK);
  EXPECT_LT(Rms(Left(probe_, 4800), 0, 4800), 1e-6);
  // Bursts need a repetition below half the rate.
  EXPECT_EQ(stim_->PlayGeneratedSound(3, 1000.0f, 1000.0f, 22050.0f), S_FALSE);
}

TEST_F(StimSoundOutput, StopStopsOnlyThePreviewWhileAProtocolRuns) {
  SetAllPictures();
  SetSlot(1, 1, 0.2f);
  ASSERT_EQ(stim_->Play(), S_OK);
  const LONG startUp = NextPark();
  EXPECT_EQ(stim_->PlayGeneratedSound(2, 1000.0f, 2000.0f, 0.0f), S_OK);
  EXPECT_GT(Rms(Left(probe_, 9600), 4800, 9600), 0.3);
  EXPECT_EQ(stim_->Stop(), S_OK);
  EXPECT_LT(Rms(Left(probe_, 4800), 0, 4800), 1e-6);
  BOOL waiting = FALSE;
  LONG until = 0;
  probe_->ProtocolWait(&waiting, &until);
  EXPECT_TRUE(waiting);
  EXPECT_EQ(until, startUp);
}

TEST_F(StimSoundOutput, WaveFilesAreCheckedAndPlayed) {
  // 0.1 s of a constant level, 16-bit mono at 44100 Hz.
  std::vector<uint8_t> wave = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                               1,   0,   1,   0,   0x44, 0xAC, 0, 0, 0x88, 0x58, 1, 0, 2, 0, 16, 0,
                               'd', 'a', 't', 'a'};
  const uint32_t bytes = 2 * 4410;
  for (int i = 0; i < 4; ++i) wave.push_back(static_cast<uint8_t>(bytes >> (8 * i)));
  for (uint32_t i = 0; i < bytes / 2; ++i) {
    wave.push_back(0x00);
    wave.push_back(0x40);
  }
  const uint32_t riff = static_cast<uint32_t>(wave.size() - 8);
  for (int i = 0; i < 4; ++i) wave[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
  std::ofstream(dir_.path() / "level.wav", std::ios::binary).write(reinterpret_cast<const char*>(wave.data()),
                                                                   static_cast<std::streamsize>(wave.size()));
  std::ofstream(dir_.path() / "text.wav") << "not a wave";

  struct Case {
    std::u16string name;
    VARIANT_BOOL valid;
  };
  for (const Case& c : {Case{dir_.File("level.wav"), 1}, Case{dir_.File("text.wav"), 0},
                        Case{dir_.File("missing.wav"), 0}, Case{std::u16string(260, u'a'), 0}}) {
    VARIANT_BOOL valid = -5;
    _bstr_t name(c.name.c_str());
    EXPECT_EQ(stim_->ValidateWaveFile(name, &valid), S_OK);
    EXPECT_EQ(valid, c.valid) << c.name.size();
  }

  // A slot of audio type 0 plays its wave at its onset.
  SetAllPictures();
  VARIANT_BOOL loaded = 0;
  _bstr_t name(dir_.File("level.wav").c_str());
  EXPECT_EQ(stim_->SetAudioFileName(1, name, &loaded), S_OK);
  EXPECT_EQ(loaded, 1);
  SetSlot(1, 2, 0.05f);
  stim_->put_GeneratedSound(1, 0, 0.0f, 0.0f, 0.0f);
  stim_->put_DelayPeriod(1.0f);
  ASSERT_EQ(stim_->Play(), S_OK);
  const std::vector<Frame> frames = Drive({{true, false, 1.0f, 0.0f}});
  ASSERT_GE(frames.size(), 2u);
  EXPECT_TRUE(frames[0].sound);
  EXPECT_FALSE(frames.back().sound);
  // A wave that cannot be loaded leaves the control not ready.
  stim_->Stop();
  _bstr_t text(dir_.File("text.wav").c_str());
  EXPECT_EQ(stim_->SetAudioFileName(2, text, &loaded), S_FALSE);
  EXPECT_EQ(loaded, 0);
}

class StimSoundCodec : public StimuluxTest {
 protected:
  void SetUp() override {
    const std::vector<std::string> devices = {"Built-in Audio", "USB Audio CODEC  Analog Stereo"};
    sound::AudioDevice::SetOutputNamesForTesting(&devices);
    StimuluxTest::SetUp();
  }
  void TearDown() override {
    StimuluxTest::TearDown();
    sound::AudioDevice::SetOutputNamesForTesting(nullptr);
  }
};

TEST_F(StimSoundCodec, AnUnpluggedCodecLeavesFullScreenAndDropsTheSounds) {
  SetAllPictures();
  VARIANT_BOOL result = 0;
  ASSERT_EQ(stim_->SetFullScreenMode(-1, &result), S_OK);
  ASSERT_NE(FindWindow(u"Stim Window", u"Stim Window"), nullptr);
  // The preview carries the synchronisation square wave only in a slot's
  // sound: this one copies its left channel, and starts the check.
  EXPECT_EQ(stim_->PlayGeneratedSound(2, 1000.0f, 3000.0f, 0.0f), S_OK);
  const std::vector<std::string> unplugged = {"Built-in Audio"};
  sound::AudioDevice::SetOutputNamesForTesting(&unplugged);
  const UINT lost = RegisterWindowMessage(u"QZR_AVSYNC_NOT_CONNECTED");
  int told = 0;
  for (int second = 0; second < 3; ++second) {
    clock_.Advance(std::chrono::milliseconds(1000));
    for (int i = 0; i < 20; ++i) {
      MSG msg;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == lost) ++told;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  EXPECT_EQ(FindWindow(u"Stim Window", u"Stim Window"), nullptr);
  // Posted to each top-level window of the process once: the host's
  // dialog is one of them.
  EXPECT_GE(told, 1);
  const int once = told;
  clock_.Advance(std::chrono::milliseconds(3000));
  win32::test::PumpMessages();
  EXPECT_EQ(told, once);
  std::vector<float> out(2 * 4800);
  EXPECT_EQ(probe_->Mix(out.data(), 4800), S_FALSE);
  VARIANT_BOOL done = 0;
  EXPECT_EQ(stim_->ReinitDirectSound(0, &done), S_OK);
  EXPECT_EQ(done, 1);
}

// With a real output: SDL's dummy driver.
TEST(StimSoundDevice, PlaysOnTheDummyDriver) {
  ScopedEnvironment environment;
  environment.Set("SDL_AUDIODRIVER", "dummy");
  ASSERT_GE(controls_test::RegisterControls(), 1);
  CControlHost host(kStimulux, SIZE{200, 100});
  ASSERT_TRUE(host.Created());
  CComQIPtr<IQZStimulux2> stim(host.Control()->GetControlSite()->Dispatch());
  ASSERT_TRUE(stim);
  SHORT error = -1;
  stim->GetDirectXError(&error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(stim->PlayGeneratedSound(2, 440.0f, 200.0f, 0.0f), S_OK);
  EXPECT_EQ(stim->Stop(), S_OK);
}

}  // namespace stimulux_test
