// The window's icons, big and small. They are pictures of the program
// folder ("Resources\OrvoDownload.bmp" and "Resources\OrvoDownloadSmall.bmp",
// drawn when the suite is built) served as the program's icon resources, so
// that the window loads them as any program loads its icons.
#pragma once

#include "mfc/CString.h"
#include "win32/WinTypes.h"

namespace orvodownload {

inline constexpr UINT kMainIcon = 128;
inline constexpr UINT kSmallIcon = 129;

// Serves the two icons of `folder`'s "Resources" to the program's module.
void RegisterOrvoDownloadIcons(const CString& folder);

}  // namespace orvodownload
