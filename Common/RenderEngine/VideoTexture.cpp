/*
 * Carries video frames from a writer to OpenGL and draws them with effects in two shader passes.
 * The writer fills one memory buffer between map and unmap, which swaps it with the read buffer;
 * draw copies that into an unpack buffer and uploads it to the texture one draw later. The flag
 * consumed_ tells both sides whether the read buffer still holds a frame not yet taken. Where
 * several locks are needed they are taken in the order write, format, swap; draw skips the write
 * lock, so a frame can be written while another is drawn.
 */
#include "RenderEngine/VideoTexture.h"

#include <GL/glew.h>

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "RenderEngine/Layer.h"
#include "RenderEngine/RenderContext.h"
#include "datafiles/FileLog.h"

namespace qz {

namespace {

// Uses the fixed-function matrices and texture coordinates, so a quad lands in the same place with
// or without the program.
const char kVertexSource[] =
    "varying vec2 vTexCoord;\n"
    "void main() {\n"
    "  vTexCoord = gl_MultiTexCoord0.xy;\n"
    "  gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;\n"
    "}\n";

const char kFragmentSource[] =
    "#version 120\n"
    "uniform sampler2D texture;\n"
    "uniform int window;\n"
    "uniform int pass;\n"
    "uniform float twidth, theight, pleft, ptop, pwidth, pheight;\n"
    "uniform float gauss[128];\n"
    "uniform float tunnel;\n"
    "uniform float pixel;\n"
    "uniform float sat;\n"
    "uniform float bright;\n"
    "varying vec2 vTexCoord;\n"
    "vec3 rgb2hsv(vec3 c) {\n"
    "  vec4 K = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);\n"
    "  vec4 p = mix(vec4(c.bg, K.wz), vec4(c.gb, K.xy), step(c.b, c.g));\n"
    "  vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));\n"
    "  float d = q.x - min(q.w, q.y);\n"
    "  float e = 1.0e-10;\n"
    "  return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + e)), d / (q.x + e), q.x);\n"
    "}\n"
    "vec3 hsv2rgb(vec3 c) {\n"
    "  vec4 K = vec4(1.0, 2.0 / 3.0, 1.0 / 3.0, 3.0);\n"
    "  vec3 p = abs(fract(c.xxx + K.xyz) * 6.0 - K.www);\n"
    "  return c.z * mix(K.xxx, clamp(p - K.xxx, 0.0, 1.0), c.y);\n"
    "}\n"
    "vec4 first_pass() {\n"
    "  float dx = 1.0 / twidth;\n"
    "  float dy = 1.0 / theight;\n"
    "  float u = vTexCoord.x;\n"
    "  float v = 1.0 - vTexCoord.y;\n"
    "  if (pixel > 1.0) {\n"
    "    u = (0.5 + floor(u / (dx * pixel))) * dx * pixel;\n"
    "    v = (0.5 + floor(v / (dy * pixel))) * dy * pixel;\n"
    "  }\n"
    "  vec4 c = texture2D(texture, vec2(u, v)) * gauss[window];\n"
    "  for (int y = 1; y < 128; y += 2) {\n"
    "    if (y >= window) break;\n"
    "    c += (gauss[window + y] + gauss[window + y + 1]) *\n"
    "         (texture2D(texture, vec2(u, v + float(y) * dy + dy / 2.0)) +\n"
    "          texture2D(texture, vec2(u, v - float(y) * dy - dy / 2.0)));\n"
    "  }\n"
    "  c.a = 1.0;\n"
    "  vec3 hsv = rgb2hsv(c.rgb);\n"
    "  float s = hsv.y;\n"
    "  hsv.y = sat >= 50.0 ? sat * (1.0 - s) / 50.0 - 1.0 + 2.0 * s : sat * s / 50.0;\n"
    "  c.rgb = clamp(hsv2rgb(hsv) + bright, 0.0, 1.0);\n"
    "  if (tunnel != 1.0) {\n"
    "    float d = distance(vTexCoord, vec2(0.5, 0.5));\n"
    "    return c * (1.0 - smoothstep(0.9 * tunnel, 1.1 * tunnel, 1.5 * d));\n"
    "  }\n"
    "  return c;\n"
    "}\n"
    "vec4 second_pass() {\n"
    "  float dx = 1.0 / twidth;\n"
    "  vec2 t = vTexCoord;\n"
    "  vec4 c = texture2D(texture, t) * gauss[window];\n"
    "  for (int x = 1; x < 128; x += 2) {\n"
    "    if (x >= window) break;\n"
    "    c += (gauss[window + x] + gauss[window + x + 1]) *\n"
    "         (texture2D(texture, vec2(t.x + float(x) * dx + dx / 2.0, t.y)) +\n"
    "          texture2D(texture, vec2(t.x - float(x) * dx - dx / 2.0, t.y)));\n"
    "  }\n"
    "  return c;\n"
    "}\n"
    "void main() {\n"
    "  gl_FragColor = pass == 1 ? first_pass() : second_pass();\n"
    "}\n";

// The order must match the Uniform enum, whose values index both this table and the stored
// locations: kSat is 3, and so is "sat".
const char* const kUniformNames[] = {"texture", "window",  "pass",    "sat",    "tunnel", "pixel",
                                     "twidth",  "theight", "pheight", "pwidth", "gauss",  "bright"};
enum Uniform { kTexture, kWindow, kPass, kSat, kTunnel, kPixel, kTwidth, kTheight, kPheight, kPwidth, kGauss, kBright };
constexpr int kUniformCount = static_cast<int>(std::size(kUniformNames));

// aligned_alloc wants a size that is a multiple of the alignment, so 100 bytes become 128. The
// memory is not initialised, may be null and is released with std::free.
uint8_t* AlignedBuffer(uint64_t bytes) {
  const uint64_t rounded = (bytes + 31) / 32 * 32;
  return static_cast<uint8_t*>(std::aligned_alloc(32, rounded));
}

// Compiles one shader into the program; false, logged, when it fails.
bool AttachCompiled(GLuint program, GLenum kind, const char* source, GLuint& shader) {
  // The name goes to the caller's variable before compiling, so a shader that fails is still on
  // record for release.
  shader = glCreateShader(kind);
  const GLint length = static_cast<GLint>(std::strlen(source));
  glShaderSource(shader, 1, &source, &length);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled != GL_TRUE) {
    char info[256] = {};
    glGetShaderInfoLog(shader, 255, nullptr, info);
    FILE_LOG(logINFO) << "shader compile failed: " << info;
    return false;
  }
  glAttachShader(program, shader);
  return true;
}

// Corners are in the units of the current projection, which the caller must have set; draw resets
// only the model-view matrix.
void DrawQuad(float left, float top, float width, float height) {
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(left, top);
  glTexCoord2f(0, 1);
  glVertex2f(left, top + height);
  glTexCoord2f(1, 1);
  glVertex2f(left + width, top + height);
  glTexCoord2f(1, 0);
  glVertex2f(left + width, top);
  glEnd();
}

}  // namespace

