// What receives decoded video from libvlc: the five video callbacks of a
// player, forwarded to an object of the engine.
#pragma once

#include <string>

namespace qz {

namespace Mediaplayer {

class Render {
 public:
  virtual ~Render() = default;
  // Chooses the buffer layout for a stream; answers the number of picture
  // buffers, 0 to refuse the format.
  virtual unsigned setup_format(char* chroma, unsigned* width, unsigned* height, unsigned* pitches,
                                unsigned* lines) = 0;
  virtual void cleanup() = 0;
  virtual void* lock(void** planes) = 0;
  virtual void unlock(void* picture, void* const* planes) = 0;
  virtual void display(void* picture) = 0;
};

}  // namespace Mediaplayer

// Told when a frame was displayed or, in direct mode, of the player's events.
class Media_event_consumer {
 public:
  virtual void on_media_event(const std::string& text) = 0;

 protected:
  ~Media_event_consumer() = default;
};

}  // namespace qz
