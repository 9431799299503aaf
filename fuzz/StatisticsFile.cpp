// The session folder's "Statistics.dat": blocks of slot, count and items.
#include <cstdint>

#include "FuzzSupport.h"
#include "datafiles/StatisticItems.h"
#include "win32/Path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteScratchFile("Statistics.dat", data, size);
  TStatisticItemLists lists{};
  LoadStatisticItemsFile(CString(win32::WindowsPath(path).c_str()), lists);
  FreeStatisticItemLists(lists);
  return 0;
}
