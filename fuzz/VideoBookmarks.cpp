// The client's video bookmarks file: any file is read without a crash, and
// a bookmark found there, written to a new file, reads back the same.
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "FuzzSupport.h"
#include "media/VideoBookmarks.h"
#include "win32/Path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CString file(win32::WindowsPath(fuzz::WriteScratchFile("video_bookmarks.json", data, size)));
  const VideoBookmarkKey key{u"Session.chs", u"Main.scr", 3};
  VideoBookmark found;
  if (!ReadVideoBookmark(file, key, found)) return 0;
  const std::filesystem::path copy = fuzz::ScratchFolder() / "copy.json";
  std::filesystem::remove(copy);
  const CString copyPath(win32::WindowsPath(copy.string()));
  VideoBookmark again;
  if (WriteVideoBookmark(copyPath, key, found) &&
      (!ReadVideoBookmark(copyPath, key, again) || again.mediaId != found.mediaId || again.unit != found.unit))
    std::abort();
  return 0;
}
