// Preloads a library of the tests into the programs started while it is
// set. The preloaded library comes before a sanitizer's runtime, where that
// is a library of its own, which the runtime is told to allow.
#pragma once

#include <cstdlib>
#include <string>

#include "ScopedEnvironment.h"

namespace testx {

inline void PreloadLibrary(ScopedEnvironment& environment, const std::string& library) {
  environment.Set("LD_PRELOAD", library);
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  environment.Set("ASAN_OPTIONS", std::string(sanitizer ? sanitizer : "") + ":verify_asan_link_order=0");
}

}  // namespace testx
