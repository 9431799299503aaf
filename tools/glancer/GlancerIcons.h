// The quick scan program's icon, big and small: pictures of the program
// folder ("Resources\Glancer.bmp" and "Resources\GlancerSmall.bmp", drawn
// when the suite is built) served as the program's icon resources, shown in
// the main dialog's caption and in the About box.
#pragma once

#include "mfc/CString.h"
#include "win32/WinTypes.h"

namespace glancer {

inline constexpr UINT kMainIcon = 128;
inline constexpr UINT kSmallIcon = 129;

// Serves the two icons of `folder`'s "Resources" to the program's module.
void RegisterGlancerIcons(const CString& folder);

}  // namespace glancer
