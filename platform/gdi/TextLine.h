// One line of text in device pixels: measuring it with tab stops expanded
// and painting it with an optional background cell, as TextOut, ExtTextOut
// and DrawText share it.
#pragma once

#include <string_view>

#include "gdi/Painter.h"

namespace gdi {

struct TextLineStyle {
  int tabWidth = 0;            // pixels between tab stops; 0 leaves tabs as they are
  const INT* advances = nullptr;  // per-character advances (ExtTextOut's dx)
  bool opaque = false;         // fill the text cell with the background colour
  int underlined = -1;         // index of a character to underline (the '&' prefix)
};

int LineWidth(const FontFace& face, std::u16string_view text, const TextLineStyle& style);

// Paints the line whose cell's top-left corner is (left, top) in the frame
// turned by the font's escapement about the reference point (x, y).
void PaintLine(Painter& painter, const FontFace& face, double x, double y, double left, double top,
               std::u16string_view text, const TextLineStyle& style);

}  // namespace gdi
