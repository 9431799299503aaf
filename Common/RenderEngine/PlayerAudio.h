// The sound of a media player: libvlc hands its decoded samples to the
// program as 16-bit stereo, which plays them through SDL2's audio output, as
// the program's other sounds go (SDL's dummy or disk driver in tests). The
// player's volume applies as the samples go out, so a change is heard at
// once however far libvlc decoded ahead. Made with the player, before it
// plays.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>

struct libvlc_media_player_t;

namespace qz {

class Player_audio {
 public:
  explicit Player_audio(libvlc_media_player_t* player);
  ~Player_audio();
  Player_audio(const Player_audio&) = delete;
  Player_audio& operator=(const Player_audio&) = delete;

  // Scales 16-bit samples by a volume of 0 to 1 (beyond that: 1).
  static void apply_volume(int16_t* samples, unsigned count, float volume);

 private:
  static int setup(void** self, char* format, unsigned* rate, unsigned* channels);
  static void cleanup(void* self);
  static void play(void* self, const void* samples, unsigned frames, int64_t pts);
  static void pause(void* self, int64_t pts);
  static void resume(void* self, int64_t pts);
  static void flush(void* self, int64_t pts);
  static void set_volume(void* self, float volume, bool mute);
  // SDL's audio thread asks for the next bytes.
  static void fill(void* self, uint8_t* stream, int length);
  void close_device();

  // SDL's device, opened for the stream's rate when libvlc sets it up.
  std::atomic<uint32_t> device_{0};
  std::atomic<float> volume_{1.0f};
  std::atomic<bool> mute_{false};
  std::mutex lock_;
  std::deque<int16_t> pending_;
};

}  // namespace qz
