// Driving the live encoder control for every family that is neither the
// wearable recorder nor a Zentr session of the wireless sensors library:
// opening with autodetection or a forced protocol, binding encoders to
// slots, connecting channels with their sensor checks and units, starting,
// reading (with the Corvix3 rate pattern) and stopping. A failing control
// call leaves as _com_error; the callers turn it into their failure value.
#pragma once

#include <cstdint>

#include "devices/bridge/Devbridge.h"
#include "devices/live/IQZRLive.h"

namespace bridge::live {

// The live control; E_POINTER as _com_error when there is none.
IQZRLive2& Control();

// Creates the control by class id and takes its sample-delay interface.
void CreateLiveControl();
bool OpenDevices(int32_t family);
bool ReopenDevices(int32_t family, int32_t encoderHandle, const char16_t* serial);
// Releases the control after closing its connections.
void Close();

bool FillEncoderInfo(bool openedByName);
void ListDevices(int32_t max, int32_t family, int32_t* matchCount, int32_t* otherCount, int32_t* matchIndexes,
                 char16_t** matchNames, int32_t nameSize, char16_t** otherNames);
int32_t AssignDeviceHandle(const char16_t* serial, int32_t handle);
int32_t ConnectChannel(int slot, BridgeWord* p);
void StartChannels();

int32_t GetSamplesAvailable(int32_t channelHandle);
int32_t ReadChannelSamples(int slot, int32_t channelHandle, float* buffer, int32_t count);
int32_t GetSamplesAvailableRated(int32_t channelNumber, int32_t channelHandle);
int32_t ReadChannelSamplesRated(int32_t channelNumber, int32_t channelHandle, float* buffer, int32_t count);
// Zentr sensors through the live control, converted to blocks at 256/s.
int32_t GetWirelessSamplesAvailable(int32_t channelNumber, int32_t channelHandle);
int32_t ReadWirelessSamples(int32_t channelNumber, int32_t channelHandle, float* buffer, int32_t count);

int32_t GetSensorCode(int32_t channelHandle);
int32_t SetChannelSensorType(int32_t channelHandle, int32_t sensorType);

// Shows one of the bridge's own error texts.
void ShowError(const char16_t* text);

}  // namespace bridge::live
