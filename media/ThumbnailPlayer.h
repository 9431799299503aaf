// What a thumbnail worker plays an entry's media through: the calls it makes
// on the engine's player, so that tests can stand a fake in for libvlc.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace qz {

namespace Mediaplayer {
class Render;
}

class Thumbnail_player {
 public:
  virtual ~Thumbnail_player() = default;
  virtual bool open(const std::u16string& path) = 0;
  virtual void set_video_callbacks(Mediaplayer::Render* renderer) = 0;
  virtual void set_volume(float volume) = 0;
  virtual void play_list() = 0;
  // Pauses only while playing.
  virtual void pause() = 0;
  virtual void seek_ms(float ms) = 0;
  virtual int64_t get_length_ms() const = 0;
  virtual void stop() = 0;
  virtual void release() = 0;
};

// The engine's libvlc player.
std::unique_ptr<Thumbnail_player> MakeVlcThumbnailPlayer();

}  // namespace qz
