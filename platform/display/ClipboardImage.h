// Pictures between the clipboard's forms (internal): a packed DIB (the
// header, its colour table and the rows, as CF_DIB holds it), a GDI bitmap
// (CF_BITMAP) and the GdkPixbuf the X selection carries as PNG (and the
// window manager takes as a window's icon).
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <vector>

#include "win32/UserConstants.h"

namespace display {

// The picture of a packed DIB (1 to 32 bits a pixel, either row order);
// null for a compressed, truncated or outsized one. The caller unrefs it.
GdkPixbuf* PixbufOfDib(const std::vector<BYTE>& dib);
// A 24-bit bottom-up packed DIB of a picture; transparency is laid over
// white, as a picture without it shows on a page.
std::vector<BYTE> DibOfPixbuf(GdkPixbuf* picture);

// The packed DIB of a bitmap (24 bits); empty for no bitmap.
std::vector<BYTE> DibOfBitmap(HBITMAP bitmap);
// A new bitmap showing a packed DIB; null when the DIB is unusable.
HBITMAP BitmapOfDib(const std::vector<BYTE>& dib);
// The packed DIB of an icon drawn on white from the top left corner of a
// picture of `size` (null: the icon's own size); empty for no icon.
std::vector<BYTE> DibOfIcon(HICON icon, const SIZE* size = nullptr);

}  // namespace display
