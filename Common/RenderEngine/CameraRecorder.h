// Records what a capture device shows into a video file, as a session's
// camera does: H.264 in an MP4 container at the frame rate asked. The
// device is anything the media player opens: a Video4Linux location, or a
// video file standing in for a camera. A paused recorder stops its file
// from growing; a stopped one has closed its file complete, so that it can
// be moved.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct libvlc_event_t;
struct libvlc_media_player_t;

namespace qz {

class Camera_recorder {
 public:
  Camera_recorder() = default;
  Camera_recorder(const Camera_recorder&) = delete;
  Camera_recorder& operator=(const Camera_recorder&) = delete;
  ~Camera_recorder();

  // Called on the media player's own thread when a started recording fails
  // (the device went away, the disk is full): true when the destination's
  // disk has no room left.
  using Failure = std::function<void(bool disk_full)>;

  // What a recording asks of the player that opens the device: the video
  // into `file` (H.264 in MP4 at the rate); with `show`, the pictures also
  // to the player's own video output; with a sound source (a libvlc
  // location), its sound into `sound_file` as MP3. Files are named the
  // suite's way. Empty when a file name could change the output chain (it
  // holds braces, colons, commas or quotes) or the rate is not positive.
  struct Chain {
    std::u16string file;
    int frames_per_second = 0;
    bool show = false;
    std::string sound_source;
    std::u16string sound_file;
  };
  static std::vector<std::string> media_options(const Chain& chain);

  // The file is named the suite's way (either separator, any case of its
  // folders). False when the device cannot be opened for recording.
  bool start(const std::u16string& device, const std::u16string& file, int frames_per_second,
             Failure failed = nullptr);
  void pause(bool paused);
  void stop();
  bool started() const { return player_ != nullptr; }
  // True once the device has delivered pictures to the recording. A device
  // takes a while to open; what it delivers before the stop is in the file.
  // The player refreshes the figure this reads about once a second.
  bool delivering() const;

 private:
  static void on_error(const libvlc_event_t* event, void* recorder);

  libvlc_media_player_t* player_ = nullptr;
  std::string destination_;
  Failure failed_;
};

}  // namespace qz
