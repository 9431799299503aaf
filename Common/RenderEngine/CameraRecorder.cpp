#include "RenderEngine/CameraRecorder.h"

#include <sys/statvfs.h>
#include <vlc/vlc.h>

#include <cstdint>
#include <filesystem>

#include "RenderEngine/MediaPlayer.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace qz {

namespace {

// The file name goes into the option text between braces: characters that
// would end the option are refused rather than escaped.
bool IsPlainDestination(const std::string& file) { return file.find_first_of("{}:,'\"") == std::string::npos; }

}  // namespace

Camera_recorder::~Camera_recorder() { stop(); }

bool Camera_recorder::start(const std::u16string& device, const std::u16string& file, int frames_per_second,
                            Failure failed) {
  stop();
  const std::string destination = win32::NativePath(file);
  if (device.empty() || !IsPlainDestination(destination) || frames_per_second <= 0) return false;
  libvlc_media_t* media = make_media(win32::ToUtf8(device));
  if (media == nullptr) return false;
  const std::string chain = ":sout=#transcode{vcodec=h264,acodec=none,fps=" + std::to_string(frames_per_second) +
                            "}:std{access=file,mux=mp4,dst=" + destination + "}";
  libvlc_media_add_option(media, chain.c_str());
  libvlc_media_add_option(media, ":no-sout-all");
  player_ = libvlc_media_player_new_from_media(media);
  libvlc_media_release(media);
  if (player_ == nullptr) return false;
  destination_ = destination;
  failed_ = std::move(failed);
  if (failed_)
    libvlc_event_attach(libvlc_media_player_event_manager(player_), libvlc_MediaPlayerEncounteredError,
                        &Camera_recorder::on_error, this);
  if (libvlc_media_player_play(player_) != 0) {
    stop();
    return false;
  }
  return true;
}

void Camera_recorder::pause(bool paused) {
  if (player_ != nullptr) libvlc_media_player_set_pause(player_, paused ? 1 : 0);
}

bool Camera_recorder::delivering() const {
  if (player_ == nullptr) return false;
  libvlc_media_t* media = libvlc_media_player_get_media(player_);
  if (media == nullptr) return false;
  libvlc_media_stats_t stats{};
  const bool known = libvlc_media_get_stats(media, &stats) != 0;
  libvlc_media_release(media);
  return known && stats.i_demux_read_bytes > 0;
}

// Stopping the player ends the stream out, which writes the file's index.
void Camera_recorder::stop() {
  if (player_ == nullptr) return;
  if (failed_)
    libvlc_event_detach(libvlc_media_player_event_manager(player_), libvlc_MediaPlayerEncounteredError,
                        &Camera_recorder::on_error, this);
  libvlc_media_player_stop(player_);
  libvlc_media_player_release(player_);
  player_ = nullptr;
}

// Less than a megabyte free on the destination's disk counts as full.
void Camera_recorder::on_error(const libvlc_event_t*, void* recorder) {
  auto* self = static_cast<Camera_recorder*>(recorder);
  const std::string folder = std::filesystem::path(self->destination_).parent_path().string();
  struct statvfs disk {};
  const bool full = statvfs(folder.c_str(), &disk) == 0 && uint64_t(disk.f_bavail) * disk.f_frsize < (1u << 20);
  self->failed_(full);
}

}  // namespace qz
