#include "RenderEngine/CameraRecorder.h"

#include <sys/statvfs.h>
#include <vlc/vlc.h>

#include <cstdint>
#include <filesystem>

#include "RenderEngine/MediaPlayer.h"
#include "RenderEngine/Mp4SyncSamples.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace qz {

namespace {

// The file name goes into the option text between braces: characters that
// would end the option are refused rather than escaped.
bool IsPlainDestination(const std::string& file) { return file.find_first_of("{}:,'\"") == std::string::npos; }

std::string Transcoded(const std::string& codecs, const std::string& destination, const char* mux) {
  return "transcode{" + codecs + "}:std{access=file,mux=" + mux + ",dst=" + destination + "}";
}

}  // namespace

std::vector<std::string> Camera_recorder::media_options(const Chain& chain) {
  const std::string video = win32::NativePath(chain.file);
  const bool sound = !chain.sound_source.empty();
  const std::string audio = sound ? win32::NativePath(chain.sound_file) : std::string();
  if (chain.frames_per_second <= 0 || !IsPlainDestination(video) || (sound && !IsPlainDestination(audio))) return {};
  const std::string recording =
      Transcoded("vcodec=h264,acodec=none,fps=" + std::to_string(chain.frames_per_second), video, "mp4{no-faststart}");
  if (!chain.show && !sound) return {":sout=#" + recording, ":no-sout-all"};
  std::string outputs = "dst=\"" + recording + "\",select=video";
  if (chain.show) outputs += ",dst=display,select=video";
  if (sound)
    outputs += ",dst=\"" + Transcoded("vcodec=none,acodec=mp3,ab=128,channels=2,samplerate=44100", audio, "raw") +
               "\",select=audio";
  std::vector<std::string> options{":sout=#duplicate{" + outputs + "}", ":no-sout-all"};
  if (sound) options.push_back(":input-slave=" + chain.sound_source);
  return options;
}

Camera_recorder::~Camera_recorder() { stop(); }

bool Camera_recorder::start(const std::u16string& device, const std::u16string& file, int frames_per_second,
                            Failure failed) {
  stop();
  const std::vector<std::string> options = media_options({file, frames_per_second});
  if (device.empty() || options.empty()) return false;
  libvlc_media_t* media = make_media(win32::ToUtf8(device));
  if (media == nullptr) return false;
  for (const std::string& option : options) libvlc_media_add_option(media, option.c_str());
  player_ = libvlc_media_player_new_from_media(media);
  libvlc_media_release(media);
  if (player_ == nullptr) return false;
  destination_ = win32::NativePath(file);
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

// Stopping the player ends the stream out, which writes the file's index
// at its end; the index then gets the opening key frame the muxer leaves
// out of it, so that the recording can be played again from its start.
void Camera_recorder::stop() {
  if (player_ == nullptr) return;
  if (failed_)
    libvlc_event_detach(libvlc_media_player_event_manager(player_), libvlc_MediaPlayerEncounteredError,
                        &Camera_recorder::on_error, this);
  libvlc_media_player_stop(player_);
  libvlc_media_player_release(player_);
  player_ = nullptr;
  ListFirstSampleAsSync(destination_);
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
