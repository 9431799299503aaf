/*
 * Opens a CD drive or disc image, lays its audio tracks end to end as one run of stereo frames,
 * and reads that run back as floats. OpenCdAudio builds the track table and hands the libcdio
 * handle to CdFrameReader, which closes it when destroyed. Read maps a stream frame to a track,
 * then to a disc sector and an offset inside it, and Sector fetches that sector into a one-sector
 * buffer.
 */
#include "sound/CdAudio.h"

#include <cdio/cdio.h>
#include <cdio/logging.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace sound {

namespace {

// A raw sector is 2352 bytes and a 16-bit stereo frame 4, which gives 588 frames per sector.
constexpr int kFramesPerSector = CDIO_CD_FRAMESIZE_RAW / 4;
constexpr int kCdRate = 44100;

struct Track {
  int64_t firstFrame;  // in the stream
  lsn_t firstSector;
  lsn_t lastSector;
};

// Reads sectors through cd-paranoia, which checks and repairs what the
// drive returns; a disc image (or a drive paranoia cannot drive) is read
// sector by sector as it is.
class CdFrameReader : public FrameReader {
 public:
  CdFrameReader(CdIo_t* cdio, std::vector<Track> tracks) : cdio_(cdio), tracks_(std::move(tracks)) {
    drive_ = cdio_cddap_identify_cdio(cdio_, CDDA_MESSAGE_FORGETIT, nullptr);
    if (drive_ != nullptr && cdio_cddap_open(drive_) == 0) {
      paranoia_ = cdio_paranoia_init(drive_);
      // PARANOIA_MODE_FULL contains the NEVERSKIP bit, so the XOR clears it: every check stays on,
      // but an unreadable spot may be skipped instead of being retried without end.
      cdio_paranoia_modeset(paranoia_, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
    }
  }
  ~CdFrameReader() override {
    // Teardown runs in reverse order of creation. The drive is closed with the variant that leaves
    // the libcdio handle open, so that cdio_destroy releases it exactly once.
    if (paranoia_ != nullptr) cdio_paranoia_free(paranoia_);
    if (drive_ != nullptr) cdio_cddap_close_no_free_cdio(drive_);
    cdio_destroy(cdio_);
  }

  bool Read(int64_t frame, int count, float* out) override {
    // Each pass copies from one sector. With frame 1000 of a track and count 500, the first pass
    // takes 176 frames from sector 1 at offset 412, the second 324 from sector 2.
    for (int done = 0; done < count;) {
      const int64_t at = frame + done;
      const Track* track = TrackAt(at);
      if (track == nullptr) return false;
      const int64_t inTrack = at - track->firstFrame;
      const lsn_t sector = track->firstSector + static_cast<lsn_t>(inTrack / kFramesPerSector);
      const auto offset = static_cast<int>(inTrack % kFramesPerSector);
      const int16_t* samples = Sector(sector);
      if (samples == nullptr) return false;
      const int take = std::min(count - done, kFramesPerSector - offset);
      for (int i = 0; i < 2 * take; ++i) out[2 * done + i] = samples[2 * offset + i] / 32768.0f;
      done += take;
    }
    return true;
  }

 private:
  const Track* TrackAt(int64_t frame) const {
    // Searching from the back finds the last track that starts at or before the frame. Only starts
    // are compared, so callers keep the frame below the stream's length.
    for (auto it = tracks_.rbegin(); it != tracks_.rend(); ++it) {
      if (frame >= it->firstFrame) return &*it;
    }
    return nullptr;
  }

  const int16_t* Sector(lsn_t sector) {
    // A read that begins in the middle of a sector usually follows one that ended there, and the
    // buffer saves fetching it again.
    if (sector == lastSector_) return buffer_;
    const int16_t* samples = nullptr;
    if (paranoia_ != nullptr) {
      // Paranoia advances by one sector per read, so a seek is needed only after a jump; the
      // invalid initial nextSector_ forces one on the first read.
      if (sector != nextSector_) cdio_paranoia_seek(paranoia_, sector, SEEK_SET);
      samples = cdio_paranoia_read(paranoia_, nullptr);
    } else if (cdio_read_audio_sector(cdio_, buffer_, sector) == DRIVER_OP_SUCCESS) {
      samples = buffer_;
    }
    if (samples == nullptr) return nullptr;
    if (samples != buffer_) std::copy_n(samples, std::size(buffer_), buffer_);
    lastSector_ = sector;
    nextSector_ = sector + 1;
    return buffer_;
  }

  CdIo_t* cdio_;
  std::vector<Track> tracks_;
  cdrom_drive_t* drive_ = nullptr;
  cdrom_paranoia_t* paranoia_ = nullptr;
  int16_t buffer_[CDIO_CD_FRAMESIZE_RAW / 2] = {};
  lsn_t lastSector_ = CDIO_INVALID_LSN;
  lsn_t nextSector_ = CDIO_INVALID_LSN;
};

// libcdio writes its own warnings to the terminal; failures come back as
// results.
void QuietCdioLog(cdio_log_level_t, const char*) {}

}  // namespace

bool IsDriveName(std::u16string_view name) {
  if (name.size() < 2 || name.size() > 3 || name[1] != u':') return false;
  if (!((name[0] >= u'A' && name[0] <= u'Z') || (name[0] >= u'a' && name[0] <= u'z'))) return false;
  return name.size() == 2 || name[2] == u'\\' || name[2] == u'/';
}

bool IsCdImageOrDevice(const std::string& path) {
  // The memory folder under /dev (/dev/shm) holds files, not drives.
  if (path.rfind("/dev/", 0) == 0 && path.rfind("/dev/shm/", 0) != 0) return true;
  std::string extension = std::filesystem::path(path).extension().string();
  // Lower-casing lets "DISC.CUE" match; the unsigned char parameter keeps negative char values
  // away from tolower.
  std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
  return extension == ".cue" || extension == ".toc" || extension == ".nrg";
}

FMOD_RESULT OpenCdAudio(const std::string& source, CdAudio& disc) {
  cdio_log_set_handler(QuietCdioLog);
  std::string device = source;
  if (device.empty()) {
    char* found = cdio_get_default_device(nullptr);
    if (found == nullptr) return FMOD_ERR_CDDA_NODEVICES;
    device = found;
    // The name was allocated by libcdio and has already been copied into device.
    cdio_free(found);
  }
  CdIo_t* cdio = cdio_open(device.c_str(), DRIVER_UNKNOWN);
  if (cdio == nullptr) return FMOD_ERR_CDDA_NODISC;
  const track_t first = cdio_get_first_track_num(cdio);
  const track_t count = cdio_get_num_tracks(cdio);
  if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0) {
    cdio_destroy(cdio);
    return FMOD_ERR_CDDA_NODISC;
  }
  std::vector<Track> tracks;
  int64_t frames = 0;
  for (track_t t = first; t < first + count; ++t) {
    // Data tracks add no frames and no start, so the stream has no gap, and index 0 is the first
    // audio track even when the disc begins with data.
    if (cdio_get_track_format(cdio, t) != TRACK_FORMAT_AUDIO) continue;
    const lsn_t start = cdio_get_track_lsn(cdio, t);
    const lsn_t last = cdio_get_track_last_lsn(cdio, t);
    if (start == CDIO_INVALID_LSN || last == CDIO_INVALID_LSN || last < start) continue;
    tracks.push_back({frames, start, last});
    disc.trackStarts.push_back(frames);
    // Both sector numbers are inclusive: 100 to 102 is 3 sectors, or 1764 frames.
    frames += static_cast<int64_t>(last - start + 1) * kFramesPerSector;
  }
  if (tracks.empty()) {
    cdio_destroy(cdio);
    return FMOD_ERR_CDDA_NOAUDIO;
  }
  auto format = std::make_shared<PcmData>();
  format->channels = 2;
  format->rate = kCdRate;
  disc.format = std::move(format);
  disc.frames = frames;
  // From here the reader owns the handle; the error returns above have to destroy it themselves.
  disc.reader = std::make_unique<CdFrameReader>(cdio, std::move(tracks));
  return FMOD_OK;
}

}  // namespace sound
