/*
 * Runs a window's render loop on a thread that the constructor starts and stop() joins. That
 * thread makes the context, sets the fixed state once, then for each frame takes a newly given
 * window, follows the window's size, draws the layers, answers a waiting capture and swaps. Other
 * threads reach it through atomics, the layer list under its lock, and one capture request guarded
 * by capture_lock_. When the loop ends, the context is released first, and then waiting captures
 * are told that no frame will come.
 */
#include "RenderEngine/Driver.h"

#include <GL/glew.h>

#include <chrono>
#include <cstring>
#include <exception>

#include "RenderEngine/CFreeImage.h"
#include "RenderEngine/EngineClock.h"
#include "RenderEngine/Layer.h"
#include "datafiles/FileLog.h"
#include "win32/Thread.h"
#include "win32/Window.h"

namespace qz {

namespace {

// About 16.67 ms: what drawing leaves of it is slept away in run_frames().
constexpr double kFramePeriodMs = 1000.0 / 60.0;
constexpr auto kCaptureWait = std::chrono::milliseconds(3000);

const char* GlText(GLenum name) { return reinterpret_cast<const char*>(glGetString(name)); }

void LogVersion() {
  if (const char* version = GlText(GL_VERSION)) FILE_LOG(logINFO) << "OpenGL version string = " << version;
  GLint major = 0;
  GLint minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  FILE_LOG(logINFO) << "OpenGL version = " << major << "." << minor;
}

}  // namespace

bool InitialiseGlew() {
  // Must be set before glewInit(), which then resolves entry points even where the driver does not
  // advertise their extension.
  glewExperimental = GL_TRUE;
  const GLenum status = glewInit();
  if (status != GLEW_OK && status != GLEW_ERROR_NO_GLX_DISPLAY) return false;
  return __glewCreateShader != nullptr || GlText(GL_VERSION) != nullptr;
}

Driver::Driver(HWND window, std::unique_ptr<Gl_surface> surface)
    : window_(window), surface_(std::move(surface)), render_context_(std::make_shared<Render_context>(this)) {
  // Started in the body, once the members are initialised, because run() uses the surface, the
  // locks and the flags at once.
  thread_ = std::thread([this] { run(); });
}

Driver::~Driver() { stop(); }

void Driver::add_layer(Layer* layer) {
  std::lock_guard<std::mutex> guard(layers_lock_);
  layers_.push_back(layer);
}

// Both flags are needed: running_ ends a loop under way, while stop_requested_ also reaches a
// thread still making its context, which sets running_ itself afterwards. A second call finds
// nothing to join.
void Driver::stop() {
  running_ = false;
  stop_requested_ = true;
  if (thread_.joinable()) thread_.join();
}

// Only stores the id for take_window(); a later id replaces one not yet taken.
void Driver::show_in_window(unsigned long native_window) { window_to_show_ = native_window; }

void Driver::set_vsync_interval(int interval) {
  if (surface_->has_swap_control()) surface_->set_swap_interval(interval);
}

SIZE Driver::window_size() const {
  RECT rect{};
  if (window_ == nullptr || !GetWindowRect(window_, &rect)) return {0, 0};
  return {rect.right - rect.left, rect.bottom - rect.top};
}

bool Driver::create_context() {
  const SIZE size = window_size();
  if (!surface_->create(size.cx, size.cy) || !surface_->make_current(true)) {
    FILE_LOG(logINFO) << "Driver wglMakeCurrent() failed!";
    return false;
  }
  // From here on the calls need the context made current above: the version is read from it and
  // GLEW resolves its entry points under it.
  LogVersion();
  const char* extensions = surface_->extensions();
  FILE_LOG(logINFO) << "extensions = " << (extensions != nullptr ? extensions : "");
  if (surface_->has_swap_control()) {
    FILE_LOG(logINFO) << "wglSwapIntervalEXT = ";
    FILE_LOG(logINFO) << "wglGetSwapIntervalEXT";
  }
  FILE_LOG(logINFO) << "set_vsync_interval = ";
  set_vsync_interval(1);
  FILE_LOG(logINFO) << "set_vsync_interval = OK";
  InitialiseGlew();
  return true;
}

void Driver::release_context() { surface_->release(); }

bool Driver::is_vsync_on() { return surface_->has_swap_control() && surface_->swap_interval() > 0; }

bool Driver::make_current(bool on) { return surface_->make_current(on); }

void Driver::swap_buffers() { surface_->swap_buffers(); }

void Driver::run() {
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
  // An exception leaving a thread ends the program: the render thread ends
  // quietly instead, its failure logged and visible to the control.
  try {
    if (!stop_requested_ && create_context() && make_current(true)) {
      // Stays false when the stop came while the context was being made.
      running_ = !stop_requested_;
      run_frames();
    } else {
      context_failed_ = true;
    }
  } catch (const std::exception& error) {
    FILE_LOG(logINFO) << "render thread ended: " << error.what();
    context_failed_ = true;
  } catch (...) {
    FILE_LOG(logINFO) << "render thread ended";
    context_failed_ = true;
  }
  running_ = false;
  release_context();
  // The GL objects died with the context: nothing is queued from now on.
  render_context_->close();
  // The flag is set under the capture lock, so a capture_frame() about to wait either sees it or
  // is already waiting when the notification comes.
  std::lock_guard<std::mutex> guard(capture_lock_);
  thread_ended_ = true;
  capture_done_.notify_all();
}

void Driver::run_frames() {
  set_fixed_state();
  update_viewport();
  set_projection();
  while (running_ && !stop_requested_) {
    const double start = NowMilliseconds();
    take_window();
    update_viewport();
    draw_layers();
    // Measured before the capture and the swap, so their time does not shorten the rest.
    const double drawTime = NowMilliseconds() - start;
    last_draw_ms_ = drawTime;
    // Copied before the swap: a window's back buffer is undefined after it.
    serve_capture();
    swap_buffers();
    ++frames_;
    // Whole milliseconds, cut towards zero: a frame that overran by less
    // than one still gives the processor away once.
    const long rest = static_cast<long>(kFramePeriodMs - drawTime);
    // Drawing for 6.2 ms leaves 10.47, a sleep of 10 ms; 17 ms leaves -0.33, cut to 0, a yield; 18
    // ms leaves -1.33, cut to -1, and the next frame starts at once.
    if (rest > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(rest));
    } else if (rest == 0) {
      std::this_thread::yield();
    }
  }
}

