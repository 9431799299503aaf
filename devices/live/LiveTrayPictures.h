// The pictures of the live control's notification-area icon, drawn by the
// control's code itself: icons 1699 to 1710, 16 pixels square, of the module
// that holds the control.
//
// Each is the encoder's dark box. 1699 and 1700 show its lamp dim and lit
// (idle); 1701 its lamp out (the icon before the control's first state);
// 1702 to 1710 a light sweeping across the box in six places, white where
// the opening of connections and the acquisition share the picture, amber
// and green where they differ (1702 and 1707 opening, 1703 and 1708
// acquiring; 1706 is the sweep's fourth place in white, which neither
// sequence shows).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "win32/WinTypes.h"

namespace livetray {

inline constexpr UINT kFirstIcon = 1699;
inline constexpr UINT kLastIcon = 1710;
inline constexpr int kIconSize = 16;

// The PNG of one of the icons, nothing for another number.
std::optional<std::vector<BYTE>> DrawPicture(UINT id);
// The module whose pictures they are; registered on the first call.
HINSTANCE ResourceInstance();

}  // namespace livetray
