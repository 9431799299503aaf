// The device function table's entries by group, and the close that the
// library's unload also runs.
#pragma once

#include "devices/bridge/Devbridge.h"

namespace bridge {

void FillDeviceEntries(DeviceFunctionTable& table);
void FillPeripheralEntries(DeviceFunctionTable& table);
void FillWearableEntries(DeviceFunctionTable& table);

void CloseDevices();

}  // namespace bridge
