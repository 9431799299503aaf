/*
 * Plays a looping list of media through libvlc and reads the properties of media files. The first
 * open() makes the player, its sound output, the list and the list player; later ones append to
 * that list until release() takes it all down. The items vector keeps the reference each medium
 * was made with. It and current_index_ are guarded by items_lock, which on_next_item() also takes
 * when libvlc reports that the list has moved on.
 */
#include "RenderEngine/MediaPlayer.h"

#include <vlc/vlc.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <thread>

#include "RenderEngine/MediaplayerRender.h"
#include "RenderEngine/PlayerAudio.h"
#include "datafiles/FileLog.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace qz {

namespace {

constexpr int kNextItemSet = libvlc_MediaListPlayerNextItemSet;  // 1025
constexpr int kPositionChanged = libvlc_MediaPlayerPositionChanged;  // 268

// One instance for the program, made when first asked for. It is never
// released: its plugins stay loaded for the life of the process, as the
// platform libraries do, and a release during exit would unload them under
// players whose threads are still ending. Its players' sound goes through the
// program's own output (Player_audio).
libvlc_instance_t* NewVlcInstance() {
  // The second argument keeps a VLC configuration of the user's from changing how the program
  // plays.
  const char* const arguments[] = {"--no-xlib", "--ignore-config"};
  return libvlc_new(2, arguments);
}

// The five callbacks, each handed the renderer as its context.
unsigned SetupFormat(void** opaque, char* chroma, unsigned* width, unsigned* height, unsigned* pitches,
                     unsigned* lines) {
  // Here libvlc passes the address of the context, not the context itself as in the other
  // callbacks, hence the extra dereference.
  return static_cast<Mediaplayer::Render*>(*opaque)->setup_format(chroma, width, height, pitches, lines);
}
void Cleanup(void* opaque) { static_cast<Mediaplayer::Render*>(opaque)->cleanup(); }
void* Lock(void* opaque, void** planes) { return static_cast<Mediaplayer::Render*>(opaque)->lock(planes); }
void Unlock(void* opaque, void* picture, void* const* planes) {
  static_cast<Mediaplayer::Render*>(opaque)->unlock(picture, planes);
}
void Display(void* opaque, void* picture) { static_cast<Mediaplayer::Render*>(opaque)->display(picture); }

// Takes the code's bytes in memory order, which on a little-endian machine is reading order:
// 0x34363268 becomes h264.
std::string FourCc(uint32_t code) {
  char text[4];
  std::memcpy(text, &code, 4);
  return std::string(text, 4);
}

std::string Text(const char* text) { return text != nullptr ? text : ""; }

// A file's location for libvlc: every byte but the path's own characters
// escaped.
std::string FileLocation(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string location = "file://";
  for (const unsigned char c : path) {
    if (std::isalnum(c) || std::strchr("/-._~", c) != nullptr) {
      location += static_cast<char>(c);
    } else {
      // The high and low half of the byte become two hex digits: a space, 0x20, gives %20, and a
      // #, which would otherwise end the path, gives %23.
      location += '%';
      location += kHex[c >> 4];
      location += kHex[c & 15];
    }
  }
  return location;
}

}  // namespace

libvlc_instance_t* vlc_instance() {
  // Made once even when threads race to be first. A failure is kept too: null is then answered
  // without another try.
  static libvlc_instance_t* const instance = NewVlcInstance();
  return instance;
}

// Text holding :// is taken as a location, anything else as a file path. The caller owns the
// reference returned; null means there is no instance or no medium.
libvlc_media_t* make_media(const std::string& utf8) {
  libvlc_instance_t* vlc = vlc_instance();
  if (vlc == nullptr) return nullptr;
  if (utf8.find("://") != std::string::npos) return libvlc_media_new_location(vlc, utf8.c_str());
  return libvlc_media_new_path(vlc, utf8.c_str());
}

