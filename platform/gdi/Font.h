// A logical font (LOGFONT). The face it draws with depends on the size in
// device pixels, which depends on the mapping mode of the DC it is used in,
// so resolved faces are made on demand and kept per size.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "gdi/FontFace.h"
#include "gdi/GdiObject.h"

namespace gdi {

class Font : public Object {
 public:
  explicit Font(const LOGFONT& font) : Object(OBJ_FONT), log_(font) {}

  const LOGFONT& Log() const { return log_; }
  std::shared_ptr<const FontFace> At(double pixelsPerUnit) const;

 private:
  LOGFONT log_;
  mutable std::mutex mutex_;
  mutable std::map<double, std::shared_ptr<const FontFace>> faces_;
};

}  // namespace gdi
