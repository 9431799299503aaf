// The calibration control's pictures: the channel tree's state icons, the
// legend and wizard pictures and the control's icons, drawn by the library
// itself and handed to LoadBitmap and LoadIcon of its own module as PNG
// files, as resources of a Windows library would be.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "win32/WinTypes.h"

namespace senscal {

inline constexpr UINT kControlBitmap = 258;
inline constexpr UINT kLegendIcon = 257;
inline constexpr UINT kLegendPicture = 2659;
inline constexpr UINT kWizardPicture = 2660;
inline constexpr UINT kAboutIcon = 3617;
// The tree's bitmaps, in the order they enter its image list (images 0 to 15).
inline constexpr UINT kTreeBitmaps[16] = {262, 261, 264, 263, 265, 266, 267, 274,
                                         276, 275, 268, 270, 269, 271, 272, 273};

// The PNG of a picture, or nothing for a number the library does not have.
std::optional<std::vector<BYTE>> DrawPicture(UINT id);

// The module whose resources these are (the one holding this code); the
// pictures are registered for it on the first call.
HINSTANCE ResourceInstance();

}  // namespace senscal
