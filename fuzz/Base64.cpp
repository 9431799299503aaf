// Base64 texts read from files and settings: decoding never fails hard, and
// whatever it decodes encodes and decodes back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "datafiles/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Base64 codec;
  const std::vector<uint8_t> decoded = codec.Decode(std::string(reinterpret_cast<const char*>(data), size));
  if (codec.Decode(codec.Encode(decoded.data(), decoded.size())) != decoded) std::abort();
  return 0;
}