bool Media_player::open(const std::u16string& path) {
  // Names under three characters, such as a bare drive C:, are refused before libvlc is asked.
  if (path.size() < 3) return false;
  libvlc_media_t* media = make_media(win32::ToUtf8(path));
  if (media == nullptr) return false;
  if (list != nullptr) {
    {
      std::lock_guard<std::mutex> guard(items_lock);
      // The reference from make_media() stays with items until release(); the list retains one of
      // its own.
      items.push_back(media);
    }
    // libvlc expects this lock to be held around a change of the list, which may be playing.
    libvlc_media_list_lock(list);
    libvlc_media_list_add_media(list, media);
    libvlc_media_list_unlock(list);
    return is_active();
  }
  {
    std::lock_guard<std::mutex> guard(items_lock);
    // Marks that the first item's event is still to come; on_next_item() turns it into 0.
    current_index_ = -1;
    for (libvlc_media_t* item : items) libvlc_media_release(item);
    items.assign(1, media);
  }
  player = libvlc_media_player_new_from_media(media);
  audio_ = std::make_unique<Player_audio>(player);
  // Until a renderer or a window comes, the pictures go nowhere.
  dropped_.take_pictures_of(player);
  // Otherwise libvlc would take the key presses and mouse events of the window it draws in, and
  // the window's owner would not see them.
  libvlc_video_set_key_input(player, 0);
  libvlc_video_set_mouse_input(player, 0);
  list_player = libvlc_media_list_player_new(vlc_instance());
  libvlc_event_manager_t* events = libvlc_media_list_player_event_manager(list_player);
  // Attached before anything plays, because on_next_item() counts on seeing the first item's
  // event.
  libvlc_event_attach(events, kNextItemSet, &Media_player::on_event, this);
  libvlc_event_attach(events, kPositionChanged, &Media_player::on_event, this);
  // Without this the list player would play in a player of its own, which has none of the sound
  // output, callbacks or window set on this one.
  libvlc_media_list_player_set_media_player(list_player, player);
  list = libvlc_media_list_new(vlc_instance());
  libvlc_media_list_lock(list);
  libvlc_media_list_add_media(list, media);
  libvlc_media_list_unlock(list);
  // After the last item the list starts over, which on_next_item() follows with its modulo.
  libvlc_media_list_player_set_playback_mode(list_player, libvlc_playback_mode_loop);
  libvlc_media_list_player_set_media_list(list_player, list);
  return true;
}

void Media_player::show_in_window(unsigned long native_window) {
  if (player != nullptr) libvlc_media_player_set_xwindow(player, static_cast<uint32_t>(native_window));
}

void Media_player::on_event(const libvlc_event_t* event, void* context) {
  FILE_LOG(logINFO) << "_OnCallback event type = " << event->type;
  // The position event is only logged; the move to another item is the one acted on.
  if (event->type == kNextItemSet) static_cast<Media_player*>(context)->on_next_item();
}

void Media_player::on_next_item() {
  std::lock_guard<std::mutex> guard(items_lock);
  // The first event announces the item the list starts with, so the index goes to 0 and not one
  // further.
  if (current_index_ == -1) {
    current_index_ = 0;
    return;
  }
  if (items.empty() || player == nullptr) return;
  // With three items and index 2 the next is (2 + 1) % 3 = 0. The index moves only if the player
  // really holds that item, so the event that follows play_item(), which sets the index itself,
  // does not count it twice.
  const int next = (current_index_ + 1) % static_cast<int>(items.size());
  libvlc_media_t* playing = libvlc_media_player_get_media(player);
  if (playing == items[static_cast<size_t>(next)]) current_index_ = next;
  // libvlc_media_player_get_media() added a reference, which is given back whether or not the item
  // matched.
  if (playing != nullptr) libvlc_media_release(playing);
}

int Media_player::current_index() const {
  std::lock_guard<std::mutex> guard(items_lock);
  return current_index_;
}

size_t Media_player::item_count() const {
  std::lock_guard<std::mutex> guard(items_lock);
  return items.size();
}

void Media_player::play_list() {
  if (list_player != nullptr) libvlc_media_list_player_play(list_player);
}

void Media_player::pause() {
  if (player != nullptr && is_playing()) libvlc_media_player_set_pause(player, 1);
}

void Media_player::resume() {
  if (player != nullptr) libvlc_media_player_set_pause(player, 0);
}

void Media_player::stop() {
  if (list_player != nullptr) libvlc_media_list_player_stop(list_player);
}

void Media_player::seek_ms(float ms) {
  if (player == nullptr) return;
  // With a length of 10000 ms, 9999 is set and 10000 is ignored. While the length is still unknown
  // and answers 0, a seek to 0 or later is ignored as well.
  if (ms < static_cast<float>(get_length_ms()))
    libvlc_media_player_set_time(player, static_cast<libvlc_time_t>(ms));
}

void Media_player::set_rate(float rate) {
  if (player != nullptr) libvlc_media_player_set_rate(player, rate);
}

void Media_player::set_video_scale(float scale) {
  // Set only on a change: each setting makes libvlc lay its picture out anew.
  if (player != nullptr && libvlc_video_get_scale(player) != scale) libvlc_video_set_scale(player, scale);
}

float Media_player::video_scale() const { return player != nullptr ? libvlc_video_get_scale(player) : 0; }

