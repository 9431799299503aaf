// The exports of the Palettix library.
#include "controls/ControlLibrary.h"
#include "controls/Palettix/CQZPalettix2.h"

// One macro call ties the control class to its class id, both ProgIds and its type library.
CONTROL_TYPELIB_LIBRARY_EXPORTS(CQZPalettix2, CLSID_QZPalettix2, kPalettixProgId, kPalettixIndependentProgId,
                                u"QZPalettix2 Class", LIBID_PALETTIX2Lib, CONTROL_MISC_VISIBLE, 101,
                                u"Palettix2 2.0 Type Library");
