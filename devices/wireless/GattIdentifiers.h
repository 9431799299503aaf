// The GATT identifiers by which the library reaches Zentr sensors and Vanth
// devices over Bluetooth LE, built once from their prefix and base texts,
// and the set a device record selects.
#pragma once

#include <cstdint>
#include <string>

#include "devices/wireless/ZentrDeviceRecord.h"
#include "win32/WinTypes.h"

namespace QZR {

struct BleParameters {
  uint64_t address = 0;  // 48-bit address in the low bits
  GUID serviceUuid{};
  GUID dataCharacteristicUuid{};
  GUID commandCharacteristicUuid{};
  GUID configDescriptorUuid{};
};

// The hyphenated text of an identifier (8-4-4-4-12 hexadecimal digits, in
// either case); groups the text lacks stay zero.
GUID ParseGuid(const std::string& text);
// The lower-case hyphenated text of an identifier, as BlueZ writes UUIDs.
std::string GuidText(const GUID& guid);

// The Generic Access service every LE peripheral carries.
const GUID& GenericAccessService();

// The address and the identifier set of the record's kind: a Zentr sensor
// the vendor set when its first manufacturer byte is '1', else the standard
// one; a Vanth device its own; any other kind four zero identifiers.
BleParameters BleParametersFor(const ZentrDeviceRecord& record);

}  // namespace QZR
