// Checks before a live session uses its signals: the inputs that the
// current channel set needs have sensors, the sensors are of the kinds the
// channel set expects, and the units of the sensor calibration schemes are
// the units chosen in the program.
#pragma once

#include <cstdint>

class ISessionChannelSet;
struct HWND__;
using HWND = HWND__*;

// Lists the needed inputs of the first encoder that misses any (text 751)
// and refuses; checks the sensor kinds for the protocols that report them;
// reminds once (reminded) of the inputs replaced by constants (text 752).
bool CheckEncoderInputsConnected(HWND owner, bool& reminded, ISessionChannelSet* channelSet);
// Compares each physical channel's sensor type with the code the device
// reports for it; lists the wrong ones (text 478) and answers false.
bool CheckInputSensorTypes(HWND owner, ISessionChannelSet* channelSet);
// 0 when the calibration schemes' units match the chosen ones (or nothing
// is compared); otherwise asks whether to go on: 1 No, 2 Yes.
int32_t CheckChannelUnitsMatch(HWND owner, int32_t temperatureCount, int32_t forceCount, int32_t currentCount);