Video_texture::~Video_texture() { free_buffers(); }

// Four bytes a pixel: 1920 x 1080 makes 8294400. A result of 0 means an empty frame or one above
// the limit, and allocate refuses both.
uint64_t Video_texture::frame_bytes(unsigned width, unsigned height) {
  const uint64_t bytes = uint64_t{width} * uint64_t{height} * 4;
  return bytes <= kMaxFrameBytes ? bytes : 0;
}

// Frees first and locks afterwards, because free_buffers takes the same non-recursive locks. On a
// refused size the old buffers are gone as well.
bool Video_texture::allocate(unsigned width, unsigned height) {
  free_buffers();
  const uint64_t bytes = frame_bytes(width, height);
  if (bytes == 0) return false;
  std::lock_guard<std::mutex> write(write_lock_);
  std::lock_guard<std::mutex> format(format_lock_);
  std::lock_guard<std::mutex> swap(swap_lock_);
  width_ = width;
  height_ = height;
  bytes_per_pixel_ = 4;
  read_buffer_ = AlignedBuffer(bytes);
  write_buffer_ = AlignedBuffer(bytes);
  // The next set of unpack buffers starts without a picture, so nothing may be uploaded until
  // take_frame has filled one.
  upload_pending_ = false;
  return read_buffer_ != nullptr && write_buffer_ != nullptr;
}

