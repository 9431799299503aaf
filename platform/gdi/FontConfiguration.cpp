/*
 * Runs FcInit once behind a once_flag; later calls return that first result, a failure included,
 * without retrying.
 */
#include "gdi/FontConfiguration.h"

#include <fontconfig/fontconfig.h>

#include <mutex>

#include "win32/SanitizerBuild.h"
#if defined(AURELON_ADDRESS_SANITIZER) || defined(AURELON_LEAK_SANITIZER)
#define AURELON_LEAK_CHECK 1
#include <sanitizer/lsan_interface.h>
#endif

namespace gdi {

bool LoadFontConfiguration() {
  static std::once_flag once;
  static bool loaded = false;
  std::call_once(once, [] {
#ifdef AURELON_LEAK_CHECK
    // Lives until the lambda returns, so it covers FcInit's allocations.
    const __lsan::ScopedDisabler outsideTheLeakCheck;
#endif
    loaded = FcInit() != FcFalse;
  });
  return loaded;
}

}  // namespace gdi
