/*
 * Carries samples from libvlc's callbacks to SDL's audio callback through one queue. play()
 * appends to pending_ and fill() removes from its front, both under lock_, while device_, volume_
 * and mute_ are atomics because different threads touch them. setup() opens the device at the
 * stream's rate, and cleanup() or the destructor closes it.
 */
#include "RenderEngine/PlayerAudio.h"

#include <SDL2/SDL.h>
#include <vlc/vlc.h>

#include "sound/SdlForeignThread.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qz {

namespace {

constexpr unsigned kChannels = 2;

}  // namespace

Player_audio::Player_audio(libvlc_media_player_t* player) {
  libvlc_audio_set_callbacks(player, &Player_audio::play, &Player_audio::pause, &Player_audio::resume,
                             &Player_audio::flush, nullptr, this);
  libvlc_audio_set_volume_callback(player, &Player_audio::set_volume);
  libvlc_audio_set_format_callbacks(player, &Player_audio::setup, &Player_audio::cleanup);
}

Player_audio::~Player_audio() { close_device(); }

void Player_audio::apply_volume(int16_t* samples, unsigned count, float volume) {
  const float gain = std::clamp(volume, 0.0f, 1.0f);
  if (gain == 1.0f) return;
  // Rounds halves away from zero: at a gain of 0.5, 101 becomes 51 and -101 becomes -51.
  for (unsigned i = 0; i < count; ++i) samples[i] = static_cast<int16_t>(std::lround(samples[i] * gain));
}

int Player_audio::setup(void** self, char* format, unsigned* rate, unsigned* channels) {
  // libvlc calls back on threads of its own, which SDL did not start.
  const sound::SdlForeignThread call;
  auto* audio = static_cast<Player_audio*>(*self);
  std::memcpy(format, "S16N", 4);
  *channels = kChannels;
  // A second setup without a cleanup between would otherwise lose the old device's id and leave it
  // open.
  audio->close_device();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;  // no sound: the samples go nowhere
  SDL_AudioSpec wanted{};
  wanted.freq = static_cast<int>(*rate);
  wanted.format = AUDIO_S16SYS;
  wanted.channels = kChannels;
  wanted.samples = 1024;
  wanted.callback = &Player_audio::fill;
  wanted.userdata = audio;
  // With no obtained spec and no allowed changes, SDL converts to the hardware's format itself, so
  // fill() can rely on 16-bit stereo.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  // SDL opens a device paused; fill() is not called until this.
  SDL_PauseAudioDevice(device, 0);
  audio->device_ = device;
  return 0;
}

void Player_audio::cleanup(void* self) {
  const sound::SdlForeignThread call;
  static_cast<Player_audio*>(self)->close_device();
}

void Player_audio::close_device() {
  // The exchange lets one caller take the id, so a repeated close returns below and the SDL
  // subsystem is quit once per successful open.
  const uint32_t device = device_.exchange(0);
  if (device == 0) return;
  // Closed before lock_ is taken: SDL waits here for a running fill(), which itself needs the
  // lock, so holding it would deadlock.
  SDL_CloseAudioDevice(device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  std::lock_guard<std::mutex> guard(lock_);
  pending_.clear();
}

void Player_audio::play(void* self, const void* samples, unsigned frames, int64_t) {
  auto* audio = static_cast<Player_audio*>(self);
  const auto* first = static_cast<const int16_t*>(samples);
  std::lock_guard<std::mutex> guard(audio->lock_);
  // A frame is one sample per channel: 1024 frames append 2048 values.
  audio->pending_.insert(audio->pending_.end(), first, first + static_cast<size_t>(frames) * kChannels);
}

void Player_audio::fill(void* self, uint8_t* stream, int length) {
  auto* audio = static_cast<Player_audio*>(self);
  auto* out = reinterpret_cast<int16_t*>(stream);
  // The length is in bytes: 4096 bytes are 2048 samples, or 1024 stereo frames.
  const size_t wanted = static_cast<size_t>(length) / sizeof(int16_t);
  size_t taken = 0;
  {
    std::lock_guard<std::mutex> guard(audio->lock_);
    taken = std::min(wanted, audio->pending_.size());
    std::copy_n(audio->pending_.begin(), taken, out);
    audio->pending_.erase(audio->pending_.begin(), audio->pending_.begin() + static_cast<std::ptrdiff_t>(taken));
  }
  // When the queue runs short the rest must be silence, since SDL plays the whole buffer whatever
  // it holds.
  std::fill(out + taken, out + wanted, int16_t{0});
  apply_volume(out, static_cast<unsigned>(taken), audio->mute_ ? 0.0f : audio->volume_.load());
}

void Player_audio::pause(void* self, int64_t) {
  const sound::SdlForeignThread call;
  if (const uint32_t device = static_cast<Player_audio*>(self)->device_) SDL_PauseAudioDevice(device, 1);
}

void Player_audio::resume(void* self, int64_t) {
  const sound::SdlForeignThread call;
  if (const uint32_t device = static_cast<Player_audio*>(self)->device_) SDL_PauseAudioDevice(device, 0);
}

void Player_audio::flush(void* self, int64_t) {
  auto* audio = static_cast<Player_audio*>(self);
  std::lock_guard<std::mutex> guard(audio->lock_);
  audio->pending_.clear();
}

void Player_audio::set_volume(void* self, float volume, bool mute) {
  auto* audio = static_cast<Player_audio*>(self);
  audio->volume_ = volume;
  audio->mute_ = mute;
}

}  // namespace qz
