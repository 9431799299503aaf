// The exports of the Midiforge library.
#include "controls/ControlLibrary.h"
#include "controls/Midiforge/CCQZMidiforge2.h"

CONTROL_TYPELIB_LIBRARY_EXPORTS(CCQZMidiforge2, CLSID_CQZMidiforge2, kMidiforgeProgId, kMidiforgeIndependentProgId,
                                u"CQZMidiforge2 Class", LIBID_MIDIFORGE2Lib, CONTROL_MISC_INVISIBLE, 101,
                                u"Midiforge2 2.0 Type Library");
