// The movie device under the video animation control: a movie opened
// through libvlc on the render engine's instance, its frames decoded into
// memory, from which the control paints them.
//
// libvlc cannot play backwards and its seeks while paused do not reliably
// show the frame sought, so the device is either playing forward from a
// frame, or stopped and showing one frame: a frame is shown by starting the
// movie at that frame's time (libvlc drops the frames before it) and
// keeping the first picture that arrives. Its times are frames, as the
// control's are.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "win32/UserConstants.h"
#include "win32/UserTypes.h"
#include "win32/WinTypes.h"

struct libvlc_media_player_t;
struct libvlc_event_t;

namespace qz {
class Player_audio;
}

class MovieDevice {
 public:
  // Posted to the window: a new frame is in memory; forward play reached
  // the end of the movie.
  static constexpr UINT kFrameMessage = WM_APP + 0x3B0;
  static constexpr UINT kEndMessage = WM_APP + 0x3B1;

  explicit MovieDevice(HWND window);
  ~MovieDevice();
  MovieDevice(const MovieDevice&) = delete;
  MovieDevice& operator=(const MovieDevice&) = delete;

  // Opens the movie and shows its first frame; false with Error() telling
  // why.
  bool Open(const std::u16string& path, bool sound);
  // libvlc's text of the last failure (empty when it gave none).
  const std::u16string& Error() const { return error_; }

  SIZE Source() const { return source_; }
  // Frames per 1000 seconds.
  LONG FrameRate() const;
  LONG Length() const { return length_; }
  // The frame shown, or while playing the frame the movie has reached.
  LONG Position() const;
  bool Playing() const { return playing_; }

  // Plays forward from `frame` at `speed` (1000 the movie's own speed).
  bool PlayFrom(LONG frame, LONG speed);
  // Stops and shows `frame` (limited to the movie).
  bool ShowFrame(LONG frame);
  // Stops where the movie is; the frame shown stays.
  void Halt();
  void SetSpeed(LONG speed);
  void SetSound(bool on);

  // The window has taken the frame message: the next frame posts again.
  void FrameTaken() { framePosted_ = false; }
  // An end message of the play running now (not of one stopped since):
  // the movie stands at its last frame.
  bool Ended(WPARAM play);

  // Draws the frame in memory over (x, y, width, height).
  void Draw(HDC hdc, int x, int y, int width, int height);

 private:
  bool Start(LONG frame, bool still);
  void StepFromPause();
  void StopPlayer();
  LONG Clamp(LONG frame) const;
  // Steady time in nanoseconds.
  static int64_t Now();
  bool Fail();

  static unsigned SetupFormat(void** self, char* chroma, unsigned* width, unsigned* height, unsigned* pitches,
                              unsigned* lines);
  static void Cleanup(void*) {}
  static void* Lock(void* self, void** planes);
  static void Unlock(void*, void*, void* const*) {}
  static void Display(void* self, void* picture);
  static void OnEnd(const libvlc_event_t* event, void* self);

  HWND window_;
  std::u16string path_;
  std::u16string error_;
  libvlc_media_player_t* player_ = nullptr;
  std::unique_ptr<qz::Player_audio> audio_;
  SIZE source_{0, 0};
  unsigned rateNum_ = 0;
  unsigned rateDen_ = 1;
  LONG length_ = 0;
  LONG speed_ = 1000;
  bool sound_ = false;
  bool playing_ = false;
  LONG shown_ = 0;  // the frame of a still, or where forward play started
  // When forward play showed its first picture (0: not yet).
  std::atomic<int64_t> firstShown_{0};

  // Decoding into back_, shown from front_; a still keeps the first picture
  // only.
  mutable std::mutex lock_;
  std::condition_variable arrived_;
  std::vector<uint32_t> back_;
  std::vector<uint32_t> front_;
  unsigned width_ = 0;
  unsigned height_ = 0;
  bool still_ = false;
  bool stillTaken_ = false;
  std::atomic<bool> framePosted_{false};
  // Counts the starts, so that the end of a play stopped since is known.
  std::atomic<unsigned> play_{0};
};
