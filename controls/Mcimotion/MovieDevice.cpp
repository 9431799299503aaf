#include "controls/Mcimotion/MovieDevice.h"

#include <vlc/vlc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include "RenderEngine/MediaPlayer.h"
#include "RenderEngine/PlayerAudio.h"
#include "gdi/Gdi.h"
#include "win32/User.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace {

// How long a movie may take to be read, and a frame to arrive.
constexpr auto kParseWait = std::chrono::seconds(5);
constexpr auto kFrameWait = std::chrono::seconds(3);

// The video track of a parsed movie: size and frame rate.
bool ReadVideoTrack(libvlc_media_t* media, SIZE* size, unsigned* num, unsigned* den) {
  libvlc_media_track_t** tracks = nullptr;
  const unsigned count = libvlc_media_tracks_get(media, &tracks);
  bool found = false;
  for (unsigned i = 0; i < count && !found; ++i) {
    const libvlc_media_track_t* track = tracks[i];
    if (track->i_type != libvlc_track_video || track->video == nullptr) continue;
    *size = {static_cast<LONG>(track->video->i_width), static_cast<LONG>(track->video->i_height)};
    *num = track->video->i_frame_rate_num;
    *den = track->video->i_frame_rate_den != 0 ? track->video->i_frame_rate_den : 1;
    found = size->cx > 0 && size->cy > 0 && *num > 0;
  }
  if (count > 0) libvlc_media_tracks_release(tracks, count);
  return found;
}

bool Parse(libvlc_media_t* media) {
  if (libvlc_media_parse_with_options(media, libvlc_media_parse_local,
                                      static_cast<int>(std::chrono::milliseconds(kParseWait).count())) != 0)
    return false;
  const auto deadline = std::chrono::steady_clock::now() + kParseWait + std::chrono::seconds(1);
  while (libvlc_media_get_parsed_status(media) == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return libvlc_media_get_parsed_status(media) == libvlc_media_parsed_status_done;
}

}  // namespace

MovieDevice::MovieDevice(HWND window) : window_(window) {}

MovieDevice::~MovieDevice() {
  StopPlayer();
  audio_.reset();
  if (player_ != nullptr) libvlc_media_player_release(player_);
}

bool MovieDevice::Fail() {
  const char* text = libvlc_errmsg();
  error_ = text != nullptr ? win32::FromUtf8(text) : u"";
  return false;
}

bool MovieDevice::Open(const std::u16string& path, bool sound) {
  path_ = path;
  sound_ = sound;
  libvlc_clearerr();  // a failure tells its own text, not an older one
  libvlc_media_t* media = qz::make_media(win32::NativePath(path));
  if (media == nullptr) return Fail();
  const bool parsed = Parse(media) && ReadVideoTrack(media, &source_, &rateNum_, &rateDen_);
  const libvlc_time_t duration = libvlc_media_get_duration(media);
  libvlc_media_release(media);
  if (!parsed) return Fail();
  length_ = static_cast<LONG>(std::llround(static_cast<double>(std::max<libvlc_time_t>(duration, 0)) * rateNum_ /
                                           (1000.0 * rateDen_)));
  player_ = libvlc_media_player_new(qz::vlc_instance());
  if (player_ == nullptr) return Fail();
  audio_ = std::make_unique<qz::Player_audio>(player_);
  libvlc_video_set_format_callbacks(player_, &MovieDevice::SetupFormat, &MovieDevice::Cleanup);
  libvlc_video_set_callbacks(player_, &MovieDevice::Lock, &MovieDevice::Unlock, &MovieDevice::Display, this);
  libvlc_event_attach(libvlc_media_player_event_manager(player_), libvlc_MediaPlayerEndReached, &MovieDevice::OnEnd,
                      this);
  return ShowFrame(0);
}

LONG MovieDevice::FrameRate() const {
  return static_cast<LONG>(std::llround(1000.0 * rateNum_ / rateDen_));
}

LONG MovieDevice::Clamp(LONG frame) const { return std::clamp<LONG>(frame, 0, std::max<LONG>(length_ - 1, 0)); }

// While playing: the frame forward play started from, plus the frames its
// time has shown since its first picture arrived at the speed it plays
// (libvlc's own time lags what is shown by up to a few frames).
LONG MovieDevice::Position() const {
  const int64_t since = firstShown_.load();
  if (!playing_ || since == 0) return shown_;
  const double seconds = (Now() - since) / 1e9;
  const double frames = seconds * rateNum_ / rateDen_ * std::abs(speed_) / 1000.0;
  return Clamp(shown_ + static_cast<LONG>(frames));
}

