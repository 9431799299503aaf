// Carries decoded frames (or a still picture) from the thread that writes
// them to the render thread and draws them through the two-pass effect
// shader: pass 1 pixelates, blurs vertically, changes the saturation and the
// brightness and applies the tunnel into an off-screen target; pass 2 blurs
// horizontally into the layer's rectangle.
//
// Frames are double-buffered: a writer fills the write buffer between map and
// unmap, and unmap swaps it with the read buffer only when the render thread
// has taken the previous frame; otherwise it is overwritten by the next
// decode. Frames are dropped, never queued.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "RenderEngine/GlObjectSet.h"

namespace qz {

class Layer;
class Render_context;

class Video_texture {
 public:
  // The largest frame taken: an 8K picture. Larger formats are refused
  // rather than letting the buffer size overflow.
  static constexpr uint64_t kMaxFrameBytes = uint64_t{7680} * 4320 * 4;

  Video_texture() = default;
  ~Video_texture();
  Video_texture(const Video_texture&) = delete;
  Video_texture& operator=(const Video_texture&) = delete;

  // Buffers for frames of the size; false (and no buffers) beyond the cap.
  bool allocate(unsigned width, unsigned height);
  void free_buffers();
  // Both buffers black; the draw after next shows black.
  void clear();
  // The write buffer; the write lock stays held until unmap.
  uint8_t* map();
  // Publishes the written frame and releases the lock.
  void unmap();
  void draw(const Layer& layer, Render_context& context);
  // Deletes the set's objects, the shaders with their program. Render thread.
  static void delete_gl_objects(Gl_object_set& set);

  // Frame bytes of one buffer for the size, 0 beyond the cap.
  static uint64_t frame_bytes(unsigned width, unsigned height);

  unsigned width() const { return width_; }
  unsigned height() const { return height_; }
  const Gl_object_set& gl_objects() const { return gl; }
  bool has_gl_objects() const { return context_ != nullptr; }

  int target_size[2] = {0, 0};
  float gauss[128] = {1};
  int window = 1;
  float pixelation = 1.0f;
  float saturation = 1.0f;
  float tunnel = 2.0f;
  // Added to each colour component (0 to 1) after the saturation: 0 keeps
  // the picture as it is, -1 makes it black, 1 white.
  float brightness = 0.0f;

 private:
  bool create_gl_objects(Render_context& context);
  bool build_program();
  void upload_pending_frame();
  void take_frame();
  void ensure_target(int target_width, int target_height);
  void release_gl_objects();

  Gl_object_set gl;
  int unpack_index_ = 0;
  unsigned width_ = 0;
  unsigned height_ = 0;
  int bytes_per_pixel_ = 4;
  uint8_t* read_buffer_ = nullptr;
  uint8_t* write_buffer_ = nullptr;
  // Lock order: write, then format, then swap. The format lock keeps the
  // size, the buffers and the GL objects still while the render thread draws,
  // so a new stream format waits for the draw in progress.
  std::mutex write_lock_;
  std::mutex format_lock_;
  std::mutex swap_lock_;
  bool consumed_ = true;
  bool upload_pending_ = false;
  int uniforms_[12] = {};
  // Kept alive by the texture: its objects go back through its queue.
  std::shared_ptr<Render_context> context_;
};

}  // namespace qz
