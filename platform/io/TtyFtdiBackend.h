// FTDI converters that are plain serial lines: AURELON_FTDI_TTYS names each
// device's description and its tty ("AND Medical USB Device=/dev/pts/4;..."),
// so a pseudo-terminal with a simulator behind it stands in for a monitor on
// its converter. A description may end in the USB ids the device reports
// ("QZ-USB@0403:FF20=/dev/pts/5"), for a driver that looks for its unit by
// them; the others report those of a plain converter (0403:6001).
#pragma once

#include "io/D2xx.h"

namespace io {

// The back end of the listed ttys, or null when the setting is absent.
FtdiBackend* TtyFtdiBackend();

}  // namespace io
