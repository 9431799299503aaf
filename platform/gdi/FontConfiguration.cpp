#include "gdi/FontConfiguration.h"

#include <fontconfig/fontconfig.h>

#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#define AURELON_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define AURELON_LEAK_CHECK 1
#endif
#endif
#ifdef AURELON_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace gdi {

bool LoadFontConfiguration() {
  static std::once_flag once;
  static bool loaded = false;
  std::call_once(once, [] {
#ifdef AURELON_LEAK_CHECK
    const __lsan::ScopedDisabler outsideTheLeakCheck;
#endif
    loaded = FcInit() != FcFalse;
  });
  return loaded;
}

}  // namespace gdi
