// A brush: solid, hatched, a bitmap pattern, or null (paints nothing).
#pragma once

#include "gdi/Bitmap.h"
#include "gdi/GdiObject.h"

namespace gdi {

class Brush : public Object {
 public:
  static constexpr DWORD kReusedType = OBJ_BRUSH;
  Brush(UINT style, COLORREF color, int hatch = 0, std::shared_ptr<Bitmap> pattern = nullptr,
        bool followsDc = false)
      : Object(OBJ_BRUSH) {
    Renew(style, color, hatch, std::move(pattern), followsDc);
  }
  // What a new brush of these values would be.
  void Renew(UINT style, COLORREF color, int hatch = 0, std::shared_ptr<Bitmap> pattern = nullptr,
             bool followsDc = false) {
    style_ = style;
    color_ = color;
    hatch_ = hatch;
    pattern_ = std::move(pattern);
    followsDc_ = followsDc;
  }
  bool Reusable() const override { return true; }
  void Park() override { pattern_.reset(); }

  UINT Style() const { return style_; }
  COLORREF Color() const { return color_; }
  int Hatch() const { return hatch_; }
  const std::shared_ptr<Bitmap>& Pattern() const { return pattern_; }
  bool IsNull() const { return style_ == BS_NULL; }
  // The DC_BRUSH stock brush paints in the colour set with SetDCBrushColor.
  bool FollowsDc() const { return followsDc_; }

  // Whether the hatch pattern marks pixel (x, y) of the 8 x 8 tile.
  static bool HatchCovers(int hatch, int x, int y);

 private:
  UINT style_;
  COLORREF color_;
  int hatch_;
  std::shared_ptr<Bitmap> pattern_;
  bool followsDc_;
};

}  // namespace gdi
