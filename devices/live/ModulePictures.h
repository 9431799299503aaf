// Pictures a device library draws itself instead of shipping them: handed
// to LoadBitmap and LoadIcon of the module that holds the drawing code (the
// library, or a program it is linked into) as PNG files, as the resources of
// a Windows library would be.
#pragma once

#include <cairo.h>

#include <functional>
#include <optional>
#include <vector>

#include "win32/WinTypes.h"

namespace devpictures {

// Draws into a new surface of that size and answers it as a PNG file.
std::vector<BYTE> DrawnPng(int width, int height, const std::function<void(cairo_t*)>& draw);

// The PNG of a numbered picture, or nothing for a number the module does
// not have.
using PictureDrawer = std::optional<std::vector<BYTE>> (*)(UINT id);

// Keeps `draw` registered as the pictures of the module holding it while
// the object lives: a static of the library, which goes before its code is
// unmapped.
class ModulePictures {
 public:
  explicit ModulePictures(PictureDrawer draw);
  ~ModulePictures();
  ModulePictures(const ModulePictures&) = delete;
  ModulePictures& operator=(const ModulePictures&) = delete;

  HINSTANCE Module() const { return module_; }

 private:
  HINSTANCE module_ = nullptr;
};

}  // namespace devpictures
