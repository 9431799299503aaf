// The samples of a generated stimulus sound: a click train, a continuous
// tone or tone bursts, in 16-bit stereo frames (left, right), with the right
// channel either a copy of the left one or the synchronisation square wave
// that the audio-video synchronisation sensor listens for.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace stim {

enum class RightChannel { SyncSquareWave = 1, CopyOfLeft = 2 };

struct ToneParameters {
  bool tonal = true;               // false: a click train
  uint32_t durationMs = 0;         // at most 65535
  float repetitionHz = 0.0f;       // 0: one continuous tone
  uint32_t toneHz = 0;
  RightChannel right = RightChannel::CopyOfLeft;
};

// Whether the parameters give a sound at `rate`: a duration that fits 16
// bits, a click train with 0 < repetition <= rate, bursts with repetition
// below rate / 2 (each period must hold at least one frame of tone and one
// of silence).
bool ToneParametersValid(const ToneParameters& p, unsigned rate);

// The frames of the sound, interleaved (2 samples a frame); nothing for
// invalid parameters.
std::optional<std::vector<int16_t>> SynthesizeTone(const ToneParameters& p, unsigned rate);

}  // namespace stim
