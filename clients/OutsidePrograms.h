// The outside programs of the suite that the browser starts from the
// application folder and waits for: the report tool and the prescription
// packager. The session window starts the report tool too, so its command
// line lives with the waiting.
#pragma once

#include "datafiles/WaitedPrograms.h"
#include "mfc/CString.h"
