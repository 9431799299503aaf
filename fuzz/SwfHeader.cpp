// The Flash stand-in's movie header reader on arbitrary bytes: movies come
// from the content folders, where anyone may put any file.
#include <cstddef>
#include <cstdint>

#include "controls/Flash/swf/SwfHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)swf::ReadHeader(data, size);
  return 0;
}
