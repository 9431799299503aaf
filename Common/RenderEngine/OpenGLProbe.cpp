/*
 * Finds out whether this machine's OpenGL can run the engine's effects, using a surface that lives
 * only for the length of the probe. ProbeOpenGL makes the surface current, reads the version, lets
 * GLEW resolve its function pointers and then checks them against two lists: a long one that is
 * only logged and a short one that decides the answer. The order matters, since version strings,
 * GLEW and the pointers all depend on a current context. Both lists copy the pointers when they
 * are built, so they have to be built after GLEW has run.
 */
#include <GL/glew.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "RenderEngine/Driver.h"
#include "datafiles/FileLog.h"
#include "win32/DisplayHooks.h"
#include "win32/Window.h"

namespace qz {

namespace {

// A snapshot of one GLEW function pointer with the name to log for it; null means the driver does
// not offer the function.
struct Entry_point {
  const char* name;  // without the leading "gl"
  const void* pointer;
};

// Builds both fields from one word, so name and pointer cannot drift apart: QZ_ENTRY(UseProgram)
// becomes the text "UseProgram" and the value of __glewUseProgram.
#define QZ_ENTRY(name) Entry_point{#name, reinterpret_cast<const void*>(__glew##name)}

// OpenGL 2.0's entry points in alphabetical order, then the vertex buffer
// objects'. Read after GLEW has resolved them.
std::vector<Entry_point> ShaderEntryPoints() {
  // AttachShader has to stay first, because the probe logs the entry at index 0 with a text of its
  // own.
  return {QZ_ENTRY(AttachShader), QZ_ENTRY(BindAttribLocation), QZ_ENTRY(BlendEquationSeparate),
          QZ_ENTRY(CompileShader), QZ_ENTRY(CreateProgram), QZ_ENTRY(CreateShader), QZ_ENTRY(DeleteProgram),
          QZ_ENTRY(DeleteShader), QZ_ENTRY(DetachShader), QZ_ENTRY(DisableVertexAttribArray), QZ_ENTRY(DrawBuffers),
          QZ_ENTRY(EnableVertexAttribArray), QZ_ENTRY(GetActiveAttrib), QZ_ENTRY(GetActiveUniform),
          QZ_ENTRY(GetAttachedShaders), QZ_ENTRY(GetAttribLocation), QZ_ENTRY(GetProgramInfoLog),
          QZ_ENTRY(GetProgramiv), QZ_ENTRY(GetShaderInfoLog), QZ_ENTRY(GetShaderSource), QZ_ENTRY(GetShaderiv),
          QZ_ENTRY(GetUniformLocation), QZ_ENTRY(GetUniformfv), QZ_ENTRY(GetUniformiv),
          QZ_ENTRY(GetVertexAttribPointerv), QZ_ENTRY(GetVertexAttribdv), QZ_ENTRY(GetVertexAttribfv),
          QZ_ENTRY(GetVertexAttribiv), QZ_ENTRY(IsProgram), QZ_ENTRY(IsShader), QZ_ENTRY(LinkProgram),
          QZ_ENTRY(ShaderSource), QZ_ENTRY(StencilFuncSeparate), QZ_ENTRY(StencilMaskSeparate),
          QZ_ENTRY(StencilOpSeparate), QZ_ENTRY(Uniform1f), QZ_ENTRY(Uniform1fv), QZ_ENTRY(Uniform1i),
          QZ_ENTRY(Uniform1iv), QZ_ENTRY(Uniform2f), QZ_ENTRY(Uniform2fv), QZ_ENTRY(Uniform2i), QZ_ENTRY(Uniform2iv),
          QZ_ENTRY(Uniform3f), QZ_ENTRY(Uniform3fv), QZ_ENTRY(Uniform3i), QZ_ENTRY(Uniform3iv), QZ_ENTRY(Uniform4f),
          QZ_ENTRY(Uniform4fv), QZ_ENTRY(Uniform4i), QZ_ENTRY(Uniform4iv), QZ_ENTRY(UniformMatrix2fv),
          QZ_ENTRY(UniformMatrix3fv), QZ_ENTRY(UniformMatrix4fv), QZ_ENTRY(UseProgram), QZ_ENTRY(ValidateProgram),
          QZ_ENTRY(VertexAttrib1d), QZ_ENTRY(VertexAttrib1dv), QZ_ENTRY(VertexAttrib1f), QZ_ENTRY(VertexAttrib1fv),
          QZ_ENTRY(VertexAttrib1s), QZ_ENTRY(VertexAttrib1sv), QZ_ENTRY(VertexAttrib2d), QZ_ENTRY(VertexAttrib2dv),
          QZ_ENTRY(VertexAttrib2f), QZ_ENTRY(VertexAttrib2fv), QZ_ENTRY(VertexAttrib2s), QZ_ENTRY(VertexAttrib2sv),
          QZ_ENTRY(VertexAttrib3d), QZ_ENTRY(VertexAttrib3dv), QZ_ENTRY(VertexAttrib3f), QZ_ENTRY(VertexAttrib3fv),
          QZ_ENTRY(VertexAttrib3s), QZ_ENTRY(VertexAttrib3sv), QZ_ENTRY(VertexAttrib4Nbv),
          QZ_ENTRY(VertexAttrib4Niv), QZ_ENTRY(VertexAttrib4Nsv), QZ_ENTRY(VertexAttrib4Nub),
          QZ_ENTRY(VertexAttrib4Nubv), QZ_ENTRY(VertexAttrib4Nuiv), QZ_ENTRY(VertexAttrib4Nusv),
          QZ_ENTRY(VertexAttrib4bv), QZ_ENTRY(VertexAttrib4d), QZ_ENTRY(VertexAttrib4dv), QZ_ENTRY(VertexAttrib4f),
          QZ_ENTRY(VertexAttrib4fv), QZ_ENTRY(VertexAttrib4iv), QZ_ENTRY(VertexAttrib4s), QZ_ENTRY(VertexAttrib4sv),
          QZ_ENTRY(VertexAttrib4ubv), QZ_ENTRY(VertexAttrib4uiv), QZ_ENTRY(VertexAttrib4usv),
          QZ_ENTRY(VertexAttribPointer), QZ_ENTRY(BindBufferARB), QZ_ENTRY(BufferDataARB),
          QZ_ENTRY(BufferSubDataARB), QZ_ENTRY(DeleteBuffersARB), QZ_ENTRY(GenBuffersARB),
          QZ_ENTRY(GetBufferParameterivARB), QZ_ENTRY(GetBufferPointervARB), QZ_ENTRY(GetBufferSubDataARB),
          QZ_ENTRY(IsBufferARB), QZ_ENTRY(MapBufferARB), QZ_ENTRY(UnmapBufferARB)};
}

// The entry points without which the effect shader cannot run.
bool ShaderEntryPointsPresent() {
  // Not static, so each call reads the pointers as they are at that moment. Uniform1iARB stands in
  // this list but not in the longer one, so when it alone is missing the probe fails without a log
  // line naming it.
  const Entry_point required[] = {QZ_ENTRY(CreateShader), QZ_ENTRY(LinkProgram), QZ_ENTRY(GetProgramiv), QZ_ENTRY(GetUniformLocation), QZ_ENTRY(BindBufferARB), QZ_ENTRY(GenBuffersARB), QZ_ENTRY(BufferDataARB), QZ_ENTRY(ShaderSource), QZ_ENTRY(CompileShader), QZ_ENTRY(GetShaderiv), QZ_ENTRY(GetShaderInfoLog), QZ_ENTRY(DeleteShader), QZ_ENTRY(AttachShader), QZ_ENTRY(GetProgramInfoLog), QZ_ENTRY(DeleteProgram), QZ_ENTRY(UnmapBufferARB), QZ_ENTRY(Uniform1iARB), QZ_ENTRY(Uniform1f)};
  for (const Entry_point& entry : required)
    if (entry.pointer == nullptr) return false;
  return true;
}

// The leading number of a version string's piece, 0 when it has none.
int LeadingNumber(const std::string& piece) { return std::atoi(piece.c_str()); }

// Version strings of 1.x contexts are trusted over the integer queries,
// which such contexts do not know.
void VersionFromString(const char* version, int& major, int& minor) {
  // Without a string the numbers from the integer queries stand.
  if (version == nullptr || *version == 0) return;
  const std::string text(version);
  const size_t firstDot = text.find('.');
  // For "1.4.0" the first dot is at 1, so the major number is 1 and the minor is read from "4.0"
  // as 4, since atoi stops at the second dot. Without a dot the whole text is the major piece and
  // the minor stays 0.
  const int stringMajor = LeadingNumber(text.substr(0, firstDot));
  int stringMinor = 0;
  if (firstDot != std::string::npos) stringMinor = LeadingNumber(text.substr(firstDot + 1));
  // Only a major of 1 overrides the queries: "4.6.0" fails the upper bound, and a text that begins
  // with letters yields 0 and fails the lower one.
  if (stringMajor > 0 && stringMajor < 2) {
    major = stringMajor;
    minor = stringMinor;
  }
}

}  // namespace

bool OnDisplay() {
  // Both the hooks and their native window function must be there before a surface on the display
  // can be chosen; otherwise the probe runs headless.
  const win32::DisplayHooks* hooks = win32::InstalledDisplayHooks();
  return hooks != nullptr && hooks->nativeSlotWindow != nullptr;
}

bool ProbeOpenGL(int& major, int& minor, bool& vsync, HWND window) {
  // Stays all zero when no window is given, and the surface then becomes 1 by 1, the smallest size
  // the clamping below allows.
  RECT rect{};
  if (window != nullptr) GetWindowRect(window, &rect);
  std::unique_ptr<Gl_surface> surface = OnDisplay() ? make_display_surface() : make_headless_surface();
  // A failed create skips make_current, and either failure releases the surface and leaves major,
  // minor and vsync as the caller set them.
  if (!surface->create(std::max<int>(1, rect.right - rect.left), std::max<int>(1, rect.bottom - rect.top)) ||
      !surface->make_current(true)) {
    FILE_LOG(logINFO) << "Driver wglMakeCurrent() failed!";
    surface->release();
    return false;
  }
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (version != nullptr) FILE_LOG(logINFO) << "OpenGL version string = " << version;
  // Contexts older than 3.0 reject these two queries and write nothing, so the zeros are what
  // remains until the version string is consulted.
  GLint queriedMajor = 0;
  GLint queriedMinor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &queriedMajor);
  glGetIntegerv(GL_MINOR_VERSION, &queriedMinor);
  FILE_LOG(logINFO) << "OpenGL version = " << queriedMajor << "." << queriedMinor;
  major = queriedMajor;
  minor = queriedMinor;
  // Comes after the queried values are stored, so it can replace them for 1.x contexts. The caller
  // gets the version even when the probe goes on to fail.
  VersionFromString(version, major, minor);

  bool result = InitialiseGlew();
  if (result) {
    // Written only once GLEW is ready; after a GLEW failure the caller's value is untouched.
    vsync = surface->has_swap_control() && surface->swap_interval() > 0;
    const std::vector<Entry_point> entries = ShaderEntryPoints();
    for (size_t i = 0; i < entries.size(); ++i) {
      // This pass only reports: a missing VertexAttrib4Niv, for example, is logged but does not
      // fail the probe.
      if (entries[i].pointer != nullptr) continue;
      if (i == 0) {
        FILE_LOG(logINFO) << "__glewAttachShader";
      } else {
        FILE_LOG(logINFO) << "!glew" << entries[i].name << ")";
      }
    }
    // From here the answer rests on the required entry points alone.
    result = ShaderEntryPointsPresent();
  }
  // Reached on success and failure alike, so the context is given up before its surface is
  // released whatever the result.
  surface->make_current(false);
  surface->release();
  return result;
}

}  // namespace qz

#undef QZ_ENTRY
