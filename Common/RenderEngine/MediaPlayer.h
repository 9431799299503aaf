// The engine's player over libvlc: one process-wide instance, a player that
// plays a list of media in a loop through a media-list player and keeps track
// of which item plays, and a reader of media information.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "RenderEngine/PictureDrop.h"
#include "RenderEngine/PlayerAudio.h"

struct libvlc_instance_t;
struct libvlc_media_player_t;
struct libvlc_media_list_t;
struct libvlc_media_list_player_t;
struct libvlc_media_t;
struct libvlc_event_t;

namespace qz {

namespace Mediaplayer {
class Render;
}
class Media_event_consumer;

// The process-wide instance, made on first use. Its audio goes to the
// system's sound server, or nowhere when the sound layer runs on its silent
// drivers (SDL_AUDIODRIVER "dummy" or "disk"), as in tests.
libvlc_instance_t* vlc_instance();
// A media object on the process-wide instance: a location when the text
// holds "://", else a file path.
libvlc_media_t* make_media(const std::string& utf8);

struct Media_track {
  int id = 0;
  std::string codec;
  std::string stream_fourcc;
  int type = -1;
  int profile = 0;
  int level = 0;
  int numbers[6] = {};  // audio: channels, rate; video: width, height, sar, frame rate
  int bitrate = 0;
  std::string language;
  std::string description;
  std::string encoding;
};

struct Media_info {
  std::map<std::string, std::string> meta;
  int64_t duration_ms = 0;
  std::vector<Media_track> tracks;
};

Media_info read_media_info(const std::string& path);

class Media_player {
 public:
  Media_player() = default;
  ~Media_player() { release(); }
  Media_player(const Media_player&) = delete;
  Media_player& operator=(const Media_player&) = delete;

  bool open(const std::u16string& path);
  // libvlc draws the video itself into this native window of the display
  // (direct mode), from the next start of playback on.
  void show_in_window(unsigned long native_window);
  void play_list();
  void pause();
  void resume();
  void stop();
  void seek_ms(float ms);
  // The playing speed: 1 normal, 2 twice as fast.
  void set_rate(float rate);
  // How large libvlc draws the video in its window: the factor on its own
  // size; 0 fits it to the window.
  void set_video_scale(float scale);
  float video_scale() const;
  // The size of the video that plays; false while it is not known.
  bool video_size(unsigned& width, unsigned& height) const;
  // An option of the media last opened, from its next start.
  bool add_option(const std::string& option);
  // A sound file played with the media last opened, from its next start.
  bool add_sound_file(const std::u16string& path);
  void set_volume(float volume);
  // The player's volume for 0..1, clamped to 0..100.
  static int volume_level(float volume);
  // The volume last set (libvlc cannot tell it for a program's own sound
  // output); 0 before any.
  float get_volume() const;
  int get_state() const;
  bool is_playing() const;
  int64_t get_length_ms() const;
  int64_t get_time_ms() const;
  bool play_item(int index);
  void set_video_callbacks(Mediaplayer::Render* renderer);
  // Tells the consumer of the player's playing (260), time (267) and
  // position (268) events; direct mode's preparation waits for them.
  void set_event_consumer(Media_event_consumer* consumer);
  void release();

  bool is_active() const { return player != nullptr || list_player != nullptr; }
  int current_index() const;
  size_t item_count() const;
  libvlc_media_player_t* vlc_player() const { return player; }
  // What the list player's event 1025 (next item set) does to the index.
  void on_next_item();

 private:
  static void on_event(const libvlc_event_t* event, void* context);
  static void on_player_event(const libvlc_event_t* event, void* context);

  libvlc_media_player_t* player = nullptr;
  std::unique_ptr<Player_audio> audio_;
  Picture_drop dropped_;
  int volume_level_ = -1;  // none set yet
  libvlc_media_list_t* list = nullptr;
  libvlc_media_list_player_t* list_player = nullptr;
  // Guards the index and the items against libvlc's event thread.
  mutable std::mutex items_lock;
  int current_index_ = -1;
  std::vector<libvlc_media_t*> items;
};

}  // namespace qz
