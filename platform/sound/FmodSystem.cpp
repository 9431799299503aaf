/*
 * Owns the mixer, the output device and the sounds, oscillators and channels made through it.
 * Creating a sound either decodes a file into memory or opens a CD as a stream, and both ways end
 * in MakeSound. Playing goes through Start, which picks a voice, prepares and publishes it, and
 * wraps it in a Channel. The current_ table holds the channel now on each voice and must match the
 * mixer's voices, while mixer_ doubles as the mark that the system is initialised. The caller has
 * to run update regularly to retire finished plays.
 */
#include "sound/FmodSystem.h"

#include <algorithm>
#include <cstring>

#include "sound/AudioDevice.h"
#include "sound/CdAudio.h"
#include "sound/FmodChannel.h"
#include "sound/FmodChannelGroup.h"
#include "sound/FmodDsp.h"
#include "sound/FmodSound.h"
#include "sound/Mixer.h"
#include "sound/SoundFileDecoder.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace {

constexpr int kMaxChannels = 4093;

std::u16string NameOf(const char* name, FMOD_MODE mode) {
  // With FMOD_UNICODE set, the char pointer really points to zero-terminated UTF-16 text;
  // otherwise the name is taken as UTF-8.
  if ((mode & FMOD_UNICODE) != 0) return reinterpret_cast<const char16_t*>(name);
  return win32::FromUtf8(name);
}

}  // namespace

FMOD_RESULT FMOD_System_Create(FMOD::System** system) {
  if (system == nullptr) return FMOD_ERR_INVALID_PARAM;
  *system = new FMOD::System();
  return FMOD_OK;
}

