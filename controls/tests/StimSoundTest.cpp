// The stimulus sounds sample for sample: the generated tones, bursts and
// click trains with both right-channel modes at the two rates, and the WAVE
// reader over files the test writes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>

#include "TempDir.h"
#include "com/Activation.h"
#include "controls/Stimulux/media/CStimSoundSystem.h"
#include "controls/Stimulux/media/CStimWaveReader.h"
#include "controls/Stimulux/media/StimToneSynth.h"
#include "sound/AudioDevice.h"
#include "win32/Utf.h"

namespace stimsound_test {

using stim::RightChannel;
using stim::ToneParameters;

// Interleaved 16-bit stereo, read one channel at a time: frame i has its left sample at 2i and its
// right one at 2i + 1. L and R do not check the index, so it has to stay below Count.
struct Frames {
  std::vector<int16_t> s;
  int16_t L(size_t i) const { return s[2 * i]; }
  int16_t R(size_t i) const { return s[2 * i + 1]; }
  size_t Count() const { return s.size() / 2; }
};

// A refused parameter set is recorded as a failure and comes back as zero frames, so a test that
// asserts Count stops there instead of indexing an empty vector.
Frames Make(ToneParameters p, unsigned rate) {
  auto samples = stim::SynthesizeTone(p, rate);
  EXPECT_TRUE(samples.has_value());
  return {samples.value_or(std::vector<int16_t>{})};
}

// A 1000 Hz tone; the leading true selects a tone, where the click tests pass false. Repetition 0
// means one unbroken tone, any larger value that many bursts a second.
ToneParameters Tone(uint32_t ms, float repetition = 0.0f, RightChannel right = RightChannel::CopyOfLeft) {
  return {true, ms, repetition, 1000, right};
}

// The left sample a tone has at phase x with gain g.
int16_t Expected(double g, int64_t x, unsigned rate, uint32_t hz = 1000) {
  // trunc cuts toward zero, so negative samples lose their fraction upward: frame 88 at 44100 Hz
  // and full gain is about -933.6 and becomes -933, where floor would give -934.
  return static_cast<int16_t>(std::trunc(std::sin(2 * std::numbers::pi * hz * x / rate) * g * 32767));
}

// The gain k frames into a ramp of h frames, a squared sine: 0 at k = 0, 0.5 at k = h / 2, 1 at k
// = h. k is not clamped, and past h the gain would fall again, so callers use 1.0 for the flat
// part.
double Ramp(int k, int h) {
  const double s = std::sin(std::numbers::pi * k / (2.0 * h));
  return s * s;
}

TEST(StimSound, ShortToneRampsOverATenthOfItsLengthAtBothEnds) {
  const Frames f = Make(Tone(20), 44100);
  ASSERT_EQ(f.Count(), 882u);
  // h = 88: rising over frames 0 to 88, falling over 793 to 881.
  EXPECT_EQ(f.L(44), Expected(Ramp(44, 88), 44, 44100));
  // Frame h is the first at full level: the ramp reaches 1 exactly here.
  EXPECT_EQ(f.L(88), Expected(1.0, 88, 44100));
  EXPECT_EQ(f.L(400), Expected(1.0, 400, 44100));
  EXPECT_EQ(f.L(793), Expected(1.0, 793, 44100));
  // The falling ramp counts back from the last frame: 881 - 800 = 81 steps of 88 remain, a gain of
  // about 0.98. At 793 the count is 88, which is still full level, and at 881 it is 0.
  EXPECT_EQ(f.L(800), Expected(Ramp(881 - 800, 88), 800, 44100));
  EXPECT_EQ(f.L(881), 0);
  for (size_t i : {1u, 100u, 881u}) EXPECT_EQ(f.R(i), f.L(i)) << i;
}

// At this length the ramp no longer grows with the tone: 20 ms is 882 frames at 44100 Hz and 441
// at 22050 Hz, where a tenth of the second would be 4410 and 2205.
TEST(StimSound, LongToneHasTwentyMillisecondRampsAndAFlatMiddle) {
  for (unsigned rate : {44100u, 22050u}) {
    const Frames f = Make(Tone(1000), rate);
    ASSERT_EQ(f.Count(), rate);
    const int h = static_cast<int>(rate / 1000.0 * 200) / 10;  // 882 or 441
    EXPECT_EQ(f.L(h / 2), Expected(Ramp(h / 2, h), h / 2, rate)) << rate;
    // The tone completes 20 whole cycles in h frames, so the sine is zero at h itself and would
    // match under any gain; ten frames on, the level counts.
    EXPECT_EQ(f.L(h + 10), Expected(1.0, h + 10, rate)) << rate;
    // Half a second is 500 whole cycles, again a zero crossing, so the check moves three frames
    // past it.
    EXPECT_EQ(f.L(rate / 2 + 3), Expected(1.0, rate / 2 + 3, rate)) << rate;
    // As far from the last frame as h / 2 is from the first: 44100 - 1 - 441 = 43658, which leaves
    // 441 steps of the falling ramp.
    const size_t late = rate - 1 - h / 2;
    EXPECT_EQ(f.L(late), Expected(Ramp(static_cast<int>(rate - 1 - late), h), late, rate)) << rate;
    EXPECT_EQ(f.L(rate - 1), 0) << rate;
  }
}

TEST(StimSound, AWindowShorterThanTenFramesHasNoRamps) {
  // 0.2 ms at 44100 Hz: 8 frames at full level from frame 1.
  const Frames f = Make({true, 0, 0.0f, 1000, RightChannel::CopyOfLeft}, 44100);
  // A duration of 0 is accepted and gives a sound without frames; Make would have failed had it
  // been refused.
  EXPECT_EQ(f.Count(), 0u);
  ToneParameters p = Tone(1);
  p.toneHz = 5000;
  // One millisecond at 8000 Hz is 8 frames, and a tenth of that truncates to 0, so there is no
  // ramp to divide by.
  const Frames g = Make(p, 8000);  // 8 frames
  ASSERT_EQ(g.Count(), 8u);
  // Frame 0 is left out because the sine is zero there at any gain. The frequency is passed on
  // since Expected otherwise assumes 1000 Hz.
  for (size_t i = 1; i < 8; ++i) EXPECT_EQ(g.L(i), Expected(1.0, i, 8000, 5000)) << i;
}

// The phase restarts with each burst instead of running on through the silence, so the second
// burst is compared with phases counted from its own first frame.
TEST(StimSound, BurstsStartAtPhaseZeroInEveryPeriod) {
  // 20 Hz: periods of 2205 frames, bursts of 1102 with ramps of 110.
  const Frames f = Make(Tone(500, 20.0f), 44100);
  EXPECT_EQ(f.L(55), Expected(Ramp(55, 110), 55, 44100));
  EXPECT_EQ(f.L(500), Expected(1.0, 500, 44100));
  EXPECT_EQ(f.L(1050), Expected(Ramp(1101 - 1050, 110), 1050, 44100));
  // 1102 is the first silent frame and 2204 the last one of the period; 2205 already belongs to
  // the next burst but is zero because that starts at phase 0.
  for (size_t i : {1102u, 1500u, 2204u, 2205u}) EXPECT_EQ(f.L(i), 0) << i;
  // The second burst: frame 2205 opens the period, phase 1 at frame 2206.
  EXPECT_EQ(f.L(2206 + 499), Expected(1.0, 500, 44100));
  EXPECT_EQ(f.L(2205 + 55), Expected(Ramp(55, 110), 55, 44100));
  // 5 Hz: bursts of 4410 frames take the 200 ms window (ramps of 882).
  const Frames g = Make(Tone(400, 5.0f), 44100);
  EXPECT_EQ(g.L(441), Expected(Ramp(441, 882), 441, 44100));
  EXPECT_EQ(g.L(2000), Expected(1.0, 2000, 44100));
  // The last frame of the burst has no ramp steps left, so the gain and the expected sample are 0.
  EXPECT_EQ(g.L(4409), Expected(Ramp(882 - 882, 882) + 0.0, 4409, 44100));
  EXPECT_EQ(g.L(5000), 0);
}

// A pulse covers frames 2 to 7 of a period at 44100 Hz and 2 to 4 at 22050 Hz, six frames against
// three. Every frame is compared, so a stray sample between pulses fails too.
TEST(StimSound, ClickTrainPulsesAtTheThirdFrameOfEachPeriod) {
  struct Case { unsigned rate; size_t period; size_t last; };
  for (const Case c : {Case{44100, 4410, 7}, Case{22050, 2205, 4}}) {
    const Frames f = Make({false, 1000, 10.0f, 0, RightChannel::CopyOfLeft}, c.rate);
    int pulses = 0;
    for (size_t i = 0; i < f.Count(); ++i) {
      const size_t at = i % c.period;
      EXPECT_EQ(f.L(i), at >= 2 && at <= c.last ? 32767 : 0) << c.rate << " " << i;
      if (at == 2) ++pulses;
    }
    EXPECT_EQ(pulses, 10);
  }
  // An incomplete last period has no pulse.
  const Frames g = Make({false, 150, 10.0f, 0, RightChannel::CopyOfLeft}, 44100);
  // 150 ms is 6615 frames, and the second period would run from 4410 to 8819. Its pulse would
  // begin at 4412 but is dropped because the period does not fit.
  EXPECT_EQ(g.L(4412), 0);
}

// The right channel alternates between full positive and full negative level every `half` frames,
// whatever the left channel does: the last frames checked lie in the silence after the second
// burst.
TEST(StimSound, SyncSquareWaveRunsThroughToneAndSilence) {
  struct Case { unsigned rate; int half; int ramp; };
  for (const Case c : {Case{44100, 110, 6}, Case{22050, 55, 3}}) {
    const Frames f = Make(Tone(100, 20.0f, RightChannel::SyncSquareWave), c.rate);
    const size_t n = f.Count();
    EXPECT_EQ(f.L(0), 0);
    EXPECT_EQ(f.R(0), 0);
    EXPECT_EQ(f.R(1), static_cast<int16_t>(std::trunc(32767 * 0.1))) << c.rate;
    // The opening rises by 1 / ramp a frame from 0.1: at 44100 Hz frame 2 has 0.1 + 1/6, which is
    // 8737. By frame ramp + 1 the sum would be 1.1, and the sample is held at 32767.
    EXPECT_EQ(f.R(2), static_cast<int16_t>(std::trunc(32767 * (0.1 + 1.0 / c.ramp)))) << c.rate;
    EXPECT_EQ(f.R(c.ramp + 1), 32767) << c.rate;
    EXPECT_EQ(f.R(c.half - 1), 32767) << c.rate;
    EXPECT_EQ(f.R(c.half), -32768) << c.rate;
    EXPECT_EQ(f.R(3 * c.half + 1), -32768) << c.rate;
    // The last four frames: 0.9, 0.6, 0.1 and 0 of the level there.
    const int16_t level = ((n - 4) / c.half) % 2 == 0 ? 32767 : -32768;
    // The closing fade scales one level, so no edge of the square wave may fall inside it. With
    // 4410 frames, 4406 / 110 and 4408 / 110 are both 40, an even half-period and thus positive.
    ASSERT_EQ(((n - 2) / c.half) % 2 == 0 ? 32767 : -32768, level) << "the test needs one level at the end";
    EXPECT_EQ(f.R(n - 4), static_cast<int16_t>(std::trunc(level * 0.9))) << c.rate;
    EXPECT_EQ(f.R(n - 3), static_cast<int16_t>(std::trunc(level * 0.6))) << c.rate;
    EXPECT_EQ(f.R(n - 2), static_cast<int16_t>(std::trunc(level * 0.1))) << c.rate;
    EXPECT_EQ(f.R(n - 1), 0) << c.rate;
  }
}

TEST(StimSound, ParametersOutsideTheLimitsBuildNoSound) {
  struct Case { ToneParameters p; bool valid; };
  const Case cases[] = {
      {Tone(65535), true},
      {Tone(65536), false},
      {{false, 100, 44100.0f, 0, RightChannel::CopyOfLeft}, true},
      {{false, 100, 44101.0f, 0, RightChannel::CopyOfLeft}, false},
      {{false, 100, 0.0f, 0, RightChannel::CopyOfLeft}, false},
      {Tone(100, 22049.0f), true},
      {Tone(100, 22050.0f), false},
      {Tone(100, -1.0f), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stim::ToneParametersValid(c.p, 44100), c.valid) << c.p.durationMs << " " << c.p.repetitionHz;
    // The synthesizer has to refuse exactly what the validity check refuses, by returning no
    // value.
    EXPECT_EQ(stim::SynthesizeTone(c.p, 44100).has_value(), c.valid);
  }
}

// A RIFF file from its parts.
std::vector<uint8_t> Riff(const std::string& form, const std::vector<std::pair<std::string, std::vector<uint8_t>>>& chunks,
                          uint32_t dataClaim = 0) {
  std::vector<uint8_t> body(form.begin(), form.end());
  auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) body.push_back((v >> (8 * i)) & 0xFF); };
  for (const auto& [id, bytes] : chunks) {
    body.insert(body.end(), id.begin(), id.end());
    // A dataClaim other than 0 replaces only the size written for the data chunk; the bytes and
    // the outer RIFF size stay true.
    put32(id == "data" && dataClaim != 0 ? dataClaim : static_cast<uint32_t>(bytes.size()));
    body.insert(body.end(), bytes.begin(), bytes.end());
    // Chunks start on even offsets, and the pad byte is not counted in the chunk's size: the
    // three-byte LIST chunk says 3 but takes up 4.
    if (bytes.size() % 2) body.push_back(0);
  }
  std::vector<uint8_t> file = {'R', 'I', 'F', 'F'};
  const auto size = static_cast<uint32_t>(body.size());
  for (int i = 0; i < 4; ++i) file.push_back((size >> (8 * i)) & 0xFF);
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