// Waits for a running draw and for a writer between map and unmap; calling it from that writer's
// own thread would deadlock.
void Video_texture::free_buffers() {
  std::lock_guard<std::mutex> write(write_lock_);
  std::lock_guard<std::mutex> format(format_lock_);
  std::lock_guard<std::mutex> swap(swap_lock_);
  std::free(read_buffer_);
  std::free(write_buffer_);
  read_buffer_ = nullptr;
  write_buffer_ = nullptr;
  width_ = 0;
  height_ = 0;
  // No frame is waiting, so the first unmap after a new allocate swaps its buffer in.
  consumed_ = true;
  // The GL names are queued with their context rather than deleted here, since that context need
  // not be current on this thread. A null context_ makes the next draw create objects in the new
  // size.
  if (context_ != nullptr) {
    context_->enqueue_release(gl);
    context_ = nullptr;
  }
}

// Zeroes both buffers and marks the read buffer as not yet taken, so that a later draw shows black
// through the normal frame path.
void Video_texture::clear() {
  std::lock_guard<std::mutex> write(write_lock_);
  std::lock_guard<std::mutex> format(format_lock_);
  std::lock_guard<std::mutex> swap(swap_lock_);
  const size_t bytes = static_cast<size_t>(frame_bytes(width_, height_));
  if (read_buffer_ != nullptr) std::memset(read_buffer_, 0, bytes);
  if (write_buffer_ != nullptr) std::memset(write_buffer_, 0, bytes);
  upload_pending_ = true;
  consumed_ = false;
}

// Returns with the write lock held, even when the buffer is null, so each call needs an unmap on
// the same thread.
uint8_t* Video_texture::map() {
  write_lock_.lock();
  return write_buffer_;
}

void Video_texture::unmap() {
  {
    std::lock_guard<std::mutex> swap(swap_lock_);
    // While the previous frame is still waiting there is no swap: that frame stays, and the next
    // map hands out the same buffer to be overwritten.
    if (consumed_) {
      consumed_ = false;
      std::swap(read_buffer_, write_buffer_);
    }
  }
  write_lock_.unlock();
}

// Needs the owning context to be current. Names are set to 0 once deleted and 0 is skipped, so a
// second call on the same set does nothing.
void Video_texture::delete_gl_objects(Gl_object_set& set) {
  if (set.target_texture != 0) glDeleteTextures(1, &set.target_texture);
  if (set.target_framebuffer != 0) glDeleteFramebuffers(1, &set.target_framebuffer);
  set.target_texture = 0;
  set.target_framebuffer = 0;
  for (uint32_t* name : {&set.frame_texture, &set.reserved_textures[0], &set.reserved_textures[1]}) {
    if (*name != 0) glDeleteTextures(1, name);
    *name = 0;
  }
  for (uint32_t& name : set.unpack_buffers) {
    if (name != 0) glDeleteBuffers(1, &name);
    name = 0;
  }
  for (uint32_t& name : set.reserved_buffers) {
    if (name != 0) glDeleteBuffers(1, &name);
    name = 0;
  }
  // The shaders go with their program: kept, they would pile up with every
  // new stream format.
  if (set.program != 0) glDeleteProgram(set.program);
  if (set.vertex_shader != 0) glDeleteShader(set.vertex_shader);
  if (set.fragment_shader != 0) glDeleteShader(set.fragment_shader);
  set.program = 0;
  set.vertex_shader = 0;
  set.fragment_shader = 0;
}

