// The designer's pictures, which it draws itself rather than shipping
// them: the program icon, the status bar's pane pictures, the About box's
// picture and the image strips of the two tool bars, each handed to the
// image resource loader under its resource number, where LoadIcon,
// LoadBitmap and the tool bars' loading find them.
#pragma once

#include <cstdint>
#include <vector>

#include "win32/WinTypes.h"

namespace panelsmith {

inline constexpr UINT kProgramIcon = 128;
inline constexpr UINT kPositionPaneBitmap = 147;
inline constexpr UINT kSizePaneBitmap = 148;
inline constexpr UINT kAboutPicture = 539;
inline constexpr UINT kInstrumentToolBarId = 137;
inline constexpr UINT kImageToolBarId = 138;
inline constexpr int kToolImageSize = 16;
// The strips' background, which the tool bar leaves transparent.
inline constexpr COLORREF kToolImageBackground = 0xC0C0C0;

// Registers the pictures once per process; later calls do nothing.
void RegisterPanelsmithResources();

// The strip of a tool bar: one 16 x 16 image per button that is not a
// separator, side by side, in the order of the bar's items.
std::vector<uint8_t> DrawToolBarStrip(UINT toolBar);

}  // namespace panelsmith
