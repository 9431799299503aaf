// A module's numbered pictures served from image files on disk, as a program
// whose pictures are drawn when it is built keeps them beside itself: LoadImage
// and LoadIcon of such a number read the file named for it.
#pragma once

#include <map>
#include <string>

#include "win32/WinTypes.h"

namespace gdi {

// Adds a loader to `module`'s resources; a number without a file, or whose
// file cannot be read, is not there.
void ServeImageFiles(HINSTANCE module, std::map<UINT, std::u16string> files);

// A program's icon, big and small, as its icon resources: the pictures
// "Resources\<name>.bmp" and "Resources\<name>Small.bmp" of its folder.
inline constexpr UINT kProgramIcon = 128;
inline constexpr UINT kProgramSmallIcon = 129;
void ServeProgramIcons(HINSTANCE module, const std::u16string& folder, const std::u16string& name);

}  // namespace gdi
