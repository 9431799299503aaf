// The font object of a control's Font property (IFontDisp): its face name,
// size in points, weight, italic and character set, read and written by
// dispatch id, and the description the control draws and saves with.
#pragma once

#include <string>

#include "com/ControlSite.h"
#include "gdi/GdiTypes.h"

namespace com {

struct FontDescription {
  std::u16string name = u"MS Sans Serif";
  double points = 8.25;
  SHORT weight = 400;
  bool italic = false;
  BYTE charset = 0;

  bool operator==(const FontDescription&) const = default;
};

// A new font object with one reference for the caller.
HRESULT CreateFontDisp(const FontDescription& description, IFontDisp** font);
// The description of any font object, read through its dispatch ids; false
// for a null object or one that does not answer them.
bool ReadFont(IDispatch* font, FontDescription* description);
// The logical font to draw with, at 96 pixels per inch.
LOGFONT LogFontOf(const FontDescription& description);

}  // namespace com