bool Video_texture::build_program() {
  // GLEW leaves this function pointer null where shaders are not offered. That counts as success
  // with program 0, and draw then shows the picture without effects.
  if (glCreateShader == nullptr) {
    FILE_LOG(logINFO) << "glCreateShader is ZERO";
    return true;
  }
  gl.program = glCreateProgram();
  if (!AttachCompiled(gl.program, GL_FRAGMENT_SHADER, kFragmentSource, gl.fragment_shader)) return false;
  if (!AttachCompiled(gl.program, GL_VERTEX_SHADER, kVertexSource, gl.vertex_shader)) return false;
  glLinkProgram(gl.program);
  glUseProgram(gl.program);
  for (int i = 0; i < kUniformCount; ++i) uniforms_[i] = glGetUniformLocation(gl.program, kUniformNames[i]);
  glUseProgram(0);
  return true;
}

bool Video_texture::create_gl_objects(Render_context& context) {
  // Objects left by an earlier failed try are handed over before their names are overwritten
  // below.
  if (!gl.empty()) context.enqueue_release(gl);
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(frame_bytes(width_, height_));
  glGenTextures(1, &gl.frame_texture);
  glBindTexture(GL_TEXTURE_2D, gl.frame_texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Only reserves storage; the pixels come later through upload_pending_frame.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_), 0, GL_BGR,
               GL_UNSIGNED_BYTE, nullptr);
  glGenBuffers(2, gl.unpack_buffers);
  for (uint32_t buffer : gl.unpack_buffers) {
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, buffer);
    glBufferData(GL_PIXEL_UNPACK_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
  }
  glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // A shader that does not compile leaves the context unset: the next draw
  // tries again, after the failed objects went to the release queue.
  if (!build_program()) return false;
  // Sharing ownership keeps the context alive for as long as this texture has objects to release
  // in it.
  context_ = context.shared_from_this();
  return true;
}

// Flips to the unpack buffer that the last take_frame filled: with index 0 it filled buffer 1, so
// the index becomes 1 and the next copy goes to buffer 0.
void Video_texture::upload_pending_frame() {
  if (!upload_pending_) return;
  unpack_index_ = 1 - unpack_index_;
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, gl.frame_texture);
  glBindBuffer(GL_PIXEL_UNPACK_BUFFER, gl.unpack_buffers[unpack_index_]);
  // With an unpack buffer bound, the null pointer is offset 0 in that buffer, not missing data.
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_), GL_RGBA,
                  GL_UNSIGNED_BYTE, nullptr);
  glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
}