bool Media_player::video_size(unsigned& width, unsigned& height) const {
  // Cleared first, so without a player both answer 0. A size with a zero side counts as none.
  width = height = 0;
  return player != nullptr && libvlc_video_get_size(player, 0, &width, &height) == 0 && width != 0 && height != 0;
}

bool Media_player::add_option(const std::string& option) {
  // The option goes to the medium opened last, so it must be added before the next open().
  std::lock_guard<std::mutex> guard(items_lock);
  if (items.empty()) return false;
  libvlc_media_add_option(items.back(), option.c_str());
  return true;
}

bool Media_player::add_sound_file(const std::u16string& path) {
  std::lock_guard<std::mutex> guard(items_lock);
  if (items.empty()) return false;
  const std::string location = FileLocation(win32::NativePath(path));
  // libvlc wants a location here, not a path, hence the escaping. 4 is the highest priority a
  // slave can have, and 0 from the call means success.
  return libvlc_media_slaves_add(items.back(), libvlc_media_slave_type_audio, 4, location.c_str()) == 0;
}

void Media_player::set_volume(float volume) {
  if (player == nullptr) return;
  const int level = volume_level(volume);
  // Volumes that cut to the same level, such as 0.504 and 0.509 at 50, reach libvlc once.
  // release() sets the kept level to -1, which no volume gives, so a new player is always told its
  // first one.
  if (level == volume_level_) return;
  libvlc_audio_set_volume(player, level);
  volume_level_ = level;
}

// Cut to whole percent, then held in range: 1.7 gives 170 and so 100, -0.2 gives -20 and so 0.
int Media_player::volume_level(float volume) { return std::clamp(static_cast<int>(volume * 100), 0, 100); }

// Answers the level last set here, without asking libvlc; until one is set the answer is 0.
float Media_player::get_volume() const {
  return player != nullptr && volume_level_ >= 0 ? static_cast<float>(volume_level_) / 100.0f : 0.0f;
}

int Media_player::get_state() const {
  return player != nullptr ? static_cast<int>(libvlc_media_player_get_state(player)) : libvlc_Error;
}

bool Media_player::is_playing() const {
  // A medium still opening counts as playing, so pause() is passed on for it too.
  const int state = get_state();
  return is_active() && (state == libvlc_Playing || state == libvlc_Opening);
}

// The player's own length belongs to its current input, which answers 0 from
// its start until its demuxer is open, as it is each time the looping list
// starts its item again; the media keeps the length its earlier playing
// learned, so that moment answers that rather than a length of 0.
int64_t Media_player::get_length_ms() const {
  if (player == nullptr) return 0;
  const libvlc_time_t length = libvlc_media_player_get_length(player);
  if (length > 0) return length;
  libvlc_media_t* playing = libvlc_media_player_get_media(player);
  if (playing == nullptr) return length;
  const libvlc_time_t learned = libvlc_media_get_duration(playing);
  libvlc_media_release(playing);
  return learned > 0 ? learned : length;
}

int64_t Media_player::get_time_ms() const { return player != nullptr ? libvlc_media_player_get_time(player) : 0; }

bool Media_player::play_item(int index) {
  if (list_player == nullptr || libvlc_media_list_player_play_item_at_index(list_player, index) != 0) return false;
  // Taken only after libvlc's call, so that on_next_item() can handle an event during it without
  // waiting for this lock. A refused index leaves current_index_ as it was.
  std::lock_guard<std::mutex> guard(items_lock);
  current_index_ = index;
  return true;
}

void Media_player::set_video_callbacks(Mediaplayer::Render* renderer) {
  if (player == nullptr) return;
  // These replace the callbacks set before. libvlc keeps the bare pointer, so the renderer must
  // live for as long as the player can call it.
  libvlc_video_set_callbacks(player, &Lock, &Unlock, &Display, renderer);
  libvlc_video_set_format_callbacks(player, &SetupFormat, &Cleanup);
}

void Media_player::set_event_consumer(Media_event_consumer* consumer) {
  if (player == nullptr) return;
  libvlc_event_manager_t* events = libvlc_media_player_event_manager(player);
  // A further call adds a consumer and does not replace the one before. Each is kept as a bare
  // pointer and must stay valid until release().
  for (int type : {libvlc_MediaPlayerPlaying, libvlc_MediaPlayerTimeChanged, libvlc_MediaPlayerPositionChanged})
    libvlc_event_attach(events, type, &Media_player::on_player_event, consumer);
}

