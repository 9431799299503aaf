#include "devices/wireless/GattIdentifiers.h"

#include <cstdio>

#include "devices/wireless/GenericDevice.h"

namespace QZR {
namespace {

const std::string kBluetoothBase = "-0000-1000-8000-00805f9b34fb";
const std::string kVendorBase = "-4202-eba1-ed11-5e727adcdef0";

struct IdentifierSet {
  GUID service, data, command, descriptor;
};

// Built when the library loads, before any export can be called.
const IdentifierSet kZentrStandard{ParseGuid("00001854" + kBluetoothBase), ParseGuid("00002b08" + kBluetoothBase),
                                   ParseGuid("00002b09" + kBluetoothBase), ParseGuid("00002902" + kBluetoothBase)};
const IdentifierSet kZentrVendor{ParseGuid("0200180D" + kVendorBase), ParseGuid("02002b08" + kVendorBase),
                                 ParseGuid("02002b09" + kVendorBase), ParseGuid("00002902" + kBluetoothBase)};
const IdentifierSet kVanth{ParseGuid("00001855" + kVendorBase), ParseGuid("00002b0a" + kVendorBase),
                           ParseGuid("00002b0b" + kVendorBase), ParseGuid("00002902" + kVendorBase)};
const GUID kGenericAccess = ParseGuid("00001800" + kBluetoothBase);

}  // namespace

GUID ParseGuid(const std::string& text) {
  GUID guid{};
  unsigned char* b = guid.Data4;
  std::sscanf(text.c_str(), "%8x-%4hx-%4hx-%2hhx%2hhx-%2hhx%2hhx%2hhx%2hhx%2hhx%2hhx", &guid.Data1, &guid.Data2,
              &guid.Data3, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &b[6], &b[7]);
  return guid;
}

std::string GuidText(const GUID& g) {
  char text[40];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", g.Data1, g.Data2, g.Data3,
                g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return text;
}

const GUID& GenericAccessService() { return kGenericAccess; }

BleParameters BleParametersFor(const ZentrDeviceRecord& record) {
  BleParameters parameters;
  parameters.address = record.address;
  const IdentifierSet* set = nullptr;
  if (record.kind == kKindZentr) set = record.manufacturerData[0] == '1' ? &kZentrVendor : &kZentrStandard;
  if (record.kind == kKindVanth) set = &kVanth;
  if (set) {
    parameters.serviceUuid = set->service;
    parameters.dataCharacteristicUuid = set->data;
    parameters.commandCharacteristicUuid = set->command;
    parameters.configDescriptorUuid = set->descriptor;
  }
  return parameters;
}

}  // namespace QZR
