// A pen: style, width in logical units and colour. Widths of 0 and 1 are
// cosmetic one-pixel pens, which alone draw the dashed and dotted styles
// (wider pens draw those solid, as Windows does).
#pragma once

#include "gdi/GdiObject.h"

namespace gdi {

class Pen : public Object {
 public:
  static constexpr DWORD kReusedType = OBJ_PEN;
  Pen(UINT style, int width, COLORREF color, bool followsDc = false) : Object(OBJ_PEN) {
    Renew(style, width, color, followsDc);
  }
  // What a new pen of these values would be.
  void Renew(UINT style, int width, COLORREF color, bool followsDc = false) {
    style_ = style;
    width_ = width < 0 ? 0 : width;
    color_ = color;
    followsDc_ = followsDc;
  }
  bool Reusable() const override { return true; }

  UINT Style() const { return style_ & PS_STYLE_MASK; }
  UINT FullStyle() const { return style_; }
  int Width() const { return width_; }
  COLORREF Color() const { return color_; }
  bool IsNull() const { return Style() == PS_NULL; }
  // The DC_PEN stock pen draws in the colour set with SetDCPenColor.
  bool FollowsDc() const { return followsDc_; }

 private:
  UINT style_;
  int width_;
  COLORREF color_;
  bool followsDc_;
};

}  // namespace gdi
