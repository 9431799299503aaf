// The sound system: one mixer with a fixed number of channels, its output
// device, and the sounds, oscillators and channels made through it. Every
// call comes from one thread (the user-interface thread); the mixer renders
// on the device's thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <cstdint>

#include "sound/FmodTypes.h"
#include "sound/PcmData.h"

namespace sound {
class Mixer;
class AudioDevice;
class StreamRing;
}  // namespace sound

// Makes a system that is not yet initialised.
FMOD_RESULT FMOD_System_Create(FMOD::System** system);

namespace FMOD {

class System {
 public:
  // Closes and frees the system with every sound, oscillator and channel.
  FMOD_RESULT release();
  // Stops the output and every channel; init may run again.
  FMOD_RESULT close();
  FMOD_RESULT getVersion(unsigned int* version);
  // Before init: FMOD_OUTPUTTYPE_NOSOUND renders nothing by itself and
  // leaves the owner to pull the mix with `mix`.
  FMOD_RESULT setOutput(FMOD_OUTPUTTYPE output);
  FMOD_RESULT getOutput(FMOD_OUTPUTTYPE* output);
  // The audio output devices by name, in the order the audio driver lists them.
  FMOD_RESULT getNumDrivers(int* count);
  FMOD_RESULT getDriverInfo(int id, char* name, int namelen);
  // Before init: the output device by its index in that list (-1, the
  // default, is where init opens otherwise).
  FMOD_RESULT setDriver(int driver);
  FMOD_RESULT getDriver(int* driver);
  // Opens the output with `maxchannels` channels at 48000 Hz;
  // FMOD_ERR_OUTPUT_INIT when no audio output device can be opened.
  FMOD_RESULT init(int maxchannels, FMOD_INITFLAGS flags, void* extradriverdata);
  // Runs the end callbacks of the channels whose plays have ended.
  FMOD_RESULT update();
  FMOD_RESULT getSoftwareFormat(int* samplerate, int* numoutputchannels);

  // A WAV, FLAC, OGG, MP3 or MIDI file, decoded whole. The name is UTF-8,
  // or UTF-16 (char16_t) with FMOD_UNICODE; either separator works. A CD
  // drive ("D:" for the default drive, or its device) or a disc image
  // (".cue", ".toc", ".nrg") opens the disc's audio tracks as one stream
  // read ahead as it plays, with a sub-sound per track.
  FMOD_RESULT createSound(const char* name, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo, Sound** sound);
  FMOD_RESULT createStream(const char* name, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo, Sound** sound);
  // A sound made from frames already in memory.
  FMOD_RESULT createSoundFromPcm(std::shared_ptr<const sound::PcmData> pcm, std::vector<int64_t> subSoundStarts,
                                 Sound** sound);
  FMOD_RESULT createDSPByType(FMOD_DSP_TYPE type, DSP** dsp);
  // On a free channel (FMOD_CHANNEL_FREE), at full volume, centred.
  FMOD_RESULT playSound(FMOD_CHANNELINDEX channelid, Sound* sound, bool paused, Channel** channel);
  FMOD_RESULT playDSP(FMOD_CHANNELINDEX channelid, DSP* dsp, bool paused, Channel** channel);
  FMOD_RESULT getMasterChannelGroup(ChannelGroup** channelgroup);
  FMOD_RESULT getChannelsPlaying(int* channels);
  FMOD_RESULT setStreamBufferSize(unsigned int filebuffersize, FMOD_TIMEUNIT filebuffersizetype);
  FMOD_RESULT getStreamBufferSize(unsigned int* filebuffersize, FMOD_TIMEUNIT* filebuffersizetype);

  // With FMOD_OUTPUTTYPE_NOSOUND: renders `frames` frames of interleaved
  // stereo float into `out`.
  FMOD_RESULT mix(float* out, unsigned int frames);

  // The mixer, for the layer's own sources (the MIDI synthesiser); null
  // before init.
  sound::Mixer* Mixer() const { return mixer_.get(); }

 private:
  friend FMOD_RESULT(::FMOD_System_Create)(System** system);
  friend class Sound;
  friend class Channel;
  friend class ChannelGroup;
  friend class DSP;
  System();
  ~System();

  FMOD_RESULT MakeSound(std::shared_ptr<const sound::PcmData> pcm, std::shared_ptr<sound::StreamRing> stream,
                        int64_t frames, const std::vector<int64_t>& subSoundStarts, Sound** sound);
  FMOD_RESULT OpenCd(const std::string& source, Sound** sound);
  FMOD_RESULT Start(FMOD_CHANNELINDEX channelid, Sound* sound, DSP* dsp, bool paused, Channel** channel);
  // Stops every channel playing that sound's frames or that oscillator.
  void StopChannelsOf(const Sound* sound, const DSP* dsp);
  void StopAll();
  void Forget(Sound* sound);
  void Forget(DSP* dsp);

  FMOD_OUTPUTTYPE output_ = FMOD_OUTPUTTYPE_AUTODETECT;
  std::string driverName_;
  int driver_ = -1;
  std::unique_ptr<sound::Mixer> mixer_;
  std::unique_ptr<sound::AudioDevice> device_;
  std::unique_ptr<ChannelGroup> master_;
  // Every channel handed out stays valid (and answers that it ended) until
  // the system goes; `current_` holds the one playing on each voice.
  std::vector<std::unique_ptr<Channel>> channels_;
  std::vector<Channel*> current_;
  std::vector<Sound*> sounds_;  // owned
  std::vector<DSP*> dsps_;      // owned
  unsigned int streamBufferSize_ = 16384;
  FMOD_TIMEUNIT streamBufferUnit_ = FMOD_TIMEUNIT_RAWBYTES;
};

}  // namespace FMOD
