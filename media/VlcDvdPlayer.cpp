// The DVD player's face over libvlc: the disc is a medium of libvlc's DVD
// navigation module on the program's one instance, its sound goes out
// through the program's own output (so the volume acts on the samples), and
// libvlc's own mouse and key handling is off so that clicks on the picture
// reach the program's windows.
#include <vlc/vlc.h>

#include "RenderEngine/MediaPlayer.h"
#include "RenderEngine/PictureDrop.h"
#include "RenderEngine/PlayerAudio.h"
#include "media/DvdPlayer.h"

namespace qz {

namespace {

// Owns one medium and one player at a time and can be opened again. Both pointers are null until
// open() gets that far, so every call that needs them tests first: commands then do nothing and
// queries give a fixed answer.
class Vlc_dvd_player final : public Dvd_player {
 public:
  ~Vlc_dvd_player() override { release(); }

  bool open(const std::string& location, const std::string& codec, Listener listener) override {
    // Drops the previous disc first, along with whatever an open that failed halfway left behind.
    release();
    libvlc_instance_t* vlc = vlc_instance();
    if (vlc == nullptr) return false;
    media_ = libvlc_media_new_location(vlc, location.c_str());
    if (media_ == nullptr) return false;
    // A codec of "abc" becomes the medium option ":codec=abc"; an empty one leaves the choice to
    // libvlc. The option is in place before the player is made from the medium.
    if (!codec.empty()) libvlc_media_add_option(media_, (":codec=" + codec).c_str());
    player_ = libvlc_media_player_new_from_media(media_);
    if (player_ == nullptr) return false;
    audio_ = std::make_unique<Player_audio>(player_);
    libvlc_video_set_key_input(player_, 0);
    libvlc_video_set_mouse_input(player_, 0);
    // Set before the events are attached, because on_event reads it and may run as soon as they
    // are.
    listener_ = std::move(listener);
    libvlc_event_manager_t* events = libvlc_media_player_event_manager(player_);
    // libvlc finds an attachment again by type, function and user pointer, so release() must
    // detach with these same three.
    for (libvlc_event_type_t type : kReports) libvlc_event_attach(events, type, &Vlc_dvd_player::on_event, this);
    return true;
  }

  // Without a window of the display the pictures are decoded and dropped:
  // libvlc would otherwise open a window of its own.
  void set_window(unsigned long native_window) override {
    if (player_ == nullptr) return;
    if (native_window != 0) {
      libvlc_media_player_set_xwindow(player_, static_cast<uint32_t>(native_window));
      return;
    }
    // The picture dropper is a member and the destructor's body releases the player before members
    // are destroyed, so it is still there for as long as the player may use it.
    dropped_.take_pictures_of(player_);
  }
  void play() override {
    if (player_ != nullptr) libvlc_media_player_play(player_);
  }
  void set_pause(bool paused) override {
    if (player_ != nullptr) libvlc_media_player_set_pause(player_, paused ? 1 : 0);
  }
  void stop() override {
    if (player_ != nullptr) libvlc_media_player_stop(player_);
  }
  int state() const override {
    // The numbers are libvlc's own state values; having no player reads as its error state.
    return player_ != nullptr ? static_cast<int>(libvlc_media_player_get_state(player_)) : libvlc_Error;
  }

  // Here, as for chapters and both counts, -1 stands for no player, the number libvlc itself uses
  // when it has no answer.
  int title() const override { return player_ != nullptr ? libvlc_media_player_get_title(player_) : -1; }
  void set_title(int title) override {
    if (player_ != nullptr) libvlc_media_player_set_title(player_, title);
  }
  int title_count() const override { return player_ != nullptr ? libvlc_media_player_get_title_count(player_) : -1; }
  int chapter() const override { return player_ != nullptr ? libvlc_media_player_get_chapter(player_) : -1; }
  void set_chapter(int chapter) override {
    if (player_ != nullptr) libvlc_media_player_set_chapter(player_, chapter);
  }
  int chapter_count() const override {
    return player_ != nullptr ? libvlc_media_player_get_chapter_count(player_) : -1;
  }
  int64_t time_ms() const override { return player_ != nullptr ? libvlc_media_player_get_time(player_) : 0; }
  void set_time_ms(int64_t time) override {
    if (player_ != nullptr) libvlc_media_player_set_time(player_, time);
  }