void Driver::set_fixed_state() {
  glShadeModel(GL_FLAT);
  glClearColor(0, 0, 0, 0);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glDisable(GL_CULL_FACE);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
}

void Driver::take_window() {
  // The exchange takes each id once; one stored after it waits for the next frame.
  const unsigned long window = window_to_show_.exchange(0);
  if (window == 0 || !surface_->attach_window(window)) return;
  FILE_LOG(logINFO) << "Driver shows its frames in window " << static_cast<long long>(window);
  // No window has this width, so update_viewport() sets the new surface's viewport even when the
  // size has not changed.
  viewport_width_ = -1;
}

void Driver::update_viewport() {
  const SIZE size = window_size();
  if (size.cx == viewport_width_ && size.cy == viewport_height_) return;
  viewport_width_ = size.cx;
  viewport_height_ = size.cy;
  surface_->resize(size.cx, size.cy);
  glViewport(0, 0, size.cx, size.cy);
}

void Driver::set_projection() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Bottom is 1 and top is 0, so y grows downwards: (0.25, 0.25) is the middle of the upper left
  // quarter at any window size.
  glOrtho(0, 1, 1, 0, 0, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void Driver::draw_layers() {
  glClear(GL_COLOR_BUFFER_BIT);
  // glClear() used the colour in force before this call, so the first frame is still cleared with
  // the transparent black of set_fixed_state().
  glClearColor(0, 0, 0, 1);
  {
    std::lock_guard<std::mutex> guard(layers_lock_);
    for (Layer* layer : layers_) layer->render(*render_context_);
  }
  render_context_->release_pending();
}

void Driver::serve_capture() {
  // Held through the copy, so a caller whose wait runs out cannot return while its picture is
  // being written.
  std::lock_guard<std::mutex> guard(capture_lock_);
  if (!capture_pending_) return;
  const size_t bytes = static_cast<size_t>(viewport_width_) * static_cast<size_t>(viewport_height_) * 4;
  std::vector<uint8_t> pixels(bytes, 0);
  glReadPixels(0, 0, viewport_width_, viewport_height_, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
  capture_picture_->SetFromFrame(pixels.data(), static_cast<unsigned>(viewport_width_),
                                 static_cast<unsigned>(viewport_height_), static_cast<unsigned>(capture_width_),
                                 static_cast<unsigned>(capture_height_));
  capture_pending_ = false;
  capture_picture_ = nullptr;
  capture_done_.notify_all();
}

bool Driver::capture_frame(CFreeImage* picture, int width, int height) {
  std::unique_lock<std::mutex> lock(capture_lock_);
  if (thread_ended_ || picture == nullptr) return false;
  capture_pending_ = true;
  capture_picture_ = picture;
  capture_width_ = width;
  capture_height_ = height;
  // The wait also ends with the render thread; the second test then tells a served request from
  // one left pending.
  const bool served =
      capture_done_.wait_for(lock, kCaptureWait, [this] { return !capture_pending_ || thread_ended_.load(); }) &&
      !capture_pending_;
  // Withdrawn under the lock: the render thread serves only pending requests.
  capture_pending_ = false;
  capture_picture_ = nullptr;
  return served;
}

}  // namespace qz
