// Answer and event texts from a wearable recorder: the factory makes an
// object of the named class or nothing, never throws, and an object it made
// prints a text that makes an object of the same name again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "devices/wearable/protocol/CommandFactory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& factory = QZR::Orvo::Commands::CommandFactory::Instance();
  const auto object = factory.Create(std::string(reinterpret_cast<const char*>(data), size));
  if (!object) return 0;
  const auto again = factory.Create(object->ToText());
  if (!again || again->Name() != object->Name()) std::abort();
  return 0;
}
