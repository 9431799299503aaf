// The GL objects of one video texture, as the release queue keeps them.
#pragma once

#include <cstdint>

namespace qz {

struct Gl_object_set {
  uint32_t frame_texture = 0;
  uint32_t reserved_textures[2] = {};
  uint32_t unpack_buffers[2] = {};
  uint32_t reserved_buffers[4] = {};
  uint32_t program = 0;
  uint32_t vertex_shader = 0;
  uint32_t fragment_shader = 0;
  uint32_t target_texture = 0;
  uint32_t target_framebuffer = 0;

  bool empty() const {
    const uint32_t* names = &frame_texture;
    for (int i = 0; i < 14; ++i)
      if (names[i] != 0) return false;
    return true;
  }
};
static_assert(sizeof(Gl_object_set) == 14 * sizeof(uint32_t));

}  // namespace qz
