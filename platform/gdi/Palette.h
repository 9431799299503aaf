// A logical palette. Every surface here is true colour, so a palette only
// has to round-trip through the calls that select and realise it.
#pragma once

#include <vector>

#include "gdi/GdiObject.h"

namespace gdi {

class Palette : public Object {
 public:
  explicit Palette(std::vector<PALETTEENTRY> entries) : Object(OBJ_PAL), entries_(std::move(entries)) {}
  const std::vector<PALETTEENTRY>& Entries() const { return entries_; }

 private:
  std::vector<PALETTEENTRY> entries_;
};

}  // namespace gdi
