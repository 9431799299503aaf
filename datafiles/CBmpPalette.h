// The colour palette of a CDIBitmap of 8 bits per pixel or fewer: one entry
// per colour of the bitmap's colour table.
#pragma once

#include "mfc/CPalette.h"

class CDIBitmap;

class CBmpPalette : public CPalette {
 public:
  explicit CBmpPalette(const CDIBitmap* bitmap);
};
