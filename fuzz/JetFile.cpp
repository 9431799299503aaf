// Files in Jet's own format, as an earlier installation may have left them
// after years on a disk: every table read whole, and whatever the file holds
// ends in the engine's error, never in a crash or a write past a buffer.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "ado/JetFile.h"
#include "com/ComError.h"
#include "win32/Utf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string path = win32::FromUtf8(fuzz::WriteScratchFile("earlier.mdb", data, size));
  try {
    const ado::JetFile file(path);
    for (const ado::JetTableInfo& table : file.Tables()) {
      file.ReadRows(table.name, [&](const std::vector<ado::Cell>& row) {
        if (row.size() != table.columns.size()) std::abort();
      });
    }
  } catch (const _com_error&) {
    // A file it cannot read, as the engine reports it.
  }
  return 0;
}