// A mono 16-bit format at 44100 Hz (0xAC44) with 88200 bytes a second. The last resize sets the
// case: 16 drops the extra-size field, 18 keeps it, 14 also cuts off the sample width. `extra` has
// to fit in one byte.
std::vector<uint8_t> Fmt(uint16_t tag, size_t bytes, uint16_t extra = 0) {
  std::vector<uint8_t> f = {static_cast<uint8_t>(tag), static_cast<uint8_t>(tag >> 8), 1, 0, 0x44, 0xAC, 0, 0,
                            0x88, 0x58, 1, 0, 2, 0, 16, 0};
  f.push_back(static_cast<uint8_t>(extra));
  f.push_back(0);
  for (int i = 0; i < extra; ++i) f.push_back(0xEE);
  f.resize(bytes);
  return f;
}

TEST(StimSound, WaveReaderTable) {
  const std::vector<uint8_t> data = {1, 2, 3, 4, 5, 6};
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    HRESULT result;
    DWORD size;
    uint16_t tag;
  };
  const Case cases[] = {
      {"pcm, 16-byte fmt", Riff("WAVE", {{"fmt ", Fmt(1, 16)}, {"data", data}}), S_OK, 6, 1},
      {"pcm, 18-byte fmt", Riff("WAVE", {{"fmt ", Fmt(1, 18)}, {"data", data}}), S_OK, 6, 1},
      {"14-byte fmt", Riff("WAVE", {{"fmt ", Fmt(1, 14)}, {"data", data}}), E_FAIL, 0, 0},
      {"not RIFF", [&] { auto f = Riff("WAVE", {{"fmt ", Fmt(1, 16)}, {"data", data}}); f[0] = 'X'; return f; }(),
       E_FAIL, 0, 0},
      {"not WAVE", Riff("AVI ", {{"fmt ", Fmt(1, 16)}, {"data", data}}), E_FAIL, 0, 0},
      {"no data", Riff("WAVE", {{"fmt ", Fmt(1, 16)}}), E_FAIL, 0, 0},
      {"not PCM", Riff("WAVE", {{"fmt ", Fmt(2, 22, 4)}, {"data", data}}), S_OK, 6, 2},
      {"chunk before fmt", Riff("WAVE", {{"LIST", {9, 9, 9}}, {"fmt ", Fmt(1, 16)}, {"data", data}}), S_OK, 6, 1},
      {"lying data size", Riff("WAVE", {{"fmt ", Fmt(1, 16)}, {"data", data}}, 100000), S_OK, 6, 1},
  };
  for (const Case& c : cases) {
    CStimWaveReader reader;
    EXPECT_EQ(reader.OpenBytes(c.file), c.result) << c.what;
    // After a failed open the size must be 0, and there is no format to look at, hence the skip
    // that follows.
    EXPECT_EQ(reader.GetSize(), c.size) << c.what;
    if (c.result != S_OK) continue;
    EXPECT_EQ(reader.Format()->wFormatTag, c.tag) << c.what;
    BYTE out[16] = {};
    DWORD read = 0;
    ASSERT_EQ(reader.Read(out, sizeof out, &read), S_OK);
    // Sixteen bytes are asked for and six arrive with S_OK. In the case that claims 100000 bytes
    // this also shows the size being cut to what the file holds.
    EXPECT_EQ(read, 6u) << c.what;
    EXPECT_EQ(std::memcmp(out, data.data(), 6), 0) << c.what;
  }
  CStimWaveReader nonPcm;
  ASSERT_EQ(nonPcm.OpenBytes(Riff("WAVE", {{"fmt ", Fmt(2, 22, 4)}, {"data", data}})), S_OK);
  EXPECT_EQ(nonPcm.Format()->cbSize, 4);
  EXPECT_EQ(nonPcm.ExtraFormatBytes().size(), 4u);
}

