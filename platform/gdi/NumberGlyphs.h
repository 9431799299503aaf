// The glyphs of the characters numbers are written with, shaped once per
// face, so that a number shown for the first time (a new value every
// block) is put together from them instead of being laid out and shaped
// by Pango again.
//
// A text is put together only when that gives exactly what Pango's own
// shaping of it gives: each character shaped alone, and each pair of
// neighbours checked, the first time it occurs, to shape as its two
// characters apart (no kerning or ligature between them). Anything else
// is laid out as any text is.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

using cairo_t = struct _cairo;
using PangoContext = struct _PangoContext;
using PangoFont = struct _PangoFont;
using PangoFontDescription = struct _PangoFontDescription;
using PangoGlyphString = struct _PangoGlyphString;

namespace gdi {

class NumberGlyphs {
 public:
  // Shapes as layouts in `context` with `description` do.
  NumberGlyphs(PangoContext* context, const PangoFontDescription* description);
  ~NumberGlyphs();
  NumberGlyphs(const NumberGlyphs&) = delete;
  NumberGlyphs& operator=(const NumberGlyphs&) = delete;

  // The glyphs of `text` into `out` (its room kept); false when the text
  // is not one this can put together.
  bool Shape(std::u16string_view text, PangoGlyphString* out);
  // Draws glyphs Shape gave with their first baseline point at Cairo's
  // current point, in its source, placed as Pango's renderer places them
  // (Pango's own drawing saves the context, which allocates on a new one).
  void Show(cairo_t* cr, const PangoGlyphString* glyphs);
  // The baseline below the top of the line, in Pango units, as the
  // layout of the text puts it.
  int Baseline() const { return baseline_; }

  // The characters put together.
  static constexpr std::u16string_view kCharacters = u"0123456789.,:-+ %";

 private:
  struct Glyph {
    uint32_t glyph = 0;
    int32_t width = 0, xOffset = 0, yOffset = 0;
    bool isClusterStart = true;
  };
  enum class Pair : int8_t { kUnknown, kApart, kJoined };
  static constexpr size_t kCount = kCharacters.size();

  // Whether the character at `index` of kCharacters was shaped (once).
  bool Ready(size_t index);
  bool PairApart(size_t first, size_t second);
  // The glyphs of a short text as a layout shapes it: false unless it is
  // one run of `count` glyphs in the font of the others.
  bool ShapeAlone(std::u16string_view text, size_t count, Glyph* glyphs);

  PangoContext* context_;
  PangoFontDescription* description_;  // a copy of its own
  PangoFont* font_ = nullptr;
  int baseline_ = 0;
  std::array<int8_t, kCount> shaped_{};  // 0 not yet, 1 shaped, -1 not usable
  std::array<Glyph, kCount> glyphs_{};
  std::array<Pair, kCount * kCount> pairs_{};
};

}  // namespace gdi
