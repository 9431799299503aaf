// The video output of a thumbnail worker: libvlc decodes into one BGRA frame
// buffer, and the renderer counts the frames so the worker knows when the
// picture has settled (the twelfth frame since the last reset).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "RenderEngine/MediaplayerRender.h"

namespace qz {

class SimpleRender : public Mediaplayer::Render {
 public:
  unsigned setup_format(char* chroma, unsigned* width, unsigned* height, unsigned* pitches,
                        unsigned* lines) override;
  void cleanup() override;
  void* lock(void** planes) override;
  void unlock(void* picture, void* const* planes) override;
  void display(void* picture) override {}

  bool is_ready() const { return ready; }
  // Starts counting frames afresh.
  void reset();
  // Runs use on the current frame (top row first, 4 bytes a pixel) while the
  // decoder cannot write it; false when no frame buffer exists.
  bool with_frame(const std::function<void(const uint8_t* pixels, unsigned width, unsigned height)>& use);

 private:
  // Held by the decoder from lock to unlock and by the worker while it
  // copies the frame; a new format replaces the buffer under it too.
  std::mutex mutex;
  std::vector<uint8_t> buffer;
  std::atomic<bool> ready{false};
  std::atomic<int> lock_count{0};
  unsigned width = 0;
  unsigned height = 0;
};

}  // namespace qz
