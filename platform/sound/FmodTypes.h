// The sound library's result codes, flags and constants, under the names the
// suite's code calls them by. Values are those callers store or compare: a
// result of 60 means no audio output could be opened, time unit 0x100000
// counts sub-sounds, the oscillator is DSP type 2 with parameters 0 (wave
// type) and 1 (rate in Hz).
#pragma once

#include <cstdint>

enum FMOD_RESULT : int {
  FMOD_OK = 0,
  FMOD_ERR_CDDA_INIT = 4,
  FMOD_ERR_CDDA_NOAUDIO = 6,
  FMOD_ERR_CDDA_NODEVICES = 7,
  FMOD_ERR_CDDA_NODISC = 8,
  FMOD_ERR_CDDA_READ = 9,
  FMOD_ERR_CHANNEL_ALLOC = 10,
  FMOD_ERR_FILE_BAD = 19,
  FMOD_ERR_FILE_NOTFOUND = 23,
  FMOD_ERR_FORMAT = 25,
  FMOD_ERR_INITIALIZED = 32,
  FMOD_ERR_INTERNAL = 33,
  FMOD_ERR_INVALID_HANDLE = 36,
  FMOD_ERR_INVALID_PARAM = 37,
  FMOD_ERR_INVALID_POSITION = 38,
  FMOD_ERR_MEMORY = 43,
  FMOD_ERR_OUTPUT_INIT = 60,
  FMOD_ERR_PLUGIN_MISSING = 66,
  FMOD_ERR_SUBSOUNDS = 75,
  FMOD_ERR_UNINITIALIZED = 79,
  FMOD_ERR_UNSUPPORTED = 80,
};

// The library's description of a result code, in English.
const char* FMOD_ErrorString(FMOD_RESULT result);

// The version this library reports (0x00043603 and above pass the version
// checks of the option dialogs and the session window).
constexpr unsigned int FMOD_VERSION = 0x00043603;

using FMOD_MODE = unsigned int;
constexpr FMOD_MODE FMOD_DEFAULT = 0x00000000;
constexpr FMOD_MODE FMOD_LOOP_OFF = 0x00000001;
constexpr FMOD_MODE FMOD_LOOP_NORMAL = 0x00000002;
constexpr FMOD_MODE FMOD_2D = 0x00000008;
constexpr FMOD_MODE FMOD_CREATESTREAM = 0x00000080;
constexpr FMOD_MODE FMOD_SOFTWARE = 0x00000040;
constexpr FMOD_MODE FMOD_UNICODE = 0x01000000;

using FMOD_INITFLAGS = unsigned int;
constexpr FMOD_INITFLAGS FMOD_INIT_NORMAL = 0;

using FMOD_TIMEUNIT = unsigned int;
constexpr FMOD_TIMEUNIT FMOD_TIMEUNIT_MS = 0x00000001;
constexpr FMOD_TIMEUNIT FMOD_TIMEUNIT_PCM = 0x00000002;
constexpr FMOD_TIMEUNIT FMOD_TIMEUNIT_RAWBYTES = 0x00000008;
constexpr FMOD_TIMEUNIT FMOD_TIMEUNIT_SENTENCE_SUBSOUND = 0x00100000;

enum FMOD_CHANNELINDEX : int { FMOD_CHANNEL_FREE = -1, FMOD_CHANNEL_REUSE = -2 };

enum FMOD_DSP_TYPE : int { FMOD_DSP_TYPE_UNKNOWN = 0, FMOD_DSP_TYPE_MIXER = 1, FMOD_DSP_TYPE_OSCILLATOR = 2 };

enum FMOD_DSP_OSCILLATOR : int { FMOD_DSP_OSCILLATOR_TYPE = 0, FMOD_DSP_OSCILLATOR_RATE = 1 };

// Wave types of the oscillator's parameter 0.
enum class OscillatorWave : int { Sine = 0, Square = 1, SawUp = 2, SawDown = 3, Triangle = 4, Noise = 5 };

enum FMOD_OUTPUTTYPE : int {
  FMOD_OUTPUTTYPE_AUTODETECT = 0,
  // Nothing reaches a device: the owner pulls the mix with System::mix.
  FMOD_OUTPUTTYPE_NOSOUND = 2,
};

enum FMOD_CHANNEL_CALLBACKTYPE : int { FMOD_CHANNEL_CALLBACKTYPE_END = 0 };

namespace FMOD {
class System;
class Sound;
class Channel;
class ChannelGroup;
class DSP;
}  // namespace FMOD

using FMOD_CHANNEL = FMOD::Channel;
using FMOD_CHANNEL_CALLBACK = FMOD_RESULT (*)(FMOD_CHANNEL* channel, FMOD_CHANNEL_CALLBACKTYPE type, void* commanddata1,
                                              void* commanddata2);

struct FMOD_CREATESOUNDEXINFO;