TEST(StimSound, WaveReaderReadsInPiecesAndFromTheStartAgain) {
  TempDir dir;
  const std::vector<uint8_t> data = {10, 20, 30, 40, 50};
  const std::vector<uint8_t> file = Riff("WAVE", {{"fmt ", Fmt(1, 16)}, {"data", data}});
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the reader opens it.
  std::ofstream(dir.path() / "w.wav", std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
  CStimWaveReader reader;
  ASSERT_EQ(reader.Open(win32::FromUtf8((dir.path() / "w.wav").string())), S_OK);
  BYTE out[4];
  DWORD read = 0;
  EXPECT_EQ(reader.Read(out, 3, &read), S_OK);
  EXPECT_EQ(read, 3u);
  EXPECT_EQ(reader.Read(out, 4, &read), S_OK);
  // Only 40 and 50 are left of the five bytes. The file's pad byte follows them and must not be
  // counted or returned.
  EXPECT_EQ(read, 2u);
  EXPECT_EQ(out[1], 50);
  EXPECT_EQ(reader.ResetFile(), S_OK);
  EXPECT_EQ(reader.Read(out, 1, &read), S_OK);
  EXPECT_EQ(out[0], 10);
  EXPECT_EQ(reader.Read(nullptr, 1, &read), E_INVALIDARG);
  reader.Close();
  // The same call gives a different error once closed: a null buffer on an open reader is an
  // invalid argument, a read after Close is a missing initialization.
  EXPECT_EQ(reader.Read(out, 1, &read), CO_E_NOTINITIALIZED);
  EXPECT_EQ(reader.Open(u"/no/such/file.wav"), E_FAIL);
}

TEST(StimSound, TheCodecIsAskedForByTheSensorsDeviceName) {
  struct Case {
    std::vector<std::string> devices;
    bool useCodec;
    HRESULT result;
  };
  // The codec may stand anywhere in the device list and may have more text behind its name, but
  // the lower-case spelling is not accepted. Without useCodec the names do not matter.
  const Case cases[] = {
      {{"Built-in Audio"}, true, E_FAIL},
      {{"Built-in Audio", "USB Audio CODEC  Analog Stereo"}, true, S_OK},
      {{"usb audio codec "}, true, E_FAIL},
      {{"Built-in Audio"}, false, S_OK},
  };
  for (const Case& c : cases) {
    sound::AudioDevice::SetOutputNamesForTesting(&c.devices);
    CStimSoundSystem system(true);
    EXPECT_EQ(system.Initialize(nullptr, DSSCL_PRIORITY, 2, 44100, 16, c.useCodec), c.result) << c.devices.back();
    EXPECT_EQ(system.Initialized(), c.result == S_OK);
  }
  // The override points into the local table, so it is taken back before that goes out of scope.
  sound::AudioDevice::SetOutputNamesForTesting(nullptr);
}

}  // namespace stimsound_test
