// A media layer's video or still picture: libvlc decodes each frame straight
// into the video texture's write buffer as RGBA, and each frame the layer
// asks the source to draw it through the effect shader.
#pragma once

#include <mutex>
#include <string>

#include "RenderEngine/MediaPlayer.h"
#include "RenderEngine/MediaplayerRender.h"
#include "RenderEngine/VideoTexture.h"

class CFreeImage;

namespace qz {

class Layer_media;
class Render_context;

class Media_source_file : public Mediaplayer::Render {
 public:
  Media_source_file() = default;
  ~Media_source_file() override;

  unsigned setup_format(char* chroma, unsigned* width, unsigned* height, unsigned* pitches,
                        unsigned* lines) override;
  void cleanup() override {}
  void* lock(void** planes) override;
  void unlock(void* picture, void* const* planes) override;
  void display(void* picture) override;

  void open(const std::u16string& path);
  void close();
  void start(float picture_seconds, Media_event_consumer* consumer);
  void stop();
  void pause();
  void resume();
  void seek(float seconds);
  bool play_item(int index);
  float get_length() const;
  float get_position() const;
  bool is_active() const { return player.is_active() || is_picture; }
  int get_current_index() const { return player.current_index(); }
  // A 32-bit picture (blue, green, red, alpha) shown instead of a video.
  void load_picture(const CFreeImage& image);
  void draw(Layer_media& layer, Render_context& context);
  void set_blur_radius(int radius);

  Media_player player;
  Video_texture texture;
  float pixelation = 1.0f;
  float saturation = 1.0f;
  float tunnel = 1.0f;
  float blur = 1.0f;
  float brightness = 0.0f;

 private:
  // The size and its changed flag travel as one pair from libvlc's video
  // thread to the render thread.
  std::mutex frame_size_lock_;
  float frame_size_[2] = {0, 0};
  bool frame_size_changed_ = false;

  Media_event_consumer* consumer_ = nullptr;
  bool is_picture = false;
  double picture_start_ms = 0;
  float picture_duration = 0;
  float picture_elapsed = 0;
};

}  // namespace qz
