// The exports of the Mcimotion library.
#include "controls/ControlLibrary.h"
#include "controls/Mcimotion/CQZMcimotion2.h"

// The class id here is also the one the CQZMcimotion2 constructor passes on, so both must change
// together.
CONTROL_TYPELIB_LIBRARY_EXPORTS(CQZMcimotion2, CLSID_QZMcimotion2, kMcimotionProgId, kMcimotionIndependentProgId,
                                u"QZMcimotion2 Class", LIBID_MCIMOTION2Lib, CONTROL_MISC_VISIBLE, 101,
                                u"Mcimotion2 2.0 Type Library");
