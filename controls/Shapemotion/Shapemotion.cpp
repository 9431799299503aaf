// The exports of the Shapemotion library.
#include "controls/ControlLibrary.h"
#include "controls/Shapemotion/CQZShapemotion2.h"

// The two ProgIDs have the same type, so swapping them would still compile; the versioned one
// comes first.
CONTROL_TYPELIB_LIBRARY_EXPORTS(CQZShapemotion2, CLSID_QZShapemotion2, kShapemotionProgId, kShapemotionIndependentProgId,
                                u"QZShapemotion2 Class", LIBID_SHAPEMOTION2Lib, CONTROL_MISC_VISIBLE, 101,
                                u"Shapemotion2 2.0 Type Library");
