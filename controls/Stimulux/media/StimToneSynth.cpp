#include "controls/Stimulux/media/StimToneSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace stim {

namespace {

constexpr double kFull = 32767.0;

// The envelope of a tone: flat, with sin² ramps of a tenth of its length
// at both ends once it holds ten frames or more.
struct Envelope {
  std::vector<double> w;
  int64_t rampEnd = 0;     // the first frame at full level
  int64_t fadeStart = 0;   // the last frame at full level before the fade

  double At(int64_t i) const { return i >= 0 && i < static_cast<int64_t>(w.size()) ? w[i] : 1.0; }
};

Envelope MakeEnvelope(int64_t length) {
  Envelope e;
  e.w.assign(static_cast<size_t>(std::max<int64_t>(length, 0)), 1.0);
  const int64_t h = length / 10;
  if (h > 0) {
    e.w.front() = 0.0;
    e.w.back() = 0.0;
    for (int64_t k = 1; k < h; ++k) {
      const double s = std::sin(std::numbers::pi * static_cast<double>(k) / (2.0 * static_cast<double>(h)));
      e.w[k] *= s * s;
      e.w[length - 1 - k] *= s * s;
    }
  }
  for (int64_t i = 0; i < length; ++i) {
    if (e.w[i] == 1.0) {
      e.rampEnd = i;
      break;
    }
  }
  for (int64_t i = 0; i + 1 < length; ++i) {
    if (e.w[i] == 1.0 && e.w[i + 1] < 1.0) {
      e.fadeStart = i;
      break;
    }
  }
  return e;
}

// The burst (or the whole tone) while shorter than 50 ms, else 200 ms.
int64_t EnvelopeLength(const ToneParameters& p, unsigned rate, int64_t frames) {
  const auto longWindow = static_cast<int64_t>(static_cast<double>(rate) / 1000.0 * 200.0);
  const int64_t twentieth = rate / 20;
  if (p.repetitionHz != 0.0f) {
    const auto half = static_cast<int64_t>(static_cast<float>(rate) / p.repetitionHz / 2.0f);
    return half >= twentieth ? longWindow : half;
  }
  return frames < twentieth ? frames : longWindow;
}

int16_t ToneSample(double gain, int64_t phase, uint32_t toneHz, unsigned rate) {
  const double value = std::sin(2.0 * std::numbers::pi * toneHz * static_cast<double>(phase) / rate) * gain * kFull;
  return static_cast<int16_t>(std::trunc(value));
}

void ContinuousTone(const ToneParameters& p, unsigned rate, int64_t frames, const Envelope& e, int16_t* left) {
  const auto length = static_cast<int64_t>(e.w.size());
  const int64_t fadeFrom = e.fadeStart - length + frames;
  int64_t m = 0;
  for (int64_t i = 0; i < frames; ++i) {
    double gain = 1.0;
    if (i <= e.rampEnd) gain = e.At(i);
    else if (i >= fadeFrom) gain = e.At(e.fadeStart + m++);
    left[2 * i] = ToneSample(gain, i, p.toneHz, rate);
  }
}

// Every burst starts at phase 0; the frame that opens a new period is silent.
void ToneBursts(const ToneParameters& p, unsigned rate, int64_t frames, const Envelope& e, int16_t* left) {
  const auto length = static_cast<int64_t>(e.w.size());
  const float rateF = static_cast<float>(rate);
  const auto burst = static_cast<int64_t>(rateF / (2.0f * p.repetitionHz));
  const float period = rateF / p.repetitionHz;
  const int64_t fadeFrom = burst - length + e.fadeStart;
  int64_t j = 0;
  int64_t m = 0;
  for (int64_t i = 0; i < frames; ++i) {
    if (j < burst) {
      double gain = 1.0;
      if (j <= e.rampEnd) gain = e.At(length > 0 ? j % length : 0);
      else if (j >= fadeFrom) gain = e.At(e.fadeStart + m++);
      left[2 * i] = ToneSample(gain, j, p.toneHz, rate);
      ++j;
    } else if (static_cast<float>(j) < period) {
      ++j;
    } else {
      m = 0;
      j = 1;
    }
  }
}

// Pulses of a few frames from the third frame of each period; an incomplete
// last period has none.
void ClickTrain(const ToneParameters& p, unsigned rate, int64_t frames, int16_t* left) {
  const auto period = static_cast<int64_t>(static_cast<float>(rate) / p.repetitionHz);
  const int64_t pulseEnd = 150 / (1000000 / rate) + 1;
  const int64_t complete = period > 0 ? frames / period * period : 0;
  for (int64_t i = 0; i < complete; ++i) {
    const int64_t at = i % period;
    if (at >= 2 && at <= pulseEnd) left[2 * i] = 32767;
  }
}

void RightChannelOf(const ToneParameters& p, unsigned rate, int64_t frames, int16_t* samples) {
  const int64_t halfPeriod = std::max<int64_t>((static_cast<int64_t>(rate * 0.005)) / 2, 1);
  for (int64_t i = 0; i < frames; ++i) {
    if (p.right == RightChannel::CopyOfLeft) samples[2 * i + 1] = samples[2 * i];
    else samples[2 * i + 1] = (i / halfPeriod) % 2 == 0 ? 32767 : -32768;
  }
}

void Scale(int16_t& sample, double gain) { sample = static_cast<int16_t>(std::trunc(sample * gain)); }

// Frame 0 silent; the square wave rises over its first frames and falls over
// its last four, so the sensor sees no click at either end.
void Finish(const ToneParameters& p, unsigned rate, int64_t frames, int16_t* samples) {
  if (frames == 0) return;
  samples[0] = samples[1] = 0;
  if (p.right != RightChannel::SyncSquareWave) return;
  const int64_t n = 3 * (rate / 22050);
  for (int64_t k = 1; k <= n && k < frames; ++k)
    Scale(samples[2 * k + 1], std::min(1.0, 0.1 + static_cast<double>(k - 1) / static_cast<double>(n)));
  const double endGains[] = {0.9, 0.6, 0.1};
  for (int k = 0; k < 3; ++k) {
    const int64_t frame = frames - 4 + k;
    if (frame >= 0) Scale(samples[2 * frame + 1], endGains[k]);
  }
  samples[2 * (frames - 1) + 1] = 0;
}

}  // namespace

bool ToneParametersValid(const ToneParameters& p, unsigned rate) {
  if (p.durationMs > 65535 || rate == 0) return false;
  const float r = static_cast<float>(rate);
  if (!p.tonal) return p.repetitionHz > 0.0f && p.repetitionHz <= r;
  return p.repetitionHz == 0.0f || (p.repetitionHz > 0.0f && p.repetitionHz < r / 2.0f);
}

std::optional<std::vector<int16_t>> SynthesizeTone(const ToneParameters& p, unsigned rate) {
  if (!ToneParametersValid(p, rate)) return std::nullopt;
  const auto frames = static_cast<int64_t>(static_cast<uint64_t>(p.durationMs) * rate / 1000);
  std::vector<int16_t> samples(static_cast<size_t>(2 * frames), 0);
  int16_t* data = samples.data();
  if (p.tonal) {
    const Envelope envelope = MakeEnvelope(EnvelopeLength(p, rate, frames));
    if (p.repetitionHz == 0.0f) ContinuousTone(p, rate, frames, envelope, data);
    else ToneBursts(p, rate, frames, envelope, data);
  } else {
    ClickTrain(p, rate, frames, data);
  }
  RightChannelOf(p, rate, frames, data);
  Finish(p, rate, frames, data);
  return samples;
}

}  // namespace stim
