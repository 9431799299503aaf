#include "devices/peripherals/Sphygmor.h"

int qzbpOpen() { return kSphygmorNoMonitor; }

// Nothing was opened, so there is nothing to close; a close without an open
// is harmless, as callers close whatever they think they opened.
void qzbpClose() {}
