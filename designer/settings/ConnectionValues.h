// What the connection settings dialog edits of its instrument: the target
// description file, whether the session starts the target application,
// and the 64 action entries by row position. The design-time half copies
// them in before the dialog opens and takes them back after OK.
#pragma once

#include "instruments/CConnectionInstrument.h"
#include "mfc/CString.h"

struct ConnectionValues {
  // The file name in the data root's "\Externals\" folder, ".xml" ending
  // included; empty when none is chosen.
  CString target;
  bool runOnStart = false;
  CConnectionInstrument::Entries entries{};
};
