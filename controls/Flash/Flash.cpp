// The exports of the Flash library.
#include "controls/ControlLibrary.h"
#include "controls/Flash/CShockwaveFlash.h"

CONTROL_LIBRARY_EXPORTS(CShockwaveFlash, CLSID_ShockwaveFlash, kShockwaveFlashProgId, kShockwaveFlashIndependentProgId,
                        u"Shockwave Flash", LIBID_ShockwaveFlashObjects, CONTROL_MISC_VISIBLE, 101);
