/*
 * Copies the layer's effect settings into its source at each draw, and clears the source size
 * before playing starts, so that an earlier medium's size is not taken for the new one's.
 */
#include "RenderEngine/LayerMedia.h"

namespace qz {

void Layer_media::draw(Render_context& context) {
  source.pixelation = pixelation;
  source.saturation = saturation;
  source.tunnel = tunnel;
  source.brightness = brightness;
  source.blur = blur;
  source.draw(*this, context);
}

void Layer_media::play(Media_event_consumer* consumer) {
  set_source_size({0, 0});
  source.start(picture_duration, consumer);
}

Vec2 Layer_media::get_source_size() {
  std::lock_guard<std::mutex> guard(source_size_lock_);
  return source_size_;
}

void Layer_media::set_source_size(Vec2 size) {
  std::lock_guard<std::mutex> guard(source_size_lock_);
  source_size_ = size;
}

}  // namespace qz
