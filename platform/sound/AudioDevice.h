// The audio output device: SDL2 audio in callback mode, pulling stereo float
// frames from a mixer on SDL's audio thread.
#pragma once

#include <string>
#include <vector>

#include "sound/Mixer.h"

namespace sound {

class AudioDevice {
 public:
  // Opens the output of that name (empty: the default output) at the
  // mixer's rate and starts it; Opened answers whether that worked.
  explicit AudioDevice(Mixer& mixer, const std::string& name = {});
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool Opened() const { return device_ != 0; }

  // The names of the output devices the audio driver lists.
  static std::vector<std::string> OutputNames();
  // Makes OutputNames answer this list instead of the driver's (null puts
  // the driver's back), so that tests can plug and unplug a device.
  static void SetOutputNamesForTesting(const std::vector<std::string>* names);
  // The names of the capture devices (microphones).
  static std::vector<std::string> InputNames();
  // The name of the default output device; empty when the driver names none.
  static std::string DefaultOutputName();

 private:
  static void Callback(void* userdata, unsigned char* stream, int length);

  Mixer& mixer_;
  unsigned int device_ = 0;
  bool subsystemStarted_ = false;
};

}  // namespace sound
