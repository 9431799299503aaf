#include "devices/wireless/DeviceEnumeration.h"

#include <algorithm>
#include <cstring>

#include "devices/wireless/GenericDevice.h"
#include "io/BluetoothSource.h"
#include "io/SerialPortSource.h"
#include "win32/Utf.h"

namespace QZR {
namespace {

std::vector<ZentrDeviceRecord> BluetoothRecords(const std::vector<io::BluetoothDevice>& devices, int32_t linkType) {
  std::vector<ZentrDeviceRecord> records;
  for (const auto& device : devices) {
    ZentrDeviceRecord record{};
    record.linkType = linkType;
    record.kind = DeviceKindFromName(device.name);
    CopyRecordText(record.deviceId, sizeof record.deviceId, device.id);
    CopyRecordText(record.name, sizeof record.name, device.name);
    records.push_back(record);
  }
  return records;
}

}  // namespace

void CopyRecordText(char* field, size_t size, const std::string& text) {
  const size_t n = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), n);
  field[n] = 0;
}

std::vector<ZentrDeviceRecord> EnumeratePairedBleDevices() {
  return BluetoothRecords(io::CurrentBluetoothSource().PairedLowEnergyDevices(), 2);
}

std::vector<ZentrDeviceRecord> EnumeratePairedBluetoothDevices() {
  return BluetoothRecords(io::CurrentBluetoothSource().PairedClassicDevices(), 4);
}

std::vector<ZentrDeviceRecord> EnumerateSerialDevices() {
  std::vector<ZentrDeviceRecord> records;
  const auto ports = io::CurrentSerialPortSource().PresentPorts();
  if (!ports) return records;
  for (const auto& port : *ports) {
    ZentrDeviceRecord record{};
    record.linkType = 1;
    record.kind = kKindOther;
    CopyRecordText(record.deviceId, sizeof record.deviceId, win32::ToUtf8(port.portName));
    CopyRecordText(record.name, sizeof record.name, win32::ToUtf8(port.description.value_or(port.portName)));
    records.push_back(record);
  }
  return records;
}

std::vector<ZentrDeviceRecord> EnumerateDevices() {
  auto records = EnumeratePairedBleDevices();
  for (auto* list : {EnumeratePairedBluetoothDevices, EnumerateSerialDevices}) {
    const auto more = list();
    records.insert(records.end(), more.begin(), more.end());
  }
  return records;
}

}  // namespace QZR
