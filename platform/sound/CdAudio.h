// The audio tracks of a CD (a drive, or a disc image that libcdio opens like
// one) as one stream of 44100 Hz stereo frames, read through cd-paranoia,
// with the frame each track starts at.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sound/FmodTypes.h"
#include "sound/PcmData.h"
#include "sound/StreamRing.h"

namespace sound {

struct CdAudio {
  std::shared_ptr<const PcmData> format;  // channels and rate; no frames
  std::unique_ptr<FrameReader> reader;
  int64_t frames = 0;
  std::vector<int64_t> trackStarts;
};

// "D:" (any drive letter, with or without a separator): the system's
// default CD drive.
bool IsDriveName(std::u16string_view name);
// A device under /dev (outside its memory folder /dev/shm) or a disc image
// (".cue", ".toc", ".nrg").
bool IsCdImageOrDevice(const std::string& path);

// An empty source opens the default drive. FMOD_ERR_CDDA_NODEVICES without
// a drive, FMOD_ERR_CDDA_NODISC when there is no readable disc,
// FMOD_ERR_CDDA_NOAUDIO for a disc without audio tracks.
FMOD_RESULT OpenCdAudio(const std::string& source, CdAudio& disc);

}  // namespace sound
