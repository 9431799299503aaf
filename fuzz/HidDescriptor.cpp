// HID report descriptors as a device hands them: the item walk, the report
// lengths and the value usages.
#include <cstdint>

#include "io/Hid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  io::HidCaps caps;
  if (!io::ParseHidReportDescriptor(data, size, caps)) return 0;
  size_t values = caps.input.size() + caps.output.size() + caps.feature.size();
  (void)values;
  return 0;
}
