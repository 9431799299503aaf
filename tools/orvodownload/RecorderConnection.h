// The first steps on a recorder the tool has just opened: its heartbeat is
// turned on, and a recorder running on its own (operation mode 2,
// autonomous) is put under the computer's control with RMS data and no
// notch filter, so that its stored sessions can be read.
#pragma once

#include "devices/wearable/api/OrvoApi.h"

// False only when the recorder needed that connection and refused it; the
// caller then closes it again.
bool PrepareOpenedRecorder(ORVO_DEVICE device);
