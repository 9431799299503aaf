// Display texts of virtual-channel settings, filter and window types,
// Z-score measures and sensor types, from the language library. No state,
// no files, no messages; an empty text where no rule applies.
//
// A setting field is named by its index: 0 OutputUnit, 1 Coefficient1,
// 2 Coefficient2, 3 AveragingFactor, 4 Option, 5 Type, 6 InputMin,
// 7 InputMax, 8 OutputMin, 9 OutputMax, 10 TimePeriod,
// 11 LowCutoffFrequency, 12 HighCutoffFrequency, 13 Order, 14 Ripple,
// 15 Damping, 16 NumberOfFilterCoefficients. The group is the algorithm's
// SettingGroup; the type value is the channel's Type setting where a rule
// needs it, else -1.
#pragma once

#include "mfc/CString.h"

CString GetAlgorithmSettingLabel(int group, int algorithm, int field, int typeValue);
CString GetAlgorithmSettingText(int group, int algorithm, int field, int value, int typeValue);
CString GetFilterTypeName(int filterType);
CString GetWindowTypeName(int windowType);
// Item n of the Z-score measure list: absolute power, relative power and
// power ratio of four locations, then coherence, phase difference and
// amplitude asymmetry of the six location pairs.
CString GetEEGMeasureName(int item);
// "    --" for a sensor type without a name; the wireless models' names
// under encoder protocol 10.
CString GetSensorTypeName(int sensorType);
