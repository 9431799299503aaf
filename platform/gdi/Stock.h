// The stock objects of GetStockObject and GetSysColorBrush, made once and
// never deleted.
#pragma once

#include "gdi/Bitmap.h"
#include "gdi/Brush.h"
#include "gdi/Font.h"
#include "gdi/Palette.h"
#include "gdi/Pen.h"

namespace gdi {

std::shared_ptr<Object> Stock(int index);
std::shared_ptr<Brush> SysColorBrush(int index);
// The one-pixel monochrome bitmap every new memory DC starts with.
std::shared_ptr<Bitmap> StockBitmap();

// A brush handle, or a system colour index plus one where Windows accepts
// one in place of a brush (window class backgrounds, FillRect).
std::shared_ptr<Brush> ResolveBrush(HBRUSH handle);

template <class T>
std::shared_ptr<T> StockAs(int index) {
  return std::static_pointer_cast<T>(Stock(index));
}

}  // namespace gdi
