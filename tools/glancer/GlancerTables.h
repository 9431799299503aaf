// The quick scan program's display tables and the sizes it derives from a
// channel's rate and the chosen times: what the codes of the live encoder
// control show as, which formats a unit's values take, how long the
// analysis buffer and a read block are, and the live timer's period.
#pragma once

#include "mfc/CString.h"

namespace glancer {

LPCTSTR ProtocolText(long code);
LPCTSTR EncoderModelText(long code);
LPCTSTR EncoderStateText(long code);
LPCTSTR SensorStateText(long code);
LPCTSTR SensorTypeText(long code);

// The unit's name, "Err" above 21.
LPCTSTR UnitName(long unit);
// The formats of Raw, P2P and P2Pm (value) and of Mean, RMS and RMSm
// (mean). A code without a format of its own (negative or above 21) shows
// its numbers with "%2.2f", so the values stay readable beside "Err".
LPCTSTR UnitValueFormat(long unit);
LPCTSTR UnitMeanFormat(long unit);

// The unit the "SENSOR UNIT" mode sets for a sensor type; 0 leaves the
// control's own choice.
long DefaultSensorUnit(long sensorType);

// Samples in a channel's analysis buffer: the rate (256 for 200, 32 for 20)
// times the buffering time in seconds. 0 for a rate of 0 or below.
float AnalysisBufferLength(float rate, int bufferingSeconds);
// Samples read per block: rate × refresh time, truncated.
long BlockSize(float rate, float refreshSeconds);
// The refresh time limited to the buffering time; the timer runs at twice
// that rate.
unsigned TimerPeriodMs(float refreshSeconds, int bufferingSeconds);

// "%002d.%002d.%00004d" of bits 24-31, 16-23 and 0-15.
CString VersionText(long version);
// "%002d.%002d" of bits 16-23 and 0-7.
CString HardwareVersionText(long version);
// "%Y-%b-%d, %H:%M:%S" of an OLE date.
CString EncoderTimeText(double date);

}  // namespace glancer
