// Connection records of the recorders a socket transport can reach: the
// paired Bluetooth devices whose name matches the filter (kind 0), or the
// emulator's ports (kind 1).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devices/wearable/transport/ConnectionRecord.h"

namespace QZR::Utils {

struct EmulatorSettings {
  std::string server = "127.0.0.1";
  uint32_t firstPort = 2000;
  uint32_t portCount = 10;
};

// The settings file "IPV4_EMULATOR_CLIENT_SETTINGS.JSON" of the current
// folder, read only when the emulator is switched on; the defaults when it
// is absent or wrong in any part.
EmulatorSettings LoadEmulatorSettings(bool emulatorOn);
// The same rules applied to a text (the file's content).
EmulatorSettings ParseEmulatorSettings(const std::string& text);

// Whether a name holds one of the ";"-separated tokens (an empty filter or
// an empty token takes every name).
bool NameMatchesFilter(const std::string& name, const std::string& filter);

std::vector<ConnectionRecord> FindSocketDevices(const std::string& filter, int32_t kind, int32_t* error,
                                                bool emulatorOn);

}  // namespace QZR::Utils
