/*
 * Gives libvlc one 16 by 16 buffer of 32-bit pixels for every frame, so each picture overwrites
 * the last and none is displayed.
 */
#include "RenderEngine/PictureDrop.h"

#include <vlc/vlc.h>

namespace qz {

void Picture_drop::take_pictures_of(libvlc_media_player_t* player) {
  libvlc_video_set_callbacks(player, &Picture_drop::lock, nullptr, nullptr, this);
  libvlc_video_set_format(player, "RV32", kSide, kSide, kSide * 4);
}

void* Picture_drop::lock(void* self, void** planes) {
  *planes = static_cast<Picture_drop*>(self)->pixels_;
  return nullptr;
}

}  // namespace qz
