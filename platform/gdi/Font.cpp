/*
 * Looks faces up by exact scale under the font's mutex, asking FontFace::Shared on a miss.
 */
#include "gdi/Font.h"

namespace gdi {

std::shared_ptr<const FontFace> Font::At(double pixelsPerUnit) const {
  std::lock_guard lock(mutex_);
  auto& face = faces_[pixelsPerUnit];
  if (!face) face = FontFace::Shared(log_, pixelsPerUnit);
  return face;
}

}  // namespace gdi
