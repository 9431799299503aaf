// Colour tables of palette DIB sections, read and turned while the pixels
// keep their indices, and the halftone palette.
#include "gdi/DeviceContext.h"
#include "gdi/Palette.h"

using namespace gdi;

namespace {

// The DIB section with a colour table selected into a memory DC.
Bitmap* PaletteDibOf(HDC hdc) {
  auto dc = LookupDc(hdc);
  Bitmap* bitmap = dc ? dc->TargetBitmap() : nullptr;
  return bitmap && bitmap->Dib() && !bitmap->Dib()->Colors().empty() ? bitmap : nullptr;
}

}  // namespace

UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors) {
  Bitmap* bitmap = PaletteDibOf(hdc);
  if (!bitmap || !colors) return 0;
  const std::vector<uint32_t>& table = bitmap->Dib()->Colors();
  if (start >= table.size()) return 0;
  const UINT read = std::min<UINT>(count, static_cast<UINT>(table.size()) - start);
  for (UINT i = 0; i < read; ++i) {
    const uint32_t xrgb = table[start + i];
    colors[i] = {static_cast<BYTE>(xrgb), static_cast<BYTE>(xrgb >> 8), static_cast<BYTE>(xrgb >> 16), 0};
  }
  return read;
}

// The surface follows at the next access, which converts the indices
// through the new table.
UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors) {
  Bitmap* bitmap = PaletteDibOf(hdc);
  return bitmap ? bitmap->Dib()->SetColors(start, count, colors) : 0;
}

// The 6 x 6 x 6 colour cube with the grey ramp and the system colours
// around it, 256 entries as a halftone palette has.
HPALETTE CreateHalftonePalette(HDC) {
  std::vector<PALETTEENTRY> entries;
  entries.reserve(256);
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        entries.push_back({static_cast<BYTE>(r * 51), static_cast<BYTE>(g * 51), static_cast<BYTE>(b * 51), 0});
  for (int i = 0; entries.size() < 256; ++i) {
    const auto grey = static_cast<BYTE>(8 + i * 6);
    entries.push_back({grey, grey, grey, 0});
  }
  return Make<HPALETTE, Palette>(std::move(entries));
}
