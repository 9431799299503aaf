/*
 * Serves one texture from two kinds of source, a playing media file or a still picture, and hands
 * it to a layer for drawing. For a file, open registers this object with the player, whose video
 * callbacks then size the texture, map it for each frame and report the frame to the consumer. For
 * a picture, load_picture fills the texture once, and start gives it a clock that draw reads. The
 * frame size is written under a lock by setup_format and picked up by the next draw.
 */
#include "RenderEngine/MediaSourceFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "RenderEngine/CFreeImage.h"
#include "RenderEngine/EngineClock.h"
#include "RenderEngine/LayerMedia.h"
#include "datafiles/FileLog.h"

namespace qz {

Media_source_file::~Media_source_file() { player.release(); }

// RGBA is packed, so plane 0 alone is described: a 1920 by 1080 video gets a pitch of 7680 bytes
// and 1080 lines. The size is published only after the texture has been allocated, so draw does
// not learn of a format that was refused.
unsigned Media_source_file::setup_format(char* chroma, unsigned* width, unsigned* height, unsigned* pitches,
                                         unsigned* lines) {
  FILE_LOG(logINFO) << "Media_source_file::setup_format";
  FILE_LOG(logINFO) << *width << "," << *height;
  // Sizes are reckoned in 64 bits against the texture's cap: a format that
  // would overflow the buffer size is refused, not truncated.
  if (Video_texture::frame_bytes(*width, *height) == 0) return 0;
  std::memcpy(chroma, "RGBA", 4);
  pitches[0] = *width * 4;
  lines[0] = *height;
  if (!texture.allocate(*width, *height)) return 0;
  std::lock_guard<std::mutex> guard(frame_size_lock_);
  frame_size_[0] = static_cast<float>(*width);
  frame_size_[1] = static_cast<float>(*height);
  frame_size_changed_ = true;
  return 1;
}

void* Media_source_file::lock(void** planes) {
  planes[0] = texture.map();
  // The address serves as the picture handle that comes back in unlock, where a null handle means
  // there is nothing to unmap.
  return &texture;
}

void Media_source_file::unlock(void* picture, void* const*) {
  if (picture != nullptr) texture.unmap();
}

void Media_source_file::display(void*) {
  if (consumer_ != nullptr) consumer_->on_media_event(std::string());
}

void Media_source_file::open(const std::u16string& path) {
  if (player.open(path) && player.is_active()) player.set_video_callbacks(this);
}

void Media_source_file::close() {
  stop();
  player.release();
  is_picture = false;
  std::lock_guard<std::mutex> guard(frame_size_lock_);
  frame_size_[0] = frame_size_[1] = 0;
  frame_size_changed_ = false;
}

void Media_source_file::start(float picture_seconds, Media_event_consumer* consumer) {
  // Set before playback begins, so the first displayed frame already finds its consumer.
  consumer_ = consumer;
  if (player.is_active()) {
    player.play_list();
  } else if (is_picture) {
    picture_start_ms = NowMilliseconds();
    picture_duration = picture_seconds;
  }
}

void Media_source_file::stop() {
  // A start time of 0 marks the picture clock as stopped, and draw then leaves the elapsed time
  // alone.
  picture_start_ms = 0;
  picture_duration = 0;
  picture_elapsed = 0;
  // A still picture ends here and keeps its texture; close is what drops the picture flag.
  if (!player.is_active()) return;
  player.stop();
  texture.clear();
}

void Media_source_file::pause() {
  if (player.is_active()) player.pause();
}

void Media_source_file::resume() {
  if (player.is_active()) player.resume();
}

void Media_source_file::seek(float seconds) { player.seek_ms(seconds * 1000); }

bool Media_source_file::play_item(int index) { return player.play_item(index); }

float Media_source_file::get_length() const {
  if (is_picture) return picture_duration;
  if (player.is_active()) return static_cast<float>(player.get_length_ms()) / 1000.0f;
  return 0;
}

float Media_source_file::get_position() const {
  if (is_picture) return picture_elapsed;
  if (player.is_active()) return static_cast<float>(player.get_time_ms()) / 1000.0f;
  return 0;
}

void Media_source_file::load_picture(const CFreeImage& image) {
  const unsigned width = image.GetWidth();
  const unsigned height = image.GetHeight();
  // The loop below steps four bytes per pixel, so other depths are turned away before the texture
  // is touched.
  if (image.Bitmap() == nullptr || FreeImage_GetBPP(image.Bitmap()) != 32) return;
  if (!texture.allocate(width, height)) return;
  // FreeImage keeps the bottom row first; the texture takes the top row first.
  uint8_t* target = texture.map();
  for (unsigned y = 0; y < height; ++y) {
    const uint8_t* source = FreeImage_GetScanLine(image.Bitmap(), static_cast<int>(height - 1 - y));
    for (unsigned x = 0; x < width; ++x, source += 4, target += 4) {
      target[0] = source[2];
      target[1] = source[1];
      target[2] = source[0];
      target[3] = source[3];
    }
  }
  texture.unmap();
  picture_elapsed = 0;
  is_picture = true;
  std::lock_guard<std::mutex> guard(frame_size_lock_);
  frame_size_[0] = static_cast<float>(width);
  frame_size_[1] = static_cast<float>(height);
}

void Media_source_file::set_blur_radius(int radius) {
  const int r = std::clamp(radius, 0, 31);
  // The half width is always even: radius 31 gives 40, radius 16 gives 20, and radius 1 truncates
  // to 0, which means no blur. Returning early for 0 also keeps the loop from dividing by zero.
  const int n = static_cast<int>(static_cast<float>(r) / 31.0f * 20.0f) * 2;
  texture.window = n;
  if (n == 0) {
    texture.gauss[0] = 1;
    return;
  }
  float sum = 0;
  for (int j = -n; j <= n; ++j) {
    // Spreads the 2n + 1 weights, 81 at most, over -3 to 3 on a bell curve.
    const float x = 3.0f * static_cast<float>(j) / static_cast<float>(n);
    texture.gauss[j + n] = 0.15915963f * std::exp(-x * x / 2.0f);
    sum += texture.gauss[j + n];
  }
  // Dividing by the sum makes the weights add up to 1, so blurring keeps the overall brightness;
  // the constant factor above cancels out here.
  for (int i = 0; i <= 2 * n; ++i) texture.gauss[i] /= sum;
}

void Media_source_file::draw(Layer_media& layer, Render_context& context) {
  if (!is_active()) return;
  if (picture_start_ms != 0) picture_elapsed = static_cast<float>((NowMilliseconds() - picture_start_ms) / 1000.0);
  texture.pixelation = pixelation;
  texture.saturation = saturation;
  texture.tunnel = tunnel;
  texture.brightness = brightness;
  set_blur_radius(static_cast<int>(blur));
  texture.draw(layer, context);
  // The layer hears of a new size once per change, after the frame is drawn; clearing the flag
  // under the same lock keeps a change made meanwhile by the video thread from being lost.
  std::lock_guard<std::mutex> guard(frame_size_lock_);
  if (!frame_size_changed_) return;
  layer.set_source_size({frame_size_[0], frame_size_[1]});
  frame_size_changed_ = false;
}

}  // namespace qz
