// The plain colours instruments draw with beside the ones their settings
// choose.
#pragma once

#include "win32/WinTypes.h"

inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
