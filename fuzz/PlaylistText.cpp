// The play-list text of a [Video] row: any text gives a list, and the list
// written again reads back as the same list.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "media/VideoBookmarks.h"
#include "win32/Utf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CString text(win32::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size)));
  const std::vector<CString> ids = ParsePlaylistText(text);
  if (ParsePlaylistText(BuildPlaylistText(ids)) != ids) std::abort();
  return 0;
}
