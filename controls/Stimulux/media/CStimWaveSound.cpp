/*
 * Converts the bytes of a PCM wave to float samples and keeps the reader they came from. Decode is
 * static and runs first; its result and the reader then go to the constructor, which passes the
 * samples on to the CStimSoundBuffer base.
 */
#include "controls/Stimulux/media/CStimWaveSound.h"

#include <vector>

CStimWaveSound::CStimWaveSound(FMOD::System* system, std::shared_ptr<const sound::PcmData> pcm,
                               std::unique_ptr<CStimWaveReader> reader)
    : CStimSoundBuffer(system, std::move(pcm)), reader_(std::move(reader)) {}

CStimWaveSound::~CStimWaveSound() {
  if (reader_) reader_->Close();
}

namespace {

float SampleAt(const uint8_t* p, int bytes) {
  // Each width is divided by half its range. One-byte samples are unsigned with silence at 128, so
  // 0 gives -1.0 and 192 gives 0.5; wider ones are signed, low byte first.
  switch (bytes) {
    case 1: return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 2: return static_cast<int16_t>(p[0] | p[1] << 8) / 32768.0f;
    // The three bytes fill the top of a 32-bit value, which puts their sign bit in place.
    case 3: return static_cast<int32_t>(static_cast<uint32_t>(p[0] << 8 | p[1] << 16 | p[2] << 24)) / 2147483648.0f;
    default:
      return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24) / 2147483648.0f;
  }
}

}  // namespace

std::shared_ptr<sound::PcmData> CStimWaveSound::Decode(CStimWaveReader& reader) {
  const WAVEFORMATEX* format = reader.Format();
  if (format == nullptr || format->wFormatTag != WAVE_FORMAT_PCM || format->nChannels == 0 ||
      format->nSamplesPerSec == 0)
    return nullptr;
  const int bytes = format->wBitsPerSample / 8;
  if (bytes < 1 || bytes > 4 || format->wBitsPerSample % 8 != 0) return nullptr;
  std::vector<uint8_t> data(reader.GetSize());
  DWORD read = 0;
  // Rewinds, so decoding starts at the first byte even if the reader was used before.
  reader.ResetFile();
  if (!data.empty() && reader.Read(data.data(), static_cast<DWORD>(data.size()), &read) != S_OK) return nullptr;
  const size_t frameBytes = static_cast<size_t>(bytes) * format->nChannels;
  auto pcm = std::make_shared<sound::PcmData>();
  pcm->channels = format->nChannels;
  pcm->rate = static_cast<int>(format->nSamplesPerSec);
  // An incomplete last frame is dropped: 10 bytes of 16-bit stereo give 10 / 4 = 2 frames.
  const size_t frames = read / frameBytes;
  pcm->samples.reserve(frames * format->nChannels);
  for (size_t i = 0; i < frames * format->nChannels; ++i) pcm->samples.push_back(SampleAt(&data[i * bytes], bytes));
  return pcm;
}
