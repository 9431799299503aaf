// The length of a wearable session, as the session list and the file
// information show it: the sample count of the recorded kind over its
// rate, split into hours, minutes, seconds and milliseconds.
#pragma once

#include <cstdint>

#include "mfc/CString.h"

// Raw data runs at 2048 samples a second and RMS data at 20; any other rate
// gives no length. Single precision, as the recorder's own tools compute it.
float SessionSeconds(int32_t sampleRate, uint32_t rawSamples, uint32_t rmsSamples);

// "%dh:%dm:%ds:%dms" of the seconds.
CString FormatSessionDuration(float seconds);
