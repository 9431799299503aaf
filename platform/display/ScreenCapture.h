// The pixels of the whole X screen (the root window), for tests and bug
// reports: what the user sees, taken through a connection of its own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "win32/UserConstants.h"

namespace display {

class ScreenCapture {
 public:
  // Takes the screen of the display DISPLAY names; empty (0 x 0) when
  // there is none.
  static ScreenCapture Take();

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The colour at a pixel; black outside the screen.
  COLORREF At(int x, int y) const;
  bool SavePng(const std::filesystem::path& path) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;  // 0x00RRGGBB, row after row
};

}  // namespace display
