// Focusline's own resources: the dialog templates of the launcher and the
// preferences, the launcher's menu, its icon and the bitmap of its buttons.
// Registered once, before the first of them is used.
#pragma once

#include <cstdint>
#include <vector>

void RegisterFocuslineResources();

// The pictures drawn by the program itself, as the bytes of a 24-bit BMP
// file: the launcher's icon (32 x 32) and the face of its buttons.
std::vector<uint8_t> DrawLauncherIcon();
std::vector<uint8_t> DrawButtonFace();
