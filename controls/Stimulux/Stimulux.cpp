// The exports of the Stimulux library.
#include "controls/ControlLibrary.h"
#include "controls/Stimulux/CQZStimulux2.h"

// Makes CQZStimulux2 available under its class id and two program ids; it belongs in the library
// just once.
CONTROL_TYPELIB_LIBRARY_EXPORTS(CQZStimulux2, CLSID_QZStimulux2, kStimuluxProgId, kStimuluxIndependentProgId,
                                u"QZStimulux2 Class", LIBID_STIMULUX2Lib, CONTROL_MISC_VISIBLE, 202,
                                u"Stimulux2 1.0 Type Library");