namespace FMOD {

System::System() : master_(new ChannelGroup(this)) {}

System::~System() {
  // Closing first stops every voice, so nothing still plays from the sounds and oscillators
  // deleted next.
  close();
  for (Sound* sound : sounds_) delete sound;
  for (DSP* dsp : dsps_) delete dsp;
}

FMOD_RESULT System::release() {
  delete this;
  return FMOD_OK;
}

// The device goes first because it renders from a reference to the mixer. StopAll then still needs
// the mixer to free the voices, so the mixer goes last. Sounds and oscillators survive and can be
// played after another init; a second close does nothing.
FMOD_RESULT System::close() {
  if (!mixer_) return FMOD_OK;
  device_.reset();
  StopAll();
  mixer_.reset();
  current_.clear();
  return FMOD_OK;
}

FMOD_RESULT System::getVersion(unsigned int* version) {
  if (version == nullptr) return FMOD_ERR_INVALID_PARAM;
  *version = FMOD_VERSION;
  return FMOD_OK;
}

FMOD_RESULT System::setOutput(FMOD_OUTPUTTYPE output) {
  if (mixer_) return FMOD_ERR_INITIALIZED;
  output_ = output;
  return FMOD_OK;
}

FMOD_RESULT System::getOutput(FMOD_OUTPUTTYPE* output) {
  if (output == nullptr) return FMOD_ERR_INVALID_PARAM;
  *output = output_;
  return FMOD_OK;
}

FMOD_RESULT System::getNumDrivers(int* count) {
  if (count == nullptr) return FMOD_ERR_INVALID_PARAM;
  *count = static_cast<int>(sound::AudioDevice::OutputNames().size());
  return FMOD_OK;
}

FMOD_RESULT System::getDriverInfo(int id, char* name, int namelen) {
  const std::vector<std::string> names = sound::AudioDevice::OutputNames();
  if (id < 0 || id >= static_cast<int>(names.size()) || name == nullptr || namelen <= 0) return FMOD_ERR_INVALID_PARAM;
  const std::string& found = names[static_cast<size_t>(id)];
  // One byte is kept for the terminator: a namelen of 8 copies at most 7 bytes.
  const size_t length = std::min(found.size(), static_cast<size_t>(namelen - 1));
  std::memcpy(name, found.data(), length);
  name[length] = '\0';
  return FMOD_OK;
}

FMOD_RESULT System::setDriver(int driver) {
  if (mixer_) return FMOD_ERR_INITIALIZED;
  if (driver == -1) {
    driver_ = -1;
    driverName_.clear();
    return FMOD_OK;
  }
  const std::vector<std::string> names = sound::AudioDevice::OutputNames();
  if (driver < 0 || driver >= static_cast<int>(names.size())) return FMOD_ERR_INVALID_PARAM;
  driver_ = driver;
  // The name is kept beside the index because init opens the device by name; the index serves
  // getDriver.
  driverName_ = names[static_cast<size_t>(driver)];
  return FMOD_OK;
}

FMOD_RESULT System::getDriver(int* driver) {
  if (driver == nullptr) return FMOD_ERR_INVALID_PARAM;
  *driver = driver_;
  return FMOD_OK;
}

FMOD_RESULT System::init(int maxchannels, FMOD_INITFLAGS flags, void* extradriverdata) {
  if (mixer_) return FMOD_ERR_INITIALIZED;
  if (maxchannels <= 0 || maxchannels > kMaxChannels) return FMOD_ERR_INVALID_PARAM;
  mixer_ = std::make_unique<sound::Mixer>(sound::kOutputRate, maxchannels);
  // One slot per voice, so a voice number indexes this table directly.
  current_.assign(static_cast<size_t>(maxchannels), nullptr);
  // Without a device nothing pulls audio by itself; the caller fetches it through mix.
  if (output_ == FMOD_OUTPUTTYPE_NOSOUND) return FMOD_OK;
  device_ = std::make_unique<sound::AudioDevice>(*mixer_, driverName_);
  if (device_->Opened()) return FMOD_OK;
  // Undoing everything leaves the system uninitialised, so the caller can choose another output or
  // driver and call init again.
  device_.reset();
  mixer_.reset();
  current_.clear();
  return FMOD_ERR_OUTPUT_INIT;
}

// Finished plays are cleared up here and nowhere else. Until it runs, an ended channel keeps its
// slot, still counts in getChannelsPlaying, and its end callback waits.
FMOD_RESULT System::update() {
  if (!mixer_) return FMOD_ERR_UNINITIALIZED;
  for (int i = 0; i < mixer_->VoiceCount(); ++i) {
    if (mixer_->VoiceAt(i).state.load(std::memory_order_acquire) != sound::VoiceState::Ended) continue;
    Channel* channel = current_[static_cast<size_t>(i)];
    mixer_->Free(i);
    current_[static_cast<size_t>(i)] = nullptr;
    if (channel == nullptr) continue;
    // Marked before the callback runs, so that calls on the finished channel answer
    // FMOD_ERR_INVALID_HANDLE even if its voice is taken again at once.
    channel->ended_ = true;
    // The callback may start new plays; it runs after this voice is free.
    if (channel->callback_ != nullptr) channel->callback_(channel, FMOD_CHANNEL_CALLBACKTYPE_END, nullptr, nullptr);
  }
  return FMOD_OK;
}

FMOD_RESULT System::getSoftwareFormat(int* samplerate, int* numoutputchannels) {
  if (samplerate != nullptr) *samplerate = sound::kOutputRate;
  if (numoutputchannels != nullptr) *numoutputchannels = 2;
  return FMOD_OK;
}

FMOD_RESULT System::createSound(const char* name, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo, Sound** sound) {
  if (name == nullptr || sound == nullptr) return FMOD_ERR_INVALID_PARAM;
  *sound = nullptr;
  const std::u16string written = NameOf(name, mode);
  const std::string path = win32::NativePath(written);
  FMOD_RESULT made = FMOD_OK;
  // The drive test looks at the name as the caller wrote it, the image test at the converted
  // native path. Whatever neither accepts is treated as a sound file and decoded completely.
  if (sound::IsDriveName(written)) {
    made = OpenCd(std::string(), sound);
  } else if (sound::IsCdImageOrDevice(path)) {
    made = OpenCd(path, sound);
  } else {
    auto pcm = std::make_shared<sound::PcmData>();
    made = sound::DecodeSoundFile(path, *pcm);
    if (made == FMOD_OK) made = createSoundFromPcm(std::move(pcm), {}, sound);
  }
  // Only the whole sound receives the mode; its sub-sounds stay at FMOD_LOOP_OFF until they are
  // given their own.
  if (made == FMOD_OK) (*sound)->setMode(mode);
  return made;
}

FMOD_RESULT System::OpenCd(const std::string& source, Sound** sound) {
  sound::CdAudio disc;
  const FMOD_RESULT opened = sound::OpenCdAudio(source, disc);
  if (opened != FMOD_OK) return opened;
  // The reader keeps a few seconds ahead, or the stream buffer when larger.
  const int64_t bufferFrames =
      streamBufferUnit_ == FMOD_TIMEUNIT_RAWBYTES ? streamBufferSize_ / 4 : static_cast<int64_t>(streamBufferSize_);
  // A raw byte size is divided by 4, the bytes of a 16-bit stereo frame. 65536 bytes make 16384
  // frames, fewer than four seconds (176400), so the larger figure wins; 1000000 bytes make 250000
  // frames, which are used.
  const int64_t capacity = std::max<int64_t>(bufferFrames, 4 * disc.format->rate);
  auto stream = std::make_shared<sound::StreamRing>(disc.format->channels, capacity, std::move(disc.reader), disc.frames);
  return MakeSound(disc.format, std::move(stream), disc.frames, disc.trackStarts, sound);
}

FMOD_RESULT System::createStream(const char* name, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo, Sound** sound) {
  // The flag is only recorded in the mode. Whether a sound streams depends on its source: a CD
  // does, a file is held in memory.
  return createSound(name, mode | FMOD_CREATESTREAM, exinfo, sound);
}

FMOD_RESULT System::createSoundFromPcm(std::shared_ptr<const sound::PcmData> pcm, std::vector<int64_t> subSoundStarts,
                                       Sound** sound) {
  if (!pcm || sound == nullptr) return FMOD_ERR_INVALID_PARAM;
  const int64_t frames = pcm->Frames();
  return MakeSound(std::move(pcm), nullptr, frames, subSoundStarts, sound);
}

FMOD_RESULT System::MakeSound(std::shared_ptr<const sound::PcmData> pcm, std::shared_ptr<sound::StreamRing> stream,
                              int64_t frames, const std::vector<int64_t>& subSoundStarts, Sound** sound) {
  auto* whole = new Sound(this, pcm, 0, frames);
  whole->stream_ = stream;
  for (size_t i = 0; i < subSoundStarts.size(); ++i) {
    // Each sub-sound ends where the next begins and the last one at the total, so the starts must
    // ascend. Starts 0 and 1000 in 2500 frames give 0 to 1000 and 1000 to 2500.
    const int64_t end = i + 1 < subSoundStarts.size() ? subSoundStarts[i + 1] : frames;
    auto* part = new Sound(this, pcm, subSoundStarts[i], end);
    part->parent_ = whole;
    part->stream_ = stream;
    whole->subSounds_.push_back(part);
  }
  // Only the whole is listed. Its destructor deletes the parts, and listing them as well would
  // delete them twice.
  sounds_.push_back(whole);
  *sound = whole;
  return FMOD_OK;
}

FMOD_RESULT System::createDSPByType(FMOD_DSP_TYPE type, DSP** dsp) {
  if (dsp == nullptr) return FMOD_ERR_INVALID_PARAM;
  *dsp = nullptr;
  if (type != FMOD_DSP_TYPE_OSCILLATOR) return FMOD_ERR_UNSUPPORTED;
  *dsp = new DSP(this);
  dsps_.push_back(*dsp);
  return FMOD_OK;
}

FMOD_RESULT System::playSound(FMOD_CHANNELINDEX channelid, Sound* sound, bool paused, Channel** channel) {
  if (sound == nullptr) return FMOD_ERR_INVALID_PARAM;
  return Start(channelid, sound, nullptr, paused, channel);
}

FMOD_RESULT System::playDSP(FMOD_CHANNELINDEX channelid, DSP* dsp, bool paused, Channel** channel) {
  if (dsp == nullptr) return FMOD_ERR_INVALID_PARAM;
  return Start(channelid, nullptr, dsp, paused, channel);
}

FMOD_RESULT System::Start(FMOD_CHANNELINDEX channelid, Sound* sound, DSP* dsp, bool paused, Channel** channel) {
  if (channel != nullptr) *channel = nullptr;
  if (!mixer_) return FMOD_ERR_UNINITIALIZED;
  // A stream reads from one place at a time: it moves to its new channel.
  if (sound != nullptr && sound->stream_) StopChannelsOf(sound, nullptr);
  int voice = channelid;
  // Both special indices lead to the same search for a free voice.
  if (channelid == FMOD_CHANNEL_FREE || channelid == FMOD_CHANNEL_REUSE) {
    voice = mixer_->FindFreeVoice();
  } else if (channelid < 0 || channelid >= mixer_->VoiceCount()) {
    return FMOD_ERR_INVALID_PARAM;
  } else if (Channel* previous = current_[static_cast<size_t>(voice)]) {
    // Naming a busy channel replaces its play: the old one is stopped, and its end callback does
    // not run.
    previous->stop();
  }
  if (voice < 0) return FMOD_ERR_CHANNEL_ALLOC;
  if (sound != nullptr) {
    // The mixer gets raw pointers, so the sound has to outlive the voice; Sound::release stops its
    // channels for that reason.
    mixer_->PrepareSound(voice, sound->pcm_.get(), sound->stream_.get(), sound->first_, sound->end_,
                         static_cast<float>(sound->pcm_->rate), (sound->mode_ & FMOD_LOOP_NORMAL) != 0);
  } else {
    mixer_->PrepareOscillator(voice, &dsp->settings_);
  }
  // Comes only after the source is fully set, since the device may be rendering meanwhile.
  mixer_->Publish(voice, paused);
  // The generation is read after the voice has been prepared, so the handle carries the number of
  // this play, against which Alive later compares.
  auto made = std::unique_ptr<Channel>(new Channel(this, voice, mixer_->VoiceAt(voice).generation, sound, dsp));
  current_[static_cast<size_t>(voice)] = made.get();
  if (channel != nullptr) *channel = made.get();
  // Ownership sits in channels_, which keeps the object after its play is over; current_ merely
  // points to it.
  channels_.push_back(std::move(made));
  return FMOD_OK;
}

void System::StopChannelsOf(const Sound* sound, const DSP* dsp) {
  for (Channel* channel : current_) {
    if (channel == nullptr) continue;
    // Comparing the sample data instead of the Sound pointer catches the whole and all its
    // sub-sounds, whichever of them was passed. That also lets Start move a stream that is playing
    // through another part.
    const bool playsSound = sound != nullptr && channel->sound_ != nullptr && sound->Owns(channel->sound_->pcm_.get());
    if (playsSound || (dsp != nullptr && channel->dsp_ == dsp)) channel->stop();
  }
}

void System::StopAll() {
  for (Channel* channel : current_) {
    // Stopping empties the slot but never resizes the table, so the loop stays valid.
    if (channel != nullptr) channel->stop();
  }
}

void System::Forget(Sound* sound) { std::erase(sounds_, sound); }

void System::Forget(DSP* dsp) { std::erase(dsps_, dsp); }

FMOD_RESULT System::getMasterChannelGroup(ChannelGroup** channelgroup) {
  if (channelgroup == nullptr) return FMOD_ERR_INVALID_PARAM;
  *channelgroup = master_.get();
  return FMOD_OK;
}

FMOD_RESULT System::getChannelsPlaying(int* channels) {
  if (channels == nullptr) return FMOD_ERR_INVALID_PARAM;
  *channels = static_cast<int>(std::count_if(current_.begin(), current_.end(), [](Channel* c) { return c != nullptr; }));
  return FMOD_OK;
}

FMOD_RESULT System::setStreamBufferSize(unsigned int filebuffersize, FMOD_TIMEUNIT filebuffersizetype) {
  if (filebuffersize == 0) return FMOD_ERR_INVALID_PARAM;
  // Read when a CD is opened, so sounds that already exist keep their buffer.
  streamBufferSize_ = filebuffersize;
  streamBufferUnit_ = filebuffersizetype;
  return FMOD_OK;
}

FMOD_RESULT System::getStreamBufferSize(unsigned int* filebuffersize, FMOD_TIMEUNIT* filebuffersizetype) {
  if (filebuffersize != nullptr) *filebuffersize = streamBufferSize_;
  if (filebuffersizetype != nullptr) *filebuffersizetype = streamBufferUnit_;
  return FMOD_OK;
}

FMOD_RESULT System::mix(float* out, unsigned int frames) {
  if (!mixer_) return FMOD_ERR_UNINITIALIZED;
  // Allowed only without a device, because a device renders from the same mixer and the two would
  // take frames from each other. The buffer must hold two floats per frame.
  if (output_ != FMOD_OUTPUTTYPE_NOSOUND || out == nullptr) return FMOD_ERR_INVALID_PARAM;
  mixer_->Render(out, static_cast<int>(frames));
  return FMOD_OK;
}

}  // namespace FMOD
