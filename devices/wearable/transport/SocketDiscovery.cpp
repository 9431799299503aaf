#include "devices/wearable/transport/SocketDiscovery.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "devices/wearable/protocol/JsonRead.h"
#include "io/BluetoothSource.h"

namespace QZR::Utils {

namespace {

constexpr uint32_t kLastPort = 65535;

// Copies text into a field of size bytes, NUL-terminated, cut at a whole
// UTF-8 character.
void CopyField(char* field, size_t size, const std::string& text) {
  size_t n = std::min(text.size(), size - 1);
  while (n > 0 && n < text.size() && (static_cast<uint8_t>(text[n]) & 0xC0) == 0x80) --n;
  std::memcpy(field, text.data(), n);
  field[n] = 0;
}

std::vector<ConnectionRecord> BluetoothRecords(const std::string& filter) {
  std::vector<ConnectionRecord> records;
  for (const auto& device : io::CurrentBluetoothSource().PairedDevices()) {
    if (!NameMatchesFilter(device.name, filter)) continue;
    ConnectionRecord record;
    record.kind = kBluetooth;
    std::snprintf(record.address, sizeof record.address, "%llu", static_cast<unsigned long long>(device.address));
    CopyField(record.name, 248, device.name);
    records.push_back(record);
  }
  return records;
}

std::vector<ConnectionRecord> EmulatorRecords(bool emulatorOn) {
  const EmulatorSettings settings = LoadEmulatorSettings(emulatorOn);
  std::vector<ConnectionRecord> records;
  for (uint32_t i = 0; i < settings.portCount; ++i) {
    const uint64_t port = uint64_t{settings.firstPort} + i;
    if (port > kLastPort) break;  // the list ends rather than wrapping
    ConnectionRecord record;
    record.kind = kEmulator;
    CopyField(record.address, 64, settings.server);
    std::snprintf(record.port, sizeof record.port, "%llu", static_cast<unsigned long long>(port));
    records.push_back(record);
  }
  return records;
}

}  // namespace

bool NameMatchesFilter(const std::string& name, const std::string& filter) {
  if (filter.empty()) return true;
  size_t start = 0;
  while (start <= filter.size()) {
    const size_t end = std::min(filter.find(';', start), filter.size());
    if (name.find(filter.substr(start, end - start)) != std::string::npos) return true;
    start = end + 1;
  }
  return false;
}

EmulatorSettings ParseEmulatorSettings(const std::string& text) {
  EmulatorSettings settings;
  try {
    const auto value = nlohmann::json::parse(text);
    const auto& server = Orvo::Commands::Member(value, "SERVER");
    const auto& base = Orvo::Commands::Member(value, "PORT_BASE");
    const auto& range = Orvo::Commands::Member(value, "PORT_RANGE");
    if (!server.is_string() || !base.is_number_unsigned() || !range.is_number_unsigned()) return {};
    if (base.get<uint64_t>() > UINT32_MAX || range.get<uint64_t>() > UINT32_MAX) return {};
    settings.server = server.get<std::string>();
    settings.firstPort = base.get<uint32_t>();
    settings.portCount = range.get<uint32_t>();
  } catch (...) {
    return {};
  }
  return settings;
}

EmulatorSettings LoadEmulatorSettings(bool emulatorOn) {
  if (!emulatorOn) return {};
  std::ifstream file("IPV4_EMULATOR_CLIENT_SETTINGS.JSON", std::ios::binary);
  if (!file) return {};
  std::stringstream text;
  text << file.rdbuf();
  return ParseEmulatorSettings(text.str());
}

std::vector<ConnectionRecord> FindSocketDevices(const std::string& filter, int32_t kind, int32_t* error,
                                                bool emulatorOn) {
  *error = 0;
  if (kind == kBluetooth) return BluetoothRecords(filter);
  if (kind == kEmulator) return EmulatorRecords(emulatorOn);
  return {};
}

}  // namespace QZR::Utils