  bool video_size(unsigned* width, unsigned* height) const override {
    *width = *height = 0;
    // Asks for the first video output. libvlc returns 0 on success, and the sizes stay 0 when
    // there is no player.
    return player_ != nullptr && libvlc_video_get_size(player_, 0, width, height) == 0;
  }
  // Looks for the first video track larger than side in both directions: with a side of 100, 720 x
  // 480 is taken and 100 x 480 is passed over. Without such a track, width and height are left as
  // they were. It asks the medium, not the player.
  bool large_track_size(int side, int* width, int* height) const override {
    if (media_ == nullptr) return false;
    libvlc_media_track_t** tracks = nullptr;
    const unsigned count = libvlc_media_tracks_get(media_, &tracks);
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i) {
      // The type has to be tested before the next line, as the track's details are a union whose
      // video member is valid only for a video track.
      if (tracks[i]->i_type != libvlc_track_video) continue;
      const libvlc_video_track_t& video = *tracks[i]->video;
      // Cast to int so that the comparison with side is signed; a negative side would otherwise
      // turn into a huge unsigned number.
      if (static_cast<int>(video.i_height) <= side || static_cast<int>(video.i_width) <= side) continue;
      *width = static_cast<int>(video.i_width);
      *height = static_cast<int>(video.i_height);
      found = true;
    }
    // libvlc allocated the array and needs its count to free it. The loop ends through found, not
    // through a return, so this line is always reached.
    if (tracks != nullptr) libvlc_media_tracks_release(tracks, count);
    return found;
  }
  void set_aspect_ratio(const char* ratio) override {
    if (player_ != nullptr) libvlc_video_set_aspect_ratio(player_, ratio);
  }
  void set_scale(float scale) override {
    if (player_ != nullptr) libvlc_video_set_scale(player_, scale);
  }

  // libvlc applies brightness and saturation only while its adjust filter is enabled, so this
  // belongs with the setters below.
  void enable_adjustments() override {
    if (player_ != nullptr) libvlc_video_set_adjust_int(player_, libvlc_adjust_Enable, 1);
  }
  void set_brightness(float value) override {
    if (player_ != nullptr) libvlc_video_set_adjust_float(player_, libvlc_adjust_Brightness, value);
  }
  float brightness() const override {
    return player_ != nullptr ? libvlc_video_get_adjust_float(player_, libvlc_adjust_Brightness) : 0.0f;
  }
  void set_saturation(float value) override {
    if (player_ != nullptr) libvlc_video_set_adjust_float(player_, libvlc_adjust_Saturation, value);
  }
  float saturation() const override {
    return player_ != nullptr ? libvlc_video_get_adjust_float(player_, libvlc_adjust_Saturation) : 0.0f;
  }
  void set_volume(int percent) override {
    if (player_ != nullptr) libvlc_audio_set_volume(player_, percent);
  }

 private:
  // One list serves both attaching and detaching, so the two cannot drift apart. A type added here
  // also needs its branch in on_event.
  static constexpr libvlc_event_type_t kReports[] = {libvlc_MediaPlayerPlaying, libvlc_MediaPlayerPaused,
                                                     libvlc_MediaPlayerEndReached};

  // Called by libvlc on a thread of its own, with self being the pointer given at attach. libvlc's
  // functions are not to be called from inside an event callback, so a listener should pass the
  // report on to another thread and not, for instance, call stop() from here.
  static void on_event(const libvlc_event_t* event, void* self) {
    const Listener& listener = static_cast<Vlc_dvd_player*>(self)->listener_;
    if (!listener) return;
    if (event->type == libvlc_MediaPlayerPlaying) listener(Report::playing);
    if (event->type == libvlc_MediaPlayerPaused) listener(Report::paused);
    if (event->type == libvlc_MediaPlayerEndReached) listener(Report::end_reached);
  }

  // Reports stop before the player goes; a failing release is of no
  // consequence to the program.
  void release() {
    // The player is stopped and parted from its window before it is released. Clearing each
    // pointer makes a second call harmless, as when the destructor follows a failed open().
    if (player_ != nullptr) {
      libvlc_event_manager_t* events = libvlc_media_player_event_manager(player_);
      for (libvlc_event_type_t type : kReports) libvlc_event_detach(events, type, &Vlc_dvd_player::on_event, this);
      libvlc_media_player_stop(player_);
      libvlc_media_player_set_xwindow(player_, 0);
      libvlc_media_player_release(player_);
      player_ = nullptr;
    }
    // The sound output was built on the player, so it goes only after it. The medium's reference
    // is this class's own, separate from the one the player held.
    audio_.reset();
    if (media_ != nullptr) libvlc_media_release(media_);
    media_ = nullptr;
  }

  libvlc_media_t* media_ = nullptr;
  libvlc_media_player_t* player_ = nullptr;
  std::unique_ptr<Player_audio> audio_;
  Listener listener_;
  Picture_drop dropped_;
};

}  // namespace

std::unique_ptr<Dvd_player> MakeVlcDvdPlayer() { return std::make_unique<Vlc_dvd_player>(); }

}  // namespace qz
