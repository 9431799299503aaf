// The program's default instrument font: what an instrument's text takes
// until a font of its own is chosen or loaded.
#pragma once

#include <algorithm>
#include <string_view>

#include "db/ProgramConstants.h"
#include "gdi/GdiConstants.h"
#include "gdi/GdiTypes.h"

inline LOGFONT DefaultInstrumentFont() {
  LOGFONT font{};
  font.lfHeight = -11;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  const std::u16string_view face = kInstrumentFontFace;
  std::copy(face.begin(), face.end(), font.lfFaceName);
  return font;
}
