#include "RenderEngine/AudioProbes.h"

#include <cstring>

#include "sound/AudioDevice.h"
#include "win32/Utf.h"

namespace {

bool IsNullGuid(const GUID& guid) {
  static const GUID null{};
  return std::memcmp(&guid, &null, sizeof guid) == 0;
}

// 64-bit FNV-1a over the name, with a seed per half of the GUID.
uint64_t NameHash(const std::string& name, uint64_t seed) {
  uint64_t hash = seed;
  for (unsigned char c : name) hash = (hash ^ c) * 0x100000001b3ull;
  return hash;
}

}  // namespace

GUID AudioDeviceGuid(const std::string& deviceName) {
  const uint64_t halves[2] = {NameHash(deviceName, 0xcbf29ce484222325ull), NameHash(deviceName, 0x84222325cbf29ce4ull)};
  GUID guid{};
  static_assert(sizeof guid == sizeof halves);
  std::memcpy(&guid, halves, sizeof guid);
  return guid;
}

bool HasVoiceCaptureDevice() { return !sound::AudioDevice::InputNames().empty(); }

bool IsUsbAudioCodecName(const std::u16string& description) {
  return description.find(u"USB Audio CODEC ") != std::u16string::npos;
}

GUID FindUsbAudioCodecIn(const std::vector<std::string>& playbackNames) {
  for (const std::string& name : playbackNames) {
    if (!name.empty() && IsUsbAudioCodecName(win32::FromUtf8(name))) return AudioDeviceGuid(name);
  }
  return GUID{};
}

GUID FindUsbAudioCodec() { return FindUsbAudioCodecIn(sound::AudioDevice::OutputNames()); }

bool IsUsbAudioCodecPresent() { return !IsNullGuid(FindUsbAudioCodec()); }

bool IsUsbAudioCodecDefaultPlayback() {
  const std::string defaultName = sound::AudioDevice::DefaultOutputName();
  if (defaultName.empty()) return false;
  const GUID codec = FindUsbAudioCodec();
  const GUID playback = AudioDeviceGuid(defaultName);
  return !IsNullGuid(codec) && std::memcmp(&codec, &playback, sizeof codec) == 0;
}
