/*
 * Turns a bitmap's colour table into a GDI logical palette, entry by entry in the same order, so
 * that a pixel's index finds the same colour in both.
 */
#include "datafiles/CBmpPalette.h"

#include <vector>

#include "datafiles/CDIBitmap.h"

CBmpPalette::CBmpPalette(const CDIBitmap* bitmap) {
  const BITMAPINFO* info = bitmap->GetHeaderPtr();
  // A bitmap that holds nothing creates no palette at all.
  if (!info) return;
  const int count = CDIBitmap::ColourTableSize(info->bmiHeader);
  // LOGPALETTE ends in a one-entry array; the rest of the entries follow it.
  std::vector<BYTE> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * std::max(count - 1, 0));
  auto* palette = reinterpret_cast<LOGPALETTE*>(block.data());
  palette->palVersion = 0x300;
  palette->palNumEntries = static_cast<WORD>(count);
  for (int i = 0; i < count; ++i) {
    const RGBQUAD& colour = info->bmiColors[i];
    // RGBQUAD stores blue first and PALETTEENTRY red first, so the colours go over field by field.
    palette->palPalEntry[i] = PALETTEENTRY{colour.rgbRed, colour.rgbGreen, colour.rgbBlue, 0};
  }
  CreatePalette(palette);
}
