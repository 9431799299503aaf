// The OpenGL side of one render window: a context of the window's size, a
// render thread of time-critical priority that draws the window's layers
// about 60 times a second, the release queue's deletions, and frame copies
// into pictures on request.
//
// Nothing leaves the render thread as an exception: a context that cannot be
// made current ends the thread without drawing, is logged, and shows as
// context_failed(), which the render control answers by playing directly.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "RenderEngine/GlSurface.h"
#include "RenderEngine/RenderContext.h"
#include "win32/UserTypes.h"

class CFreeImage;

namespace qz {

class Layer;

class Driver {
 public:
  // Starts the render thread at once; the window may be null (no size).
  explicit Driver(HWND window, std::unique_ptr<Gl_surface> surface = make_headless_surface());
  virtual ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // Layers are not owned; the first added lies at the back.
  void add_layer(Layer* layer);
  // Copies the next frame into the picture (scaled as CFreeImage::SetFromFrame
  // does); waits at most 3000 ms. A request that timed out is withdrawn, so
  // the render thread never writes into a picture the caller has let go.
  bool capture_frame(CFreeImage* picture, int width, int height);
  void stop();
  void set_vsync_interval(int interval);
  // Presents the frames in a native window of the display from the next
  // frame on (any thread).
  void show_in_window(unsigned long native_window);

  bool running() const { return running_; }
  bool context_failed() const { return context_failed_; }
  // Frames drawn since the start, and the last frame's draw time.
  unsigned frame_count() const { return frames_; }
  double last_draw_ms() const { return last_draw_ms_; }
  Render_context& render_context() { return *render_context_; }

 protected:
  // The render thread's steps; virtual so a test can stand in a failing one.
  virtual bool create_context();
  virtual void release_context();
  virtual bool is_vsync_on();
  virtual bool make_current(bool on);
  virtual void swap_buffers();

 private:
  void run();
  void run_frames();
  void take_window();
  void set_fixed_state();
  void update_viewport();
  void set_projection();
  void draw_layers();
  void serve_capture();
  SIZE window_size() const;

  HWND window_;
  std::unique_ptr<Gl_surface> surface_;
  // Shared with the video textures that drew through it, which may outlive
  // the driver.
  std::shared_ptr<Render_context> render_context_;

  std::mutex layers_lock_;
  std::vector<Layer*> layers_;

  std::mutex capture_lock_;
  std::condition_variable capture_done_;
  bool capture_pending_ = false;
  int capture_width_ = 0;
  int capture_height_ = 0;
  CFreeImage* capture_picture_ = nullptr;

  std::atomic<unsigned long> window_to_show_{0};
  std::atomic<bool> stop_requested_{false};
  std::atomic<bool> running_{false};
  std::atomic<bool> thread_ended_{false};
  std::atomic<bool> context_failed_{false};
  std::atomic<unsigned> frames_{0};
  std::atomic<double> last_draw_ms_{0};
  int viewport_width_ = 0;
  int viewport_height_ = 0;
  std::thread thread_;
};

// Makes a throw-away context and reports the OpenGL version, whether vertical
// sync is on, and whether the effect shader's entry points are there. The
// caller presets vsync: it stays untouched when GLEW cannot be initialised.
// False, logged, when no context can be made current.
// On the display, the context is one of the X display's, which controls
// its swap interval.
bool ProbeOpenGL(int& major, int& minor, bool& vsync, HWND window);

// Whether a display host shows the windows, so render windows draw on the
// screen.
bool OnDisplay();

// GLEW's entry points under a context current through EGL: Debian's GLEW is
// built for GLX, whose part of glewInit finds no GLX display, while the GL
// entry points it resolved are good. Answers whether they are usable.
bool InitialiseGlew();

}  // namespace qz
