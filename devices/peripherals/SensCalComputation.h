// The result of a completed zeroing or calibration run: the new offset (and
// gain) of the working record from the means its steps acquired.
#pragma once

#include "com/ComTypes.h"
#include "devices/peripherals/CCalibrationLog.h"
#include "devices/peripherals/CQZRSensCalDBChannel.h"
#include "devices/peripherals/CQZRSensCalDBScheme.h"
#include "win32/WinTypes.h"

// Computes the run's result into `working` and `log` and answers 22539, or
// 22566 when it cannot be had: two calibration points with the same nominal
// value, the same measured value (a sensor that is not plugged in) or a
// result that is no finite number, or a measuring step that acquired no
// sample. A refused run leaves `working` as it was. Every step's ring and
// user entry are reset afterwards either way.
UINT ComputeCalibrationResult(CQZRSensCalDBScheme& scheme, CQZRSensCalDBChannel& working, CCalibrationLog& log,
                              DATE today);

// The current local date, without the time of day.
DATE LocalToday();
