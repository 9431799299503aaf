// The device function table's entries by group, and the two that the
// library's own start and end use.
#pragma once

#include "devices/bridge/Devbridge.h"

namespace bridge {

void FillDeviceEntries(DeviceFunctionTable& table);
void FillPeripheralEntries(DeviceFunctionTable& table);
void FillWearableEntries(DeviceFunctionTable& table);

bool OpenDevices(int32_t family);
void CloseDevices();

}  // namespace bridge
