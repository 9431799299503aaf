/*
 * Finds the drive whose disc holds audio tracks by counting tracks on each listed optical drive.
 * Counting goes through a replaceable function pointer, so the search runs the same with libcdio
 * or a substitute.
 */
#include "acquisition/AudioCdDrives.h"

#include <cdio/cdio.h>
#include <cdio/logging.h>

#include "datafiles/DvdDrive.h"
#include "win32/Utf.h"

CString AudioCDDrive;

namespace {

// Swallows libcdio's messages, since an empty or unreadable drive is an ordinary result here.
void QuietLog(cdio_log_level_t, const char*) {}

int CountWithLibcdio(const std::string& device) {
  cdio_log_set_handler(QuietLog);
  CdIo_t* disc = cdio_open(device.c_str(), DRIVER_UNKNOWN);
  if (disc == nullptr) return 0;
  int audio = 0;
  const track_t first = cdio_get_first_track_num(disc);
  const track_t count = cdio_get_num_tracks(disc);
  if (first != CDIO_INVALID_TRACK && count != CDIO_INVALID_TRACK) {
    for (track_t track = first; track < first + count; ++track)
      if (cdio_get_track_format(disc, track) == TRACK_FORMAT_AUDIO) ++audio;
  }
  cdio_destroy(disc);
  return audio;
}

AudioTrackCounter g_counter = CountWithLibcdio;

}  // namespace

// Null puts the libcdio counter back.
void SetAudioTrackCounter(AudioTrackCounter counter) { g_counter = counter ? counter : CountWithLibcdio; }

int CountAudioTracks(const CString& drive) { return g_counter(win32::ToUtf8(drive.GetString())); }

bool HasAudioTracks(const CString& drive) { return CountAudioTracks(drive) > 0; }

int FindAudioCDDrive() {
  int drives = 0;
  int withAudio = 0;
  for (const std::string& device : OpticalDriveDevices()) {
    ++drives;
    const CString drive(std::u16string_view(win32::FromUtf8(device)));
    if (!HasAudioTracks(drive)) continue;
    if (withAudio++ == 0) AudioCDDrive = drive;
  }
  // Two drives without audio and two audio discs both give 2; only in the second case has
  // AudioCDDrive been set.
  return withAudio > 0 ? withAudio : drives;
}
