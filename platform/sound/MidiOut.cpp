/*
 * Implements the MIDI output calls on one shared synthesiser. The first open builds a
 * MidiOutputDevice, later opens only add a handle, and closing the last handle destroys it. Short
 * messages and resets go into the synthesiser's queue and take effect when the mixer next renders,
 * either for the audio device or, in memory mode, when MixMidiOutput pulls. The mutex in
 * MidiOutputs guards the handle set, the device pointer and the memory flag.
 */
#include "sound/MidiOut.h"

#include <memory>
#include <mutex>
#include <set>

#include "sound/AudioDevice.h"
#include "sound/MidiFilePlayer.h"
#include "sound/MidiSynth.h"
#include "sound/Mixer.h"

namespace {

// Allocated once per open just for its address, which gives each handle a distinct value.
struct HandleTag {};

// The synthesiser in a mixer of its own, heard through the audio output
// unless the output is kept in memory.
class MidiOutputDevice {
 public:
  explicit MidiOutputDevice(bool memory) : mixer_(sound::kOutputRate, 0), synth_(sound::kOutputRate) {
    if (!synth_.Ready()) return;
    mixer_.SetExternalSource(&synth_);
    if (memory) {
      ready_ = true;
      return;
    }
    device_ = std::make_unique<sound::AudioDevice>(mixer_);
    ready_ = device_->Opened();
  }
  ~MidiOutputDevice() {
    // The audio device goes first, as it was built on the mixer; only then is the synthesiser
    // detached from it.
    device_.reset();
    mixer_.SetExternalSource(nullptr);
  }

  bool Ready() const { return ready_; }
  sound::MidiSynth& Synth() { return synth_; }
  sound::Mixer& Mixer() { return mixer_; }

 private:
  sound::Mixer mixer_;
  sound::MidiSynth synth_;
  std::unique_ptr<sound::AudioDevice> device_;
  bool ready_ = false;
};

struct MidiOutputs {
  std::mutex mutex;
  std::unique_ptr<MidiOutputDevice> device;
  std::set<HMIDIOUT> handles;
  bool memory = false;
};

MidiOutputs& Outputs() {
  static MidiOutputs outputs;
  return outputs;
}

// The device behind an open handle, or null.
MidiOutputDevice* DeviceOf(HMIDIOUT handle) {
  MidiOutputs& outputs = Outputs();
  // The lock covers only the lookup. The pointer returned is good until the last handle closes, so
  // a caller must not overlap with that close.
  std::lock_guard lock(outputs.mutex);
  return outputs.handles.count(handle) ? outputs.device.get() : nullptr;
}

}  // namespace

UINT midiOutGetNumDevs() { return 1; }

MMRESULT midiOutOpen(LPHMIDIOUT handle, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags) {
  if (handle == nullptr) return MMSYSERR_INVALPARAM;
  *handle = nullptr;
  if (deviceId != MIDI_MAPPER && deviceId != 0) return MMSYSERR_BADDEVICEID;
  MidiOutputs& outputs = Outputs();
  std::lock_guard lock(outputs.mutex);
  if (!outputs.device) {
    auto device = std::make_unique<MidiOutputDevice>(outputs.memory);
    // A device that is not ready is dropped here without being stored, so a later open tries
    // again.
    if (!device->Ready()) return MMSYSERR_NODRIVER;
    outputs.device = std::move(device);
  }
  *handle = reinterpret_cast<HMIDIOUT>(new HandleTag);
  outputs.handles.insert(*handle);
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutShortMsg(HMIDIOUT handle, DWORD message) {
  MidiOutputDevice* device = DeviceOf(handle);
  if (device == nullptr) return MMSYSERR_INVALHANDLE;
  // A message must carry its own status byte; running status is not accepted.
  if ((message & 0x80) == 0) return MMSYSERR_INVALPARAM;
  return device->Synth().Queue(message) ? MMSYSERR_NOERROR : MIDIERR_NOTREADY;
}

MMRESULT midiOutReset(HMIDIOUT handle) {
  MidiOutputDevice* device = DeviceOf(handle);
  if (device == nullptr) return MMSYSERR_INVALHANDLE;
  return device->Synth().QueueReset() ? MMSYSERR_NOERROR : MIDIERR_NOTREADY;
}

MMRESULT midiOutClose(HMIDIOUT handle) {
  MidiOutputs& outputs = Outputs();
  std::lock_guard lock(outputs.mutex);
  // Erasing first means that an unknown or already closed handle is refused before the delete.
  if (outputs.handles.erase(handle) == 0) return MMSYSERR_INVALHANDLE;
  delete reinterpret_cast<HandleTag*>(handle);
  if (outputs.handles.empty()) outputs.device.reset();
  return MMSYSERR_NOERROR;
}

namespace sound {

MMRESULT AttachMidiPlayer(HMIDIOUT handle, MidiFilePlayer* player) {
  MidiOutputDevice* device = DeviceOf(handle);
  if (device == nullptr) return MMSYSERR_INVALHANDLE;
  device->Synth().SetPlayer(player);
  // This follows the swap because a render pass already under way may have loaded the old player.
  device->Mixer().Quiesce();
  return MMSYSERR_NOERROR;
}

void SetMidiOutputToMemory(bool memory) {
  MidiOutputs& outputs = Outputs();
  std::lock_guard lock(outputs.mutex);
  outputs.memory = memory;
}

bool MixMidiOutput(float* out, int frames) {
  MidiOutputs& outputs = Outputs();
  std::lock_guard lock(outputs.mutex);
  // Memory mode is needed here because otherwise the audio device is what renders this mixer.
  if (!outputs.device || !outputs.memory) return false;
  outputs.device->Mixer().Render(out, frames);
  return true;
}

}  // namespace sound
