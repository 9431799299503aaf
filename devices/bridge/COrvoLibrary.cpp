/*
 * Binds the listed exports, trying each even after a miss, and frees the library unless all were
 * found.
 */
#include "devices/bridge/COrvoLibrary.h"

namespace bridge {

bool COrvoLibrary::Load() {
  if (IsLoaded()) return true;
  library = CLibrary(kOrvoLibrary);
  bool all = library.IsLoaded();
#define ORVO_FUNCTION(name) all = library.Bind(name, #name) && all;
#include "devices/bridge/OrvoFunctions.inc"
#undef ORVO_FUNCTION
  if (!all) library.Free();
  return all;
}

}  // namespace bridge
