#include "devices/peripherals/Sphygmor.h"

int qzbpOpen() { return kSphygmorNoMonitor; }

// Nothing was opened, so there is nothing to close; a close without an open
// is harmless, as callers close whatever they think they opened.
void qzbpClose() {}

// Never open: no measurement starts and no reading comes.
int qzbpGetState() { return kSphygmorNotOpen; }

int qzbpStart() { return kSphygmorBusy; }

bool qzbpGetData(int*, int*, int*) { return false; }
