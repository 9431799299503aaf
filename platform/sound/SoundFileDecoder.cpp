#include "sound/SoundFileDecoder.h"

#include <sndfile.h>

#include <filesystem>
#include <memory>

namespace sound {

namespace {

struct SndFileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};

}  // namespace

FMOD_RESULT DecodeSoundFile(const std::string& path, PcmData& pcm) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return FMOD_ERR_FILE_NOTFOUND;
  SF_INFO info{};
  std::unique_ptr<SNDFILE, SndFileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file || info.channels <= 0 || info.samplerate <= 0) return FMOD_ERR_FORMAT;
  pcm.channels = info.channels;
  pcm.rate = info.samplerate;
  pcm.samples.clear();
  // Some formats (MP3) know their length only roughly: read until the end.
  constexpr sf_count_t kChunkFrames = 16384;
  std::vector<float> chunk(static_cast<size_t>(kChunkFrames * info.channels));
  for (;;) {
    const sf_count_t read = sf_readf_float(file.get(), chunk.data(), kChunkFrames);
    if (read < 0) return FMOD_ERR_FILE_BAD;
    pcm.samples.insert(pcm.samples.end(), chunk.begin(), chunk.begin() + read * info.channels);
    if (read < kChunkFrames) break;
  }
  if (sf_error(file.get()) != SF_ERR_NO_ERROR) return FMOD_ERR_FILE_BAD;
  return FMOD_OK;
}

}  // namespace sound
