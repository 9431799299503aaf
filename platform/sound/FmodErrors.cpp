/*
 * Turns a result code into an English sentence for messages. The texts are string literals, so
 * callers may keep the pointer and must not free it.
 */
#include "sound/FmodTypes.h"

const char* FMOD_ErrorString(FMOD_RESULT result) {
  switch (result) {
    case FMOD_OK: return "No errors.";
    case FMOD_ERR_CDDA_INIT: return "The CD audio drive could not be opened.";
    case FMOD_ERR_CDDA_NOAUDIO: return "The disc in the drive holds no audio tracks.";
    case FMOD_ERR_CDDA_NODEVICES: return "No CD drive was found.";
    case FMOD_ERR_CDDA_NODISC: return "There is no disc in the CD drive.";
    case FMOD_ERR_CDDA_READ: return "The CD audio could not be read.";
    // System::Start gives this result when the mixer's search for a free voice comes back
    // negative.
    case FMOD_ERR_CHANNEL_ALLOC: return "No free channel is left to play on.";
    case FMOD_ERR_FILE_BAD: return "The file is damaged or its length is not what it says.";
    case FMOD_ERR_FILE_NOTFOUND: return "The file was not found.";
    case FMOD_ERR_FORMAT: return "The file is not a sound format this library reads.";
    case FMOD_ERR_INITIALIZED: return "The sound system is already initialised.";
    case FMOD_ERR_INTERNAL: return "An internal error of the sound library.";
    // An ordinary answer for a channel kept after its play: Channel methods return it once the
    // play has stopped or its voice has gone to another one.
    case FMOD_ERR_INVALID_HANDLE: return "The object has been released or its channel has stopped.";
    case FMOD_ERR_INVALID_PARAM: return "A parameter is outside its range.";
    case FMOD_ERR_INVALID_POSITION: return "The position is outside the sound.";
    case FMOD_ERR_MEMORY: return "Not enough memory.";
    case FMOD_ERR_OUTPUT_INIT: return "The audio output device could not be opened.";
    case FMOD_ERR_PLUGIN_MISSING: return "The MIDI synthesiser or its SoundFont is missing.";
    case FMOD_ERR_SUBSOUNDS: return "The sub-sound does not exist.";
    case FMOD_ERR_UNINITIALIZED: return "The sound system has not been initialised.";
    case FMOD_ERR_UNSUPPORTED: return "The operation is not supported here.";
  }
  // The switch has no default, so a value without a case of its own ends up here and the function
  // never returns null.
  return "Unknown error.";
}
