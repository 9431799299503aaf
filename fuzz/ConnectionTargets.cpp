// The target list text of a connection instrument's screen row, as the
// instrument reads it: bytes taken as UTF-16 text.
#include <cstdint>
#include <cstring>
#include <string>

#include "instruments/CConnectionInstrument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text(size / 2, u'\0');
  if (!text.empty()) std::memcpy(text.data(), data, text.size() * 2);
  CConnectionInstrument::Entries entries{};
  CConnectionInstrument::ParseInputInstruments(CString(text.c_str()), entries);
  return 0;
}
