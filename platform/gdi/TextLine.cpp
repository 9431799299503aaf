/*
 * Splits a line into pieces with pixel offsets, and uses that one walk both to measure and to
 * paint, so the two agree on where text lands. LineWidth runs it with a callback that does
 * nothing; PaintLine first fills the background to that width if asked, then draws the pieces and
 * the underline.
 */
#include "gdi/TextLine.h"

#include <cairo.h>

#include <cmath>

namespace gdi {
namespace {

// Calls f(piece, offset) for each run of text between tabs, at its pixel
// offset from the start of the line.
template <class F>
int ForEachPiece(const FontFace& face, std::u16string_view text, const TextLineStyle& style, F f) {
  // Given advances take precedence over tab stops: a tab is then a character like others. The
  // array must hold one entry per character.
  if (style.advances) {
    int offset = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      f(text.substr(i, 1), offset, i);
      offset += style.advances[i];
    }
    return offset;
  }
  if (style.tabWidth <= 0) {
    f(text, 0, size_t{0});
    return face.Measure(text);
  }
  int offset = 0;
  size_t start = 0;
  while (true) {
    const size_t tab = text.find(u'\t', start);
    const std::u16string_view piece = text.substr(start, tab == std::u16string_view::npos ? tab : tab - start);
    f(piece, offset, start);
    offset += face.Measure(piece);
    if (tab == std::u16string_view::npos) return offset;
    // Moves to the next stop strictly beyond the offset: with stops 40 apart, 35 goes to 40 and 40
    // goes to 80.
    offset = (offset / style.tabWidth + 1) * style.tabWidth;
    start = tab + 1;
  }
}

}  // namespace

int LineWidth(const FontFace& face, std::u16string_view text, const TextLineStyle& style) {
  return ForEachPiece(face, text, style, [](std::u16string_view, int, size_t) {});
}

void PaintLine(Painter& painter, const FontFace& face, double x, double y, double left, double top,
               std::u16string_view text, const TextLineStyle& style) {
  if (painter.Empty()) return;
  cairo_t* cr = painter.Cr();
  const DcState& state = painter.Dc().State();
  const TEXTMETRIC& tm = face.Metrics();
  if (style.opaque) {
    const int width = LineWidth(face, text, style);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -face.Angle());
    painter.SetColor(state.bkColor);
    cairo_rectangle(cr, left, top, width, tm.tmHeight);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  ForEachPiece(face, text, style, [&](std::u16string_view piece, int offset, size_t start) {
    face.Draw(cr, x, y, left + offset, top, piece, state.textColor);
    // The index counts from the start of the line, so it is made relative to the piece: in
    // "a\tbcd", index 3 is 1 in the piece starting at 2, the c. The default -1 stays negative in
    // any piece.
    const int underlined = style.underlined - static_cast<int>(start);
    if (underlined < 0 || underlined >= static_cast<int>(piece.size())) return;
    // The underline spans the difference of two prefix widths, so it sits where the character
    // falls within its piece.
    const int from = face.Measure(piece.substr(0, underlined));
    const int to = face.Measure(piece.substr(0, underlined + 1));
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -face.Angle());
    painter.SetColor(state.textColor);
    cairo_rectangle(cr, left + offset + from, top + tm.tmAscent + 1, std::max(1, to - from), 1);
    cairo_fill(cr);
    cairo_restore(cr);
  });
}

}  // namespace gdi