void Media_player::on_player_event(const libvlc_event_t*, void* context) {
  // The event's type is not passed on: playing, time and position changes reach the consumer
  // alike.
  static_cast<Media_event_consumer*>(context)->on_media_event(std::string());
}

void Media_player::release() {
  // Playing ends before anything it uses is released.
  if (list_player != nullptr) libvlc_media_list_player_stop(list_player);
  if (list != nullptr) libvlc_media_list_release(list);
  if (list_player != nullptr) libvlc_media_list_player_release(list_player);
  if (player != nullptr) libvlc_media_player_release(player);
  // The sound output goes only after the player that feeds it.
  audio_.reset();
  volume_level_ = -1;
  list = nullptr;
  list_player = nullptr;
  player = nullptr;
  // Not held during the stop and the releases above, where an event may still need it in
  // on_next_item().
  std::lock_guard<std::mutex> guard(items_lock);
  for (libvlc_media_t* item : items) libvlc_media_release(item);
  items.clear();
}

Media_info read_media_info(const std::string& path) {
  Media_info info;
  libvlc_media_t* media = make_media(path);
  if (media == nullptr) return info;
  // Parsing runs in the background with a limit of 5000 ms. The status stays 0 until it has ended
  // in some way, so the loop polls for about as long at most, 500 times 10 ms, and then whatever
  // is known is read.
  libvlc_media_parse_with_options(media, libvlc_media_parse_local, 5000);
  for (int i = 0; i < 500 && libvlc_media_get_parsed_status(media) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  info.duration_ms = libvlc_media_get_duration(media);
  static const std::pair<const char*, libvlc_meta_t> kKeys[] = {
      {"title", libvlc_meta_Title},         {"artist", libvlc_meta_Artist},       {"genre", libvlc_meta_Genre},
      {"copyright", libvlc_meta_Copyright}, {"album", libvlc_meta_Album},         {"description", libvlc_meta_Description},
      {"rating", libvlc_meta_Rating},       {"date", libvlc_meta_Date},           {"setting", libvlc_meta_Setting},
      {"url", libvlc_meta_URL},             {"language", libvlc_meta_Language},   {"publisher", libvlc_meta_Publisher},
      {"encodedby", libvlc_meta_EncodedBy}, {"artworkurl", libvlc_meta_ArtworkURL}};
  for (const auto& [key, field] : kKeys) {
    char* value = libvlc_media_get_meta(media, field);
    // A field the file lacks gets no entry in the map, rather than an empty one.
    if (value == nullptr) continue;
    info.meta[key] = value;
    // The string was allocated by libvlc, so libvlc must free it.
    libvlc_free(value);
  }
  libvlc_media_track_t** tracks = nullptr;
  const unsigned count = libvlc_media_tracks_get(media, &tracks);
  for (unsigned i = 0; i < count; ++i) {
    const libvlc_media_track_t& source = *tracks[i];
    Media_track track;
    track.id = source.i_id;
    track.codec = FourCc(source.i_codec);
    track.stream_fourcc = FourCc(source.i_original_fourcc);
    // Audio is 0, video 1 and text 2 in libvlc's numbering.
    track.type = source.i_type == libvlc_track_unknown ? -1 : static_cast<int>(source.i_type);
    track.profile = source.i_profile;
    track.level = source.i_level;
    // The audio, video and subtitle pointers share one union, so only the one named by the type
    // may be read. The meaning of numbers follows the type too: a 1920 by 1080 video with square
    // pixels at 25 frames a second gives 1920, 1080, 1, 1, 25, 1.
    if (source.i_type == libvlc_track_audio) {
      track.numbers[0] = static_cast<int>(source.audio->i_channels);
      track.numbers[1] = static_cast<int>(source.audio->i_rate);
    } else if (source.i_type == libvlc_track_video) {
      const libvlc_video_track_t& video = *source.video;
      const unsigned values[6] = {video.i_width,  video.i_height,    video.i_sar_num,
                                  video.i_sar_den, video.i_frame_rate_num, video.i_frame_rate_den};
      for (int n = 0; n < 6; ++n) track.numbers[n] = static_cast<int>(values[n]);
    } else if (source.i_type == libvlc_track_text) {
      track.encoding = Text(source.subtitle->psz_encoding);
    }
    track.bitrate = static_cast<int>(source.i_bitrate);
    track.language = Text(source.psz_language);
    track.description = Text(source.psz_description);
    info.tracks.push_back(std::move(track));
  }
  // The track texts have been copied into info by now, so the tracks and then the medium can go.
  if (tracks != nullptr) libvlc_media_tracks_release(tracks, count);
  libvlc_media_release(media);
  return info;
}

}  // namespace qz
