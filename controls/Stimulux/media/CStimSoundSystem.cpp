/*
 * Opens one FMOD system and builds wave and tone sounds on it. Initialize must succeed before
 * either Create method, since both hand system_ to the sounds they make. A wave file goes through
 * CStimWaveReader and CStimWaveSound::Decode, a tone through stim::SynthesizeTone, and both end as
 * sample data for a new sound object. Mix works with memory output only.
 */
#include "controls/Stimulux/media/CStimSoundSystem.h"

#include <cstring>

#include "Common/RenderEngine/AudioProbes.h"
#include "com/Activation.h"
#include "controls/Stimulux/media/StimMedia.h"
#include "sound/AudioDevice.h"
#include "sound/FmodSystem.h"

namespace {

constexpr int kVoices = 8;

// The index, among the output devices, of the one the program's lookup of
// the synchronisation sensor names; -1 when it names none.
int CodecDriver() {
  const GUID codec = FindUsbAudioCodec();
  const GUID none{};
  if (std::memcmp(&codec, &none, sizeof codec) == 0) return -1;
  const std::vector<std::string> names = sound::AudioDevice::OutputNames();
  for (size_t i = 0; i < names.size(); ++i) {
    const GUID device = AudioDeviceGuid(names[i]);
    if (std::memcmp(&device, &codec, sizeof codec) == 0) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

CStimSoundSystem::~CStimSoundSystem() { Release(); }

void CStimSoundSystem::Release() {
  if (system_ != nullptr) system_->release();
  system_ = nullptr;
}

HRESULT CStimSoundSystem::Initialize(HWND, DWORD, DWORD channels, DWORD sampleRate, WORD bitsPerSample,
                                     bool useCodec) {
  // Released before the checks, so a call that fails, even on a bad argument, leaves no output
  // open and Initialized() answers false.
  Release();
  if (channels == 0 || sampleRate == 0 || bitsPerSample == 0) return E_INVALIDARG;
  int driver = -1;
  if (useCodec) {
    driver = CodecDriver();
    // A missing codec fails here, before an FMOD system exists, so there is nothing to release.
    if (driver < 0) return E_FAIL;
  }
  FMOD::System* system = nullptr;
  if (FMOD_System_Create(&system) != FMOD_OK) return E_FAIL;
  // Memory output goes first: setDriver is then not called, though with useCodec a codec must
  // still have been found above.
  if (memoryOutput_) system->setOutput(FMOD_OUTPUTTYPE_NOSOUND);
  else if (driver >= 0 && system->setDriver(driver) != FMOD_OK) {
    system->release();
    return E_FAIL;
  }
  if (system->init(kVoices, FMOD_INIT_NORMAL, nullptr) != FMOD_OK) {
    system->release();
    return E_FAIL;
  }
  // Stored only after init has succeeded, so a system_ that is not null is ready for making
  // sounds.
  system_ = system;
  return S_OK;
}

HRESULT CStimSoundSystem::CreateWaveSound(std::unique_ptr<CStimWaveSound>* sound, const std::u16string& fileName) {
  if (system_ == nullptr) return CO_E_NOTINITIALIZED;
  if (sound == nullptr || fileName.empty()) return E_INVALIDARG;
  auto reader = std::make_unique<CStimWaveReader>();
  // A file whose data chunk is empty is refused too. On failure *sound keeps what it held, unlike
  // in CreateToneSound.
  if (reader->Open(fileName) != S_OK || reader->GetSize() == 0) return E_FAIL;
  std::shared_ptr<sound::PcmData> pcm = CStimWaveSound::Decode(*reader);
  if (!pcm) return E_FAIL;
  *sound = std::make_unique<CStimWaveSound>(system_, std::move(pcm), std::move(reader));
  return S_OK;
}

HRESULT CStimSoundSystem::CreateToneSound(std::unique_ptr<CStimToneSound>* sound,
                                          const stim::ToneParameters& parameters) {
  if (sound == nullptr) return E_INVALIDARG;
  sound->reset();
  if (system_ == nullptr) return CO_E_NOTINITIALIZED;
  // Read once, so that synthesis and playback use the same rate even if SetStimSampleRate is
  // called in between.
  const unsigned rate = stim::StimSampleRate();
  std::optional<std::vector<int16_t>> samples = stim::SynthesizeTone(parameters, rate);
  if (!samples) return E_INVALIDARG;
  *sound = std::make_unique<CStimToneSound>(system_, *samples, rate);
  return S_OK;
}

HRESULT CStimSoundSystem::Mix(float* stereo, unsigned frames) {
  if (system_ == nullptr || !memoryOutput_) return E_FAIL;
  return system_->mix(stereo, frames) == FMOD_OK ? S_OK : E_FAIL;
}