// The swap lock is held during the copy so that unmap cannot exchange the buffers under it.
// Without a new frame nothing is uploaded next time, and the texture keeps its last picture.
void Video_texture::take_frame() {
  std::unique_lock<std::mutex> swap(swap_lock_);
  upload_pending_ = !consumed_;
  if (consumed_) return;
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(frame_bytes(width_, height_));
  glBindBuffer(GL_PIXEL_UNPACK_BUFFER, gl.unpack_buffers[1 - unpack_index_]);
  // Fresh storage lets the driver keep the old block for a transfer still under way, so mapping
  // need not wait for it.
  glBufferData(GL_PIXEL_UNPACK_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
  if (void* mapped = glMapBuffer(GL_PIXEL_UNPACK_BUFFER, GL_WRITE_ONLY)) {
    std::memcpy(mapped, read_buffer_, static_cast<size_t>(bytes));
    glUnmapBuffer(GL_PIXEL_UNPACK_BUFFER);
  }
  consumed_ = true;
  swap.unlock();
  glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
}

void Video_texture::ensure_target(int target_width, int target_height) {
  // The size alone does not decide: a new object set has no framebuffer yet, even when the size is
  // unchanged.
  if (target_width == target_size[0] && target_height == target_size[1] && gl.target_framebuffer != 0) return;
  // The replaced target is released at once: it is ours and current here.
  if (gl.target_texture != 0) glDeleteTextures(1, &gl.target_texture);
  if (gl.target_framebuffer != 0) glDeleteFramebuffers(1, &gl.target_framebuffer);
  glGenFramebuffers(1, &gl.target_framebuffer);
  glGenTextures(1, &gl.target_texture);
  glBindTexture(GL_TEXTURE_2D, gl.target_texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, target_width, target_height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Clamping keeps the horizontal blur of pass 2 from pulling in colour from the opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindFramebuffer(GL_FRAMEBUFFER, gl.target_framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gl.target_texture, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  target_size[0] = target_width;
  target_size[1] = target_height;
}

void Video_texture::draw(const Layer& layer, Render_context& context) {
  std::lock_guard<std::mutex> format(format_lock_);
  if (width_ == 0 || height_ == 0) return;
  // GL objects are made on the first draw after allocate, because here the context is at hand.
  if (context_ == nullptr && !create_gl_objects(context)) return;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Uploading before taking spreads the memory copy and the texture transfer over two draws, at
  // the price of showing each frame one draw later.
  upload_pending_frame();
  take_frame();

  GLfloat viewport[4] = {};
  glGetFloatv(GL_VIEWPORT, viewport);
  // Scale enlarges only the final quad, not the target. In a 1280 x 720 viewport a layer of size
  // 0.5 x 0.5 gets a 640 x 360 target at any scale.
  const float qw = layer.size.x * layer.scale.x;
  const float qh = layer.size.y * layer.scale.y;
  const int tw = static_cast<int>(viewport[2] * layer.size.x);
  const int th = static_cast<int>(viewport[3] * layer.size.y);
  // A layer without area stops here, after its frame was taken, so the writer can still hand over
  // new ones.
  if (tw <= 0 || th <= 0) return;
  ensure_target(tw, th);

  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, gl.frame_texture);

  const bool shaded = gl.program != 0;
  glBindFramebuffer(GL_FRAMEBUFFER, gl.target_framebuffer);
  glViewport(0, 0, tw, th);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (shaded) {
    glUseProgram(gl.program);
    glUniform1i(uniforms_[kTexture], 0);
    glUniform1i(uniforms_[kWindow], window);
    glUniform1i(uniforms_[kPass], 1);
    // A saturation of 1 becomes the shader's neutral 50; 2 becomes 100, full saturation.
    glUniform1f(uniforms_[kSat], saturation * 50);
    glUniform1f(uniforms_[kTunnel], tunnel);
    glUniform1f(uniforms_[kBright], brightness);
    glUniform1f(uniforms_[kPixel], pixelation);
    // Both passes step by the frame's pixels, not the target's, so blur and pixel blocks keep
    // their proportion to the picture when the window is resized.
    glUniform1f(uniforms_[kTheight], static_cast<float>(height_));
    glUniform1f(uniforms_[kTwidth], static_cast<float>(width_));
    glUniform1fv(uniforms_[kGauss], 128, gauss);
  }
  DrawQuad(0, 0, 1, 1);

  glDrawBuffer(GL_COLOR_ATTACHMENT0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Pass 1 set the viewport to the target's size; the caller's, read before that, must be back
  // before the layer is placed.
  glViewport(static_cast<GLint>(viewport[0]), static_cast<GLint>(viewport[1]), static_cast<GLsizei>(viewport[2]),
             static_cast<GLsizei>(viewport[3]));
  // The program is still in use from pass 1 and keeps its other uniforms, so only the pass
  // changes.
  if (shaded) glUniform1i(uniforms_[kPass], 2);
  glBindTexture(GL_TEXTURE_2D, gl.target_texture);
  if (shaded) glUniform1i(uniforms_[kTexture], 0);
  DrawQuad(layer.position.x, layer.position.y, qw, qh);

  glBindTexture(GL_TEXTURE_2D, 0);
  if (shaded) glUseProgram(0);
}

}  // namespace qz
