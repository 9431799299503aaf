#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>

#include <cstdlib>

#include "RenderEngine/GlSurface.h"

namespace qz {

namespace {

EGLDisplay InitialisedDisplay(EGLenum platform, void* native) {
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr) return EGL_NO_DISPLAY;
  const EGLDisplay found = getPlatformDisplay(platform, native, nullptr);
  if (found == EGL_NO_DISPLAY) return found;
  EGLint major = 0;
  EGLint minor = 0;
  return eglInitialize(found, &major, &minor) ? found : EGL_NO_DISPLAY;
}

// The displays are made once per process: EGL displays are process-wide
// and reference-counted by nothing of ours.
EGLDisplay HeadlessDisplay() {
  static const EGLDisplay display = InitialisedDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY);
  return display;
}

// A connection of the engine's own to the X server: native windows are
// named by their X ids, valid on any connection.
Display* XConnection() {
  static Display* const connection = XOpenDisplay(nullptr);
  return connection;
}

EGLDisplay XDisplay() {
  static const EGLDisplay display =
      XConnection() != nullptr ? InitialisedDisplay(EGL_PLATFORM_X11_KHR, XConnection()) : EGL_NO_DISPLAY;
  return display;
}

// Whether the window exists on the server: Mesa takes a window that does
// not for a fault of its own and crashes. Asked through XCB, whose errors
// come back to the one who checks instead of going to the process's X
// error handler: a change of none of the window's attributes, which only a
// window that is gone refuses. It has no reply to wait for (Mesa's lost
// error, which the display's leak entries name, is one waited for with a
// reply).
bool WindowExists(unsigned long window) {
  xcb_connection_t* connection = XGetXCBConnection(XConnection());
  xcb_generic_error_t* error = xcb_request_check(
      connection, xcb_change_window_attributes_checked(connection, static_cast<xcb_window_t>(window), 0, nullptr));
  std::free(error);
  return error == nullptr;
}

class Egl_surface : public Gl_surface {
 public:
  Egl_surface(EGLDisplay (*display)(), EGLint surface_types) : find_display_(display), surface_types_(surface_types) {}
  ~Egl_surface() override { release(); }

  bool create(int width, int height) override {
    display_ = find_display_();
    if (display_ == EGL_NO_DISPLAY || !eglBindAPI(EGL_OPENGL_API)) return false;
    const EGLint attributes[] = {EGL_SURFACE_TYPE, surface_types_, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                 EGL_RED_SIZE,     8,              EGL_GREEN_SIZE,      8,
                                 EGL_BLUE_SIZE,    8,              EGL_ALPHA_SIZE,      8,
                                 EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(display_, attributes, &config_, 1, &count) || count < 1) return false;
    context_ = eglCreateContext(display_, config_, EGL_NO_CONTEXT, nullptr);
    if (context_ == EGL_NO_CONTEXT) return false;
    surface_ = make_pbuffer(width, height);
    return surface_ != EGL_NO_SURFACE;
  }

  bool make_current(bool on) override {
    if (display_ == EGL_NO_DISPLAY) return false;
    if (!on) return !is_current() || eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ == EGL_NO_CONTEXT || surface_ == EGL_NO_SURFACE) return false;
    return is_current() || eglMakeCurrent(display_, surface_, surface_, context_);
  }

  bool is_current() const override {
    return context_ != EGL_NO_CONTEXT && eglGetCurrentContext() == context_ && eglGetCurrentSurface(EGL_DRAW) == surface_;
  }

  // A window surface takes its window's size by itself.
  void resize(int width, int height) override {
    if (!window_) replace_surface(make_pbuffer(width, height));
  }

  bool attach_window(unsigned long native_window) override {
    if ((surface_types_ & EGL_WINDOW_BIT) == 0 || context_ == EGL_NO_CONTEXT || !WindowExists(native_window))
      return false;
    const EGLSurface shown =
        eglCreateWindowSurface(display_, config_, static_cast<EGLNativeWindowType>(native_window), nullptr);
    if (shown == EGL_NO_SURFACE) return false;
    replace_surface(shown);
    window_ = true;
    set_swap_interval(interval_);
    return true;
  }

  void swap_buffers() override {
    if (surface_ != EGL_NO_SURFACE) eglSwapBuffers(display_, surface_);
  }

  void release() override {
    if (display_ == EGL_NO_DISPLAY) return;
    if (eglGetCurrentContext() == context_ && context_ != EGL_NO_CONTEXT)
      eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    surface_ = EGL_NO_SURFACE;
    context_ = EGL_NO_CONTEXT;
    display_ = EGL_NO_DISPLAY;
    window_ = false;
  }

  // A pbuffer presents nothing, so only a window's interval can be set; the
  // one asked before is kept for the window.
  bool set_swap_interval(int interval) override {
    interval_ = interval;
    return window_ && eglSwapInterval(display_, interval);
  }
  bool has_swap_control() const override { return (surface_types_ & EGL_WINDOW_BIT) != 0; }
  int swap_interval() const override { return has_swap_control() ? interval_ : 0; }

  const char* extensions() const override {
    return display_ != EGL_NO_DISPLAY ? eglQueryString(display_, EGL_EXTENSIONS) : nullptr;
  }

 private:
  EGLSurface make_pbuffer(int width, int height) {
    const EGLint size[] = {EGL_WIDTH, width > 0 ? width : 1, EGL_HEIGHT, height > 0 ? height : 1, EGL_NONE};
    return eglCreatePbufferSurface(display_, config_, size);
  }

  void replace_surface(EGLSurface replacement) {
    if (replacement == EGL_NO_SURFACE) return;
    eglMakeCurrent(display_, replacement, replacement, context_);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    surface_ = replacement;
  }

  EGLDisplay (*find_display_)();
  EGLint surface_types_;
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLConfig config_ = nullptr;
  EGLContext context_ = EGL_NO_CONTEXT;
  EGLSurface surface_ = EGL_NO_SURFACE;
  bool window_ = false;
  // EGL's own default for window surfaces.
  int interval_ = 1;
};

}  // namespace

std::unique_ptr<Gl_surface> make_headless_surface() {
  return std::make_unique<Egl_surface>(HeadlessDisplay, EGL_PBUFFER_BIT);
}

std::unique_ptr<Gl_surface> make_display_surface() {
  return std::make_unique<Egl_surface>(XDisplay, EGL_PBUFFER_BIT | EGL_WINDOW_BIT);
}

}  // namespace qz
