/*
 * Plays a mixer through an SDL output device and lists the devices SDL knows. SDL calls back with
 * a buffer to fill, and the callback hands it to the mixer, which is held by reference and must
 * outlive the device. The name queries start and stop SDL audio themselves, so they work with no
 * device open.
 */
#include "sound/AudioDevice.h"

#include <SDL.h>

#include <mutex>
#include <optional>

namespace sound {

namespace {

// SDL counts the starts of its audio part, so each user starts and ends its own.
bool StartAudio() { return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; }

}  // namespace

AudioDevice::AudioDevice(Mixer& mixer, const std::string& name) : mixer_(mixer) {
  subsystemStarted_ = StartAudio();
  if (!subsystemStarted_) return;
  SDL_AudioSpec wanted{};
  wanted.freq = mixer.OutputRate();
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = 512;
  wanted.callback = &AudioDevice::Callback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // The final 0 allows no format changes: SDL converts if the hardware differs, so the callback
  // can count on stereo floats at the mixer's rate.
  device_ = SDL_OpenAudioDevice(name.empty() ? nullptr : name.c_str(), 0, &wanted, &obtained, 0);
  // SDL opens a device paused; this call starts the callbacks.
  if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

AudioDevice::~AudioDevice() {
  // Closing comes first and ends the callbacks, so none can reach the mixer once the destructor is
  // done.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Callback(void* userdata, unsigned char* stream, int length) {
  auto* device = static_cast<AudioDevice*>(userdata);
  // The length is in bytes and a stereo frame takes 8, so 4096 bytes are 512 frames.
  device->mixer_.Render(reinterpret_cast<float*>(stream), length / static_cast<int>(2 * sizeof(float)));
}

namespace {

std::vector<std::string> DeviceNames(int capture) {
  std::vector<std::string> names;
  if (!StartAudio()) return names;
  const int count = SDL_GetNumAudioDevices(capture);
  for (int i = 0; i < count; ++i) {
    // The name belongs to SDL, so it is copied before the subsystem is shut down.
    if (const char* name = SDL_GetAudioDeviceName(i, capture)) names.emplace_back(name);
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return names;
}

}  // namespace

namespace {
std::mutex namesLock;
std::optional<std::vector<std::string>> setNames;
}  // namespace

std::vector<std::string> AudioDevice::OutputNames() {
  {
    // The lock covers only the copy of the test list and is released before the driver is queried.
    std::lock_guard lock(namesLock);
    if (setNames) return *setNames;
  }
  return DeviceNames(0);
}

void AudioDevice::SetOutputNamesForTesting(const std::vector<std::string>* names) {
  std::lock_guard lock(namesLock);
  if (names != nullptr) setNames = *names;
  else setNames.reset();
}
std::vector<std::string> AudioDevice::InputNames() { return DeviceNames(1); }

std::string AudioDevice::DefaultOutputName() {
  std::string name;
  if (!StartAudio()) return name;
  char* found = nullptr;
  SDL_AudioSpec spec{};
  if (SDL_GetDefaultAudioInfo(&found, &spec, 0) == 0 && found != nullptr) name = found;
  // SDL allocated the string, so SDL must free it, after the copy above.
  SDL_free(found);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return name;
}

}  // namespace sound