int64_t MovieDevice::Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Starts the movie at the time of `frame`, a little before it so that
// rounding never drops the frame itself: libvlc drops every frame before
// the start time. A still reads one frame more, which keeps libvlc running
// until the frame asked for is shown. The first frame has no time before
// it: libvlc starts paused there and steps one frame.
bool MovieDevice::Start(LONG frame, bool still) {
  StopPlayer();
  libvlc_clearerr();
  frame = Clamp(frame);
  libvlc_media_t* media = qz::make_media(win32::NativePath(path_));
  if (media == nullptr) return Fail();
  const double frameTime = rateDen_ / static_cast<double>(rateNum_);
  char option[64];
  if (frame > 0) {
    std::snprintf(option, sizeof(option), ":start-time=%.6f", (frame - 0.25) * frameTime);
    libvlc_media_add_option(media, option);
  } else if (still) {
    libvlc_media_add_option(media, ":start-paused");
  }
  if (still) {
    std::snprintf(option, sizeof(option), ":stop-time=%.6f", (frame + 1.5) * frameTime);
    libvlc_media_add_option(media, option);
  }
  // A still has nothing to say; a play decodes its sound even when it is
  // off, so that turning it on is heard at once.
  if (still) libvlc_media_add_option(media, ":no-audio");
  libvlc_audio_set_mute(player_, sound_ ? 0 : 1);
  libvlc_media_player_set_media(player_, media);
  libvlc_media_release(media);
  {
    std::lock_guard lock(lock_);
    still_ = still;
    stillTaken_ = false;
  }
  libvlc_media_player_set_rate(player_, still ? 1.0f : static_cast<float>(std::abs(speed_)) / 1000.0f);
  shown_ = frame;
  firstShown_ = 0;
  ++play_;
  if (libvlc_media_player_play(player_) != 0) return Fail();
  playing_ = !still;
  if (still && frame == 0) StepFromPause();
  return true;
}

void MovieDevice::StepFromPause() {
  const auto deadline = std::chrono::steady_clock::now() + kFrameWait;
  while (libvlc_media_player_get_state(player_) != libvlc_Paused && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  libvlc_media_player_next_frame(player_);
}

bool MovieDevice::ShowFrame(LONG frame) {
  if (player_ == nullptr) return false;
  if (!Start(frame, true)) return false;
  bool taken = false;
  {
    std::unique_lock lock(lock_);
    taken = arrived_.wait_for(lock, kFrameWait, [this] { return stillTaken_; });
  }
  StopPlayer();
  if (!taken) {
    Fail();
    return false;
  }
  return true;
}

bool MovieDevice::PlayFrom(LONG frame, LONG speed) {
  if (player_ == nullptr) return false;
  speed_ = speed;
  return Start(frame, false);
}

void MovieDevice::Halt() {
  if (!playing_) return;
  const LONG reached = Position();
  StopPlayer();
  shown_ = reached;
}

void MovieDevice::StopPlayer() {
  playing_ = false;
  if (player_ != nullptr) libvlc_media_player_stop(player_);
}

void MovieDevice::SetSpeed(LONG speed) {
  // The frames counted so far went at the old speed.
  if (playing_ && firstShown_.load() != 0) {
    shown_ = Position();
    firstShown_ = Now();
  }
  speed_ = speed;
  if (playing_) libvlc_media_player_set_rate(player_, static_cast<float>(std::abs(speed)) / 1000.0f);
}

void MovieDevice::SetSound(bool on) {
  sound_ = on;
  if (player_ != nullptr) libvlc_audio_set_mute(player_, on ? 0 : 1);
}

void MovieDevice::Draw(HDC hdc, int x, int y, int width, int height) {
  std::lock_guard lock(lock_);
  if (front_.empty()) return;
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), static_cast<LONG>(width_), -static_cast<LONG>(height_), 1, 32, BI_RGB,
                    0, 0, 0, 0, 0};
  SetStretchBltMode(hdc, COLORONCOLOR);
  StretchDIBits(hdc, x, y, width, height, 0, 0, static_cast<int>(width_), static_cast<int>(height_), front_.data(),
                &info, DIB_RGB_COLORS, SRCCOPY);
}

// libvlc's threads from here on.

unsigned MovieDevice::SetupFormat(void** self, char* chroma, unsigned* width, unsigned* height, unsigned* pitches,
                                  unsigned* lines) {
  auto* device = static_cast<MovieDevice*>(*self);
  std::memcpy(chroma, "RV32", 4);
  std::lock_guard lock(device->lock_);
  device->width_ = *width;
  device->height_ = *height;
  device->back_.assign(static_cast<size_t>(*width) * *height, 0);
  if (device->front_.size() != device->back_.size()) device->front_.assign(device->back_.size(), 0);
  pitches[0] = *width * 4;
  lines[0] = *height;
  return 1;
}

void* MovieDevice::Lock(void* self, void** planes) {
  auto* device = static_cast<MovieDevice*>(self);
  planes[0] = device->back_.data();
  return nullptr;
}

void MovieDevice::Display(void* self, void*) {
  auto* device = static_cast<MovieDevice*>(self);
  {
    std::lock_guard lock(device->lock_);
    if (device->still_ && device->stillTaken_) return;
    device->front_ = device->back_;
    device->stillTaken_ = true;
    if (!device->still_ && device->firstShown_.load() == 0) device->firstShown_ = Now();
  }
  device->arrived_.notify_all();
  if (!device->framePosted_.exchange(true)) PostMessage(device->window_, kFrameMessage, 0, 0);
}

void MovieDevice::OnEnd(const libvlc_event_t*, void* self) {
  auto* device = static_cast<MovieDevice*>(self);
  PostMessage(device->window_, kEndMessage, device->play_.load(), 0);
}

bool MovieDevice::Ended(WPARAM play) {
  if (!playing_ || play != play_.load()) return false;
  StopPlayer();
  shown_ = Clamp(length_ - 1);
  return true;
}
