#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "RenderEngine/GlSurface.h"

namespace qz {

namespace {

// The off-screen display, made once per process: EGL displays are
// process-wide and reference-counted by nothing of ours.
EGLDisplay HeadlessDisplay() {
  static const EGLDisplay display = [] {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay found = EGL_NO_DISPLAY;
    if (getPlatformDisplay != nullptr)
      found = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (found == EGL_NO_DISPLAY) return found;
    EGLint major = 0;
    EGLint minor = 0;
    return eglInitialize(found, &major, &minor) ? found : EGL_NO_DISPLAY;
  }();
  return display;
}

class Egl_surface : public Gl_surface {
 public:
  ~Egl_surface() override { release(); }

  bool create(int width, int height) override {
    display_ = HeadlessDisplay();
    if (display_ == EGL_NO_DISPLAY || !eglBindAPI(EGL_OPENGL_API)) return false;
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                 EGL_RED_SIZE,     8,               EGL_GREEN_SIZE,      8,
                                 EGL_BLUE_SIZE,    8,               EGL_ALPHA_SIZE,      8,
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

  void resize(int width, int height) override {
    const EGLSurface replacement = make_pbuffer(width, height);
    if (replacement == EGL_NO_SURFACE) return;
    eglMakeCurrent(display_, replacement, replacement, context_);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    surface_ = replacement;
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
  }

  // A pbuffer presents nothing, so its interval cannot be set.
  bool set_swap_interval(int) override { return false; }
  bool has_swap_control() const override { return false; }
  int swap_interval() const override { return 0; }

  const char* extensions() const override {
    return display_ != EGL_NO_DISPLAY ? eglQueryString(display_, EGL_EXTENSIONS) : nullptr;
  }

 private:
  EGLSurface make_pbuffer(int width, int height) {
    const EGLint size[] = {EGL_WIDTH, width > 0 ? width : 1, EGL_HEIGHT, height > 0 ? height : 1, EGL_NONE};
    return eglCreatePbufferSurface(display_, config_, size);
  }

  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLConfig config_ = nullptr;
  EGLContext context_ = EGL_NO_CONTEXT;
  EGLSurface surface_ = EGL_NO_SURFACE;
};

}  // namespace

std::unique_ptr<Gl_surface> make_headless_surface() { return std::make_unique<Egl_surface>(); }

}  // namespace qz
