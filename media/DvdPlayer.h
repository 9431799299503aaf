// What the DVD player window asks of the library that plays the disc: a
// narrow face over libvlc's media player, so that the window's start-up
// sequence can be driven by a test with synthetic state reports.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qz {

class Dvd_player {
 public:
  // The reports the window listens for; they arrive on the library's own
  // thread.
  enum class Report { playing, paused, end_reached };
  using Listener = std::function<void(Report)>;

  virtual ~Dvd_player() = default;

  // Opens the disc at the location; `codec` names the decoder module to
  // use, empty for the library's own choice. False when no medium can be
  // made of the location.
  virtual bool open(const std::string& location, const std::string& codec, Listener listener) = 0;
  // The native window the picture is drawn into; 0 for none.
  virtual void set_window(unsigned long native_window) = 0;
  virtual void play() = 0;
  virtual void set_pause(bool paused) = 0;
  virtual void stop() = 0;
  // libvlc's state numbers: 0 nothing special, 1 opening, 2 buffering,
  // 3 playing, 4 paused, 5 stopped, 6 ended, 7 error.
  virtual int state() const = 0;

  virtual int title() const = 0;
  virtual void set_title(int title) = 0;
  virtual int title_count() const = 0;
  // Zero-based, as libvlc counts them; -1 when unknown.
  virtual int chapter() const = 0;
  virtual void set_chapter(int chapter) = 0;
  virtual int chapter_count() const = 0;
  virtual int64_t time_ms() const = 0;
  virtual void set_time_ms(int64_t time) = 0;

  // The picture's size in pixels; 0 x 0 before the first picture.
  virtual bool video_size(unsigned* width, unsigned* height) const = 0;
  // The first video track of the medium larger than `side` both ways.
  virtual bool large_track_size(int side, int* width, int* height) const = 0;
  virtual void set_aspect_ratio(const char* ratio) = 0;
  virtual void set_scale(float scale) = 0;

  virtual void enable_adjustments() = 0;
  virtual void set_brightness(float value) = 0;
  virtual float brightness() const = 0;
  virtual void set_saturation(float value) = 0;
  virtual float saturation() const = 0;
  // A percentage, applied to the sound's samples.
  virtual void set_volume(int percent) = 0;
};

// The player over the program's libvlc instance.
std::unique_ptr<Dvd_player> MakeVlcDvdPlayer();

}  // namespace qz
