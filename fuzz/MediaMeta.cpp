// The media library's ".meta" files: any file reads as an entry of a known
// kind whose thumbnail is a 196 x 109 picture (or the placeholder).
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "media/MediaPlaceholders.h"
#include "media/TMediaItem.h"
#include "win32/Path.h"
#include "win32/Profile.h"

namespace {

bool StoresPlaceholder(const std::u16string& file) {
  const CString placeholder = PlaceholderThumbnail();
  std::u16string stored(placeholder.GetLength() + 2, u'\0');
  const DWORD length = GetPrivateProfileString(u"meta", u"thumbnail", u"", stored.data(),
                                               static_cast<DWORD>(stored.size()), file.c_str());
  return CString(stored.data(), static_cast<int>(length)) == placeholder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string file =
      win32::WindowsPath(fuzz::WriteScratchFile("0f8fad5b-d9cb-469f-a165-70867728950e.meta", data, size));
  const TMediaItem item = LoadMediaItem(CString(file));
  if (item.type < kMediaLocalFile || item.type > kMediaWebVideo) std::abort();
  // The placeholder waits for a real thumbnail, unless the file stores it
  // (a worker that found no picture gave up).
  if (item.thumbnail == PlaceholderThumbnail() && !item.tnpending && !StoresPlaceholder(file)) std::abort();
  if (item.id.GetLength() != 36) std::abort();
  return 0;
}
