// A font resolved for drawing at one device size: the Pango description of
// the installed face that stands in for the requested Windows face, its
// Windows-style metrics, and measuring and drawing of single lines.
//
// Glyph advances are hinted to whole pixels so that measuring a text and
// drawing it agree pixel for pixel, as they do on Windows.
//
// Screens repaint the same texts in the same fonts block after block, and
// code that paints often makes its fonts anew each time: resolved faces are
// shared by every logical font that asks for the same thing, and the laid
// out lines are kept per thread (see LayoutOf), so that a repaint shapes no
// text it shaped before. A number never shown before is put together
// from glyphs shaped once (see NumberGlyphs).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "gdi/Gdi.h"

using cairo_t = struct _cairo;
using PangoFontDescription = struct _PangoFontDescription;
using PangoLayout = struct _PangoLayout;

namespace gdi {

struct KeptLine;
class NumberGlyphs;

class FontFace {
 public:
  // `pixelsPerUnit` converts the LOGFONT's logical height to device pixels.
  FontFace(const LOGFONT& font, double pixelsPerUnit);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const TEXTMETRIC& Metrics() const { return metrics_; }
  // The Linux family that draws the requested face.
  const std::string& Family() const { return family_; }
  // Advance width of one line of text in device pixels.
  int Measure(std::u16string_view text) const;
  // Draws one line whose character cell starts at `left`/`top` in the
  // unrotated frame of the reference point (x, y): the text is turned
  // about that point by the font's escapement.
  void Draw(cairo_t* cr, double x, double y, double left, double top, std::u16string_view text,
            COLORREF color) const;
  // Angle of the baseline in radians, counter-clockwise on screen.
  double Angle() const { return angle_; }

  // Whether the calling thread puts numbers together from kept glyphs (the
  // default) or lays every text out: the drawing the glyphs must match.
  static void PutNumbersTogether(bool on);

  // The installed family used for a Windows face name and pitch/family.
  static std::string MapFamily(std::u16string_view face, BYTE pitchAndFamily);

  // The face for a logical font at a size, shared with every other font
  // that asks for the same (a face never changes once made).
  static std::shared_ptr<const FontFace> Shared(const LOGFONT& font, double pixelsPerUnit);

 private:
  PangoLayout* MakeLayout(std::u16string_view text) const;
  // The calling thread's kept layout of `text` in this face (Pango objects
  // stay on the thread that made them); owned by the thread's cache.
  PangoLayout* LayoutOf(std::u16string_view text) const;
  KeptLine& LineOf(std::u16string_view text) const;
  // The calling thread's number glyphs of this face (null for an underlined
  // or struck-out face, whose lines carry attributes).
  NumberGlyphs* NumbersOf() const;

  PangoFontDescription* description_;
  std::string family_;
  TEXTMETRIC metrics_{};
  bool underline_;
  bool strikeOut_;
  bool antialias_;
  double angle_;
  // Names the face in the layout caches, which outlive no face's number
  // (numbers are never given twice).
  std::uint64_t serial_;
};

}  // namespace gdi
