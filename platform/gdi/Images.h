// Decoding image files with FreeImage into bitmaps; shared by LoadImage and
// the GDI+ layer.
#pragma once

#include <memory>
#include <string>

#include "gdi/Bitmap.h"

struct FIBITMAP;

namespace gdi {

// Null when the file or bytes are no image FreeImage can read. The caller
// frees the result with FreeImage_Unload.
// opened, when given, tells whether the file could be opened at all.
// fitInto, when not empty, is the box the picture is to be shown in, scaled
// to fit it keeping its proportions: a JPEG larger than that is decoded at
// 1/2, 1/4 or 1/8 of its size (libjpeg's scaled decoding, much faster than
// decoding it whole), never smaller than it is shown.
FIBITMAP* DecodeFile(const std::string& nativePath, bool* opened = nullptr, SIZE fitInto = {0, 0});
FIBITMAP* DecodeMemory(const BYTE* data, size_t size);

// An opaque bitmap of the image, transparent pixels blended over
// `background` (0xAARRGGBB).
std::shared_ptr<Bitmap> FromFreeImage(FIBITMAP* image, uint32_t background);
// A pixel (0xAARRGGBB, straight alpha) blended over an opaque background.
// Inline: pictures run it for every pixel, and most are opaque.
inline uint32_t BlendOver(uint32_t argb, uint32_t background) {
  const unsigned alpha = argb >> 24;
  if (alpha == 255) return argb;
  uint32_t out = 0xFF000000u;
  for (int shift : {0, 8, 16}) {
    const unsigned top = (argb >> shift) & 0xFF, bottom = (background >> shift) & 0xFF;
    out |= ((top * alpha + bottom * (255 - alpha) + 127) / 255) << shift;
  }
  return out;
}

std::shared_ptr<Bitmap> ScaleBitmap(const Bitmap& source, int width, int height);

}  // namespace gdi
