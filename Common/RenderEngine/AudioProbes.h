// Questions about the computer's audio devices, asked before sessions that
// need the audio-video synchronisation sensor or a microphone. The sensor
// shows itself as a USB playback device whose name holds "USB Audio CODEC ".
//
// Devices are known by the names the sound layer's driver lists; a device's
// GUID is derived from its name, so the same device gives the same GUID in
// every probe of the run.
#pragma once

#include <string>
#include <vector>

#include "win32/WinTypes.h"

bool HasVoiceCaptureDevice();
bool IsUsbAudioCodecName(const std::u16string& description);
// The first matching playback device's GUID, or the null GUID.
GUID FindUsbAudioCodec();
GUID FindUsbAudioCodecIn(const std::vector<std::string>& playbackNames);
bool IsUsbAudioCodecPresent();
bool IsUsbAudioCodecDefaultPlayback();

GUID AudioDeviceGuid(const std::string& deviceName);
