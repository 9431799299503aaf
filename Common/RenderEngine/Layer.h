// One rectangle of a render window's frame, in the window's unit space
// (x 0 at the left to 1 at the right, y 0 at the top to 1 at the bottom),
// with its geometry, a fade and a draw operation. The render control writes
// the fields on the user-interface thread; the render thread reads them once
// a frame, so a change shows from the next frame on.
#pragma once

#include <array>

namespace qz {

class Render_context;

struct Vec2 {
  float x = 0;
  float y = 0;
};

using Matrix4 = std::array<float, 16>;  // column-major, as glLoadMatrixf takes it

class Layer {
 public:
  virtual void draw(Render_context& context) {}
  // Updates the fade and, when visible, draws with the layer's model matrix.
  void render(Render_context& context);
  const Matrix4& model_matrix();
  void start_fade(bool fade_in, double seconds);
  // The fade factor as the next render computes it from the engine clock.
  void update_fade();

  void set_position(Vec2 value) { position = value, model_valid = false; }
  void set_size(Vec2 value) { size = value, model_valid = false; }
  void set_scale(Vec2 value) { scale = value, model_valid = false; }
  void set_pivot(Vec2 value) { pivot = value, model_valid = false; }
  void set_angle(float value) { angle = value, model_valid = false; }

  float opacity = 1.0f;
  bool visible = true;
  double fade_duration_ms = 0;
  double fade_start_ms = 0;
  float fade_alpha = 1.0f;
  Vec2 position;
  Vec2 size;
  Vec2 scale{1, 1};
  Vec2 pivot;
  float angle = 0;
  Matrix4 model{};
  bool model_valid = false;

 protected:
  ~Layer() = default;
};

class Layer_rectangle : public Layer {
 public:
  void draw(Render_context& context) override;

  bool filled = true;
  float color[3] = {0, 0, 0};
};

}  // namespace qz
