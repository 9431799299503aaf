// FreeImage's header, without the Windows types it declares for itself on
// other systems: ours have the same layout and must stay the only ones.
#pragma once

#include "gdi/GdiTypes.h"

#ifndef _WINDOWS_
#define _WINDOWS_
#define AURELON_DEFINED_WINDOWS_GUARD
#endif
#include <FreeImage.h>
#ifdef AURELON_DEFINED_WINDOWS_GUARD
#undef _WINDOWS_
#undef AURELON_DEFINED_WINDOWS_GUARD
#endif
