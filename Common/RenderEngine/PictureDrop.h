// Where a player's pictures go when it has neither a renderer nor a window of
// the display to draw them in: libvlc decodes them into one small buffer and
// they are dropped. Without it libvlc would look for a video output of its
// own: a window of its own on a display, and with none its failing output
// on every start of an item.
#pragma once

#include <cstdint>

struct libvlc_media_player_t;

namespace qz {

class Picture_drop {
 public:
  Picture_drop() = default;
  Picture_drop(const Picture_drop&) = delete;
  Picture_drop& operator=(const Picture_drop&) = delete;

  // From the player's next start on; a renderer or a window given later
  // takes the pictures instead. The drop outlives the player.
  void take_pictures_of(libvlc_media_player_t* player);

 private:
  static constexpr unsigned kSide = 16;

  static void* lock(void* self, void** planes);

  uint32_t pixels_[kSide * kSide] = {};
};

}  // namespace qz
