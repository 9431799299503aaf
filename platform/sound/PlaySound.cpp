/*
 * Plays one prompt at a time on an FMOD system shared by all callers and kept open once it has
 * started. A call takes the mutex, honours a stop or a SND_NOSTOP refusal, drops the old prompt
 * and starts the new one as a stream.
 */
#include "sound/PlaySound.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "sound/Fmod.h"

namespace {

// The prompt output: one channel, made at the first prompt and kept.
struct PromptPlayer {
  std::mutex mutex;
  FMOD::System* system = nullptr;
  FMOD::Sound* sound = nullptr;
  FMOD::Channel* channel = nullptr;

  bool Open() {
    if (system != nullptr) return true;
    FMOD_System_Create(&system);
    if (system->init(1, FMOD_INIT_NORMAL, nullptr) == FMOD_OK) return true;
    // Back to null after a failed start, so the next prompt tries again.
    system->release();
    system = nullptr;
    return false;
  }
  bool Playing() {
    bool playing = false;
    return channel != nullptr && channel->isPlaying(&playing) == FMOD_OK && playing;
  }
  void Stop() {
    if (sound != nullptr) sound->release();
    sound = nullptr;
    channel = nullptr;
  }
};

PromptPlayer& Prompts() {
  static PromptPlayer player;
  return player;
}

}  // namespace

BOOL PlaySound(LPCTSTR pszSound, HMODULE hmod, DWORD fdwSound) {
  PromptPlayer& prompts = Prompts();
  std::unique_lock lock(prompts.mutex);
  if (pszSound == nullptr) {
    prompts.Stop();
    return TRUE;
  }
  if ((fdwSound & SND_NOSTOP) != 0 && prompts.Playing()) return FALSE;
  prompts.Stop();
  if (!prompts.Open()) return FALSE;
  // Looping needs both flags: with SND_LOOP alone the file plays once, as the wait below would
  // otherwise not end by itself.
  const FMOD_MODE loop = (fdwSound & (SND_LOOP | SND_ASYNC)) == (SND_LOOP | SND_ASYNC) ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF;
  if (prompts.system->createStream(reinterpret_cast<const char*>(pszSound), FMOD_UNICODE | loop, nullptr,
                                   &prompts.sound) != FMOD_OK) {
    return FALSE;
  }
  if (prompts.system->playSound(FMOD_CHANNEL_FREE, prompts.sound, false, &prompts.channel) != FMOD_OK) {
    prompts.Stop();
    return FALSE;
  }
  if ((fdwSound & SND_ASYNC) != 0) return TRUE;
  while (prompts.Playing()) {
    // The lock is let go while sleeping so that another thread can stop or replace the prompt.
    lock.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    lock.lock();
  }
  return TRUE;
}
