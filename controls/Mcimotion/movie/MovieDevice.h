// The movie device under the video animation control: a movie read frame
// by frame through FFmpeg's libraries, played in either direction at any
// speed on the device's own thread, its frames posted to the control's
// window, which paints them from memory.
//
// Times are frames, as the control's are. Every frame shown is the frame
// asked for: a seek decodes from the key frame before it (see
// MovieDecoder). A play shows every frame in turn at its time on the
// platform's clock; only when the frames come faster than a display shows
// them (60 a second) does it skip the frames between two it shows, never
// going back.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "controls/Mcimotion/movie/MovieDecoder.h"
#include "controls/Mcimotion/movie/MovieSound.h"
#include "win32/UserConstants.h"
#include "win32/UserTypes.h"
#include "win32/WinTypes.h"

class MovieDevice {
 public:
  // Posted to the window: a new frame is in memory; a play reached the
  // end of the movie (the first frame, for a backward play).
  static constexpr UINT kFrameMessage = WM_APP + 0x3B0;
  static constexpr UINT kEndMessage = WM_APP + 0x3B1;
  // Frames a second a display shows.
  static constexpr int kDisplayRate = 60;

  explicit MovieDevice(HWND window);
  ~MovieDevice();
  MovieDevice(const MovieDevice&) = delete;
  MovieDevice& operator=(const MovieDevice&) = delete;

  // Opens the movie and shows its first frame; false with Error() telling
  // why.
  bool Open(const std::u16string& path, bool sound);
  // The text of the last failure.
  const std::u16string& Error() const { return error_; }

  SIZE Source() const;
  // Frames per 1000 seconds.
  LONG FrameRate() const;
  LONG Length() const;
  // The frame shown.
  LONG Position() const { return shown_; }
  bool Playing() const { return playing_; }
  // The direction of the last play asked for.
  bool PlaysForward() const { return speed_ > 0; }

  // Plays from `frame` at `speed` (1000 the movie's own speed, a negative
  // one backwards).
  bool PlayFrom(LONG frame, LONG speed);
  // Stops and shows `frame` (limited to the movie).
  bool ShowFrame(LONG frame);
  // Stops where the movie is; the frame shown stays.
  void Halt();
  // The pace of a play going on changes from its next frame; its direction
  // stays.
  void SetSpeed(LONG speed);
  void SetSound(bool on);

  // The window has taken the frame message: the next frame posts again.
  void FrameTaken() { framePosted_ = false; }
  // An end message of the play running now (not of one stopped since):
  // the movie stands at its last frame (its first, backwards).
  bool Ended(WPARAM play);

  // Draws the frame in memory over (x, y, width, height).
  void Draw(HDC hdc, int x, int y, int width, int height);

  // Bytes of decoded pictures kept now.
  size_t CachedBytes();

 private:
  struct Job {
    unsigned play = 0;
    LONG from = 0;
    // When the play was asked for: its frames' times count from here.
    std::chrono::nanoseconds start{0};
  };

  void Run();
  void Play(const Job& job);
  // Waits until `due` on the platform's clock; false when the play was
  // stopped meanwhile.
  bool WaitUntil(std::chrono::nanoseconds due, unsigned play);
  bool Show(LONG frame);
  bool Fail();
  // Stops the play going on and waits until the thread has let go of it.
  void StopPlay();
  void UpdateSound();

  HWND window_;
  std::u16string error_;
  std::mutex decoding_;  // the decoder, the sound and error_
  MovieDecoder decoder_;
  MovieSound sound_;
  bool soundOn_ = false;

  std::mutex lock_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  bool quit_ = false;
  bool busy_ = false;
  bool pending_ = false;
  Job job_;
  std::atomic<LONG> speed_{1000};
  std::atomic<bool> playing_{false};
  // Counts the plays and stops, so that a stopped play ends and the end of
  // a play stopped since is known.
  std::atomic<unsigned> play_{0};
  std::thread worker_;

  std::atomic<LONG> shown_{0};
  std::mutex frameLock_;
  std::shared_ptr<const MoviePicture> front_;
  std::atomic<bool> framePosted_{false};
};
