// Where a driver's OpenGL context draws: a small interface over the window
// system's way of giving a window a GL context. Headless it is an EGL
// context of the window's size drawing off screen; on the X display it
// draws off screen until it is given the native window to draw into.
#pragma once

#include <memory>

namespace qz {

class Gl_surface {
 public:
  virtual ~Gl_surface() = default;
  // Makes the context and its drawing surface of the given size; false when
  // there is no usable OpenGL.
  virtual bool create(int width, int height) = 0;
  // Makes the context current on the calling thread (or none); false when
  // that fails.
  virtual bool make_current(bool on) = 0;
  virtual bool is_current() const = 0;
  // A drawing surface of the new size, made current at once.
  virtual void resize(int width, int height) = 0;
  virtual void swap_buffers() = 0;
  // From now on presents each frame in a native window of the display,
  // whose size it takes, keeping the context (render thread); false when
  // the surface cannot.
  virtual bool attach_window(unsigned long native_window) = 0;
  virtual void release() = 0;
  // The swap interval, when the surface lets it be set; false otherwise.
  virtual bool set_swap_interval(int interval) = 0;
  virtual bool has_swap_control() const = 0;
  virtual int swap_interval() const = 0;
  // The window system's extension string, for the log.
  virtual const char* extensions() const = 0;
};

// An EGL context on Mesa's surfaceless platform drawing into a pbuffer.
std::unique_ptr<Gl_surface> make_headless_surface();
// An EGL context on the X display (the DISPLAY named), drawing into a
// pbuffer until a native window is attached.
std::unique_ptr<Gl_surface> make_display_surface();

}  // namespace qz
