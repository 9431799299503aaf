// Message boxes in the classic look: a dialog frame with the caption, the
// icon the box type asks for, the text wrapped to a sensible width, and
// the row of buttons with the default one marked. Message boxes have no
// window without a display; a display host shows this picture and tests
// look at it.
#pragma once

#include <string>
#include <vector>

#include "gdi/Gdi.h"

namespace gdi {

struct MessageBoxLayout {
  SIZE size{};                 // the whole box, frame included
  RECT icon{};                 // empty without an icon
  RECT text{};
  std::vector<RECT> buttons;   // left to right
  std::vector<int> buttonIds;  // IDOK, IDCANCEL, ... in the same order
  std::vector<std::u16string> labels;  // the buttons' texts, "&" before the access key
  int defaultButton = 0;       // index into buttons
};

MessageBoxLayout LayOutMessageBox(LPCTSTR text, LPCTSTR caption, UINT type);
// The box in a new bitmap of its size.
HBITMAP RenderMessageBoxToBitmap(LPCTSTR text, LPCTSTR caption, UINT type);

}  // namespace gdi
