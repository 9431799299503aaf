// The device record that crosses the wireless library's interface in every
// direction: enumerated, scanned, stored in a session and handed back to add
// a device. Little-endian, fixed offsets; texts are NUL-terminated narrow
// texts within their size.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct ZentrDeviceRecord {
  int16_t rssi;                   // dBm of the latest advertisement
  uint8_t reserved0[2];
  int32_t advertisementInterval;  // ms between the last two advertisements
  uint32_t lastSeenTick;          // tick count at the latest advertisement
  uint8_t reserved1[4];
  int32_t linkType;               // 1 serial, 2 Bluetooth LE, 4 classic
  int32_t kind;                   // 4 Zentr sensor, 8 Vanth, 1 other
  uint8_t reserved2[16];
  char deviceId[512];
  char serialNumber[128];
  char name[128];
  float batteryVoltage;
  float batteryPercent;
  uint64_t address;               // 48-bit Bluetooth address, low part
  uint8_t reserved3[384];
  uint8_t manufacturerData[128];
};
#pragma pack(pop)

static_assert(sizeof(ZentrDeviceRecord) == 1336);
static_assert(offsetof(ZentrDeviceRecord, advertisementInterval) == 4);
static_assert(offsetof(ZentrDeviceRecord, lastSeenTick) == 8);
static_assert(offsetof(ZentrDeviceRecord, linkType) == 16);
static_assert(offsetof(ZentrDeviceRecord, kind) == 20);
static_assert(offsetof(ZentrDeviceRecord, deviceId) == 40);
static_assert(offsetof(ZentrDeviceRecord, serialNumber) == 552);
static_assert(offsetof(ZentrDeviceRecord, name) == 680);
static_assert(offsetof(ZentrDeviceRecord, batteryVoltage) == 808);
static_assert(offsetof(ZentrDeviceRecord, batteryPercent) == 812);
static_assert(offsetof(ZentrDeviceRecord, address) == 816);
static_assert(offsetof(ZentrDeviceRecord, manufacturerData) == 1208);
