// Where a transport connects: one reachable recorder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace QZR::Utils {

enum ConnectionKind : int32_t { kBluetooth = 0, kEmulator = 1, kUsb = 2 };

#pragma pack(push, 1)
struct ConnectionRecord {
  int32_t kind = 0;
  char name[312] = {};     // Bluetooth name, empty for the emulator, USB description
  char address[64] = {};   // Bluetooth address as a decimal number, or the emulator's IPv4 address
  char port[128] = {};     // the emulator's TCP port as decimal text

  bool operator==(const ConnectionRecord& other) const { return std::memcmp(this, &other, sizeof other) == 0; }
};
#pragma pack(pop)
static_assert(sizeof(ConnectionRecord) == 508 && offsetof(ConnectionRecord, name) == 4 &&
              offsetof(ConnectionRecord, address) == 316 && offsetof(ConnectionRecord, port) == 380);

}  // namespace QZR::Utils
