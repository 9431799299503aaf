/*
 * Creates one shared locale on first call; callers must not free it.
 */
#include "win32/ClassicLocale.h"

namespace win32 {

locale_t ClassicLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
  return locale;
}

}  // namespace win32
