// Reads a whole sound file (WAV, FLAC, OGG, MP3 and whatever else libsndfile
// reads) into float frames; a MIDI file is played through the synthesiser.
#pragma once

#include <string>

#include "sound/FmodTypes.h"
#include "sound/PcmData.h"

namespace sound {

// FMOD_ERR_FILE_NOTFOUND for a missing file, FMOD_ERR_FORMAT for one that
// is not a sound, FMOD_ERR_FILE_BAD when reading fails midway.
FMOD_RESULT DecodeSoundFile(const std::string& path, PcmData& pcm);

}  // namespace sound
