/*
 * Decodes a whole file into memory, choosing the way by its first four bytes and not by its name.
 * MIDI is rendered block by block through a synthesiser made for the call; the rest goes through
 * libsndfile in chunks. Both ways replace the samples, channels and rate of the result.
 */
#include "sound/SoundFileDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "sound/MidiFile.h"
#include "sound/MidiFilePlayer.h"
#include "sound/MidiSynth.h"

namespace sound {

namespace {

struct SndFileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};

constexpr int kMidiRate = 48000;
// A tenth of a second, so the 30 tail blocks below come to three seconds.
constexpr int kMidiBlock = 4800;
// After the last event the notes ring out for at most this long.
constexpr int kMidiTailBlocks = 30;

bool StartsLikeMidi(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> start(4);
  in.read(reinterpret_cast<char*>(start.data()), 4);
  return in.gcount() == 4 && MidiFile::LooksLikeMidi(start);
}

bool Silent(const float* samples, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (samples[i] > 1e-4f || samples[i] < -1e-4f) return false;
  }
  return true;
}

// A MIDI file plays through the synthesiser, rendered ahead into frames.
FMOD_RESULT RenderMidiFile(const std::string& path, PcmData& pcm) {
  auto file = std::make_shared<MidiFile>();
  if (FMOD_RESULT result = file->Load(path); result != FMOD_OK) return result;
  MidiSynth synth(kMidiRate);
  if (!synth.Ready()) return FMOD_ERR_PLUGIN_MISSING;
  MidiFilePlayer player(file);
  // Synthesiser and player are both local and rendered on this thread, so no render pass can be
  // running when the player is destroyed.
  synth.SetPlayer(&player);
  player.Start(0);
  pcm.channels = 2;
  pcm.rate = kMidiRate;
  pcm.samples.clear();
  std::vector<float> block(2 * kMidiBlock);
  int tail = 0;
  while (tail < kMidiTailBlocks) {
    std::fill(block.begin(), block.end(), 0.0f);
    synth.RenderAdd(block.data(), kMidiBlock);
    pcm.samples.insert(pcm.samples.end(), block.begin(), block.end());
    // Tail blocks count only once the player has stopped; from then on the first silent block,
    // itself kept, ends the loop early.
    if (player.Playing()) continue;
    if (Silent(block.data(), block.size())) break;
    ++tail;
  }
  return FMOD_OK;
}

}  // namespace

FMOD_RESULT DecodeSoundFile(const std::string& path, PcmData& pcm) {
  std::error_code error;
  // The error_code form reports through its argument instead of throwing; a directory also counts
  // as not found.
  if (!std::filesystem::is_regular_file(path, error)) return FMOD_ERR_FILE_NOTFOUND;
  if (StartsLikeMidi(path)) return RenderMidiFile(path, pcm);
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
    // The count is in frames, so it is multiplied by the channels to get samples: 100 stereo
    // frames are 200 floats.
    const sf_count_t read = sf_readf_float(file.get(), chunk.data(), kChunkFrames);
    if (read < 0) return FMOD_ERR_FILE_BAD;
    pcm.samples.insert(pcm.samples.end(), chunk.begin(), chunk.begin() + read * info.channels);
    if (read < kChunkFrames) break;
  }
  // A short read may be the end or a failure; only the error state tells them apart.
  if (sf_error(file.get()) != SF_ERR_NO_ERROR) return FMOD_ERR_FILE_BAD;
  return FMOD_OK;
}

}  // namespace sound
