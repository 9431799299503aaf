/*
 * Shapes the characters of kCharacters one at a time through Pango layouts and builds number texts
 * from the stored results. Shape asks Ready about a character and then PairApart about it and the
 * one before; both get their answer from ShapeAlone and remember it, failures included. ShapeAlone
 * also fixes font_ and baseline_ from the first layout that gives one run of the expected glyph
 * count, and later layouts must match them. Show draws with font_, so it needs a Shape that
 * returned true before it.
 */
#include "gdi/NumberGlyphs.h"

#include <pango/pangocairo.h>

#include <string>
#include <vector>

#include "win32/Utf.h"

namespace gdi {

NumberGlyphs::NumberGlyphs(PangoContext* context, const PangoFontDescription* description)
    : context_(context), description_(pango_font_description_copy(description)) {}

// font_ stays null until a layout has been accepted. context_ is neither referenced nor released
// here, so it must outlive this object.
NumberGlyphs::~NumberGlyphs() {
  if (font_) g_object_unref(font_);
  pango_font_description_free(description_);
}

bool NumberGlyphs::ShapeAlone(std::u16string_view text, size_t count, Glyph* glyphs) {
  PangoLayout* layout = pango_layout_new(context_);
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  pango_layout_set_font_description(layout, description_);
  const std::string utf8 = win32::ToUtf8(text);
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
  PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
  // A second run would mean that Pango split the text, for instance between two fonts, and one set
  // of glyph indices could not describe it.
  bool ok = line && line->runs && !line->runs->next && pango_layout_get_line_count(layout) == 1;
  if (ok) {
    const auto* run = static_cast<const PangoGlyphItem*>(line->runs->data);
    PangoFont* font = run->item->analysis.font;
    ok = run->glyphs->num_glyphs == static_cast<int>(count) && font && (!font_ || font == font_);
    if (ok && !font_) {
      // The reference keeps the font alive once the layout is released, so comparing later fonts
      // with it by address stays meaningful.
      font_ = PANGO_FONT(g_object_ref(font));
      baseline_ = pango_layout_get_baseline(layout);
    }
    ok = ok && pango_layout_get_baseline(layout) == baseline_;
    // On failure `glyphs` may be partly written; the callers use it only after a true result.
    for (size_t i = 0; ok && i < count; ++i) {
      const PangoGlyphInfo& info = run->glyphs->glyphs[i];
      // A character the font lacks shows as Pango's box, a colour glyph
      // in its own colours: those are laid out.
      ok = !(info.glyph & PANGO_GLYPH_UNKNOWN_FLAG) && !info.attr.is_color;
      glyphs[i] = Glyph{info.glyph, info.geometry.width, info.geometry.x_offset, info.geometry.y_offset,
                        info.attr.is_cluster_start != 0};
    }
  }
  g_object_unref(layout);
  return ok;
}

bool NumberGlyphs::Ready(size_t index) {
  if (shaped_[index] == 0) shaped_[index] = ShapeAlone(kCharacters.substr(index, 1), 1, &glyphs_[index]) ? 1 : -1;
  return shaped_[index] > 0;
}

bool NumberGlyphs::PairApart(size_t first, size_t second) {
  // The order of the two matters: "1." is entry 1 * 17 + 10 = 27, while ".1" is 10 * 17 + 1 = 171.
  // Both characters must have passed Ready, since their stored glyphs are compared below.
  Pair& pair = pairs_[first * kCount + second];
  if (pair == Pair::kUnknown) {
    const char16_t text[2] = {kCharacters[first], kCharacters[second]};
    Glyph both[2];
    auto same = [](const Glyph& a, const Glyph& b) {
      return a.glyph == b.glyph && a.width == b.width && a.xOffset == b.xOffset && a.yOffset == b.yOffset &&
             a.isClusterStart == b.isClusterStart;
    };
    const bool apart = ShapeAlone(std::u16string_view(text, 2), 2, both) && same(both[0], glyphs_[first]) &&
                       same(both[1], glyphs_[second]);
    pair = apart ? Pair::kApart : Pair::kJoined;
  }
  return pair == Pair::kApart;
}

bool NumberGlyphs::Shape(std::u16string_view text, PangoGlyphString* out) {
  if (text.empty()) return false;
  // kCount is no valid index, so it marks that there is no character before the first.
  size_t previous = kCount;
  for (char16_t c : text) {
    const size_t index = kCharacters.find(c);
    if (index == std::u16string_view::npos || !Ready(index)) return false;
    if (previous != kCount && !PairApart(previous, index)) return false;
    previous = index;
  }
  // Pango's resizing reallocates even when the room suffices.
  const int count = static_cast<int>(text.size());
  if (count > out->space)
    pango_glyph_string_set_size(out, count);
  else
    out->num_glyphs = count;
  for (size_t i = 0; i < text.size(); ++i) {
    // The find cannot fail here: the loop above has already turned away texts with other
    // characters.
    const Glyph& g = glyphs_[kCharacters.find(text[i])];
    PangoGlyphInfo& info = out->glyphs[i];
    info.glyph = g.glyph;
    info.geometry.width = g.width;
    info.geometry.x_offset = g.xOffset;
    info.geometry.y_offset = g.yOffset;
    info.attr.is_cluster_start = g.isClusterStart ? 1 : 0;
    info.attr.is_color = 0;
    // Every character is one byte of UTF-8.
    out->log_clusters[i] = static_cast<int>(i);
  }
  return true;
}

void NumberGlyphs::Show(cairo_t* cr, const PangoGlyphString* glyphs) {
  // Room for the placed glyphs, kept on the thread (Pango's objects, and
  // so these glyphs, stay on the thread that made them).
  thread_local std::vector<cairo_glyph_t> placed;
  double baseX = 0, baseY = 0;
  if (cairo_has_current_point(cr)) cairo_get_current_point(cr, &baseX, &baseY);
  placed.clear();
  int advance = 0;
  for (int i = 0; i < glyphs->num_glyphs; ++i) {
    const PangoGlyphInfo& info = glyphs->glyphs[i];
    if (info.glyph != PANGO_GLYPH_EMPTY)
      placed.push_back(cairo_glyph_t{info.glyph, baseX + double(advance + info.geometry.x_offset) / PANGO_SCALE,
                                     info.geometry.y_offset == 0 ? baseY
                                                                 : baseY + double(info.geometry.y_offset) / PANGO_SCALE});
    // The advance is summed in whole Pango units and divided only when a glyph is placed, so
    // rounding does not build up. After two glyphs 7168 units wide, with a PANGO_SCALE of 1024,
    // the third stands 14 pixels along. Empty glyphs are not drawn but still advance.
    advance += info.geometry.width;
  }
  cairo_set_scaled_font(cr, pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font_)));
  cairo_show_glyphs(cr, placed.data(), static_cast<int>(placed.size()));
}

}  // namespace gdi
