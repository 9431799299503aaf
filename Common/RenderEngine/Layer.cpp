/*
 * Steps a layer's fade, and when the layer is visible loads its model matrix and has it draw
 * itself. The matrix is built on demand and kept until a setter clears model_valid, so a geometry
 * field written directly leaves the old matrix in use. The sign of the fade's duration carries its
 * direction.
 */
#include "RenderEngine/Layer.h"

#include <GL/glew.h>

#include <cmath>

#include "RenderEngine/EngineClock.h"

namespace qz {

namespace {

Matrix4 Identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// The product applies b to a point first, then a.
Matrix4 Multiply(const Matrix4& a, const Matrix4& b) {
  Matrix4 product{};
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[column * 4 + k];
      product[column * 4 + row] = sum;
    }
  return product;
}

Matrix4 Translation(float x, float y) {
  Matrix4 m = Identity();
  m[12] = x;
  m[13] = y;
  return m;
}

Matrix4 Scaling(float x, float y) {
  Matrix4 m = Identity();
  m[0] = x;
  m[5] = y;
  return m;
}

// About the z axis, which needs no normalising.
Matrix4 RotationZ(float angle) {
  Matrix4 m = Identity();
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  m[0] = c;
  m[1] = s;
  m[4] = -s;
  m[5] = c;
  return m;
}

}  // namespace

// A point is turned about the pivot, then scaled, then moved. The pivot is in window units: with
// position x 0.2 and pivot x 0.5 the turn is about local x 0.3.
const Matrix4& Layer::model_matrix() {
  if (model_valid) return model;
  const float dx = pivot.x - position.x;
  const float dy = pivot.y - position.y;
  Matrix4 m = Multiply(Identity(), Translation(position.x, position.y));
  m = Multiply(m, Scaling(scale.x, scale.y));
  m = Multiply(m, Translation(dx, dy));
  m = Multiply(m, RotationZ(angle));
  model = Multiply(m, Translation(-dx, -dy));
  model_valid = true;
  return model;
}

void Layer::start_fade(bool fade_in, double seconds) {
  fade_start_ms = NowMilliseconds();
  fade_duration_ms = fade_in ? seconds * 1000 : -seconds * 1000;
  fade_alpha = fade_in ? 0.0f : 1.0f;
}

// A fade-out of 2 s is kept as -2000: 500 ms in, t is -0.25, k is 1 and the factor 0.75. Past the
// end the factor settles at 1 - k.
void Layer::update_fade() {
  if (fade_duration_ms == 0) return;
  const float t = static_cast<float>((NowMilliseconds() - fade_start_ms) / fade_duration_ms);
  const float k = t < 0 ? 1.0f : 0.0f;
  if (std::fabs(t) > 1) {
    fade_alpha = 1 - k;
    fade_duration_ms = 0;
    return;
  }
  fade_alpha = k + t;
}

void Layer::render(Render_context& context) {
  // Before the visibility test, so a hidden layer's fade runs on.
  update_fade();
  if (!visible) return;
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(model_matrix().data());
  draw(context);
}

void Layer_rectangle::draw(Render_context&) {
  if (size.x == 0 || size.y == 0 || !filled) return;
  glDisable(GL_TEXTURE_2D);
  glColor4f(color[0], color[1], color[2], opacity * fade_alpha);
  glRectf(0, 0, size.x, size.y);
}

}  // namespace qz
