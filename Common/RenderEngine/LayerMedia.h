// A layer that shows a video or a still picture through the effect pipeline.
#pragma once

#include <mutex>

#include "RenderEngine/Layer.h"
#include "RenderEngine/MediaSourceFile.h"

namespace qz {

class Layer_media : public Layer {
 public:
  ~Layer_media() { source.stop(); }
  void draw(Render_context& context) override;
  void play(Media_event_consumer* consumer);
  Vec2 get_source_size();
  void set_source_size(Vec2 size);

  Media_source_file source;
  float picture_duration = 5.0f;
  float pixelation = 1.0f;
  float saturation = 1.0f;
  float tunnel = 1.0f;
  float blur = 1.0f;
  float brightness = 0.0f;

 private:
  std::mutex source_size_lock_;
  Vec2 source_size_;
};

}  // namespace qz
