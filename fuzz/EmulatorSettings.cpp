// The wearable link's emulator settings file: any content gives either all
// three settings as the file holds them or the three defaults, never a mix.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "devices/wearable/transport/SocketDiscovery.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto settings = QZR::Utils::ParseEmulatorSettings(text);
  const QZR::Utils::EmulatorSettings defaults;
  if (settings.server == defaults.server && settings.firstPort == defaults.firstPort &&
      settings.portCount == defaults.portCount)
    return 0;
  const auto file = nlohmann::json::parse(text, nullptr, false);
  if (file.is_discarded() || !file.is_object()) std::abort();
  if (file.value("SERVER", std::string("\x01")) != settings.server) std::abort();
  if (file.value("PORT_BASE", uint64_t{0}) != settings.firstPort) std::abort();
  if (file.value("PORT_RANGE", uint64_t{0}) != settings.portCount) std::abort();
  return 0;
}
