// The libftdi1 device back end of the D2XX calls; null when the build has no
// libftdi1.
#pragma once

#include "io/D2xx.h"

namespace io {

FtdiBackend* LibFtdiBackend();

}  // namespace io
