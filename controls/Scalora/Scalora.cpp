// The exports of the Scalora library.
#include "controls/ControlLibrary.h"
#include "controls/Scalora/CQZScalora2.h"

// Ties the class to its CLSID, both ProgIDs and the type library's id in one macro call.
CONTROL_TYPELIB_LIBRARY_EXPORTS(CQZScalora2, CLSID_QZScalora2, kScaloraProgId, kScaloraIndependentProgId,
                                u"QZScalora2 Class", LIBID_SCALORA2Lib, CONTROL_MISC_VISIBLE, 101,
                                u"Scalora 2.0 Type Library");
