// The devices the system knows, as device records: the paired Bluetooth LE
// devices (link type 2), the paired classic Bluetooth devices (link type 4)
// and the serial ports (link type 1, kind 1). A query that fails gives an
// empty list.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "devices/wireless/ZentrDeviceRecord.h"

namespace QZR {

std::vector<ZentrDeviceRecord> EnumeratePairedBleDevices();
std::vector<ZentrDeviceRecord> EnumeratePairedBluetoothDevices();
std::vector<ZentrDeviceRecord> EnumerateSerialDevices();
// The three lists in that order.
std::vector<ZentrDeviceRecord> EnumerateDevices();

// Copies text into a record's field, cut to leave room for its final zero.
void CopyRecordText(char* field, size_t size, const std::string& text);

}  // namespace QZR
