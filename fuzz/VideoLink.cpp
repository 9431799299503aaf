// Links pasted or dropped as web videos: any text gives an id that holds no
// "#", "&" or "?".
#include <cstdint>
#include <cstdlib>
#include <string>

#include "media/ExtractVideoId.h"
#include "win32/Utf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CString link(win32::FromUtf8(std::string(reinterpret_cast<const char*>(data), size)));
  const CString id = ExtractVideoId(link);
  if (id.FindOneOf(u"#&?") >= 0 || id.GetLength() > link.GetLength()) std::abort();
  return 0;
}
