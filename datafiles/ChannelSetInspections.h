// What the current channel set holds, for the session window, the launcher
// and the dialogs that start or review sessions: editable settings,
// constants, sensors that need checks, EEG, unit and blood-pressure
// channels, the sensor layout, and the client's age for Z-score channels.
// Each call opens and closes its own connections; failures are shown as
// warnings owned by the owner window.
#pragma once

#include <cstdint>

#include "mfc/COleDateTime.h"
#include "win32/WinTypes.h"

struct HWND__;
using HWND = HWND__*;
class CADODatabase;

// Opens the current channel set's file (data root, "\Channels\", its name);
// false after text 189 with the set's name.
bool OpenCurrentChannelSet(HWND owner, CADODatabase& channelSet);

// Sets the general-constants and editable-settings flags and the wanted
// outputs (null = not wanted): the set has virtual channels, a virtual
// channel of output type 1, sensors that need an impedance check, zeroing,
// or the offset check.
void InspectChannelSetFeatures(HWND owner, bool* hasVirtualChannels, bool* hasOutputType1, bool* needsImpedance,
                               bool* hasZeroing, bool* hasOffset);
// Sets the Z-score flag and, when the set has Z-score channels, the client's
// age counted by calendar year. 1 done or not needed, 0 the age is undefined
// (no or an impossible birth date), -1 failed after a message.
int PrepareClientAgeForZScore(HWND owner);
// The year of the date given minus the year of birth, month and day not
// considered: a client keeps one age through a calendar year; -1 when
// either date is not a valid date.
int CalendarYearsBetween(const COleDateTime& birthDate, const COleDateTime& today);
// EEG and synchronisation sensors not replaced by constants: the count on
// inputs C to J of encoder 1, the total, and the channel numbers of the
// audio-video synchronisation sensors, at most listCapacity of them.
bool CountEEGSensors(int& countCToJ, int& total, HWND owner, int& listed, int32_t* list, int listCapacity);
// Temperature, force and current sensors not replaced by constants; false
// (counts untouched) when the set has none of them at all.
bool CountUnitSensors(HWND owner, int32_t& temperature, int32_t& force, int32_t& current);
// The channel count of an encoder model in the unit database; 0 when unknown.
BYTE GetEncoderChannelCount(BYTE model);
// The sensor type of each physical channel 1 to 40 (-1 for none), the four
// needed-input words, the number of encoders; sets the current encoder
// protocol. False when the set has not exactly one information row.
bool LoadChannelSetSensorLayout(HWND owner, int32_t sensorTypes[40], int32_t statusWords[4], int32_t& encoders);
// Sensor types that stand for one another when a session is reviewed with
// another channel set or script: the EEG types 3, 12 and 15, the types 1
// and 2, and the types 0 and 19. A type is not interchangeable with itself.
bool SensorTypesInterchangeable(int a, int b);
// 1 when the set has a blood-pressure channel, 0 when not, -1 failed.
int ChannelSetHasBloodPressure(HWND owner);
