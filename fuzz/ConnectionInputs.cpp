// The input list text of a connection instrument's screen row, as the
// screen diagram reads it: bytes taken as UTF-16 text.
#include <cstdint>
#include <cstring>
#include <string>

#include "reports/ScreenInputReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text(size / 2, u'\0');
  if (!text.empty()) std::memcpy(text.data(), data, text.size() * 2);
  ParseConnectionInputs(CString(text.c_str()));
  return 0;
}
