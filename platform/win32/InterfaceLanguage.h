// The language the user interface speaks, as the system's own dialogs and
// boxes take it.
#pragma once

#include <string>

namespace win32 {

// The two-letter language of the user interface (the LC_MESSAGES locale,
// or AURELON_LOCALE): "es" for "es_ES.UTF-8", empty for "C" and "POSIX".
std::u16string UserInterfaceLanguage();
// The whole name of that locale, as the C library takes it ("es_ES.UTF-8"),
// "C" when none is set.
std::string UserInterfaceLocaleName();

}  // namespace win32
