#include "devices/live/ModulePictures.h"

#include <string>

#include "com/Server.h"
#include "gdi/Gdi.h"
#include "win32/Module.h"

namespace devpictures {
namespace {

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<BYTE>*>(closure);
  bytes->insert(bytes->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::vector<BYTE> DrawnPng(int width, int height, const std::function<void(cairo_t*)>& draw) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  draw(cr);
  cairo_destroy(cr);
  std::vector<BYTE> bytes;
  cairo_surface_write_to_png_stream(surface, AppendBytes, &bytes);
  cairo_surface_destroy(surface);
  return bytes;
}

ModulePictures::ModulePictures(PictureDrawer draw) {
  const std::u16string path = com::LibraryPath(reinterpret_cast<const void*>(draw));
  module_ = path.empty() ? nullptr : GetModuleHandle(path.c_str());
  // Linked into a program, the pictures are the program's own.
  if (module_ == nullptr) module_ = GetModuleHandle(nullptr);
  gdi::SetModuleImageResourceLoader(module_, [draw](HINSTANCE, LPCTSTR name) -> std::optional<std::vector<BYTE>> {
    if (!IS_INTRESOURCE(name)) return std::nullopt;
    return draw(static_cast<UINT>(reinterpret_cast<uintptr_t>(name)));
  });
}

ModulePictures::~ModulePictures() { gdi::SetModuleImageResourceLoader(module_, nullptr); }

}  // namespace devpictures
