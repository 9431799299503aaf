// The quick scan program's resources: its dialogs (the About box 100, the
// main dialog 102, the plot window 130 and the impedance window 132) and
// its menu 136, registered once.
#pragma once

#include "win32/WinTypes.h"

namespace glancer {

inline constexpr UINT kMenuId = 136;
inline constexpr UINT kAboutBoxId = 100;

void RegisterGlancerTemplates();

}  // namespace glancer
