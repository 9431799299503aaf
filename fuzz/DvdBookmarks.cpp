// The DVD player's bookmark file, as the player reads it at the start of a
// disc: any file yields a position or none, never a crash, and a position is
// only taken from a file of the disc in the drive (here none, so only a file
// whose first line is empty matches).
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "FuzzSupport.h"
#include "datafiles/ProgramTexts.h"
#include "media/CQZDVDMain_vlc.h"
#include "win32/Path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool prepared = [] {
    std::filesystem::create_directories(fuzz::ScratchFolder() / "Clients" / "1");
    g_strDataRoot = CString(win32::WindowsPath(fuzz::ScratchFolder().string()).c_str());
    g_nCurrentClientID = 1;
    return true;
  }();
  (void)prepared;
  fuzz::WriteScratchFile("Clients/1/QZDVDBookmarks.bmk", data, size);
  CQZDVDMain_vlc player([] { return nullptr; });
  int title = -1, chapter = -1, count = -1;
  int64_t time = -1;
  const bool found = player.LoadBookmarks(&title, &chapter, &count, &time);
  const bool emptyLabel = size == 0 || data[0] == '\n' || data[0] == '\r';
  if (found && !emptyLabel) std::abort();
  if (!found && (title != 0 || chapter != 0 || count != 1 || time != 0)) std::abort();
  return 0;
}
